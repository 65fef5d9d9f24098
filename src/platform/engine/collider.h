#pragma once
// The collider role that trigger contacts name. Shapes, layers and the physics world that raises contacts
// grow on this type; until then tests raise trigger contacts through Engine::raiseTriggerEnter.

#include "platform/engine/component.h"

namespace hunt {

class Collider : public Component {
  public:
    bool isTrigger = false;
};

}  // namespace hunt
