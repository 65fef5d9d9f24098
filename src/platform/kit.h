#pragma once
// The first-person kit stand-in: the player's vitals and look controller, and the creatures' health.

#include "platform/kit/creature_health.h"
#include "platform/kit/look_controller.h"
#include "platform/kit/player_vitals.h"
