// The settings overlay: the gear opens and closes the pop-up, the blocker keeps taps from the
// level, the menu button leaves for the level map, the sound button switches the music.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Globals.h"
#include "LevelFrame.h"
#include "Setting_Button.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "tests/support/game_driver.h"
#include "tests/support/shell_helpers.h"

using engine::events::Kind;
using tbtest::clickAfterStop;
using tbtest::GameDriver;

// A stand-in level that counts the touches it is given, with the overlay as a level adds it.
class SettingsProbeLevel : public tbtest::ProbeLevel<SettingsProbeLevel> {
public:
    // Stays null until addParts runs, so SetUp checks it before a test uses it.
    Setting_Button* overlay = nullptr;

protected:
    void addParts() override
    {
        overlay = Setting_Button::create();
        // Drawn at depth 450000 under the tag 900. OverlayFollowsMusic finds the overlay of the
        // real levels by the same tag.
        addChild(overlay, 450000, 900);
    }
};

namespace {

// Length of one frame at 60 per second, the unit for the tolerance on the fade time.
constexpr double kFrame = 1.0 / 60.0;

// A point of the screen well away from the gear and the pop-up.
const engine::Vec2 kFarCorner(950.0f, 80.0f);
// On the open pop-up, above its two buttons.
const engine::Vec2 kPopUpTop(512.0f, 480.0f);

// Tells which texture a button shows now. A missing image or texture gives an empty string, so the
// comparison fails with a readable message instead of crashing.
std::string normalPicture(engine::MenuItemImage* item)
{
    engine::Sprite* image = item->getNormalImage();
    return image && image->getTexture() ? image->getTexture()->name() : std::string();
}

class SettingsOverlay : public ::testing::Test {
protected:
    // Reaches the probe level by way of the level map. A failed ASSERT here makes gtest skip the
    // test body, so the tests may use probe and overlay without checking them again.
    void SetUp() override
    {
        ASSERT_TRUE(d.goToLevelMap());
        engine::Director::get().replaceScene(SettingsProbeLevel::scene());
        // The new scene has to be running before d.layer() is asked for; until then the cast below
        // would meet another layer and give null.
        ASSERT_TRUE(d.waitForLayer("SettingsProbeLevel", 1.0));
        probe = dynamic_cast<SettingsProbeLevel*>(d.layer());
        ASSERT_NE(probe, nullptr);
        overlay = probe->overlay;
        ASSERT_NE(overlay, nullptr);
    }

    // Toggles the pop-up, so its effect depends on how often it was called: an odd number of taps
    // leaves it open, an even number closed. The 0.4 seconds let the scaling and the gear's jelly
    // end, because the tests compare resting scales.
    void tapGear()
    {
        d.tap(GameDriver::worldCenter(overlay->gearItem()));
        d.runFor(0.4);
    }

    GameDriver d;
    SettingsProbeLevel* probe = nullptr;
    Setting_Button* overlay = nullptr;
};

TEST_F(SettingsOverlay, StartsClosedWithOnlyTheGearLive)
{
    // The global flag runs the other way from what one may expect: 1 goes with the closed pop-up,
    // 0 with the open one.
    EXPECT_EQ(setting_btn_tag, 1);
    EXPECT_FLOAT_EQ(overlay->popUp()->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(overlay->popUp()->getScaleY(), 0.0f);
    EXPECT_FLOAT_EQ(overlay->blockerItem()->getScaleX(), 0.0f);
    EXPECT_EQ(overlay->blockerItem()->getOpacity(), 1);
    EXPECT_EQ(overlay->popUp()->getTag(), Setting_Button::kPopUpTag);
    EXPECT_EQ(overlay->blockerItem()->getTag(), Setting_Button::kBlockerTag);
    EXPECT_FLOAT_EQ(overlay->gearItem()->getScaleX(), 0.75f);
    EXPECT_EQ(GameDriver::worldCenter(overlay->gearItem()), engine::Vec2(80.0f, 687.0f));

    // The closed pop-up's buttons cannot be hit where they would be.
    d.clearEvents();
    // The two points lie 60 to the left and right of x = 512, where the menu and sound buttons
    // stand once the pop-up is open.
    d.tap(engine::Vec2(452.0f, 384.0f));
    d.tap(engine::Vec2(572.0f, 384.0f));
    // Leaving for the map takes half a second, so a full second would bring a wrongly started
    // change to light.
    d.runFor(1.0);
    EXPECT_EQ(d.layerClass(), "SettingsProbeLevel");
    EXPECT_TRUE(music);
    // Both taps passed through to the level, so neither the shrunken buttons nor the blocker took
    // them.
    EXPECT_EQ(probe->began, 2);
}

TEST_F(SettingsOverlay, GearOpensAndClosesThePopUp)
{
    // Drops the events of the set-up, so that the sound list below must hold exactly the one click
    // of the gear.
    d.clearEvents();
    tapGear();
    EXPECT_EQ(d.sounds(), std::vector<std::string>{"OTHER BUTTON.mp3"});
    EXPECT_EQ(setting_btn_tag, 0);
    EXPECT_NEAR(overlay->popUp()->getScaleX(), 0.75f, 1e-5);
    EXPECT_NEAR(overlay->popUp()->getScaleY(), 1.0f, 1e-5);
    EXPECT_NEAR(overlay->blockerItem()->getScaleX(), 1.0f, 1e-5);
    EXPECT_NEAR(overlay->blockerItem()->getScaleY(), 1.0f, 1e-5);
    // After its jelly the gear rests narrower than it was built.
    EXPECT_NEAR(overlay->gearItem()->getScaleX(), 0.7f, 1e-5);
    EXPECT_NEAR(overlay->gearItem()->getScaleY(), 1.0f, 1e-5);
    // A button is switched on and off through the menu that holds it, hence the look at the
    // parent.
    EXPECT_TRUE(dynamic_cast<engine::Menu*>(overlay->menuItem()->getParent())->isEnabled());
    EXPECT_TRUE(dynamic_cast<engine::Menu*>(overlay->soundItem()->getParent())->isEnabled());

    tapGear();
    EXPECT_EQ(setting_btn_tag, 1);
    EXPECT_NEAR(overlay->popUp()->getScaleX(), 0.0f, 1e-5);
    EXPECT_NEAR(overlay->popUp()->getScaleY(), 0.0f, 1e-5);
    EXPECT_NEAR(overlay->blockerItem()->getScaleX(), 0.0f, 1e-5);
    // Closing disables these menus as well as shrinking the pop-up. The gear's own menu has to
    // stay enabled, or the pop-up could not be opened again.
    EXPECT_FALSE(dynamic_cast<engine::Menu*>(overlay->menuItem()->getParent())->isEnabled());
    EXPECT_FALSE(dynamic_cast<engine::Menu*>(overlay->soundItem()->getParent())->isEnabled());
    EXPECT_TRUE(dynamic_cast<engine::Menu*>(overlay->gearItem()->getParent())->isEnabled());

    // And opens again.
    tapGear();
    EXPECT_EQ(setting_btn_tag, 0);
    EXPECT_NEAR(overlay->popUp()->getScaleX(), 0.75f, 1e-5);
}

TEST_F(SettingsOverlay, OpenBlockerSwallowsEveryTapNoButtonTakes)
{
    // With the pop-up closed this tap reaches the level and sets the count to 1. The count staying
    // at 1 after the five taps below then shows that the blocker took them.
    d.tap(kFarCorner);
    EXPECT_EQ(probe->began, 1);

    tapGear();
    // The points cover the far corner, the pop-up's own face, two opposite screen corners and the
    // area below the pop-up.
    const engine::Vec2 misses[] = {kFarCorner, kPopUpTop, engine::Vec2(10.0f, 10.0f),
                                   engine::Vec2(1010.0f, 750.0f), engine::Vec2(512.0f, 200.0f)};
    for (const engine::Vec2& p : misses)
        d.tap(p);
    d.runFor(1.0);
    EXPECT_EQ(probe->began, 1);
    EXPECT_EQ(d.layerClass(), "SettingsProbeLevel");
    EXPECT_TRUE(music);
    EXPECT_EQ(setting_btn_tag, 0);

    // Closing must take the blocker away again: the same corner tap now raises the count from 1 to
    // 2.
    tapGear();
    d.tap(kFarCorner);
    EXPECT_EQ(probe->began, 2);
}

// Levels hide the overlay while a finger drags: the gear is inert meanwhile and the tap goes
// to the level.
TEST_F(SettingsOverlay, HiddenOverlayLetsTheLevelHaveTheGearTap)
{
    // The position is read while the overlay is still visible, so the tap lands exactly where the
    // gear would have taken it.
    const engine::Vec2 gear = GameDriver::worldCenter(overlay->gearItem());
    LevelFrame::setOverlayVisible(probe, false);
    EXPECT_FALSE(overlay->isVisible());
    d.tap(gear);
    // Waits as long as tapGear does, so an opening pop-up would have finished by now.
    d.runFor(0.4);
    EXPECT_EQ(setting_btn_tag, 1);
    EXPECT_EQ(probe->began, 1);

    LevelFrame::setOverlayVisible(probe, true);
    tapGear();
    EXPECT_EQ(setting_btn_tag, 0);
    // The visible gear keeps the tap to itself, so the count stays at the 1 of the hidden case.
    EXPECT_EQ(probe->began, 1);
}

TEST_F(SettingsOverlay, MenuButtonStopsEffectsClicksAndFadesToTheMapInHalfASecond)
{
    tapGear();
    // A looping effect does not end by itself, so finding it silent later proves that the button
    // stopped it. It starts before clearEvents, which leaves only what the tap causes in the
    // history.
    const unsigned loop = engine::Audio::get().playEffect("shower.m4a", true);
    d.clearEvents();
    d.tap(GameDriver::worldCenter(overlay->menuItem()));

    // The time returned here is the start from which the half second of the fade is measured.
    const double tapped = clickAfterStop(d);
    EXPECT_FALSE(engine::Audio::get().isEffectPlaying(loop));

    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 2.0));
    // Remains empty if no scene event names the map, and the ASSERT then ends the test before the
    // value is read. With several matches the last one counts.
    std::optional<double> shown;
    for (const engine::events::Event& e : d.events(Kind::Scene))
        if (e.details == "GARDEN_LEVEL_PHASE")
            shown = e.time;
    ASSERT_TRUE(shown);
    // 2.5 frames are about 0.042 seconds, so a fade between roughly 0.458 and 0.542 seconds
    // passes.
    EXPECT_NEAR(*shown - tapped, 0.5, 2.5 * kFrame);
}

TEST_F(SettingsOverlay, SoundButtonSwitchesTheMusicButNotTheEffects)
{
    engine::Audio& audio = engine::Audio::get();
    // The music must be playing at the start, or finding it paused after the tap would prove
    // nothing.
    ASSERT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(normalPicture(overlay->soundItem()), "MAIN_Sound_On.png");
    tapGear();
    const unsigned loop = audio.playEffect("shower.m4a", true);

    // Off: no click, the music pauses, the level's loop goes on.
    d.clearEvents();
    d.tap(GameDriver::worldCenter(overlay->soundItem()));
    EXPECT_FALSE(music);
    EXPECT_EQ(normalPicture(overlay->soundItem()), "MAIN_Sound_Off.png");
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    EXPECT_TRUE(d.sounds().empty());
    // No stop event, an unpaused loop and full effects volume together show that only the
    // background music was touched.
    EXPECT_TRUE(d.events(Kind::Stop).empty());
    EXPECT_FALSE(audio.isEffectPaused(loop));
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.0f);

    // On again: the music resumes and the click is heard.
    d.runFor(0.5);
    d.clearEvents();
    d.tap(GameDriver::worldCenter(overlay->soundItem()));
    EXPECT_TRUE(music);
    EXPECT_EQ(normalPicture(overlay->soundItem()), "MAIN_Sound_On.png");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(d.sounds(), std::vector<std::string>{"OTHER BUTTON.mp3"});
    EXPECT_FALSE(audio.isEffectPaused(loop));
    // The pop-up stays open meanwhile.
    EXPECT_EQ(setting_btn_tag, 0);
}

// One row of the parameterised test: the wish set in the first level and the sound button picture
// expected in the next.
struct MusicCase {
    const char* name;
    bool musicOn;
    const char* picture;
};

// gtest finds this by argument lookup and prints the case's name in failure messages instead of
// its raw bytes.
void PrintTo(const MusicCase& c, std::ostream* os) { *os << c.name; }

class OverlayFollowsMusic : public ::testing::TestWithParam<MusicCase> {};

// A level entered after the switch shows the wish at once and keeps the music to it.
TEST_P(OverlayFollowsMusic, InTheNextLevel)
{
    const MusicCase& c = GetParam();
    GameDriver d;
    ASSERT_TRUE(d.enterLevel(6));
    auto* overlay = dynamic_cast<Setting_Button*>(d.layer()->getChildByTag(900));
    ASSERT_NE(overlay, nullptr);
    d.tap(GameDriver::worldCenter(overlay->gearItem()));
    d.runFor(0.4);
    if (!c.musicOn) {
        // The music is on at first, so one tap turns it off. The other case leaves the button
        // alone.
        d.tap(GameDriver::worldCenter(overlay->soundItem()));
        ASSERT_FALSE(music);
    }
    d.runFor(0.4);
    d.tap(GameDriver::worldCenter(overlay->menuItem()));
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 2.0));

    ASSERT_TRUE(d.enterLevel(7));
    // The first overlay belonged to the level just left, so the new one is looked up afresh and
    // the old pointer is not used again.
    auto* next = dynamic_cast<Setting_Button*>(d.layer()->getChildByTag(900));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(normalPicture(next->soundItem()), c.picture);
    EXPECT_EQ(engine::Audio::get().isBackgroundMusicPaused(), !c.musicOn);
    EXPECT_EQ(engine::Audio::get().isBackgroundMusicPlaying(), c.musicOn);
    // The first level was left from an open pop-up, yet the shared flag must say closed in the new
    // one.
    EXPECT_EQ(setting_btn_tag, 1);
}

// The lambda turns the case name into the test's suffix, such as InTheNextLevel/MusicOff. gtest
// wants these names unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Wishes, OverlayFollowsMusic,
                         ::testing::Values(MusicCase{"MusicOn", true, "MAIN_Sound_On.png"},
                                           MusicCase{"MusicOff", false, "MAIN_Sound_Off.png"}),
                         [](const ::testing::TestParamInfo<MusicCase>& info) { return info.param.name; });

}  // namespace
