// The static entry points every screen and overlay class shares. A class derives from
// ScreenLayer<Itself> (a screen: create() and scene()) or MadeLayer<Itself> (an overlay another
// layer adds: create() only), and befriends MadeLayer<Itself> so that create() reaches its
// protected constructor. Both belong to the frame-loop thread.
#pragma once

#include "engine/layer.h"
#include "engine/scene.h"

template <class L>
class MadeLayer : public engine::Layer {
public:
    // A new L after its init() (autoreleased), or null when init() fails (the layer is gone).
    static L* create()
    {
        L* layer = new L();
        if (!layer->init()) {
            layer->release();
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

protected:
    MadeLayer() = default;
    ~MadeLayer() override = default;
};

template <class L>
class ScreenLayer : public MadeLayer<L> {
public:
    // A new scene (autoreleased) holding one new L; an empty scene when its set-up fails.
    static engine::Scene* scene()
    {
        engine::Scene* scene = engine::Scene::create();
        if (L* layer = MadeLayer<L>::create())
            scene->addChild(layer);
        return scene;
    }

protected:
    ScreenLayer() = default;
    ~ScreenLayer() override = default;
};
