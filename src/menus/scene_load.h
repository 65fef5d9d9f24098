#pragma once
// Jumps straight to the main menu scene when it starts.

#include "platform/engine.h"

namespace hunt {

class SceneLoad : public Component {
  protected:
    void start() override;
};

}  // namespace hunt
