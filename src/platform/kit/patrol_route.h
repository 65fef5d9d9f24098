#pragma once
// The first-person kit's patrol route: the ordered waypoints that an NPC walks.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

namespace hunt {

class PatrolRoute : public Component {
  public:
    std::vector<Ref<GameObject>> waypoints;  // in walking order
};

}  // namespace hunt
