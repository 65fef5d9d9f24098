#pragma once
// The tracking-permission request of iOS builds. On the platforms this game ships for it asks nothing, so
// its creation hook does nothing; it stays so that scenes that carry it keep their layout.

#include "platform/engine.h"

namespace hunt {

class AttPermissionRequest : public Component {
  protected:
    void awake() override {}
};

}  // namespace hunt
