// Level 11, first scene: roll and top a pizza; its Next button opens the oven.
#pragma once

#include <string>
#include <vector>

#include "LevelLayer.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/texture.h"

namespace engine {
class Scene;
class Sprite;
}

class PHASE11_PizzaMaker : public LevelLayer<PHASE11_PizzaMaker> {
public:
    // Topping kinds 1..8; kind n's pieces carry the tags 1000 n .. 1000 n + 999.
    static constexpr int kToppingKinds = 8;
    static constexpr int kTagsPerKind = 1000;
    // pizza_step values besides 1..8 (a new topping of that kind is held).
    static constexpr int kStepDecorating = 0;
    static constexpr int kStepSpoon = 9;
    static constexpr int kStepSalt = 10;
    static constexpr int kStepFirstPass = 11;
    static constexpr int kStepSecondPass = 12;
    static constexpr int kStepWaitingForPin = 32;
    static constexpr int kStepNextTapped = 100;

    // The pictures the Next button writes into the writable folder, "Image_Save.png" and
    // "Image_Pizza.png" (the launch step clears what a killed write of them left).
    static std::vector<std::string> writtenFiles();
    bool init() override;

    // One touch of the set (the first) is handled; its point is kept in touch_point.
    // Began: the rolling pin, the Next button, the tray, then picking up a placed piece.
    void touchesBegan(const engine::TouchSet& touches) override;
    // Moved: the held topping, spoon or salt, the rolling passes, then the picked-up pieces.
    void touchesMoved(const engine::TouchSet& touches) override;
    // Ended: drops what is held and stops the rolling sound.
    void touchesEnded(const engine::TouchSet& touches) override;

    // The tray: eight toppings, the sauce bowl with its spoon, the salt bottle (set-up only).
    void SetTool();
    // One-shot, 2.0 s after set-up: the opening line.
    void Start_Sound_2();
    // One-shot, 1.0 s after each start of the rolling sound: stops it if it still plays.
    void setSound();
    // One-shot, 0.5 s after the rolling is done: the success burst and praise.
    void fullPart();
    // One-shot, 0.5 s after the rolling is done: the sauce layer shows (it already does).
    void setMask();

    // Draws `picture` through the alpha of `mask` into a new (int) mask-size render texture,
    // the picture shifted by (offsetX, -offsetY) against the mask's place, and saves it as
    // "Image_Pizza.png" (RGBA) in the writable folder. Returns a new autoreleased sprite of the
    // result at the mask's position, or null (logged) when the mask has no size or no target
    // could be made. Both sprites keep their positions; the caller adds the result.
    engine::Sprite* maskedSpriteWithSprite(engine::Sprite* picture, engine::Sprite* mask,
                                           float offsetX, float offsetY);

    // For tests: the state and the parts (owned by the layer). n from 1 to 8.
    int pizzaStep() const { return pizza_step; }
    int toppingNextTag(int n) const
    {
        return (n >= 1 && n <= kToppingKinds) ? topping_next_tag[n - 1] : -1;
    }
    bool firstPassDone() const { return first_pass_done; }
    bool secondPassDone() const { return second_pass_done; }
    engine::Sprite* dough() const { return dough_sprite; }
    engine::Sprite* rollingPin() const { return rolling_pin; }
    engine::Sprite* nextButton() const { return next_button; }
    engine::Sprite* pizzaMask() const { return pizza_mask; }
    engine::Sprite* sauceLayer() const { return sauce_layer; }
    engine::Sprite* trayItem(int n) const
    {
        return (n >= 1 && n <= kToppingKinds) ? toppings[n - 1] : nullptr;
    }
    engine::Sprite* sauceBowl() const { return sauce_bowl; }
    engine::Sprite* spoon() const { return spoon_sprite; }
    engine::Sprite* saltBottle() const { return salt_bottle; }

protected:
    friend class MadeLayer<PHASE11_PizzaMaker>;
    PHASE11_PizzaMaker() = default;
    ~PHASE11_PizzaMaker() override;

private:
    // The decorating steps, each named as the game names it.
    void Start();
    void Move();
    void Complete();
    void rollingDone();
    void stopRollingSound();
    // The dough's scale on the rolling axis at this moment, also while a growth runs.
    float doughScaleNow(bool vertical) const;
    // A 0.1 s growth by 0.1 on the rolling axis from `from` (the other axis goes to 1).
    void growDough(bool vertical, float from);
    // A tap on tray item n while decorating: a new piece of kind n under the finger, unless the
    // kind's tags are all in use.
    void newTopping(int n);
    // The Next button: photograph, cut out, save, and hand over to the oven.
    void nextButtonTapped();
    engine::Node* heldTopping(int n) const;

    engine::Sprite* background = nullptr;
    engine::Sprite* next_button = nullptr;
    engine::Sprite* board = nullptr;
    engine::Sprite* flour = nullptr;
    engine::Sprite* dough_sprite = nullptr;
    engine::Sprite* pizza_mask = nullptr;
    engine::Sprite* rolling_pin = nullptr;
    engine::Sprite* toppings[kToppingKinds] = {};
    engine::Sprite* sauce_bowl = nullptr;
    engine::Sprite* salt_bottle = nullptr;
    engine::Sprite* spoon_sprite = nullptr;
    engine::Sprite* sauce_layer = nullptr;
    // The oven's pictures, loaded while the pizza is made: the Next tap empties the texture
    // cache and builds the oven in the same frame as its two photographs.
    std::vector<engine::RefPtr<engine::Texture2D>> oven_pictures;

    int pizza_step = kStepWaitingForPin;
    bool first_pass_done = false;
    bool second_pass_done = false;
    int topping_next_tag[kToppingKinds] = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000};
    bool rolling_sound_on = false;
    unsigned int rolling_sound_id = 0;
    engine::Vec2 touch_point;
    // The newest growth of the dough: the scale it started from, where it goes and when.
    struct Growth {
        bool running = false;
        float from = 1.0f;
        float to = 1.0f;
        double since = 0.0;
    };
    Growth dough_growth;
};
