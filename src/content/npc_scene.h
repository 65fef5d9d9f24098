#pragma once
// A level's armed people: the "NPC Manager" roster, the warden on the player's side, the poachers with
// their routes, bodies that go a few seconds after death leaving their rifles, and the poachers' camp that
// makes hunters on request. Also what the player's rig needs for NPCs to see, hear and shoot the player.

#include "content/builder.h"
#include "content/levels.h"

namespace hunt::content {

// Gives the player's body what NPCs look for, where the rig does not have it yet: a capsule collider that
// their sight rays and shots meet, and a lean object with its collider. Marks the bow silent and the rifle
// loud for the NPCs' hearing.
void preparePlayerForNpcs(GameObject& player);

void buildPeople(Builder& b, Transform* level, const LevelSpec& data);

}  // namespace hunt::content
