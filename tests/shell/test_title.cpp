// The title screen: its timed entry, the language it shows, its buttons, pop-up and back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Globals.h"
#include "engine/audio.h"
#include "engine/events.h"
#include "engine/layer.h"
#include "engine/storage.h"
#include "tests/shell/test_title_support.h"
#include "tests/support/case_names.h"

using engine::Node;
using engine::Vec2;
using engine::events::Event;
using engine::events::Kind;
using tbtest::GameDriver;
using namespace titletest;

namespace {

int countOf(const std::vector<std::string>& all, const std::string& value)
{
    return static_cast<int>(std::count(all.begin(), all.end(), value));
}

// Director time of every sound event `file` since the last clear.
std::vector<double> soundTimes(const GameDriver& game, const std::string& file)
{
    std::vector<double> out;
    for (const Event& e : game.events(Kind::Sound)) {
        if (e.details == file) {
            out.push_back(e.time);
        }
    }
    return out;
}

void expectAt(const Node* n, Vec2 p, const char* what)
{
    ASSERT_NE(n, nullptr) << what;
    EXPECT_NEAR(n->getPositionX(), p.x, 0.01f) << what;
    EXPECT_NEAR(n->getPositionY(), p.y, 0.01f) << what;
}

// The last language the host was told ("" when none).
std::string lastLanguageReported(const GameDriver& game)
{
    std::string last;
    for (const std::string& call : game.hostCalls()) {
        if (call.find(" call_multilang ") != std::string::npos) {
            last = call.substr(call.rfind(' ') + 1);
        }
    }
    return last;
}

}  // namespace

// ---- the timed entry ----

TEST(TitleEntry, RunsItsTimeLine)
{
    GameDriver game;
    double t0 = 0;
    ASSERT_TRUE(reachTitle(game, &t0));
    HelloWorld* title = titleLayer(game);
    Node* titlePicture = node(game, "MAIN_Title_Cloud.png");
    ASSERT_NE(titlePicture, nullptr);
    Node* world = titlePicture->getParent();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->getParent(), title);
    EXPECT_EQ(world->getLocalZOrder(), 1);

    // t = 0: everything that flies in is still at scale 0; touches are off.
    EXPECT_FLOAT_EQ(titlePicture->getScale(), 0.0f);
    EXPECT_FALSE(title->isTouchEnabled());
    EXPECT_TRUE(title->isKeypadEnabled());
    EXPECT_EQ(Which_level, 0);
    EXPECT_EQ(reset_home, 1);

    // Two turns while it grows to full size in 2.0 s; the spoken title at 2.0 s.
    game.runFor(2.1);
    EXPECT_FLOAT_EQ(titlePicture->getScale(), 1.0f);
    EXPECT_NEAR(std::fmod(titlePicture->getRotation(), 360.0f), 0.0f, 0.01f);
    EXPECT_NEAR(titlePicture->getRotation(), 720.0f, 0.01f);
    const std::vector<double> voice = soundTimes(game, "tindlebrook.mp3");
    ASSERT_EQ(voice.size(), 1u);
    EXPECT_NEAR(voice[0] - t0, 2.0, kSlack);

    // Touches come on 1.5 s after the spoken title.
    ASSERT_TRUE(game.runUntil([&] { return title->isTouchEnabled(); }, 2.0));
    EXPECT_NEAR(now() - t0, 3.5, kSlack + kFrame);  // two timers in a row

    // The water pot has moved by 4.2 s and the shower runs above the title (English).
    game.runFor(0.8);
    expectAt(node(game, "MAIN_Water_Pot.png"), Vec2(281, 486), "water pot");
    engine::ParticleSystem* shower = particles(game, "Ph7_water_particle.plist");
    expectAt(shower, Vec2(211, 553), "shower");
    EXPECT_TRUE(shower->isActive());
    EXPECT_EQ(shower->getPositionType(), engine::ParticleSystem::PositionType::Grouped);

    // The pan starts at 7.5 s and ends at 10.5 s.
    game.runUntil([&] { return now() - t0 >= 7.45; }, 4.0);
    EXPECT_FLOAT_EQ(world->getPositionY(), 0.0f);
    game.runUntil([&] { return now() - t0 >= 10.55; }, 4.0);
    expectAt(world, Vec2(0, 770), "world layer");

    // The buttons come in from 10.5 s and stand below the pop-up.
    Node* play = node(game, "MAIN_play-button.png");
    Node* settings = node(game, "MAIN_setting-button.png");
    game.runUntil([&] { return now() - t0 >= 12.3; }, 3.0);
    expectAt(play->getParent(), Vec2(476, -609), "play menu");
    expectAt(settings->getParent(), Vec2(730, -589), "settings menu");
    EXPECT_GT(play->getNumberOfRunningActions(), 0u);  // breathing
    EXPECT_FLOAT_EQ(play->getScaleY(), 1.0f);
    EXPECT_GE(play->getScaleX(), 0.7f - 1e-4f);
    EXPECT_LE(play->getScaleX(), 0.8f + 1e-4f);

    // The sun is out at 12.2 s.
    EXPECT_FLOAT_EQ(node(game, "COMMON_SUN_1.png")->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(node(game, "COMMON_SUN_4.png")->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(node(game, "COMMON_SUN_RAYS.png")->getScale(), 0.75f);

    // The screen reported itself once and asked for the promotion pop-up.
    EXPECT_EQ(game.hostCallCount("mainScreenTrue"), 1);
    EXPECT_EQ(game.hostCallCount("sendScreen"), 1);
    EXPECT_TRUE(game.logContains("Failed to find static method of sendScreen"));
}

TEST(TitleEntry, FlowersSquashOneAtATimeEveryTwoSeconds)
{
    GameDriver game;
    double t0 = 0;
    ASSERT_TRUE(reachTitle(game, &t0));
    std::vector<Node*> flowers;
    for (int k = 1; k <= 5; ++k) {
        flowers.push_back(node(game, "MAIN_flower-" + std::to_string(k) + ".png"));
        ASSERT_NE(flowers.back(), nullptr);
    }
    auto squashed = [&] {
        return static_cast<int>(std::count_if(flowers.begin(), flowers.end(),
                                              [](Node* f) { return f->getScaleY() < 0.99f; }));
    };
    game.runUntil([&] { return now() - t0 >= 5.4; }, 6.0);
    EXPECT_EQ(squashed(), 0);
    // 0.2 s into the squash of 5.5 s: one flower is down, none other.
    game.runUntil([&] { return now() - t0 >= 5.72; }, 1.0);
    EXPECT_EQ(squashed(), 1);
    game.runUntil([&] { return now() - t0 >= 6.2; }, 1.0);
    EXPECT_EQ(squashed(), 0);
    game.runUntil([&] { return now() - t0 >= 7.72; }, 2.0);
    EXPECT_EQ(squashed(), 1);
}

TEST(TitleEntry, CloudsDriftAndComeBack)
{
    GameDriver game;
    ASSERT_TRUE(reachTitle(game));
    std::vector<Node*> clouds = game.byTexture("MAIN_big-cloud.png");
    ASSERT_EQ(clouds.size(), 8u);
    Node* black = node(game, "MAIN_black-cloud.png");
    engine::ParticleSystem* rain = particles(game, "kitty_big_shower.plist");
    ASSERT_NE(rain, nullptr);
    expectAt(clouds[0], Vec2(-270, 627), "cloud 1 start");
    expectAt(black, Vec2(-300, -100), "black cloud start");
    expectAt(rain, Vec2(-300, -200), "rain start");

    // Halfway through its 9 s drift, cloud 1 is halfway across.
    game.runFor(4.5);
    EXPECT_NEAR(clouds[0]->getPositionX(), (-270.0f + 1300.0f) / 2, 8.0f);
    // Clouds 5 to 8 never move.
    expectAt(clouds[4], Vec2(-260, 516), "cloud 5");
    // The rain keeps 100 units under the black cloud.
    game.runFor(6.0);
    EXPECT_NEAR(black->getPositionY() - rain->getPositionY(), 100.0f, 0.01f);
    EXPECT_NEAR(black->getPositionX(), rain->getPositionX(), 0.01f);
    EXPECT_GT(black->getPositionX(), -300.0f);

    // At 10.5 s cloud 1 is 1.5 s into its second drift.
    EXPECT_NEAR(clouds[0]->getPositionX(), -270.0f + 1570.0f * 1.5f / 9.0f, 8.0f);
    EXPECT_FLOAT_EQ(clouds[0]->getPositionY(), 627.0f);
}

TEST(TitleEntry, MusicOffLeavesTheNotesParkedAndTheRadioStill)
{
    GameDriver::Options options;
    options.boot = false;
    GameDriver game(options);
    music = false;
    game.boot();
    ASSERT_TRUE(reachTitle(game));
    game.runFor(1.0);
    expectAt(particles(game, "colorfullNotes.plist"), Vec2(100000, 100000), "notes");
    // The spoken title is not music: it plays all the same.
    game.runFor(1.2);
    EXPECT_EQ(countOf(game.sounds(), "tindlebrook.mp3"), 1);
    Node* radio = node(game, "MAIN_pk-radio.png");
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(radio->getScale(), 1.0f);
    EXPECT_TRUE(engine::Audio::get().isBackgroundMusicPaused());
}

TEST(TitleEntry, MusicOnPlacesTheNotesOnThePulsingRadio)
{
    GameDriver game;
    ASSERT_TRUE(reachTitle(game));
    game.runFor(0.5);
    engine::ParticleSystem* notes = particles(game, "colorfullNotes.plist");
    expectAt(notes, Vec2(190, -474), "notes");
    EXPECT_TRUE(notes->isActive());
    EXPECT_EQ(notes->getPositionType(), engine::ParticleSystem::PositionType::Grouped);
    EXPECT_EQ(notes->getLocalZOrder(), 2000);
    Node* radio = node(game, "MAIN_pk-radio.png");
    EXPECT_GT(radio->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(engine::Audio::get().isBackgroundMusicPaused());
}

// ---- the banner squeeze ----

TEST(TitleBanner, AnimatesToANewRoomAboutItsTopEdge)
{
    GameDriver game;
    ASSERT_TRUE(reachTitle(game));
    HelloWorld* title = titleLayer(game);
    EXPECT_EQ(title->getAnchorPoint(), Vec2(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(title->getScaleY(), 1.0f);
    game.scaleMyView("91");
    game.step(2);
    EXPECT_GT(title->getScaleY(), 0.92f);  // animating, not set at once
    game.runFor(0.6);
    EXPECT_FLOAT_EQ(title->getScaleY(), 0.92f);
    EXPECT_FLOAT_EQ(title->getScaleX(), 1.0f);
    EXPECT_EQ(title->getAnchorPoint(), Vec2(0.5f, 1.0f));
    EXPECT_FALSE(IsScaleWithAnimation);
}

TEST(TitleBanner, ARoomReportedDuringTheSplashIsAppliedAtOnce)
{
    GameDriver game;
    game.scaleMyView("-93");
    ASSERT_TRUE(reachTitle(game));
    HelloWorld* title = titleLayer(game);
    EXPECT_EQ(title->getAnchorPoint(), Vec2(0.5f, 0.0f));
    EXPECT_FLOAT_EQ(title->getScaleY(), 0.92f);
    EXPECT_FALSE(IsScaleWithAnimation);
}

// ---- the language the title shows ----

struct LanguageCase {
    const char* device;     // what the host reports
    bool stored;            // "IsLocalAppLanguage" set, with "MyMultiLanguageID" = storedValue
    int storedValue;
    int expectedId;
    bool fromStore;
    const char* picture;
    Vec2 potEnd;
    Vec2 showerAt;
};

void PrintTo(const LanguageCase& c, std::ostream* os)
{
    *os << c.device << (c.stored ? " stored " + std::to_string(c.storedValue) : std::string());
}

class TitleLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(TitleLanguage, PicksTitlePicturePotAndShower)
{
    const LanguageCase& c = GetParam();
    GameDriver::Options options;
    options.boot = false;
    options.deviceLanguage = c.device;
    GameDriver game(options);
    if (c.stored) {
        engine::Storage::get().setInt("MyMultiLanguageID", c.storedValue);
        engine::Storage::get().setBool("IsLocalAppLanguage", true);
    }
    game.boot();
    ASSERT_TRUE(reachTitle(game));

    EXPECT_EQ(LanguageID, c.expectedId);
    const std::string line = std::string("LanguageID IsLocalAppLanguage ") +
                             (c.fromStore ? "true " : "false ") + std::to_string(c.expectedId);
    EXPECT_EQ(game.logCount(line), 1) << line;
    EXPECT_EQ(lastLanguageReported(game), std::to_string(c.expectedId));

    // The title sprite shows the language picture (and keeps the cloud title's size).
    Node* title = node(game, c.picture);
    ASSERT_NE(title, nullptr) << c.picture;
    EXPECT_EQ(title->getLocalZOrder(), 10);

    game.runFor(4.4);
    expectAt(node(game, "MAIN_Water_Pot.png"), c.potEnd, "water pot");
    expectAt(particles(game, "Ph7_water_particle.plist"), c.showerAt, "shower");
}

INSTANTIATE_TEST_SUITE_P(
    Table, TitleLanguage,
    ::testing::Values(
        LanguageCase{"fr", false, 0, 1, false, "MAIN_TITLE_Franch.png", {281, 460}, {211, 540}},
        LanguageCase{"en", false, 0, 10, false, "MAIN_Title_Cloud.png", {281, 486}, {211, 553}},
        LanguageCase{"pt", false, 0, 10, false, "MAIN_Title_Cloud.png", {281, 486}, {211, 553}},
        LanguageCase{"zh", false, 0, 0, false, "MAIN_TITLE_Chinese.png", {281, 460}, {211, 540}},
        LanguageCase{"de", true, 5, 5, true, "MAIN_TITLE_Korean.png", {281, 460}, {211, 540}},
        LanguageCase{"fr", true, 9, 9, true, "MAIN_TITLE_Hindi.png", {281, 460}, {211, 540}},
        LanguageCase{"fr", true, 0, 0, true, "MAIN_TITLE_Chinese.png", {281, 460}, {211, 540}},
        LanguageCase{"fr", true, 10, 10, true, "MAIN_Title_Cloud.png", {281, 486}, {211, 553}},
        // A stored number outside 0..10 is no choice: the device language applies.
        LanguageCase{"ja", true, 42, 6, false, "MAIN_TITLE_Japanese.png", {281, 460}, {211, 540}},
        LanguageCase{"en", true, -3, 10, false, "MAIN_Title_Cloud.png", {281, 486}, {211, 553}}),
    tbtest::PrintedName());

// ---- buttons ----

TEST(TitleButtons, PlayLeadsToTheLevelMapOneSecondAfterTheTapPlusTheFade)
{
    GameDriver game;
    ASSERT_TRUE(reachIdleTitle(game));
    Node* play = node(game, "MAIN_play-button.png");
    game.clearEvents();
    const double tapped = now();
    tapNode(game, play);
    tapNode(game, play);  // a second tap right after changes nothing
    EXPECT_EQ(countOf(game.sounds(), "PLAY BUTTON.mp3"), 1);
    EXPECT_FALSE(dynamic_cast<engine::Menu*>(play->getParent())->isEnabled());

    // Still the title shortly before the second is up.
    game.runUntil([&] { return now() - tapped >= 0.9; }, 2.0);
    EXPECT_EQ(game.layerClass(), "HelloWorld");
    ASSERT_TRUE(game.waitForLayer("GARDEN_LEVEL_PHASE", 3.0));
    std::vector<Event> scenes = game.events(Kind::Scene);
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].details, "GARDEN_LEVEL_PHASE");
    // The frame of the tap is delivered one frame in; then 1.0 s and a 0.5 s fade.
    EXPECT_NEAR(scenes[0].time - tapped, 1.0 + 0.5 + kFrame, kSlack + kFrame);
}

TEST(TitleButtons, PlayIsSilentWithMusicOff)
{
    GameDriver game;
    ASSERT_TRUE(reachIdleTitle(game));
    music = false;
    game.clearEvents();
    ASSERT_TRUE(game.tapWhenSteady([&] { return node(game, "MAIN_play-button.png"); }));
    EXPECT_TRUE(game.sounds().empty());
    EXPECT_TRUE(game.waitForLayer("GARDEN_LEVEL_PHASE", 3.0));
}

TEST(TitleButtons, SettingsOpensAndClosesThePopUp)
{
    GameDriver game;
    ASSERT_TRUE(reachIdleTitle(game));
    HelloWorld* title = titleLayer(game);
    Node* popUp = node(game, "MAIN_Pop_Up.png");
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->getLocalZOrder(), 3000);
    EXPECT_FLOAT_EQ(popUp->getScaleY(), 0.0f);
    EXPECT_EQ(title->popUpState(), HelloWorld::kPopUpClosed);
    // Closed, the language button inside cannot be hit.
    auto* language = dynamic_cast<engine::MenuItem*>(node(game, "MAIN_Multi_Language.png"));
    ASSERT_NE(language, nullptr);
    EXPECT_FALSE(language->hitTest(GameDriver::worldCenter(language)));

    game.clearEvents();
    ASSERT_TRUE(openPopUp(game));
    EXPECT_FLOAT_EQ(popUp->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(popUp->getScaleX(), 1.0f);
    EXPECT_TRUE(language->hitTest(GameDriver::worldCenter(language)));
    EXPECT_EQ(countOf(game.sounds(), "OTHER BUTTON.mp3"), 1);

    tapNode(game, node(game, "MAIN_setting-button.png"));
    game.runFor(0.3);
    EXPECT_EQ(title->popUpState(), HelloWorld::kPopUpClosed);
    EXPECT_FLOAT_EQ(popUp->getScaleY(), 0.0f);
    EXPECT_EQ(countOf(game.sounds(), "OTHER BUTTON.mp3"), 2);
}

TEST(TitleButtons, SettingsIsSilentWithMusicOff)
{
    GameDriver game;
    ASSERT_TRUE(reachIdleTitle(game));
    music = false;
    game.clearEvents();
    ASSERT_TRUE(openPopUp(game));
    EXPECT_TRUE(game.sounds().empty());
}

TEST(TitleRadio, SwitchesTheMusicOffAndOnAgain)
{
    GameDriver game;
    ASSERT_TRUE(reachIdleTitle(game));
    auto& audio = engine::Audio::get();
    Node* radio = node(game, "MAIN_pk-radio.png");
    engine::ParticleSystem* notes = particles(game, "colorfullNotes.plist");
    ASSERT_NE(radio, nullptr);
    const unsigned loop = audio.playEffect("VIEW_8_Drag 2.mp3", true);
    game.clearEvents();

    // Off: music and effects paused, the notes stop, the radio freezes where it is.
    ASSERT_TRUE(game.tapWhenSteady([&] { return radio; }));
    EXPECT_FALSE(music);
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    EXPECT_FALSE(notes->isActive());
    EXPECT_EQ(radio->getNumberOfRunningActions(), 0u);
    const float frozen = radio->getScale();
    game.runFor(0.5);
    EXPECT_FLOAT_EQ(radio->getScale(), frozen);
    EXPECT_TRUE(game.sounds().empty());  // no click when switching off
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.0f);
    EXPECT_TRUE(audio.isEffectPaused(loop));

    // On: music and effects resume, the notes restart on the radio, it pulses, one click.
    tapNode(game, radio);
    EXPECT_TRUE(music);
    EXPECT_FALSE(audio.isBackgroundMusicPaused());
    expectAt(notes, Vec2(190, -474), "notes");
    EXPECT_TRUE(notes->isActive());
    EXPECT_GT(radio->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(game.sounds(), std::vector<std::string>{"OTHER BUTTON.mp3"});
    EXPECT_FALSE(audio.isEffectPaused(loop));
    audio.stopEffect(loop);
}

// ---- back key: first matching case only ----

TEST(TitleBackKey, WithNothingOpenAsksTheHostToExit)
{
    GameDriver game;
    ASSERT_TRUE(reachIdleTitle(game));
    game.clearEvents();
    game.back();
    game.step();
    EXPECT_EQ(game.hostCallCount("getInstance"), 1);
    EXPECT_EQ(game.layerClass(), "HelloWorld");
}

TEST(TitleBackKey, ClosesThePopUpFirstThenAsksTheHost)
{
    GameDriver game;
    ASSERT_TRUE(reachIdleTitle(game));
    ASSERT_TRUE(openPopUp(game));
    HelloWorld* title = titleLayer(game);
    game.clearEvents();
    game.back();
    game.runFor(0.3);
    EXPECT_EQ(title->popUpState(), HelloWorld::kPopUpClosed);
    EXPECT_FLOAT_EQ(node(game, "MAIN_Pop_Up.png")->getScaleY(), 0.0f);
    EXPECT_EQ(game.hostCallCount("getInstance"), 0);
    game.back();
    game.step();
    EXPECT_EQ(game.hostCallCount("getInstance"), 1);
}

TEST(TitleBackKey, ClosesTheLanguageOverlayFirstAndLeavesThePopUpOpen)
{
    GameDriver game;
    ASSERT_TRUE(reachIdleTitle(game));
    LanguageSelection* overlay = openTitleOverlay(game);
    ASSERT_NE(overlay, nullptr);
    HelloWorld* title = titleLayer(game);
    game.clearEvents();

    game.back();
    game.step();
    expectAt(overlay, Vec2(1000000, 100000), "parked overlay");
    EXPECT_EQ(isOpenMultiLanguage, 0);
    EXPECT_EQ(overlay->getParent(), title);  // parked, not removed
    // The pop-up on, then the "more" button, and no exit request.
    const std::vector<std::string> calls = game.hostCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].find(" mainScreenTrue "), std::string::npos);
    EXPECT_NE(calls[1].find(" showMore "), std::string::npos);
    EXPECT_EQ(title->popUpState(), HelloWorld::kPopUpOpen);
    EXPECT_FLOAT_EQ(node(game, "MAIN_Pop_Up.png")->getScaleY(), 1.0f);

    // Then the pop-up, then the host.
    game.back();
    game.runFor(0.3);
    EXPECT_EQ(title->popUpState(), HelloWorld::kPopUpClosed);
    EXPECT_EQ(game.hostCallCount("getInstance"), 0);
    game.back();
    game.step();
    EXPECT_EQ(game.hostCallCount("getInstance"), 1);
}

TEST(TitleBackKey, AFlagLeftWithoutAnOverlayOfThisScreenIsIgnored)
{
    GameDriver game;
    ASSERT_TRUE(reachIdleTitle(game));
    // As if an overlay had been opened on a screen that is gone.
    isOpenMultiLanguage = 1;
    multi = nullptr;
    game.clearEvents();
    game.back();
    game.step();
    EXPECT_EQ(game.hostCallCount("getInstance"), 1);
    EXPECT_EQ(game.hostCallCount("showMore"), 0);
}

// ---- taps on the scenery ----

TEST(TitleScenery, TapsBeforeTouchesComeOnDoNothing)
{
    GameDriver game;
    double t0 = 0;
    ASSERT_TRUE(reachTitle(game, &t0));
    game.runUntil([&] { return now() - t0 >= 2.5; }, 3.0);
    Node* title = node(game, "MAIN_Title_Cloud.png");
    const size_t running = title->getNumberOfRunningActions();
    game.clearEvents();
    tapNode(game, title);
    EXPECT_TRUE(game.sounds().empty());
    EXPECT_EQ(title->getNumberOfRunningActions(), running);
    EXPECT_FALSE(titleLayer(game)->isTouchEnabled());
}

TEST(TitleScenery, ATapOnTheTitleJelliesItOnceSpeaksAndRestsTouches)
{
    GameDriver game;
    double t0 = 0;
    ASSERT_TRUE(reachTitle(game, &t0));
    game.runUntil([&] { return now() - t0 >= 4.0; }, 5.0);
    HelloWorld* layer = titleLayer(game);
    ASSERT_TRUE(layer->isTouchEnabled());
    Node* title = node(game, "MAIN_Title_Cloud.png");
    game.clearEvents();

    tapNode(game, title);
    EXPECT_EQ(countOf(game.sounds(), "tindlebrook.mp3"), 1);
    EXPECT_FALSE(layer->isTouchEnabled());
    // A second tap in the next 1.5 s does nothing.
    tapNode(game, title);
    EXPECT_EQ(countOf(game.sounds(), "tindlebrook.mp3"), 1);
    const double tapped = now();
    ASSERT_TRUE(game.runUntil([&] { return layer->isTouchEnabled(); }, 2.0));
    EXPECT_NEAR(now() - tapped, 1.5, 3 * kFrame);

    // The jelly runs once and the endless one does not come back: it rests at 0.9.
    game.runFor(4.0);
    EXPECT_EQ(title->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(title->getScaleX(), 0.9f);
    EXPECT_FLOAT_EQ(title->getScaleY(), 0.9f);
}

struct SceneryCase {
    const char* name;
    const char* picture;   // what to tap
    int index;             // which of the nodes showing it
    const char* sound;     // expected sound, or nullptr
    const char* particleFile;  // a system that must be restarted, or nullptr
    bool movesLeavesToTap;     // the leaves burst where the finger is
    bool movesLeavesToTarget;  // the leaves burst at the target's position
    bool jelliesHouse;
};

void PrintTo(const SceneryCase& c, std::ostream* os)
{
    *os << c.name;
}

class TitleSceneryTap : public ::testing::TestWithParam<SceneryCase> {};

TEST_P(TitleSceneryTap, Reacts)
{
    const SceneryCase& c = GetParam();
    GameDriver game;
    ASSERT_TRUE(reachIdleTitle(game));
    std::vector<Node*> targets = game.byTexture(c.picture);
    ASSERT_GT(targets.size(), static_cast<size_t>(c.index)) << c.picture;
    Node* target = targets[c.index];
    // Drifting targets are tapped while in view.
    ASSERT_TRUE(game.runUntil(
        [&] {
            const Vec2 p = GameDriver::worldCenter(target);
            return p.x > 10 && p.x < 1014 && p.y > 10 && p.y < 758;
        },
        20.0))
        << c.name << " never in view";
    Node* house = node(game, "MAIN_House.png");
    engine::ParticleSystem* leaves = particles(game, "Leaf_Particles.plist");
    const Vec2 tapPoint = GameDriver::worldCenter(target);
    const Vec2 targetStart = target->getPosition();
    game.clearEvents();
    game.tap(tapPoint);

    if (c.sound) {
        EXPECT_GE(countOf(game.sounds(), c.sound), 1) << c.name;
    }
    if (c.particleFile) {
        std::vector<Node*> systems = game.byParticleFile(c.particleFile);
        bool restartedHere = false;
        for (Node* n : systems) {
            auto* s = dynamic_cast<engine::ParticleSystem*>(n);
            if (s && s->isActive() && s->getPosition() == targetStart) {
                restartedHere = true;
            }
        }
        EXPECT_TRUE(restartedHere) << c.name;
    }
    if (c.movesLeavesToTap) {
        const Vec2 local = house->getParent()->convertToNodeSpace(tapPoint);
        EXPECT_NEAR(leaves->getPositionX(), local.x, 0.5f) << c.name;
        EXPECT_NEAR(leaves->getPositionY(), local.y, 0.5f) << c.name;
        EXPECT_TRUE(leaves->isActive());
    }
    if (c.movesLeavesToTarget) {
        expectAt(leaves, targetStart, c.name);
        EXPECT_TRUE(leaves->isActive());
    }
    game.runFor(0.8);
    if (c.jelliesHouse) {
        EXPECT_FLOAT_EQ(house->getScaleX(), 0.9f) << c.name;
        EXPECT_FLOAT_EQ(house->getScaleY(), 0.9f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TitleSceneryTap,
    ::testing::Values(
        SceneryCase{"house", "MAIN_House.png", 0, nullptr, nullptr, false, false, true},
        SceneryCase{"tree1", "MAIN_tree-1.png", 0, nullptr, "Dry_Leaf_Particles.plist", false, false, false},
        SceneryCase{"tree2", "MAIN_tree-2.png", 0, nullptr, "Dry_Leaf_Particles.plist", false, false, false},
        SceneryCase{"flower3", "MAIN_flower-3.png", 0, "VIEW_8_Drag 2.mp3", nullptr, false, false, false},
        SceneryCase{"front_bush", "MAIN_front-bush.png", 0, nullptr, nullptr, true, false, false},
        // Every area under the finger moves the leaves in turn: these areas come last among
        // the ones they overlap.
        SceneryCase{"tree_area2", "FERTILISER_Tree.png", 1, nullptr, nullptr, false, true, false},
        SceneryCase{"tree_area4", "FERTILISER_Tree.png", 3, nullptr, nullptr, false, true, false},
        SceneryCase{"cloud3", "MAIN_big-cloud.png", 2, nullptr, nullptr, false, false, true},
        SceneryCase{"black_cloud", "MAIN_black-cloud.png", 0, nullptr, nullptr, false, false, true}),
    [](const ::testing::TestParamInfo<SceneryCase>& info) { return std::string(info.param.name); });

TEST(TitleScenery, ATreeShakesInPlace)
{
    GameDriver game;
    ASSERT_TRUE(reachIdleTitle(game));
    Node* tree = node(game, "MAIN_tree-1.png");
    const Vec2 start = tree->getPosition();
    tapNode(game, tree);
    EXPECT_GT(tree->getNumberOfRunningActions(), 0u);
    // Four rounds of 0.175 s; it ends where it started.
    game.runFor(0.9);
    EXPECT_EQ(tree->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(tree->getPositionX(), start.x, 0.01f);
    EXPECT_NEAR(tree->getPositionY(), start.y, 0.01f);
}

TEST(TitleScenery, TheHouseJelliesAgainFromItsRestingScale)
{
    GameDriver game;
    ASSERT_TRUE(reachIdleTitle(game));
    Node* house = node(game, "MAIN_House.png");
    tapNode(game, house);
    game.runFor(0.6);
    EXPECT_FLOAT_EQ(house->getScaleX(), 0.9f);
    tapNode(game, house);
    game.step(4);
    EXPECT_GT(house->getScaleX(), 0.9f);  // first step is towards 1.1
    game.runFor(0.6);
    EXPECT_FLOAT_EQ(house->getScaleX(), 0.9f);
}

// ---- drawn ----

TEST(TitleDrawn, DrawsTheEntryAndTheOverlay)
{
    GameDriver::Options options;
    options.gl = true;
    GameDriver game(options);
    if (!game.hasGL()) {
        GTEST_SKIP() << "no offscreen GL here";
    }
    ASSERT_TRUE(reachTitle(game));
    game.runFor(1.0);
    // Straight into the overlay, drawn over the title.
    HelloWorld* title = titleLayer(game);
    title->Setting_Action(nullptr);
    game.runFor(0.3);
    title->Multi_Lang_Action(nullptr);
    game.runFor(0.5);
    EXPECT_NE(overlayOn(title), nullptr);
    EXPECT_EQ(game.layerClass(), "HelloWorld");
}
