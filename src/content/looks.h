#pragma once
// What the demo's things look like in the desktop window: an appearance per prey kind, obstacle kind and
// wildlife kind, each level's ground and sky colours, the player's avatar and weapons, and the failure zone's
// edge. Headless nothing reads them. Kinds are known by the names the level data already uses (the level's
// target animal, a word of an obstacle's name), so the level tables stay as they are.

#include <string>

#include "content/levels.h"
#include "platform/engine.h"

namespace hunt::content::looks {

// A prey of the level whose target animal is `animal` ("Deer", "Boar", "Zebra", "Bear", "Elk").
void prey(GameObject& object, const std::string& animal);
// An obstacle, by a word of its name: pines, oaks and acacias, trunks and driftwood, hay, termite mounds,
// ice; anything else is a rock.
void obstacle(GameObject& object, const Obstacle& obstacle);
// A wildlife body; a lying one is the lion's death body.
void animal(GameObject& body, AnimalKind kind, bool lying = false);
// The level's ground and the failure zone at its edge.
void ground(GameObject& object, const LevelSpec& level);
void failZone(GameObject& object, const Zone& zone);
// The land round the ground: the ridge of rocks along an edge (at the wall's size), the plain beyond it and a
// hill on the horizon, in the level's own shades; and a reach of shallow water.
void edge(GameObject& object, const LevelSpec& level, Vec3 size);
void farLand(GameObject& object, const LevelSpec& level, Vec3 size);
void hill(GameObject& object, const LevelSpec& level, Vec3 size);
void water(GameObject& object, Vec3 size);
// The sky material's tints: its zenith, horizon and sun by the sky's name, the distant land by the level's
// ground.
void sky(Material& material, const LevelSpec& level);
// The player's body (seen in third person) and the weapons it holds, by their weapon names.
void player(GameObject& player);
// An armed man of the given faction (1 on the player's side, others hostile), and the rifle he carries.
void npc(GameObject& man, int faction, GameObject* rifle);

}  // namespace hunt::content::looks
