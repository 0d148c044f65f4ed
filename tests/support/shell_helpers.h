// Helpers the shell suites share: reading the recorded sounds and scenes with their times, and a
// stand-in level that counts its touches.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "tests/support/game_driver.h"

namespace tbtest {

// Time of the last click; checks that every effect was stopped before it and nothing stops it
// afterwards in the events recorded so far. -1 (and a failure) when there was no click.
inline double clickAfterStop(const GameDriver& d)
{
    using engine::events::Kind;
    std::vector<engine::events::Event> audio;
    for (const engine::events::Event& e : d.events())
        if (e.kind == Kind::Stop || e.kind == Kind::Sound)
            audio.push_back(e);
    int click = -1;
    for (int i = static_cast<int>(audio.size()) - 1; i >= 0 && click < 0; --i)
        if (audio[i].kind == Kind::Sound && audio[i].details == "OTHER BUTTON.mp3")
            click = i;
    EXPECT_GE(click, 0) << "no click";
    if (click < 0)
        return -1.0;
    bool stopped = false;
    for (int i = 0; i < click; ++i)
        stopped = stopped || (audio[i].kind == Kind::Stop && audio[i].details == "all");
    EXPECT_TRUE(stopped) << "effects were not stopped before the click";
    for (size_t i = click + 1; i < audio.size(); ++i)
        EXPECT_NE(audio[i].kind, Kind::Stop) << "the click is cut at once";
    return audio[click].time;
}

// Time of the first event of that kind whose details end with `suffix`, at or after `after`.
inline std::optional<double> timeOf(const GameDriver& d, engine::events::Kind kind, const std::string& suffix,
                                    double after = -1.0)
{
    for (const engine::events::Event& e : d.events(kind)) {
        if (e.time + 1e-9 < after)
            continue;
        if (e.details.size() >= suffix.size() &&
            e.details.compare(e.details.size() - suffix.size(), suffix.size(), suffix) == 0)
            return e.time;
    }
    return std::nullopt;
}

// A stand-in level that counts the touches it is given. `Derived` adds in addParts() what the
// level it stands for adds; declare it outside any unnamed namespace, so that its layer class
// reads as its plain name.
template <class Derived>
class ProbeLevel : public engine::Layer {
public:
    // A new scene holding one initialised Derived; the scene owns it.
    static engine::Scene* scene()
    {
        engine::Scene* scene = engine::Scene::create();
        auto* layer = new Derived();
        layer->init();
        layer->autorelease();
        scene->addChild(layer);
        return scene;
    }
    bool init() override
    {
        if (!Layer::init())
            return false;
        setTouchEnabled(true);
        addParts();
        return true;
    }
    void touchesBegan(const engine::TouchSet& touches) override { began += static_cast<int>(touches.size()); }

    int began = 0;  // touches begun on the level itself

protected:
    // Called once from init(), after touches are enabled.
    virtual void addParts() = 0;
};

}  // namespace tbtest
