#pragma once
// What a shot can strike of a creature: its body, an upright capsule on the creature's own object, and its
// head, a sphere on a child ahead of and above it, both on the creature layer. A shot to the head takes
// kHeadShotMultiplier times the weapon's damage.

#include "content/builder.h"

namespace hunt::content {

inline constexpr float kHeadShotMultiplier = 2.f;

struct CreatureShape {
    float radius;      // metres, the body capsule's
    float height;      // metres, the body capsule's, end to end from the ground
    Vec3 head;         // metres, the head's centre in the creature's frame (forward is +z)
    float headRadius;  // metres
};

// Returns the body collider.
Collider& creatureBody(Builder& b, GameObject& creature, const CreatureShape& shape);

}  // namespace hunt::content
