#pragma once
// A level's wildlife: its "WayPoint" markers, grazing sheep, the prowling lion with its running and death
// bodies, the calling elephant, and the reindeer that shies on along its round when hit. None of it is prey:
// nothing here is tagged, counted or bound to the level controller.

#include "content/builder.h"
#include "content/levels.h"

namespace hunt::content {

void buildWildlife(Builder& b, Transform* level, const LevelSpec& data);

}  // namespace hunt::content
