#pragma once
// A level's ground relief, worked out from its data: rolling hills and a rise toward the edges, flattened
// round everything the level places (its start, prey, obstacles, zones, wildlife, people and camps) and along
// the ways between them (the player's sight of each prey, a bolting prey's run for the failure zone, the
// walkers' rounds), and the river's bed carved under its water. Its cover (bushes and tall grass that block
// sight and shots, and that bodies push through) stands on that relief, off the kept ground. Every number
// comes from the level's data and a fixed sequence, never from the game's random numbers.

#include <memory>
#include <vector>

#include "content/levels.h"
#include "platform/engine.h"

namespace hunt::content {

// Metres between the ground's samples.
inline constexpr float kReliefSpacing = 1.f;
// Metres the river's water lies under the floor: its banks rise through it.
inline constexpr float kWaterLevel = -0.2f;

// The ground of `level` across its whole `groundSize`, centred on its origin.
std::shared_ptr<const HeightField> reliefOf(const LevelSpec& level);

// Bushes and tall grass scattered over `ground` (the level's relief), clear of the ground kept flat, of the
// river and of the edges, each named "Bush N" or "Tall Grass N" and standing at the lowest ground under it.
std::vector<Obstacle> coverOf(const LevelSpec& level, const HeightField& ground);

}  // namespace hunt::content
