// One of the two guests at level 3's table: its body and head layers with their pictures, and
// the parts of its face that follow the finger, each with its rest position. EATING_PHASE owns
// both guests and decides which one is on view; every call belongs to the frame-loop thread.
#pragma once

#include "engine/math.h"

namespace engine {
class Layer;
class Node;
class Sprite;
}

class EATING_PHASE_Guest {
public:
    // Face parts that follow the finger: guest 1 has 15, guest 2 has 13.
    static constexpr int kMaxFollowers = 15;

    // Creates the guest's empty body and head layers (anchor (0.1, 0), the pivot of their
    // breathing) and adds them to level at z-order 1. The level owns them.
    void addLayers(engine::Node* level);
    // Fills the layers with the pictures of guest n (1 or 2), in their drawing order.
    void build(int n);

    // Shows or hides both layers.
    void setVisible(bool visible);
    // The breathing of both layers, forever.
    void breathe();
    // Records each follower's rest position from where it stands now.
    void recordRest();

    // The chew: the eating frames of the lips up and down, six times.
    void chew();
    // The blink: the eyelid frames 1 to 10 and back on both eyes.
    void blink();
    // Both ears flap twice.
    void flapEars();
    // The puzzled look: its lips picture, and both eyeballs raised by 10 in 0.3 s.
    void lookPuzzled();
    // The happy look: the resting lips, and both eyeballs back to rest in 0.5 s.
    void lookHappy();
    // The resting lips picture, at once.
    void restLips();
    // Every follower at its rest position plus (p - the face centre) times its factor.
    void follow(const engine::Vec2& p);
    // Every follower moves back to its rest position in 0.5 s.
    void toRest();

    engine::Layer* body() const { return body_; }
    engine::Layer* head() const { return head_; }
    engine::Sprite* lips() const { return lips_; }
    // Guest 1's shirt 1 or 2 (null for guest 2, whose shirt never changes).
    engine::Sprite* shirt(int n) const { return n >= 1 && n <= 2 ? shirts_[n - 1] : nullptr; }
    int followerCount() const { return follower_count_; }
    // Follower i (0-based, below followerCount()) and its rest position.
    engine::Sprite* follower(int i) const { return followers_[i]; }
    const engine::Vec2& restPosition(int i) const { return rest_[i]; }

private:
    int n_ = 1;
    engine::Layer* body_ = nullptr;
    engine::Layer* head_ = nullptr;
    engine::Sprite* shirts_[2] = {};
    engine::Sprite* lips_ = nullptr;
    engine::Sprite* eyelids_[2] = {};
    engine::Sprite* eyeballs_[2] = {};
    engine::Sprite* ears_[2] = {};
    engine::Sprite* followers_[kMaxFollowers] = {};
    int follower_count_ = 0;
    engine::Vec2 rest_[kMaxFollowers];
};
