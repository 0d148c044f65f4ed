// Keeps the list of fixture pairs now touching, in the order their contacts began.
#pragma once

#include <box2d/box2d.h>

#include <vector>

// One touching pair, in the order the contact reports them; (B, A) is not equal to (A, B).
struct MyContact {
    b2Fixture* fixtureA;
    b2Fixture* fixtureB;
    bool operator==(const MyContact& other) const
    {
        return fixtureA == other.fixtureA && fixtureB == other.fixtureB;
    }
};

// Owned by the level that installs it on its world; read `contacts` after a world step only.
class MyContactListener : public b2ContactListener {
public:
    std::vector<MyContact> contacts;

    MyContactListener() = default;
    ~MyContactListener() override = default;

    // Appends the pair.
    void BeginContact(b2Contact* contact) override;
    // Removes the first equal pair, keeping the order of the others; nothing when none is equal.
    void EndContact(b2Contact* contact) override;
    // Both do nothing: only the touching pairs matter.
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
};
