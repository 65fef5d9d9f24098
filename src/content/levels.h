#pragma once
// The demo's levels as data: where the player starts, what it hunts, where the prey stand, the lie of the
// land (ground, obstacles) and the failure zone that a fleeing prey must not reach.
//
// Positions are local to the level: the scene lays its levels side by side, each on its own patch of
// ground, so that one navigation mesh baked at scene load serves them all.

#include <string>
#include <vector>

#include "platform/engine.h"

namespace hunt::content {

struct PreySpot {
    std::string name;
    Vec3 position;
    float hitPoints;
    // Metres per second at which the prey bolts for the failure zone when the level starts; 0 stays put.
    float fleeSpeed = 0.f;
};

struct Obstacle {
    std::string name;
    Vec3 position;  // the centre of its foot, on the ground
    Vec3 size;      // metres
};

struct Zone {
    Vec3 position;  // the centre of its foot, on the ground
    Vec3 size;      // metres
};

// The level's sky and air: which sky it shows and how fast it turns, its fog and its ambient light.
struct SkySpec {
    std::string material = "Clear Day";
    float rotationSpeed = 1.f;  // degrees per second
    bool fog = true;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    float fogDensity = 0.01f;
    Color ambientLight{1.f, 1.f, 1.f, 1.f};
    float ambientIntensity = 1.f;
};

struct LevelSpec {
    std::string name;
    std::string animal;  // the target picture
    Vec3 start;
    float startYawDeg;
    std::vector<PreySpot> prey;
    // Seconds of opening cutscene before the prey take the field; 0 for none.
    float cutsceneSeconds = 0.f;
    std::string briefing;         // typed on the briefing panel when the level starts
    Vec2 groundSize{80.f, 80.f};  // metres across x and z, centred on the level's origin
    std::vector<Obstacle> obstacles;
    Zone failZone;
    SkySpec sky{};
};

const std::vector<LevelSpec>& mode1Levels();
const std::vector<LevelSpec>& mode2Levels();

}  // namespace hunt::content
