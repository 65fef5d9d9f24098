#pragma once
// The first-person kit stand-in: the player's vitals and the creatures' health.

#include "platform/kit/creature_health.h"
#include "platform/kit/player_vitals.h"
