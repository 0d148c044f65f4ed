// Layers: full-window containers that take touches, the back key and the accelerometer.
#pragma once

#include "engine/node.h"
#include "engine/touch.h"

namespace engine {

// How a layer takes touches: whole sets (all at once) is the only mode the engine serves.
enum class TouchMode { AllAtOnce, OneByOne };

// A layer has the window's content size and ignores its anchor for position (the anchor only
// moves the pivot of scale and rotation). Input switches may be flipped at any time; a layer
// receives input only while it is running.
class Layer : public Node,
              public StandardTouchHandler,
              public BackKeyHandler,
              public AccelerometerHandler {
 public:
  static Layer* create();  // autoreleased
  bool init() override;

  // Standard multi-touch sets (touchesBegan / Moved / Ended / Cancelled). While touches are
  // off nothing arrives; a touch the layer was given that lifted meanwhile arrives as cancelled
  // at the start of the first frame after they are on again.
  virtual void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  // AllAtOnce is the default; OneByOne is logged and treated as AllAtOnce.
  void setTouchMode(TouchMode mode);
  TouchMode getTouchMode() const { return TouchMode::AllAtOnce; }
  // keyBackClicked() when the back key is pressed.
  virtual void setKeypadEnabled(bool enabled);
  bool isKeypadEnabled() const { return keypadEnabled_; }
  // didAccelerate() for every reading.
  virtual void setAccelerometerEnabled(bool enabled);
  bool isAccelerometerEnabled() const { return accelerometerEnabled_; }

  // Registers this layer's touch handling; the default adds a standard handler at priority 0.
  // Menus override it with their targeted handler.
  virtual void registerWithTouchDispatcher();
  virtual void unregisterWithTouchDispatcher();

  // Default: nothing.
  void keyBackClicked() override;
  void didAccelerate(const Acceleration& acceleration) override;

  void onEnter() override;
  void onExit() override;

  Node* touchHandlerNode() override { return this; }
  Node* inputHandlerNode() override { return this; }

 protected:
  Layer();
  ~Layer() override;

 private:
  bool touchEnabled_ = false;
  bool keypadEnabled_ = false;
  bool accelerometerEnabled_ = false;
};

// A layer filled with one colour; its opacity is the colour's alpha.
class LayerColor : public Layer {
 public:
  // Window-sized.
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  bool initWithColor(const Color4B& color, float width, float height);
  bool init() override;

  bool hasOpacity() const override { return true; }
  void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
  const BlendFunc& getBlendFunc() const { return blend_; }
  void draw(Renderer& renderer, const AffineTransform& toTarget) override;

 protected:
  LayerColor();
  ~LayerColor() override;

 private:
  BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine
