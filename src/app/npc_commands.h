#pragma once
// Script commands that watch and drive the level's NPCs: `npcs` (one line per NPC: faction, what it is
// doing, target, hit points), `npc NAME` (its flags, place, motion, target, orders, waypoint and counts),
// `use NAME` (the player's use command), `order X Z` (the roster's move-followers order), `hit NAME N`
// (a hit from the player), `spawn NAME` (a spawn source makes an NPC), `reenable NAME` (its object off and
// on), `gizmos NAME` (its perception drawing) and `pickups` (guns and arrows lying loose).

#include "app/script_runner.h"

namespace hunt::app {

void addNpcCommands(ScriptRunner& runner, Engine& engine);

}  // namespace hunt::app
