#pragma once
// The demo's levels as data: where the player starts, what it hunts and where the prey stand.

#include <string>
#include <vector>

#include "platform/engine.h"

namespace hunt::content {

struct PreySpot {
    std::string name;
    Vec3 position;
    float hitPoints;
};

struct LevelSpec {
    std::string name;
    std::string animal;  // the target picture
    Vec3 start;
    float startYawDeg;
    std::vector<PreySpot> prey;
    // Seconds of opening cutscene before the prey take the field; 0 for none.
    float cutsceneSeconds = 0.f;
    std::string briefing;  // typed on the briefing panel when the level starts
};

const std::vector<LevelSpec>& mode1Levels();
const std::vector<LevelSpec>& mode2Levels();

}  // namespace hunt::content
