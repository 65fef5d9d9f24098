#pragma once
// A crowded level for measuring what a frame costs, built by the same level scene builder as the game's
// levels: `npcs` armed NPCs on a grid in the middle of at least 200 m of ground (more for a grid wider than
// 140 m, so that 30 m of ground lie round it), half of them standing watch and half
// walking a short beat; `npcs / 2` animals, half waypoint walkers (lions and elephants taking turns) crossing
// the whole level, half sheep grazing it; and 50 rocks scattered between them. The player stands in a far
// corner, out of everybody's sight.
//
// Fighting, the NPCs' sides alternate like a chessboard, so every neighbour is an enemy within range; calm,
// they are all on one side and nobody fights. NPCs are tough (a fight goes on for as long as it is measured)
// and the layout is fixed: it does not depend on the run's seed.

#include <cstdint>

#include "content/levels.h"

namespace hunt {
class Engine;
}

namespace hunt::content {

// Outside the game's four build indices.
inline constexpr int kStressSceneIndex = 4;

LevelSpec stressLevel(int npcs, bool fighting);
// Registers the stress level as scene kStressSceneIndex; load it with level index 0.
void registerStressScene(Engine& engine, int npcs, bool fighting);
// A hash of every navigation agent's object position, bit for bit, in creation order: two runs that agree on
// it frame after frame played the same frames.
std::uint64_t agentPositionsHash(const Engine& engine);

}  // namespace hunt::content
