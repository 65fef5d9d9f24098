#pragma once
// The engine stand-in, as the game's components see it.

#include "platform/engine/collider.h"
#include "platform/engine/component.h"
#include "platform/engine/coroutine.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/math.h"
#include "platform/engine/prefs_store.h"
#include "platform/engine/random.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_event.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui.h"
