/*
 * Runs the pizza making as a state machine held in pizza_step, which the touch handlers read and
 * change. Two rolling passes stretch the dough and swap its picture, and the end of the second
 * unlocks the tray; from then on the step tells what the finger carries: 1 to kToppingKinds for a
 * new piece, or the spoon or the salt. Pieces already on the pizza are picked up apart from the
 * step, by a mark in their vertex Z. The Next button photographs the scene, cuts the pizza out
 * with a mask, writes it for the oven scene and goes there.
 */
#include "PHASE11_PizzaMaker.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Globals.h"
#include "LevelFrame.h"
#include "MyEffect.h"
#include "PHASE11_HotPizza.h"
#include "SceneSupport.h"
#include "Setting_Button.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/render_texture.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"

using namespace engine;

namespace {

struct TrayPlace {
    const char* picture;
    Vec2 position;
};

// Entry n - 1 of this table and of the piece table belongs to topping kind n, so the two must keep
// the same order.
const TrayPlace kToppingTray[PHASE11_PizzaMaker::kToppingKinds] = {
    {"phase11_Stick.png", {220, 588}},     {"phase11_Leaf.png", {177, 426}},
    {"phase11_Cucumber.png", {201, 244}},  {"phase11_Tomato.png", {290, 144}},
    {"phase11_Onion.png", {786, 144}},     {"phase11_Red_Chilli.png", {876, 251}},
    {"phase11_White_Ring.png", {881, 368}}, {"phase11_Menthol.png", {776, 613}},
};

struct ToppingPiece {
    const char* picture;
    const char* spokenName;  // null: the kind has no line
};

const ToppingPiece kPieces[PHASE11_PizzaMaker::kToppingKinds] = {
    {"phase11_stick_Use.png", nullptr},          {"phase11_leaf_Use.png", "Mint leaves.mp3"},
    {"phase11_cuc_Use.png", "cucumber.mp3"},     {"phase11_tomato_Use.png", "tomato.mp3"},
    {"phase11_onion_Use.png", nullptr},          {"phase11_red_use.png", "red chilli.mp3"},
    {"phase11_white_Use.png", nullptr},          {"phase11_ment_Use.png", nullptr},
};

const Vec2 kCentre(512, 384);
const Vec2 kBottlePlace(940, 153);
const char* const kScreenshotFile = "Image_Save.png";
const char* const kPizzaFile = "Image_Pizza.png";

// One growth of the dough while rolling.
constexpr float kDoughGrowthSeconds = 0.1f;

// Depth values that mark a placed piece lying on the pizza or picked up by the current touch.
constexpr float kPieceLying = 1.0f;
// Move and Complete find the picked piece by comparing with this exact value, so no other child of
// the layer may use it as its vertex Z.
constexpr float kPiecePicked = 2.0f;
constexpr int kPieceZ = 6;

// Distances are compared as the game does: truncated to whole units.
int truncatedDistance(const Vec2& a, const Vec2& b)
{
    // A distance of 25.9 counts as 25, so a test for more than 25 needs at least 26 units.
    return static_cast<int>(a.distance(b));
}

// Takes over the one reference a new...() call hands out.
template <class T>
RefPtr<T> adopt(T* fresh)
{
    // The RefPtr adds its reference before release gives up the one from creation; the other way
    // round the object would be gone before it was kept. Null gives an empty pointer.
    RefPtr<T> kept(fresh);
    if (fresh)
        fresh->release();
    return kept;
}

// A sprite of an image's own pixels (no file behind it, so it survives a context re-creation).
Sprite* spriteOfImage(const Image& image, const std::string& name, const std::string& sourcePath = "")
{
    RefPtr<Texture2D> texture = adopt(new Texture2D());
    if (!texture->initWithImage(image, name, sourcePath))
        return nullptr;
    return Sprite::createWithTexture(texture.get());
}

}  // namespace

std::vector<std::string> PHASE11_PizzaMaker::writtenFiles()
{
    return {kScreenshotFile, kPizzaFile};
}

PHASE11_PizzaMaker::~PHASE11_PizzaMaker() = default;

bool PHASE11_PizzaMaker::init()
{
    if (!Layer::init())
        return false;
    LevelFrame::addCommonFrame(this, 11, 450000, true);

    pizza_step = kStepWaitingForPin;
    // Kind n owns the tags from kTagsPerKind * n up to just below kTagsPerKind * (n + 1). Starting
    // with kind 1 leaves the lower tags to other children, and dividing a tag by kTagsPerKind
    // gives back its kind.
    for (int n = 1; n <= kToppingKinds; ++n)
        topping_next_tag[n - 1] = kTagsPerKind * n;

    background = Sprite::create("phase11_I-pad.png");
    background->setPosition(kCentre);
    addChild(background, 0);

    next_button = Sprite::create("btn_Next_.png");
    next_button->setPosition(Vec2(950, 684));
    next_button->setScale(0.0f);
    addChild(next_button, 5);

    board = Sprite::create("phase11_patali_2.png");
    board->setPosition(kCentre);
    addChild(board, 0);

    flour = Sprite::create("phase11_no_Floar.png");
    flour->setPosition(kCentre);
    addChild(flour, 0);

    dough_sprite = Sprite::create("phase11_no_Pizza_1.png");
    dough_sprite->setPosition(kCentre);
    addChild(dough_sprite, 0);

    // Hidden except while nextButtonTapped cuts out the pizza. It uses the same picture as the
    // finished dough, so its alpha is the dough's outline.
    pizza_mask = Sprite::create("phase11_no_Pizza_6.png");
    pizza_mask->setPosition(kCentre);
    pizza_mask->setVisible(false);
    addChild(pizza_mask, 10);

    rolling_pin = Sprite::create("phase11_velan_1.png");
    rolling_pin->setPosition(kCentre);
    rolling_pin->setRotation(90.0f);
    addChild(rolling_pin, 4);

    SetTool();

    sauce_layer = Sprite::create("phase11_no_Sauce.png");
    sauce_layer->setPosition(kCentre);
    sauce_layer->setOpacity(0);
    sauce_layer->setVisible(true);
    addChild(sauce_layer, 2);

    scheduleOnce(&PHASE11_PizzaMaker::Start_Sound_2, 2.0f);
    oven_pictures = TextureCache::get().prepare(PHASE11_HotPizza::setUpPictures());

    LevelFrame::finishSetUp(this, "Tindlebrook_PHASE11_PizzaMaker");
    return true;
}

void PHASE11_PizzaMaker::SetTool()
{
    // Dimmed until the rolling is done.
    auto trayItem = [this](const char* picture, const Vec2& position) {
        Sprite* item = Sprite::create(picture);
        item->setPosition(position);
        item->setScale(1.0f);
        item->setOpacity(100);
        addChild(item, 4);
        return item;
    };
    for (int n = 1; n <= kToppingKinds; ++n)
        toppings[n - 1] = trayItem(kToppingTray[n - 1].picture, kToppingTray[n - 1].position);
    sauce_bowl = trayItem("phase11_Bowl.png", Vec2(901, 504));
    salt_bottle = trayItem("phase11_Bottle.png", kBottlePlace);
    reorderChild(salt_bottle, 7);

    const Size bowl = sauce_bowl->getContentSize();
    Sprite* sauce = Sprite::create("phase11_Sauce.png");
    sauce->setPosition(Vec2(bowl.width / 1.75f, bowl.height / 1.9f));
    sauce_bowl->addChild(sauce);

    // Parked outside the screen until the bowl is touched.
    spoon_sprite = Sprite::create("phase11_Spoon.png");
    spoon_sprite->setPosition(Vec2(1240, 1653));
    spoon_sprite->setAnchorPoint(Vec2(0.4f, 0.8f));
    addChild(spoon_sprite, 5);
    const float spoonWidth = spoon_sprite->getContentSize().width;
    Sprite* spoonSauce = Sprite::create("phase11_Spoon_sauce.png");
    spoonSauce->setPosition(Vec2(spoonWidth / 3.0f, spoonWidth / 2.0f));
    spoon_sprite->addChild(spoonSauce);
}

void PHASE11_PizzaMaker::Start_Sound_2()
{
    Audio::get().playEffect("Lets make some pizza.mp3");
}

// Ends a rolling sound 1 s after it started. The flag goes off with it, so the next rolling move
// starts the sound again; this also bounds the looping sound of the second pass.
void PHASE11_PizzaMaker::setSound()
{
    stopRollingSound();
}

// Called from the timer, from the end of a pass and from the finger lifting, in no fixed order.
// The flag makes the later calls do nothing, so an old id is not stopped again.
void PHASE11_PizzaMaker::stopRollingSound()
{
    if (!rolling_sound_on)
        return;
    rolling_sound_on = false;
    Audio::get().stopEffect(rolling_sound_id);
}

void PHASE11_PizzaMaker::fullPart()
{
    Audio::get().playEffect("Partical_small.mp3");
    SceneSupport::addBurst(this, "puzzleSuccess.plist", kCentre, 16);
    Audio::get().playEffect("Wonderfull job.mp3");
}

void PHASE11_PizzaMaker::setMask()
{
    sauce_layer->setVisible(true);
}

// ---- touches ----

void PHASE11_PizzaMaker::touchesBegan(const TouchSet& touches)
{
    if (touches.empty())
        return;
    touch_point = touches.front()->getLocation();

    if (pizza_step == kStepWaitingForPin && rolling_pin->getBoundingBox().containsPoint(touch_point))
        pizza_step = kStepFirstPass;

    // The button stands at scale 0 until the rolling is done: its empty box must not take taps.
    if (second_pass_done && pizza_step != kStepNextTapped &&
        next_button->getBoundingBox().containsPoint(touch_point))
        nextButtonTapped();

    if (pizza_step == kStepDecorating) {
        for (int n = 1; n <= kToppingKinds; ++n)
            if (toppings[n - 1]->getBoundingBox().containsPoint(touch_point))
                newTopping(n);
        if (sauce_bowl->getBoundingBox().containsPoint(touch_point)) {
            Audio::get().playEffect("phase11_drag 1.mp3");
            MyEffect::ShakingJelly(sauce_bowl, 0.1f, 0.1f);
            pizza_step = kStepSpoon;
        }
        if (salt_bottle->getBoundingBox().containsPoint(touch_point)) {
            Audio::get().playEffect("phase11_drag 1.mp3");
            pizza_step = kStepSalt;
            salt_bottle->setRotation(-90.0f);
        }
    }
    Start();
}

// n is a kind from 1 to kToppingKinds. Once the piece is made, pizza_step holds its kind and the
// counter stands one past its tag, which is how heldTopping finds it. With the range used up it
// returns before changing the step, so nothing is carried.
void PHASE11_PizzaMaker::newTopping(int n)
{
    int& nextTag = topping_next_tag[n - 1];
    // Past its last tag a kind would take the next kind's tags, and a move or a removal meant
    // for the newest piece would hit a piece of another kind.
    if (nextTag >= kTagsPerKind * (n + 1)) {
        log("topping %d: all %d pieces are on the pizza", n, kTagsPerKind);
        return;
    }
    Sprite* item = toppings[n - 1];
    pizza_step = n;
    MyEffect::ShakingJelly(item, 0.1f, 0.1f);
    Audio::get().playEffect("phase11_food pick.mp3");
    Sprite* piece = Sprite::create(kPieces[n - 1].picture);
    if (kPieces[n - 1].spokenName)
        Audio::get().playEffect(kPieces[n - 1].spokenName);
    piece->setPosition(item->getPosition());
    piece->setScale(1.0f);
    piece->setVertexZ(kPieceLying);
    piece->setTag(nextTag);
    ++nextTag;
    addChild(piece, kPieceZ);
}

void PHASE11_PizzaMaker::Start()
{
    // Kinds in order and, within a kind, the oldest first: that is the lowest tag, because each
    // kind's tags lie in its own range. One pass over the children, however many pieces lie there.
    Node* picked = nullptr;
    for (Node* child : getChildren()) {
        const int tag = child->getTag();
        if (tag < kTagsPerKind || tag >= kTagsPerKind * (kToppingKinds + 1))
            continue;
        const int n = tag / kTagsPerKind;
        // Skips tags not handed out and pieces that cannot beat the one found. With pieces of
        // kinds 1 and 3 under the finger, kind 1 wins whatever the order of the children, as its
        // tags are lower.
        if (tag >= topping_next_tag[n - 1] || (picked && picked->getTag() <= tag))
            continue;
        if (child->getBoundingBox().containsPoint(touch_point))
            picked = child;
    }
    // Reordered after the loop, not in it, because that may change the list being walked.
    if (picked) {
        picked->setVertexZ(kPiecePicked);
        reorderChild(picked, kPieceZ);
    }
}

// Valid while kind n is being carried: its newest piece then has the tag just below the counter.
// With no piece handed out, that tag would belong to the kind before. Null when no child has the
// tag.
Node* PHASE11_PizzaMaker::heldTopping(int n) const
{
    return getChildByTag(topping_next_tag[n - 1] - 1);
}

void PHASE11_PizzaMaker::touchesMoved(const TouchSet& touches)
{
    if (touches.empty())
        return;
    touch_point = touches.front()->getLocation();

    if (pizza_step >= 1 && pizza_step <= kToppingKinds) {
        LevelFrame::setOverlayVisible(this, false);
        if (Node* piece = heldTopping(pizza_step))
            piece->setPosition(touch_point);
    }
    if (pizza_step == kStepSpoon) {
        LevelFrame::setOverlayVisible(this, false);
        spoon_sprite->setPosition(touch_point);
    }
    if (pizza_step == kStepSalt) {
        salt_bottle->setPosition(touch_point);
        LevelFrame::setOverlayVisible(this, false);
        if (dough_sprite->getBoundingBox().containsPoint(touch_point) &&
            truncatedDistance(dough_sprite->getPosition(), touch_point) > 50) {
            ParticleSystem* salt = SceneSupport::addBurst(this, "SaltParticle.plist",
                                                          Vec2(touch_point.x - 60, touch_point.y + 20), 10);
            salt->setStartSize(3.0f);
            salt->setEndSize(3.0f);
        }
    }
    if (pizza_step == kStepSpoon &&
        dough_sprite->getBoundingBox().containsPoint(spoon_sprite->getPosition())) {
        // Each move over the dough adds 5: 40 moves take the opacity from 0 to 200, and the next
        // one jumps to 255.
        const int opacity = sauce_layer->getOpacity();
        sauce_layer->setOpacity(opacity < 200 ? opacity + 5 : 255);
    }

    // First pass: up and down along x 512, the finger off to the side of the pin.
    if (pizza_step == kStepFirstPass && !first_pass_done && touch_point.y > 184 &&
        touch_point.y < 584) {
        // The pin takes the finger's y but keeps x 512, so the distance tested below is how far
        // the finger is to the side. At x 530 the pin moves without growing the dough; at x 540
        // the dough grows.
        rolling_pin->setPosition(Vec2(512, touch_point.y));
        if (!rolling_sound_on) {
            rolling_sound_on = true;
            rolling_sound_id = Audio::get().playEffect("phase11_rolling pin.mp3", false);
            scheduleOnce(&PHASE11_PizzaMaker::setSound, 1.0f);
        }
        if (truncatedDistance(rolling_pin->getPosition(), touch_point) > 25 && !first_pass_done) {
            const float scaleY = doughScaleNow(true);
            // Each growth aims 0.1 beyond the scale read now, and the first growing move that
            // reads more than 1.4 ends the pass. A read of 1.35 grows towards 1.45; a later read
            // of 1.45 ends it.
            if (static_cast<double>(scaleY) <= 1.4) {
                growDough(true, scaleY);
            } else {
                stopRollingSound();
                // A growth still running would write its own scale over the 1.0 set below for the
                // new picture.
                dough_sprite->stopAllActions();
                // Without this, doughScaleNow would go on reporting the end of the vertical
                // growth, above 1.4, and the second pass would be over on its first growing move.
                dough_growth.running = false;
                first_pass_done = true;
                dough_sprite->setTexture("phase11_no_Pizza_3.png");
                dough_sprite->setScale(1.0f);
                // The test for the second pass comes next in the same call, so this very move can
                // already roll sideways when its x lies between 412 and 612.
                pizza_step = kStepSecondPass;
                rolling_pin->setPosition(kCentre);
                rolling_pin->setRotation(0.0f);
            }
        }
    }
    // Second pass: left and right along y 384.
    if (pizza_step == kStepSecondPass && !second_pass_done && touch_point.x > 412 &&
        touch_point.x < 612) {
        rolling_pin->setPosition(Vec2(touch_point.x, 384));
        if (!rolling_sound_on) {
            rolling_sound_on = true;
            rolling_sound_id = Audio::get().playEffect("phase11_rolling pin.mp3", true);
            scheduleOnce(&PHASE11_PizzaMaker::setSound, 1.0f);
        }
        if (truncatedDistance(rolling_pin->getPosition(), touch_point) > 25 && !second_pass_done) {
            const float scaleX = doughScaleNow(false);
            if (static_cast<double>(scaleX) <= 1.4) {
                growDough(false, scaleX);
            } else {
                stopRollingSound();
                dough_sprite->stopAllActions();
                dough_growth.running = false;
                second_pass_done = true;
                dough_sprite->setTexture("phase11_no_Pizza_6.png");
                dough_sprite->setScale(1.0f);
                pizza_step = kStepDecorating;
                rolling_pin->setPosition(Vec2(80, 384));
                rolling_pin->setRotation(0.0f);
                rollingDone();
            }
        }
    }

    // Called whatever the step is: a piece picked up again follows the finger although pizza_step
    // stays at kStepDecorating.
    Move();
}

// A growth's first step writes the scale it starts from, so with one move a frame the newest
// growth would always show where it began and the dough would never grow. Read how far the
// newest growth has got by the clock instead: steady rolling then grows the dough steadily.
float PHASE11_PizzaMaker::doughScaleNow(bool vertical) const
{
    if (!dough_growth.running)
        return vertical ? dough_sprite->getScaleY() : dough_sprite->getScaleX();
    // Halfway through a growth from 1.2 to 1.3, 0.05 s after its start, t is 0.5 and the result
    // 1.25. From 0.1 s on it is the full target, though running stays true until the pass ends.
    const double t = (Director::get().getTotalTime() - dough_growth.since) / kDoughGrowthSeconds;
    if (t >= 1.0)
        return dough_growth.to;
    return static_cast<float>(dough_growth.from + (dough_growth.to - dough_growth.from) * t);
}

// Starts a growth and records it with the action's own start, target and duration, because
// doughScaleNow works from the record; the two must be changed together.
void PHASE11_PizzaMaker::growDough(bool vertical, float from)
{
    const float to = from + 0.1f;
    // The new growth starts where the dough is now, not where the sprite last showed it.
    if (vertical) {
        dough_sprite->setScaleY(from);
        dough_sprite->runAction(ScaleTo::create(kDoughGrowthSeconds, 1.0f, to));
    } else {
        dough_sprite->setScaleX(from);
        dough_sprite->runAction(ScaleTo::create(kDoughGrowthSeconds, to, 1.0f));
    }
    dough_growth = {true, from, to, Director::get().getTotalTime()};
}

void PHASE11_PizzaMaker::rollingDone()
{
    // The button ends at 0.7 x 1.0, so it now has a box to tap. The five steps take 0.5 s, the
    // delay of the burst and the praise below.
    next_button->runAction(Sequence::create(
        ScaleTo::create(0.1f, 1.2f), ScaleTo::create(0.1f, 1.0f, 1.2f), ScaleTo::create(0.1f, 1.2f, 1.0f),
        ScaleTo::create(0.1f, 1.0f, 1.2f), ScaleTo::create(0.1f, 0.7f, 1.0f)));
    for (Sprite* item : toppings)
        item->setOpacity(255);
    sauce_bowl->setOpacity(255);
    salt_bottle->setOpacity(255);
    scheduleOnce(&PHASE11_PizzaMaker::fullPart, 0.5f);
    scheduleOnce(&PHASE11_PizzaMaker::setMask, 0.5f);
}

void PHASE11_PizzaMaker::Move()
{
    for (Node* child : getChildren())
        if (child->getVertexZ() == kPiecePicked)
            child->setPosition(touch_point);
}

void PHASE11_PizzaMaker::touchesEnded(const TouchSet& touches)
{
    if (touches.empty())
        return;
    touch_point = touches.front()->getLocation();

    if (pizza_step >= 1 && pizza_step <= kToppingKinds) {
        const int n = pizza_step;
        Audio::get().playEffect("phase11_pop up.mp3");
        LevelFrame::setOverlayVisible(this, true);
        MyEffect::ShakingJelly(toppings[n - 1], 0.1f, 0.1f);
        // The test uses the dough's box, so a drop in its corner counts as on the pizza. A piece
        // dropped outside is the newest of its kind, so its tag goes back to the counter and the
        // tags in use stay without gaps.
        if (!dough_sprite->getBoundingBox().containsPoint(touch_point)) {
            if (Node* piece = heldTopping(n))
                removeChild(piece);
            --topping_next_tag[n - 1];
        }
        pizza_step = kStepDecorating;
    }
    if (pizza_step == kStepSpoon) {
        Audio::get().playEffect("phase11_pop up.mp3");
        LevelFrame::setOverlayVisible(this, true);
        pizza_step = kStepDecorating;
        spoon_sprite->setPosition(Vec2(1240, 1600));
        MyEffect::ShakingJelly(sauce_bowl, 0.1f, 0.1f);
    }
    if (pizza_step == kStepSalt) {
        Audio::get().playEffect("phase11_pop up.mp3");
        LevelFrame::setOverlayVisible(this, true);
        salt_bottle->setRotation(0.0f);
        pizza_step = kStepDecorating;
        salt_bottle->setPosition(kBottlePlace);
    }
    // Also lays down a piece that was picked up again; the dough test above is for new pieces, so
    // this one stays where the finger left it.
    Complete();

    if (pizza_step == kStepFirstPass || pizza_step == kStepSecondPass)
        stopRollingSound();
}

void PHASE11_PizzaMaker::Complete()
{
    for (Node* child : getChildren())
        if (child->getVertexZ() == kPiecePicked)
            child->setVertexZ(kPieceLying);
}

// ---- the Next button and the two pictures ----

void PHASE11_PizzaMaker::nextButtonTapped()
{
    // Set before the check that may return, so a further tap cannot come in here again.
    pizza_step = kStepNextTapped;
    // The first scene change wins; a fade already running takes the level elsewhere.
    if (!LevelFrame::canLeave())
        return;
    Audio::get().playEffect("phase11_food pick.mp3");

    const std::string folder = FileUtils::get().writablePath();
    // This is the path the oven's loadPizza reads. On a first play there is no file yet, which
    // ENOENT tells apart from a real failure.
    const std::string pizzaPath = folder + kPizzaFile;
    // Whatever goes wrong below, the oven must never bake the pizza of an earlier play.
    if (std::remove(pizzaPath.c_str()) != 0 && errno != ENOENT)
        logTag(LogPriority::Warn, "game", "%s: the old picture cannot be removed (%s)", kPizzaFile,
               std::strerror(errno));

    TextureCache::get().removeAllTextures();

    Sprite* photo = nullptr;
    if (RenderTexture* screen = RenderTexture::create(1024, 768)) {
        screen->setPosition(kCentre);
        screen->begin();
        // Starts from the parent when there is one, so the layers beside this one are in the
        // picture too.
        screen->visitNode(getParent() ? getParent() : this);
        screen->end();
        RefPtr<Image> shot = adopt(screen->newImage());
        const bool haveShot = shot && !shot->empty();
        const std::string shotPath = folder + kScreenshotFile;
        // Both pictures are written anew each play and read back at once, and the oven copes
        // without them: no waiting for the disk (a loaded one takes tens of milliseconds).
        const bool saved = haveShot && shot->savePNG(shotPath, false, false);
        if (!saved)
            logTag(LogPriority::Error, "game", "%s: the screenshot could not be saved", kScreenshotFile);
        if (haveShot) {
            // The file holds exactly these colours, without alpha: made opaque, the pixels are
            // what reading it back would give, without decoding a whole screen in this frame.
            // A lost context reloads the picture from the file.
            std::vector<uint8_t>& px = shot->data();
            // Four bytes a pixel with alpha last, so bytes 3, 7, 11 and so on. The cut relies on
            // this, because its blend multiplies alpha too.
            for (size_t i = 3; i < px.size(); i += 4)
                px[i] = 255;
            photo = saved ? spriteOfImage(*shot, shotPath, shotPath) : spriteOfImage(*shot, kScreenshotFile);
        }
    } else {
        logTag(LogPriority::Error, "game", "%s: no render target for the screenshot", kScreenshotFile);
    }

    if (photo) {
        photo->setPosition(kCentre);
        addChild(photo, 4);
        // Both nodes have to be visible while they are drawn into the target, so the mask is shown
        // just for the cut and the photo is hidden after it.
        pizza_mask->setVisible(true);
        if (Sprite* pizza = maskedSpriteWithSprite(photo, pizza_mask, 0.0f, -30.0f)) {
            pizza->setScale(1.0f);
            pizza->setPosition(kCentre);
            addChild(pizza, 10);
            pizza->setVisible(true);
        }
        pizza_mask->setVisible(false);
        photo->setVisible(false);
    } else {
        logTag(LogPriority::Error, "game", "%s: nothing to cut the pizza from; the oven bakes the stock one",
               kPizzaFile);
    }

    // Reached whether or not the pictures came out; without a saved pizza the oven falls back to
    // its stock one.
    Director::get().replaceScene(PHASE11_HotPizza::scene());
}

// Draws mask and picture into a target of the mask's size, saves the result as the oven's pizza
// and returns a sprite of it that the caller has to add. Both nodes are moved for the drawing and
// put back at the end. Null for a missing node or when no target can be made.
Sprite* PHASE11_PizzaMaker::maskedSpriteWithSprite(Sprite* picture, Sprite* mask, float offsetX,
                                                   float offsetY)
{
    if (!picture || !mask)
        return nullptr;
    const Vec2 picturePlace = picture->getPosition();
    const Vec2 maskPlace = mask->getPosition();
    const Size p = picture->getContentSize();
    const Size m = mask->getContentSize();

    RenderTexture* target = RenderTexture::create(static_cast<int>(m.width), static_cast<int>(m.height));
    if (!target) {
        logTag(LogPriority::Error, "game", "%s: the mask has no size (%gx%g)", kPizzaFile, m.width, m.height);
        return nullptr;
    }

    // Shifts the picture so that its part under the mask lands in the target. For a 1024 x 768
    // photo and a mask of, say, 600 x 600 at (512, 384), offsets 0 and -30 give (300, 270). A
    // positive offsetX moves the picture left, a positive offsetY moves it up.
    picture->setPosition(Vec2(p.width / 2 - maskPlace.x + m.width / 2 - offsetX,
                              p.height / 2 - maskPlace.y + m.height / 2 + offsetY));
    mask->setPosition(Vec2(m.width / 2, m.height / 2));

    // The mask writes its colour and alpha as they are; the picture then keeps only its colour
    // times the alpha already there.
    mask->setBlendFunc(BlendFunc(blend::ONE, blend::ZERO));
    if (Texture2D* maskTexture = mask->getTexture())
        maskTexture->setAliasTexParameters();
    // Colour and alpha are both multiplied by the alpha in the target. Where the mask has 0.5, a
    // colour of 200 becomes 100 and the photo's alpha of 1 becomes 0.5, which is why the oven
    // marks the file as premultiplied.
    picture->setBlendFunc(BlendFunc(blend::DST_ALPHA, blend::ZERO));

    // The mask has to be drawn first: the picture's blend reads its alpha, and a mask drawn last
    // would overwrite the picture.
    target->begin();
    target->visitNode(mask);
    target->visitNode(picture);
    target->end();

    // A failed save is logged and the sprite is still returned; the stock picture in the oven
    // covers the loss.
    RefPtr<Image> cut = adopt(target->newImage());
    if (!cut || cut->empty() || !cut->savePNG(FileUtils::get().writablePath() + kPizzaFile, true, false))
        logTag(LogPriority::Error, "game", "%s: the pizza picture could not be saved", kPizzaFile);

    Sprite* result = Sprite::createWithTexture(target->texture());
    // A render target's rows run bottom up, so the sprite has to be flipped to stand upright.
    result->setFlipY(true);

    picture->setPosition(picturePlace);
    mask->setPosition(maskPlace);
    result->setPosition(maskPlace);
    return result;
}
