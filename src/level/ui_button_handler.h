#pragma once
// Level navigation: the level-select and in-level buttons. For now it holds the level index, the one piece
// of navigation state that the level controller reads.

#include "platform/engine.h"

namespace hunt {

class UIButtonHandler : public Component {
  public:
    // The zero-based index of the current level within its mode; process-wide, never stored, 0 at start-up.
    static inline int levelIndex = 0;
};

}  // namespace hunt
