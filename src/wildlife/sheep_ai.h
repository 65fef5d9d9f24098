#pragma once
// A grazing animal: whenever its agent has arrived (or has nowhere to go yet) it picks a random point of the
// navigation mesh near its centre point and walks there, with no pause between legs.

#include "platform/engine.h"

namespace hunt {

class SheepAI : public Component {
  public:
    // How far from a random candidate the mesh may lie for the candidate to count, metres.
    static constexpr float kSampleDistance = 1.f;

    Ref<NavMeshAgent> agent;      // the agent on this object, found at start
    float range = 0.f;            // metres, radius of the wander area around the centre point
    Ref<GameObject> centrePoint;  // its transform is the centre of the wander area

    // A random mesh point near `center`: true and the point in `result`, or false and (0, 0, 0).
    bool RandomPoint(const Vec3& center, float range, Vec3& result);

  protected:
    void start() override;
    void update() override;
};

}  // namespace hunt
