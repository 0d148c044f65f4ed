// The contact recorder on a real Box2D world: begin appends, end removes the first equal pair.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <vector>

#include "MyContactListener.h"

namespace {

// Records the order in which Box2D reported the contacts, to compare with the list.
class RecordingListener : public MyContactListener {
public:
    std::vector<MyContact> begun;
    // The pair is noted before the base class sees it, so begun keeps Box2D's own order whatever
    // the base does with contacts. Nothing is taken out of begun, so it is a history, while
    // contacts is the current list.
    void BeginContact(b2Contact* contact) override
    {
        begun.push_back({contact->GetFixtureA(), contact->GetFixtureB()});
        MyContactListener::BeginContact(contact);
    }
};

class ContactListenerTest : public ::testing::Test {
protected:
    ContactListenerTest() : world(b2Vec2(0.0f, 0.0f))
    {
        world.SetContactListener(&listener);
        ground = box(b2_staticBody, 0.0f, 0.0f);
    }

    // Half extents of 1 make a 2 by 2 box, so two unrotated boxes overlap when their centres lie
    // less than 2 apart on both axes. A box at (0.5, 0.5) therefore overlaps the ground box at the
    // origin by 1.5 each way.
    b2Body* box(b2BodyType type, float x, float y)
    {
        b2BodyDef def;
        def.type = type;
        def.position.Set(x, y);
        b2Body* b = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(1.0f, 1.0f);
        b->CreateFixture(&shape, 1.0f);
        return b;
    }

    void step() { world.Step(1.0f / 60.0f, 8, 3); }

    // Declared before the world, so it is built first and destroyed last: the world holds a bare
    // pointer to it and must not outlive it.
    RecordingListener listener;
    b2World world;
    b2Body* ground = nullptr;
};

TEST_F(ContactListenerTest, PairThatBeginsEndsAndBeginsAgainStandsOnce)
{
    b2Body* crate = box(b2_dynamicBody, 0.5f, 0.5f);
    step();
    ASSERT_EQ(listener.contacts.size(), 1u);
    const MyContact pair = listener.contacts[0];
    // Which fixture Box2D calls A is its own choice, so both orders are accepted here.
    EXPECT_TRUE((pair.fixtureA == crate->GetFixtureList() && pair.fixtureB == ground->GetFixtureList()) ||
                (pair.fixtureB == crate->GetFixtureList() && pair.fixtureA == ground->GetFixtureList()));

    // Moving the body does not end the contact by itself; Box2D reports the end while it updates
    // contacts in the next step.
    crate->SetTransform(b2Vec2(50.0f, 50.0f), 0.0f);
    step();
    EXPECT_TRUE(listener.contacts.empty());

    crate->SetTransform(b2Vec2(0.5f, 0.5f), 0.0f);
    step();
    ASSERT_EQ(listener.contacts.size(), 1u);
    EXPECT_TRUE(listener.contacts[0] == pair);
}

TEST_F(ContactListenerTest, PairsBegunInOneStepStandInTheOrderTheyBegan)
{
    box(b2_dynamicBody, 0.5f, 0.5f);
    // The two crates' centres are 1 apart on each axis, so they overlap each other as well as the
    // ground, which gives three pairs in one step.
    box(b2_dynamicBody, -0.5f, -0.5f);
    step();
    ASSERT_EQ(listener.begun.size(), 3u);  // each crate with the ground, and the crates together
    ASSERT_EQ(listener.contacts.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(listener.contacts[i] == listener.begun[i]) << "pair " << i;
    }
}

TEST_F(ContactListenerTest, EndRemovesOnlyTheFirstEqualPairAndKeepsTheOrder)
{
    box(b2_dynamicBody, 0.5f, 0.5f);
    step();
    b2Contact* contact = world.GetContactList();
    ASSERT_NE(contact, nullptr);
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    // This box is far from the others and the world is not stepped again; it just supplies a third
    // fixture pointer that differs from a and b.
    b2Fixture* other = box(b2_dynamicBody, 20.0f, 20.0f)->GetFixtureList();

    // Equality is ordered: (B, A) is another pair than (A, B).
    listener.contacts = {{b, a}, {a, b}, {other, a}, {a, b}};
    // EndContact is called by hand on the hand-made list. Its pair is (a, b), so index 0 does not
    // match, index 1 goes, and the equal pair at the end moves from index 3 to 2.
    listener.EndContact(contact);
    ASSERT_EQ(listener.contacts.size(), 3u);
    EXPECT_TRUE((listener.contacts[0] == MyContact{b, a}));
    EXPECT_TRUE((listener.contacts[1] == MyContact{other, a}));
    EXPECT_TRUE((listener.contacts[2] == MyContact{a, b}));
}

TEST_F(ContactListenerTest, EndOfAPairNeverRecordedChangesNothing)
{
    box(b2_dynamicBody, 0.5f, 0.5f);
    step();
    b2Contact* contact = world.GetContactList();
    ASSERT_NE(contact, nullptr);
    b2Fixture* other = box(b2_dynamicBody, 20.0f, 20.0f)->GetFixtureList();
    // The contact's own pair turned round and an unrelated pair: neither equals (A, B), so both
    // must survive.
    listener.contacts = {{contact->GetFixtureB(), contact->GetFixtureA()}, {other, other}};
    listener.EndContact(contact);
    EXPECT_EQ(listener.contacts.size(), 2u);
}

}  // namespace
