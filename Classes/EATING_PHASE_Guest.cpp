/*
 * Builds one dinner guest from a table of pictures and animates its layers and face. addLayers has
 * to come first, because build puts the pictures on those two layers; build then sorts the sprites
 * by role and follower place into the arrays that the animations use. recordRest has to run before
 * follow, toRest or lookHappy, since these compute their positions from the recorded ones. The
 * guest number stays in n_ and picks the frame names for chewing, blinking and the lips.
 */
#include "EATING_PHASE_Guest.h"

#include <iterator>
#include <string>
#include <vector>

#include "SceneSupport.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/layer.h"
#include "engine/sprite.h"

using namespace engine;

namespace {

// What a picture is to the guest besides a picture.
enum class Role {
    Plain,
    Shirt1,
    Shirt2,
    EarLeft,
    EarRight,
    EyeballLeft,
    EyeballRight,
    EyelidLeft,
    EyelidRight,
    Lips
};

struct GuestPicture {
    const char* picture;
    Vec2 position;
    Vec2 anchor;
    bool onHead;   // else on the body layer
    // The place also decides how the part moves, through followerFactor. Within one table the
    // places must run from 0 without a gap, as the loops over the followers go up to the count and
    // use each pointer. Guest 1 fills 0 to 14, guest 2 fills 0 to 12.
    int follower;  // its place among the followers, or -1
    Role role;
};

const Vec2 kMiddle(0.5f, 0.5f);

// In drawing order, body layer first.
const GuestPicture kGuest1[] = {
    {"EATING_char1_leg_left.png", {143, 187}, {0.5f, 1.0f}, false, -1, Role::Plain},
    {"EATING_char1_leg_right.png", {227, 186}, {0.5f, 1.0f}, false, -1, Role::Plain},
    {"EATING_char1_body.png", {191, 274}, kMiddle, false, -1, Role::Plain},
    {"EATING_char1_hand_left.png", {151, 354}, {1.0f, 1.0f}, false, -1, Role::Plain},
    {"EATING_char1_hand_right.png", {221, 360}, {0.0f, 1.0f}, false, -1, Role::Plain},
    {"EATING_char1_shirt1.png", {186, 273}, kMiddle, false, -1, Role::Shirt1},
    {"EATING_char1_shirt2.png", {182, 256}, kMiddle, false, -1, Role::Shirt2},
    {"EATING_char1_horn_left.png", {159, 520}, kMiddle, true, 11, Role::Plain},
    {"EATING_char1_horn_right.png", {216, 520}, kMiddle, true, 12, Role::Plain},
    {"EATING_char1_left_ear.png", {155, 479}, {1.0f, 0.5f}, true, 13, Role::EarLeft},
    {"EATING_char1_right_ear.png", {223, 482}, {0.0f, 0.5f}, true, 14, Role::EarRight},
    {"EATING_char1_face.png", {187, 450}, kMiddle, true, 0, Role::Plain},
    {"EATING_char1_left_eye_whitepart.png", {167, 474}, kMiddle, true, 1, Role::Plain},
    {"EATING_char1_right_eye_whitepart.png", {206, 474}, kMiddle, true, 2, Role::Plain},
    {"EATING_char1_left_eyeball.png", {167, 474}, kMiddle, true, 9, Role::EyeballLeft},
    {"EATING_char1_right_eyeball.png", {206, 474}, kMiddle, true, 10, Role::EyeballRight},
    {"EATING_char1_eye_ani_L_1.png", {164, 473}, kMiddle, true, 3, Role::EyelidLeft},
    {"EATING_char1_eye_ani_R_1.png", {207, 473}, kMiddle, true, 4, Role::EyelidRight},
    {"EATING_char1_face_nose.png", {185, 401}, kMiddle, true, 5, Role::Plain},
    {"EATING_char1_lips_eat_1.png", {184, 376}, kMiddle, true, 8, Role::Lips},
    {"EATING_char1_nose_left.png", {151, 413}, kMiddle, true, 6, Role::Plain},
    {"EATING_char1_nose_right.png", {217, 413}, kMiddle, true, 7, Role::Plain},
};

// The shirt pictures are Plain here, so shirts_ stays null for this guest and build hides none of
// them. The ears take places 11 and 12, which guest 1 gives to its horns; both fall in the range
// that moves against the finger.
const GuestPicture kGuest2[] = {
    {"EATING_char2_leg_left.png", {143, 187}, {0.5f, 1.0f}, false, -1, Role::Plain},
    {"EATING_char2_leg_right.png", {227, 186}, {0.5f, 1.0f}, false, -1, Role::Plain},
    {"EATING_char2_body.png", {188, 312}, kMiddle, false, -1, Role::Plain},
    {"EATING_char2_hand_left.png", {136, 369}, {1.0f, 1.0f}, false, -1, Role::Plain},
    {"EATING_char2_hand_right.png", {221, 360}, {0.0f, 1.0f}, false, -1, Role::Plain},
    {"EATING_char2_shirt2.png", {169, 300}, kMiddle, false, -1, Role::Plain},
    {"EATING_char2_shirt2_left_side.png", {87, 290}, kMiddle, false, -1, Role::Plain},
    {"EATING_char2_shirt2_right_side.png", {266, 286}, kMiddle, false, -1, Role::Plain},
    {"EATING_char2_left_ear.png", {150, 480}, {1.0f, 0.0f}, true, 11, Role::EarLeft},
    {"EATING_char2_right_ear.png", {220, 480}, {0.0f, 0.0f}, true, 12, Role::EarRight},
    {"EATING_char2_face.png", {187, 450}, kMiddle, true, 0, Role::Plain},
    {"EATING_char2_left_eye_white_part.png", {164, 504}, kMiddle, true, 1, Role::Plain},
    {"EATING_char2_right_eye_white_part.png", {209, 504}, kMiddle, true, 2, Role::Plain},
    {"EATING_char2_left_eye_ball.png", {165, 501}, kMiddle, true, 9, Role::EyeballLeft},
    {"EATING_char2_right_eye_ball.png", {207, 501}, kMiddle, true, 10, Role::EyeballRight},
    {"EATING_char2_eye_ani_L_1.png", {164, 504}, kMiddle, true, 3, Role::EyelidLeft},
    {"EATING_char2_eye_ani_R_1.png", {209, 504}, kMiddle, true, 4, Role::EyelidRight},
    {"EATING_char2_eyebrow_L_2.png", {156, 522}, kMiddle, true, 5, Role::Plain},
    {"EATING_char2_eyebrow_R_2.png", {213, 522}, kMiddle, true, 6, Role::Plain},
    {"EATING_char2_lips_17.png", {185, 409}, kMiddle, true, 8, Role::Lips},
    {"EATING_char2_nose.png", {185, 450}, kMiddle, true, 7, Role::Plain},
};

// The frames and pictures the face changes to.
struct GuestFrames {
    const char* chew;
    const char* lidLeft;
    const char* lidRight;
    const char* puzzledLips;
    // Guest 2 is built with lips_17, so after its first restLips it wears another picture than the
    // one it started with.
    const char* restLips;
};

const GuestFrames kFrames[2] = {
    {"EATING_char1_lips_eat_%d.png", "EATING_char1_eye_ani_L_%d.png", "EATING_char1_eye_ani_R_%d.png",
     "EATING_char1_lips_11.png", "EATING_char1_lips_eat_1.png"},
    {"EATING_char2_lips_eat_%d.png", "EATING_char2_eye_ani_L_%d.png", "EATING_char2_eye_ani_R_%d.png",
     "EATING_char2_lips_11.png", "EATING_char2_lips_eat_1.png"},
};

// The face follows the finger around the screen centre raised by 50.
const Vec2 kFaceCentre(512, 434);

// Frames 1..n and back n..1 of a numbered picture.
Animation* upAndDown(const char* format, int n, float delay)
{
    // For n = 3 the order is 1, 2, 3, 3, 2, 1: the top frame is listed twice, and the list ends on
    // the frame it starts with.
    std::vector<std::string> files;
    for (int i = 1; i <= n; ++i)
        files.push_back(SceneSupport::numbered(format, i));
    for (int i = n; i >= 1; --i)
        files.push_back(SceneSupport::numbered(format, i));
    return Animation::createWithFiles(files, delay);
}

// Face, eye whites, lids, nose (brows) and lips go with the finger; the eyeballs twice as far;
// horns and ears against it.
float followerFactor(int i)
{
    // For a finger 100 to the right of the centre, places 0 to 8 shift right by 1, places 9 and 10
    // by 2, and the rest shift left by 0.5. Any change of places in the tables has to respect
    // these limits.
    if (i < 9)
        return 0.01f;
    if (i < 11)
        return 0.02f;
    return -0.005f;
}

}  // namespace

void EATING_PHASE_Guest::addLayers(Node* level)
{
    // The loop runs over the addresses of the members so that it can fill them. Both layers get
    // the same z-order, and the body goes in first so that the head is drawn over it.
    for (Layer** layer : {&body_, &head_}) {
        *layer = Layer::create();
        (*layer)->setAnchorPoint(Vec2(0.1f, 0.0f));
        level->addChild(*layer, 1);
    }
}

void EATING_PHASE_Guest::build(int n)
{
    // Kept for kFrames[n_ - 1], which has two rows. Any n but 2 picks the pictures of guest 1
    // below, yet the frame names need n to be 1 or 2.
    n_ = n;
    const GuestPicture* rows = n == 2 ? kGuest2 : kGuest1;
    const size_t count = n == 2 ? std::size(kGuest2) : std::size(kGuest1);
    for (size_t k = 0; k < count; ++k) {
        const GuestPicture& row = rows[k];
        Sprite* sprite = SceneSupport::addSprite(row.onHead ? head_ : body_, row.picture, row.position, 0, row.anchor);
        // The count grows with each follower row, so build is meant for one call per object; a
        // second call would raise the count beyond the filled places.
        if (row.follower >= 0) {
            followers_[row.follower] = sprite;
            ++follower_count_;
        }
        switch (row.role) {
        case Role::Shirt1: shirts_[0] = sprite; break;
        case Role::Shirt2:
            shirts_[1] = sprite;
            // Guest 1 starts in shirt 1; shirt 2 is in place but hidden, and can be reached
            // through shirt(2).
            sprite->setVisible(false);
            break;
        case Role::EarLeft: ears_[0] = sprite; break;
        case Role::EarRight: ears_[1] = sprite; break;
        case Role::EyeballLeft: eyeballs_[0] = sprite; break;
        case Role::EyeballRight: eyeballs_[1] = sprite; break;
        case Role::EyelidLeft: eyelids_[0] = sprite; break;
        case Role::EyelidRight: eyelids_[1] = sprite; break;
        case Role::Lips: lips_ = sprite; break;
        case Role::Plain: break;
        }
    }
}

void EATING_PHASE_Guest::setVisible(bool visible)
{
    body_->setVisible(visible);
    head_->setVisible(visible);
}

void EATING_PHASE_Guest::breathe()
{
    // Each layer gets an action of its own with equal times, so that body and head breathe
    // together. One cycle takes 1.8 + 2.5 + 1.7 = 6 s.
    for (Node* layer : {static_cast<Node*>(body_), static_cast<Node*>(head_)})
        layer->runAction(RepeatForever::create(Sequence::create(
            ScaleTo::create(1.8f, 0.99f), DelayTime::create(2.5f), ScaleTo::create(1.7f, 1.0f))));
}

void EATING_PHASE_Guest::recordRest()
{
    // To be called while the face stands in its neutral place: in the middle of a follow it would
    // record the shifted positions as the rest.
    for (int i = 0; i < follower_count_; ++i)
        rest_[i] = followers_[i]->getPosition();
}

void EATING_PHASE_Guest::chew()
{
    // One round shows twelve frames, 1 to 6 and 6 to 1. Just the picture changes, so the lips can
    // go on following the finger while they chew.
    lips_->runAction(Repeat::create(Animate::create(upAndDown(kFrames[n_ - 1].chew, 6, 0.02f)), 6));
}

void EATING_PHASE_Guest::blink()
{
    eyelids_[0]->runAction(Animate::create(upAndDown(kFrames[n_ - 1].lidLeft, 10, 0.02f)));
    eyelids_[1]->runAction(Animate::create(upAndDown(kFrames[n_ - 1].lidRight, 10, 0.02f)));
}

void EATING_PHASE_Guest::flapEars()
{
    // The ear narrows to 0.6 of its width at full height. The tables anchor both ears on the side
    // next to the head, so that side stays put while the outer edge moves. Two flaps of 0.4 s take
    // 0.8 s.
    for (Sprite* ear : ears_)
        ear->runAction(Repeat::create(
            Sequence::create(ScaleTo::create(0.2f, 0.6f, 1.0f), ScaleTo::create(0.2f, 1.0f)), 2));
}

void EATING_PHASE_Guest::lookPuzzled()
{
    lips_->setTexture(kFrames[n_ - 1].puzzledLips);
    // MoveBy adds to the present position: two calls with no return to rest between them raise the
    // eyeballs by 20. lookHappy undoes any such height, because it moves to the recorded place.
    for (Sprite* eyeball : eyeballs_)
        eyeball->runAction(MoveBy::create(0.3f, Vec2(0, 10)));
}

void EATING_PHASE_Guest::lookHappy()
{
    restLips();
    // The eyeballs are followers 9 and 10 of both guests.
    for (int i = 0; i < 2; ++i)
        eyeballs_[i]->runAction(MoveTo::create(0.5f, rest_[9 + i]));
}

void EATING_PHASE_Guest::restLips()
{
    lips_->setTexture(kFrames[n_ - 1].restLips);
}

void EATING_PHASE_Guest::follow(const Vec2& p)
{
    // Positions are computed from the rest position, not from the last one, so a long drag adds up
    // no drift, and a finger on the face centre gives the rest position itself.
    const Vec2 offset = p - kFaceCentre;
    for (int i = 0; i < follower_count_; ++i)
        followers_[i]->setPosition(rest_[i] + offset * followerFactor(i));
}

void EATING_PHASE_Guest::toRest()
{
    for (int i = 0; i < follower_count_; ++i)
        followers_[i]->runAction(MoveTo::create(0.5f, rest_[i]));
}
