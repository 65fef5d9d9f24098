#pragma once
// What became of the player's shots, in plain records that scripts list and a renderer can draw: one record
// per shot (a rifle's ray, or a bow's arrow once it lands), and an impact for every shot that struck the
// world rather than a creature.
//
// `strike` is the one way a shot's hit takes effect, for rays and arrows alike: on a creature it applies the
// weapon's damage (times the hit box's multiplier) through the creature's health, with the shooter as the
// attacker; anywhere else it changes nothing.

#include <string>
#include <vector>

#include "platform/engine/physics.h"
#include "platform/kit/damage_source.h"

namespace hunt {

class CreatureHealth;

struct ShotRecord {
    enum class Outcome : std::uint8_t {
        InFlight,  // an arrow on its way
        Creature,  // struck a creature (alive or dead)
        Impact,    // struck the world: ground, rock, tree, a creature without health
        Nothing,   // nothing within the weapon's range
        Lost,      // an arrow that flew out of the level
    };
    int number = 0;  // counts the level's shots from 1
    std::string weapon;
    float time = 0.f;  // game time of the shot
    Vec3 origin{0.f};
    Vec3 direction{0.f};
    Outcome outcome = Outcome::Nothing;
    std::string target;  // the name of what was struck
    std::string part;    // the creature's hit box that was struck ("body", "head")
    Vec3 point{0.f};
    float damage = 0.f;  // hit points taken
    bool killed = false;
};

struct Impact {
    Vec3 point{0.f};
    Vec3 normal{0.f};
    std::string surface;  // the name of what was struck
    std::string weapon;
    float time = 0.f;
    int shot = 0;  // the shot's record number
};

// The first hit that is not part of `shooter` (its own body, head and weapons).
const RaycastHit* firstHitPast(const std::vector<RaycastHit>& hits, const GameObject* shooter);

// Applies a shot's hit and fills in the record's outcome; returns the creature struck, or null.
CreatureHealth* strike(const RaycastHit& hit, float damage, const DamageSource& source, ShotRecord& record);

}  // namespace hunt
