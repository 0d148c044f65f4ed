// Level 11, second scene: bake the pizza in the oven with a timer.
#pragma once

#include <string>
#include <vector>

#include "LevelLayer.h"
#include "engine/math.h"

namespace engine {
class Layer;
class Scene;
class Sprite;
}

class PHASE11_HotPizza : public LevelLayer<PHASE11_HotPizza> {
public:
    static constexpr int kLights = 3;
    // oven_state values.
    static constexpr int kOvenWaiting = 0;
    static constexpr int kOvenBaking = 1;
    static constexpr int kOvenOpened = 2;

    bool init() override;
    // The pictures of the bundle init asks for (the saved pizza is not one), for the maker to
    // have them decoded while it takes its photographs.
    static std::vector<std::string> setUpPictures();

    // One touch of the set (the first) is kept in touch_point; a tap on the switch starts the
    // baking, and once the third light is on a second tap opens the oven.
    void touchesBegan(const engine::TouchSet& touches) override;
    // Moved and ended only record the point.
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

    // One-shot, 1.0 s after set-up: the spoken instruction.
    void Start_Sound_Played();
    // Repeating, 5.0 s apart, three calls in all from the switch: lights the next light.
    void Progress();
    // One-shot, 1.0 s after the oven is opened: the pizza is served on the plate.
    void PlateIn();
    // One-shot end of the level: the level map through a 0.5 s fade.
    void Redirect_Scene();

    // For tests: the state and the parts (owned by the layer). k from 1 to 3.
    int ovenState() const { return oven_state; }
    int lightsOn() const { return lights_on; }
    // True when the pizza is the picture the maker saved, false for the stock picture.
    bool showsSavedPizza() const { return saved_pizza; }
    engine::Sprite* pizza() const { return pizza_sprite; }
    engine::Sprite* light(int k) const { return (k >= 1 && k <= kLights) ? lights[k - 1] : nullptr; }
    engine::Sprite* ovenSwitch() const { return switch_sprite; }
    engine::Sprite* hand() const { return hand_sprite; }
    engine::Sprite* glass() const { return glass_sprite; }
    engine::Sprite* plate() const { return plate_sprite; }
    engine::Sprite* unitsDigit() const { return units_digit; }
    engine::Sprite* tensDigit() const { return tens_digit; }
    engine::Layer* ovenGroup() const { return oven_group; }

protected:
    friend class MadeLayer<PHASE11_HotPizza>;
    PHASE11_HotPizza() = default;
    ~PHASE11_HotPizza() override;

private:
    // The saved "Image_Pizza.png" when it opens and decodes, else the stock picture.
    engine::Sprite* loadPizza();
    void openOven();
    void switchOn();

    engine::Sprite* background = nullptr;
    engine::Layer* oven_group = nullptr;
    engine::Sprite* plate_sprite = nullptr;
    engine::Sprite* peel = nullptr;
    engine::Sprite* pizza_sprite = nullptr;
    engine::Sprite* front_line = nullptr;
    engine::Sprite* glass_sprite = nullptr;
    engine::Sprite* tens_digit = nullptr;
    engine::Sprite* units_digit = nullptr;
    engine::Sprite* lights[kLights] = {};
    engine::Sprite* switch_sprite = nullptr;
    engine::Sprite* hand_sprite = nullptr;

    int oven_state = kOvenWaiting;
    int lights_on = 0;
    bool saved_pizza = false;
    engine::Vec2 touch_point;
};
