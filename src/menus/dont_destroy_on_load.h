#pragma once
// Keeps its object alive across scene loads from its start on. It makes no check for an earlier copy: each
// load of a scene that holds it adds one more surviving object.

#include "platform/engine.h"

namespace hunt {

class DontDestroyOnLoad : public Component {
  protected:
    void start() override { engine().dontDestroyOnLoad(gameObject()); }
};

}  // namespace hunt
