#pragma once
// The level's failure zone: a prey tagged "preyhunted" entering it fails the level.

#include "platform/engine.h"

namespace hunt {

class playertrigger : public Component {
  protected:
    void onTriggerEnter(Collider& other) override;
};

}  // namespace hunt
