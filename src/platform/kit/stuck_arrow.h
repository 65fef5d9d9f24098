#pragma once
// The first-person kit's stuck arrow: an arrow lodged in a body, with its rigidbody and box collider; its
// falling flag tells the kit the arrow is dropping to the ground and can be picked up again.

#include "platform/engine/collider.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/rigidbody.h"

namespace hunt {

class StuckArrow : public Component {
  public:
    Ref<Rigidbody> rigidbody;
    Ref<Collider> boxCollider;
    bool falling = false;
};

}  // namespace hunt
