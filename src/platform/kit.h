#pragma once
// The first-person kit stand-in: the player's vitals, motor, input, look, view animation, aim and sway, its
// weapons with their arrows and shot records, origin shifter and avatar; and the creatures' health and hit
// boxes, on the layers that shots strike.

#include "platform/kit/aim_zoom.h"
#include "platform/kit/arrow_flight.h"
#include "platform/kit/creature_health.h"
#include "platform/kit/damage_source.h"
#include "platform/kit/hit_box.h"
#include "platform/kit/input_map.h"
#include "platform/kit/layers.h"
#include "platform/kit/look_controller.h"
#include "platform/kit/npc_roster.h"
#include "platform/kit/npc_spawn_source.h"
#include "platform/kit/npc_weapon.h"
#include "platform/kit/origin_shifter.h"
#include "platform/kit/patrol_route.h"
#include "platform/kit/player_avatar.h"
#include "platform/kit/player_motor.h"
#include "platform/kit/player_vitals.h"
#include "platform/kit/shot.h"
#include "platform/kit/stuck_arrow.h"
#include "platform/kit/view_animator.h"
#include "platform/kit/weapon_handler.h"
#include "platform/kit/weapon_inventory.h"
#include "platform/kit/weapon_sway.h"
