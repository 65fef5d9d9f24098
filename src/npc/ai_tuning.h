#pragma once
// The tuning of an NPC's behaviour: what the scene content sets before the NPC is enabled (and a spawn
// source sets on the NPCs it makes), with the defaults of the game's NPC component. The behaviour changes a
// few of them at run time, as the game does: hunter mode raises `attackRange` and sets `factionNum`,
// `ChangeFaction` sets `factionNum`, and a spawned patroller starts walking (`walkOnPatrol`).

#include <vector>

#include "platform/engine.h"
#include "platform/kit.h"

namespace hunt {

struct AITuning {
    // Spawn and movement.
    float randomSpawnChance = 1.f;  // 0..1: chance that the NPC stays in the level when it is created
    float runSpeed = 6.f;           // metres per second; also the agent's speed at spawn
    float walkSpeed = 1.f;          // metres per second; faster orders count as running for the footsteps
    float idleYaw = 0.f;            // degrees of model yaw while standing
    float movingYaw = 0.f;          // degrees of model yaw while moving

    // Faction and modes.
    int factionNum = 1;               // 1: the player's side; 2 and 3: hostile factions
    bool ignoreFriendlyFire = false;  // the player's shots never turn this NPC against the player
    bool huntPlayer = false;          // hunter mode: straight for the player, never watching or patrolling
    bool patrolOnce = false;          // the patrol ends at the last waypoint instead of turning back
    bool walkOnPatrol = true;         // patrol at walk speed (false: run)
    Ref<PatrolRoute> patrolRoute;
    int firstWaypoint = 1;          // 1-based number of the waypoint at which the patrol starts
    bool standWatch = false;        // stand watch at the start position even when a route is set
    bool followOnUse = false;       // the player's use command toggles follow and stay (faction 1 only)
    bool leadPlayer = false;        // left out of the roster's move-followers order
    float pickNextDestDist = 2.5f;  // metres: arrival at waypoints, the guard point and the followed player

    // Voice and footsteps.
    float vocalVol = 0.7f;           // 0..1
    AudioClip stayFx1, stayFx2;      // said when follow mode is switched off
    AudioClip followFx1, followFx2;  // said when follow mode is switched on
    AudioClip moveToFx1, moveToFx2;  // said for the roster's move-followers order
    AudioClip jokeFx, jokeFx2;
    int jokeActivate = 33;  // rapid use commands after which the joke is told
    std::vector<AudioClip> tauntSnds;
    bool cancelAttackTaunt = false;  // each shot cuts off the voice
    float tauntDelay = 2.f;          // seconds between taunts, at least
    float tauntChance = 0.5f;        // 0..1 per attack step
    float tauntVol = 0.7f;           // 0..1
    std::vector<AudioClip> alertSnds;
    float alertVol = 0.7f;  // 0..1
    std::vector<AudioClip> footSteps;
    float footStepVol = 0.5f;  // 0..1
    float walkStepTime = 1.f;  // seconds between footsteps when walking
    float runStepTime = 1.f;   // seconds between footsteps when running

    // Combat.
    float shootRange = 15.f;       // metres: fires only at closer targets
    float attackRange = 30.f;      // metres of awareness; 2048 in hunter mode
    float listenRange = 30.f;      // metres of hearing
    float shotDuration = 0.f;      // seconds: base of the pause after a shot
    float sneakRangeMod = 0.4f;    // factor on the player range while the player crouches
    float shootAngle = 3.f;        // degrees: fires only when facing the target this closely
    float delayShootTime = 0.35f;  // seconds before the shot, and part of the pause after it
    float eyeHeight = 0.4f;        // metres above the NPC's position
    bool drawDebugGizmos = false;  // draw the perception gizmos
};

}  // namespace hunt
