/*
 * Box2D calls these methods to append a fixture pair when a contact begins and erase one when it
 * ends.
 */
#include "MyContactListener.h"

#include <algorithm>

void MyContactListener::BeginContact(b2Contact* contact)
{
    contacts.push_back({contact->GetFixtureA(), contact->GetFixtureB()});
}

void MyContactListener::EndContact(b2Contact* contact)
{
    const MyContact ended{contact->GetFixtureA(), contact->GetFixtureB()};
    auto it = std::find(contacts.begin(), contacts.end(), ended);
    // A pair listed twice loses one entry per end.
    if (it != contacts.end()) {
        contacts.erase(it);
    }
}

void MyContactListener::PreSolve(b2Contact*, const b2Manifold*) {}

void MyContactListener::PostSolve(b2Contact*, const b2ContactImpulse*) {}
