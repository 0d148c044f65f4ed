// The language overlay: opening it over the title and the level map, a pick, closing it, the
// back keys, and the plain pointers the screens keep to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "GARDEN_LEVEL_PHASE.h"
#include "Globals.h"
#include "engine/events.h"
#include "engine/storage.h"
#include "engine/transition.h"
#include "tests/shell/test_title_support.h"

using engine::MenuItem;
using engine::Node;
using engine::Vec2;
using engine::events::Kind;
using tbtest::GameDriver;
using namespace titletest;

namespace {

// Drives the real game through GameDriver and checks the language overlay from outside: node
// positions, recorded host calls and sounds, globals and the store file. A test reaches the title
// or the map, opens the overlay, acts, and reads what was recorded. clearEvents marks where
// recording starts afresh, so it belongs right before the action under test. The title tracks its
// overlay in the global multi and the map in multi2, while isOpenMultiLanguage is one flag for
// both. The store and these globals outlive a single screen, which is why several tests follow
// them across a change of screen.
int countOf(const std::vector<std::string>& all, const std::string& value)
{
    return static_cast<int>(std::count(all.begin(), all.end(), value));
}

// The methods of the host calls since the last clear, in order.
std::vector<std::string> hostMethods(const GameDriver& game)
{
    std::vector<std::string> out;
    for (const std::string& call : game.hostCalls()) {
        // A recorded call reads as owner, method, signature and arguments, parted by spaces, so
        // the method lies between the first two spaces. For "X hideMore ()V", a is 1 and b is 10,
        // and the 8 characters from index 2 are taken. Without a second space the rest of the line
        // is the method.
        const size_t a = call.find(' ');
        const size_t b = call.find(' ', a + 1);
        out.push_back(call.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1));
    }
    return out;
}

// The languages the host was told since the last clear.
std::vector<std::string> languagesReported(const GameDriver& game)
{
    std::vector<std::string> out;
    for (const std::string& call : game.hostCalls()) {
        // The spaces on both sides make the whole method name match, not a part of a longer one.
        // The language number is the last argument, so the text after the last space is the number
        // alone.
        if (call.find(" call_multilang ") != std::string::npos) {
            out.push_back(call.substr(call.rfind(' ') + 1));
        }
    }
    return out;
}

// Null whenever another layer is running, because the cast checks the real type. Callers test for
// that instead of assuming the map is up.
GARDEN_LEVEL_PHASE* mapLayer(GameDriver& game)
{
    return dynamic_cast<GARDEN_LEVEL_PHASE*>(game.layer());
}

// On the level map, taps its language button; the overlay over the map, or null.
LanguageSelection* openMapOverlay(GameDriver& game)
{
    if (!game.goToLevelMap()) {
        return nullptr;
    }
    // The finder looks the map up anew each time it is called and gives null when there is none,
    // so it never keeps a pointer to a layer that has gone.
    if (!game.tapWhenSteady([&]() -> Node* {
            GARDEN_LEVEL_PHASE* map = mapLayer(game);
            return map ? map->languageItem() : nullptr;
        })) {
        return nullptr;
    }
    game.step();
    return overlayOn(game.layer());
}

// Compares floats exactly, with no tolerance. The ASSERT leaves only this helper when n is null,
// which avoids the dereference below, and the calling test carries on with a recorded failure.
void expectAt(const Node* n, Vec2 p, const char* what)
{
    ASSERT_NE(n, nullptr) << what;
    EXPECT_EQ(n->getPositionX(), p.x) << what;
    EXPECT_EQ(n->getPositionY(), p.y) << what;
}

// Watches the store file: what it held each time it was written.
class StoreWrites {
public:
    // dir must end with a path separator, since the file name is simply appended. The sink
    // captures this, so the object has to stay where it is until the destructor removes the sink.
    explicit StoreWrites(const std::string& dir) : path_(dir + "store.plist")
    {
        sink_ = engine::events::addSink([this](const engine::events::Event& e) {
            if (e.kind == Kind::Write && e.details == "store.plist") {
                // The file is read inside the event, so each snapshot is its content at that very
                // write. Reading later would show only the last state and lose the order of the
                // keys.
                std::ifstream in(path_, std::ios::binary);
                snapshots_.emplace_back(std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>());
            }
        });
    }
    ~StoreWrites() { engine::events::removeSink(sink_); }
    const std::vector<std::string>& snapshots() const { return snapshots_; }

private:
    std::string path_;
    int sink_ = -1;
    std::vector<std::string> snapshots_;
};

bool holds(const std::string& file, const char* key)
{
    return file.find(key) != std::string::npos;
}

// Indexed by language number, three to a row from the top and two in the last row: number 4 is row
// 1, column 1, at (510, 490). These are the positions of the menus that hold the buttons, not of
// the buttons inside them.
const Vec2 kButtonPositions[11] = {{310, 640}, {510, 640}, {710, 640}, {310, 490},
                                   {510, 490}, {710, 490}, {310, 320}, {510, 320},
                                   {710, 320}, {310, 170}, {510, 170}};

}  // namespace

TEST(LanguageOverlay, OpensOverTheTitleWithMoreHiddenAndThePopUpOff)
{
    GameDriver game;
    ASSERT_TRUE(reachIdleTitle(game));
    ASSERT_TRUE(openPopUp(game));
    game.clearEvents();
    ASSERT_TRUE(game.tapWhenSteady([&] { return node(game, "MAIN_Multi_Language.png"); }));
    LanguageSelection* overlay = overlayOn(game.layer());
    ASSERT_NE(overlay, nullptr);

    EXPECT_EQ(overlay->getParent(), game.layer());  // the title layer, not its world layer
    EXPECT_EQ(overlay->getLocalZOrder(), 100000);
    EXPECT_EQ(multi, overlay);
    EXPECT_EQ(isOpenMultiLanguage, 1);
    EXPECT_TRUE(overlay->isTouchEnabled());
    // The whole list is compared, so both the order and the second hideMore are part of what is
    // checked.
    EXPECT_EQ(hostMethods(game),
              (std::vector<std::string>{"hideMore", "mainScreenFalse", "hideMore"}));
    EXPECT_EQ(countOf(game.sounds(), "OTHER BUTTON.mp3"), 1);

    // The layout: a screen-wide blocker, the close button and eleven language buttons.
    MenuItem* background = overlayItem(overlay, LanguageSelection::kBackgroundTag);
    ASSERT_NE(background, nullptr);
    expectAt(background->getParent(), Vec2(512, 384), "background menu");
    EXPECT_EQ(background->getScaleX(), 2.0f);
    EXPECT_EQ(background->getScaleY(), 1.0f);
    MenuItem* close = overlayItem(overlay, LanguageSelection::kCloseTag);
    ASSERT_NE(close, nullptr);
    expectAt(close->getParent(), Vec2(815, 715), "close menu");
    EXPECT_EQ(close->getScaleX(), 0.7f);
    EXPECT_FALSE(game.byTexture("PopUp_Box.png").empty());
    for (int k = 0; k <= 10; ++k) {
        // A language button's tag is its language number, so k finds the button here, its place in
        // kButtonPositions and its picture below.
        MenuItem* item = overlayItem(overlay, k);
        ASSERT_NE(item, nullptr) << k;
        expectAt(item->getParent(), kButtonPositions[k], "language menu");
        EXPECT_EQ(item->getScaleX(), 0.5f) << k;
        EXPECT_EQ(item->getScaleY(), 0.6f) << k;
        EXPECT_EQ(game.menuItemByTexture("Language_" + std::to_string(k) + ".png"), item) << k;
    }
}

class LanguagePick : public ::testing::TestWithParam<int> {};

TEST_P(LanguagePick, StoresNumberThenFlagTellsTheHostAndRestartsTheTitle)
{
    const int k = GetParam();
    GameDriver game;
    ASSERT_TRUE(reachIdleTitle(game));
    LanguageSelection* overlay = openTitleOverlay(game);
    ASSERT_NE(overlay, nullptr);
    // Kept only to compare addresses. The pick replaces this layer, so the pointer must not be
    // dereferenced afterwards.
    HelloWorld* oldTitle = titleLayer(game);
    // Created after the overlay is open, so only the writes of the pick are counted. Being
    // declared after game, it is destroyed first and takes its sink away while the game still
    // exists.
    StoreWrites writes(game.writableDir());
    game.clearEvents();

    // Tap the button; the new title runs in the very next frame, without a transition.
    const Vec2 at = GameDriver::worldCenter(overlayItem(overlay, k));
    game.down(0, at);
    game.step();
    game.up(0, at);
    game.step();
    EXPECT_FALSE(engine::Director::get().isInTransition());
    EXPECT_EQ(dynamic_cast<engine::TransitionScene*>(engine::Director::get().getRunningScene()),
              nullptr);
    HelloWorld* newTitle = titleLayer(game);
    ASSERT_NE(newTitle, nullptr);
    EXPECT_NE(newTitle, oldTitle);
    EXPECT_EQ(countOf(game.details(Kind::Scene), "HelloWorld"), 1);

    EXPECT_EQ(LanguageID, k);
    EXPECT_EQ(isOpenMultiLanguage, 0);
    EXPECT_EQ(multi, nullptr);
    EXPECT_EQ(countOf(game.sounds(), "OTHER BUTTON.mp3"), 1);
    // Told by the pick, then again by the new title, which found the stored choice.
    EXPECT_EQ(languagesReported(game),
              (std::vector<std::string>{std::to_string(k), std::to_string(k)}));
    EXPECT_EQ(game.logCount("LanguageID IsLocalAppLanguage true " + std::to_string(k)), 1);

    // The number reached the store before the flag.
    ASSERT_EQ(writes.snapshots().size(), 2u);
    EXPECT_TRUE(holds(writes.snapshots()[0], "MyMultiLanguageID"));
    EXPECT_FALSE(holds(writes.snapshots()[0], "IsLocalAppLanguage"));
    EXPECT_TRUE(holds(writes.snapshots()[1], "IsLocalAppLanguage"));
    // Drops the values held in memory, so the reads below prove what the file holds.
    engine::Storage::get().reload();
    EXPECT_EQ(engine::Storage::get().getInt("MyMultiLanguageID"), k);
    EXPECT_TRUE(engine::Storage::get().getBool("IsLocalAppLanguage"));

    // Indexed by language number: a pick of 2 must bring up MAIN_TITLE_German.png on the new
    // title.
    static const char* const kPictures[11] = {
        "MAIN_TITLE_Chinese.png", "MAIN_TITLE_Franch.png",   "MAIN_TITLE_German.png",
        "MAIN_TITLE_Spanish.png", "MAIN_TITLE_Russian.png",  "MAIN_TITLE_Korean.png",
        "MAIN_TITLE_Japanese.png", "MAIN_TITLE_Dutch.png",   "MAIN_TITLE_Arabic.png",
        "MAIN_TITLE_Hindi.png",   "MAIN_Title_Cloud.png"};
    EXPECT_FALSE(game.byTexture(kPictures[k]).empty()) << kPictures[k];
}

// Both ends of the range 0 to 10 and three numbers between them.
INSTANTIATE_TEST_SUITE_P(Languages, LanguagePick, ::testing::Values(0, 2, 5, 9, 10),
                         [](const ::testing::TestParamInfo<int>& info) { return "language" + std::to_string(info.param); });

TEST(LanguagePickOverTheMap, LeadsToTheTitleInThatLanguage)
{
    GameDriver game;
    LanguageSelection* overlay = openMapOverlay(game);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(multi2, overlay);
    game.clearEvents();
    tapNode(game, overlayItem(overlay, 2));
    EXPECT_EQ(game.layerClass(), "HelloWorld");
    EXPECT_EQ(multi2, nullptr);  // the map and its overlay are gone
    EXPECT_EQ(languagesReported(game), (std::vector<std::string>{"2", "2"}));
    EXPECT_FALSE(game.byTexture("MAIN_TITLE_German.png").empty());
    engine::Storage::get().reload();
    EXPECT_EQ(engine::Storage::get().getInt("MyMultiLanguageID"), 2);
    EXPECT_TRUE(engine::Storage::get().getBool("IsLocalAppLanguage"));
}

TEST(LanguagePick, ALaterRunStartsInThePickedLanguageWhateverTheDevice)
{
    // Carries the first run's store into the second. The inner block ends the first game before
    // another driver is made.
    std::string keptStore;
    {
        GameDriver game;
        ASSERT_TRUE(reachIdleTitle(game));
        LanguageSelection* overlay = openTitleOverlay(game);
        ASSERT_NE(overlay, nullptr);
        tapNode(game, overlayItem(overlay, 10));
        std::ifstream in(game.writableDir() + "store.plist", std::ios::binary);
        keptStore.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    GameDriver::Options options;
    // The launch reads the store, so the kept file must be in place before boot is called.
    options.boot = false;
    // By the device alone this would be language 4, so the 10 expected below can only come from
    // the store.
    options.deviceLanguage = "ru";
    GameDriver game(options);
    {
        // The inner block closes the stream, which flushes the bytes before reload reads the file.
        std::ofstream out(game.writableDir() + "store.plist", std::ios::binary);
        out << keptStore;
    }
    engine::Storage::get().reload();
    game.boot();
    ASSERT_TRUE(reachTitle(game));
    EXPECT_EQ(LanguageID, 10);
    EXPECT_FALSE(game.byTexture("MAIN_Title_Cloud.png").empty());
}

struct CloseCase {
    const char* name;
    bool overMap;
    const char* popUpCall;  // what the host's home-screen pop-up is set to
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.name;
}

class LanguageClose : public ::testing::TestWithParam<CloseCase> {};

TEST_P(LanguageClose, ParksTheOverlayAndShowsMore)
{
    const CloseCase& c = GetParam();
    GameDriver game;
    LanguageSelection* overlay = nullptr;
    if (c.overMap) {
        overlay = openMapOverlay(game);
    } else {
        ASSERT_TRUE(reachIdleTitle(game));
        overlay = openTitleOverlay(game);
    }
    ASSERT_NE(overlay, nullptr);
    Node* screen = game.layer();
    game.clearEvents();
    tapNode(game, overlayItem(overlay, LanguageSelection::kCloseTag));

    // Closing moves the overlay far away instead of removing it. Both coordinates can be held
    // exactly by a float, being multiples of 64 and of 4 at their sizes, so the exact comparison
    // works.
    expectAt(overlay, Vec2(564654592, 56456456), "parked overlay");
    EXPECT_EQ(overlay->getParent(), screen);  // out of sight, still in its scene
    EXPECT_EQ(isOpenMultiLanguage, 0);
    // "More" comes back on either screen, but the home-screen pop-up is switched on only over the
    // title and stays off over the map.
    EXPECT_EQ(hostMethods(game), (std::vector<std::string>{"showMore", c.popUpCall}));
    EXPECT_EQ(countOf(game.sounds(), "OTHER BUTTON.mp3"), 1);
    EXPECT_EQ(game.layer(), screen);
    // Closing without a pick must not leave a stored choice, or the next launch would stop
    // following the device.
    EXPECT_TRUE(engine::Storage::get().getBool("IsLocalAppLanguage") == false);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LanguageClose,
    ::testing::Values(CloseCase{"title", false, "mainScreenTrue"},
                      CloseCase{"map", true, "mainScreenFalse"}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST(LanguageBackKey, OverTheMapParksItKeepsThePopUpOffAndShowsMore)
{
    GameDriver game;
    LanguageSelection* overlay = openMapOverlay(game);
    ASSERT_NE(overlay, nullptr);
    game.clearEvents();
    game.back();
    game.step();
    expectAt(overlay, Vec2(1000000, 100000), "parked overlay");
    EXPECT_EQ(isOpenMultiLanguage, 0);
    // The same two calls as the close button makes over the map, in the opposite order; the
    // parking position differs as well.
    EXPECT_EQ(hostMethods(game), (std::vector<std::string>{"mainScreenFalse", "showMore"}));
    EXPECT_EQ(game.layerClass(), "GARDEN_LEVEL_PHASE");
    // The next back key leaves the map.
    game.back();
    EXPECT_TRUE(game.waitForLayer("HelloWorld", 3.0));
}

TEST(LanguageOverlay, ATapOutsideItsButtonsDoesNothing)
{
    GameDriver game;
    ASSERT_TRUE(reachIdleTitle(game));
    LanguageSelection* overlay = openTitleOverlay(game);
    ASSERT_NE(overlay, nullptr);
    MenuItem* background = overlayItem(overlay, LanguageSelection::kBackgroundTag);
    // Points on the blocker that miss every button.
    std::vector<Vec2> misses;
    // A grid of 11 by 8 points: x runs from 20 to 1020 and y from 20 to 720.
    for (float x = 20; x < 1024; x += 100) {
        for (float y = 20; y < 768; y += 100) {
            const Vec2 p(x, y);
            bool onButton = false;
            for (int tag = 0; tag <= LanguageSelection::kCloseTag; ++tag) {
                MenuItem* item = overlayItem(overlay, tag);
                // Tags without an item are skipped. The blocker is left out because it lies behind
                // everything and would make each point it covers count as a button.
                if (item && tag != LanguageSelection::kBackgroundTag && item->hitTest(p)) {
                    onButton = true;
                }
            }
            if (!onButton && background->hitTest(p)) {
                misses.push_back(p);
            }
        }
    }
    // Without this the test would pass with no tap made at all.
    ASSERT_FALSE(misses.empty());
    game.clearEvents();
    for (const Vec2& p : misses) {
        game.tap(p);
    }
    EXPECT_TRUE(game.sounds().empty());
    EXPECT_TRUE(game.hostCalls().empty());
    EXPECT_EQ(isOpenMultiLanguage, 1);
    expectAt(overlay, Vec2(0, 0), "open overlay");
    EXPECT_EQ(game.layerClass(), "HelloWorld");
}

TEST(LanguagePointers, AnOverlayThatGoesClearsTheScreensPointer)
{
    GameDriver game;
    ASSERT_TRUE(reachIdleTitle(game));
    LanguageSelection* overlay = openTitleOverlay(game);
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(multi, overlay);
    // From here on overlay may point to a destroyed object and must not be used. Only the global
    // is read.
    overlay->removeFromParent();
    game.step();  // the frame's pool lets it go
    EXPECT_EQ(multi, nullptr);
    // The back key then finds no overlay of this screen and goes on to the pop-up.
    game.back();
    game.runFor(0.3);
    EXPECT_EQ(titleLayer(game)->popUpState(), HelloWorld::kPopUpClosed);
}

TEST(LanguagePointers, AnOverlayOpenedAsTheTitleLeavesDoesNotReachTheMap)
{
    GameDriver game;
    ASSERT_TRUE(reachIdleTitle(game));
    // Play, then open the overlay within the second before the title goes.
    ASSERT_TRUE(game.tapWhenSteady([&] { return node(game, "MAIN_play-button.png"); }));
    tapNode(game, node(game, "MAIN_setting-button.png"));
    game.runFor(0.3);
    tapNode(game, node(game, "MAIN_Multi_Language.png"));
    ASSERT_NE(overlayOn(game.layer()), nullptr);
    // Confirms that the overlay really opened in time; otherwise the checks after the change of
    // screen would prove nothing.
    ASSERT_NE(multi, nullptr);
    ASSERT_EQ(isOpenMultiLanguage, 1);

    ASSERT_TRUE(game.waitForLayer("GARDEN_LEVEL_PHASE", 3.0));
    game.step();
    // Both must be reset. A flag left at 1 would make the map's back key treat an overlay as open,
    // and a pointer left behind would lead to one that died with the title.
    EXPECT_EQ(multi, nullptr);
    EXPECT_EQ(isOpenMultiLanguage, 0);
    // The map's back key does not touch the old overlay: it goes to the title.
    game.back();
    EXPECT_TRUE(game.waitForLayer("HelloWorld", 3.0));
    // And that title's back key asks the host, as with nothing open.
    game.runFor(1.0);
    // Drops the calls recorded while this title came in, so the count below belongs to the back
    // key alone.
    game.clearEvents();
    game.back();
    game.step();
    EXPECT_EQ(game.hostCallCount("getInstance"), 1);
}

TEST(LanguageOverlay, WithMusicOffTheTitlesButtonIsSilentButTheOverlayStillClicks)
{
    GameDriver game;
    ASSERT_TRUE(reachIdleTitle(game));
    // Set once the title is up and before the pop-up opens, so every button from here on meets the
    // switch turned off.
    music = false;
    ASSERT_TRUE(openPopUp(game));
    game.clearEvents();
    ASSERT_TRUE(game.tapWhenSteady([&] { return node(game, "MAIN_Multi_Language.png"); }));
    LanguageSelection* overlay = overlayOn(game.layer());
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(game.sounds().empty());
    tapNode(game, overlayItem(overlay, LanguageSelection::kCloseTag));
    // The events were not cleared after the silent title button, so this one click is the
    // overlay's own: its buttons do not heed the music switch.
    EXPECT_EQ(game.sounds(), std::vector<std::string>{"OTHER BUTTON.mp3"});
}
