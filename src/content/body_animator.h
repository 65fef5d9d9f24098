#pragma once
// Procedural animation of a creature's or a person's figure, from what the game already knows: how fast its
// object moves and turns, whether it stands (a four-legged animal grazes when it stands a while), its
// creature health (a hit flinches, a death falls) and, for an armed man, whether he has a target (the rifle
// at the shoulder) and fires (the kick). It writes the figure's pose on its Appearance each frame and
// nothing else: what the game's rules do next never depends on it.

#include "npc/ai.h"
#include "platform/engine.h"
#include "platform/kit.h"

namespace hunt::content {

class BodyAnimator : public Component {
  public:
    float strideMetres = 1.6f;    // ground covered by one whole walk cycle
    float fullSwingSpeed = 2.5f;  // metres per second at which the legs reach a full stride
    bool grazes = false;          // a standing animal puts its head down now and then
    float grazeAfterSeconds = 1.5f;
    float fallSeconds = 0.7f;     // from standing to lying, at a death
    float flinchSeconds = 0.35f;  // a hit's jolt fades over this long
    float recoilSeconds = 0.25f;
    float maxLeanDeg = 12.f;
    Ref<Appearance> heldRifle;  // an armed man's rifle, posed with him

  protected:
    void start() override;
    void update() override;

  private:
    Ref<Appearance> figure_;
    Vec3 last_{0.f};
    Quat lastRotation_{1.f, 0.f, 0.f, 0.f};
    float lastYaw_ = 0.f;
    float lastHitPoints_ = -1.f;
    int lastShots_ = 0;
    float stillSeconds_ = 0.f;
    float grazePhase_ = 0.f;  // seconds into the graze cycle, different for every animal
    float sinceTarget_ = 1e6f;
    Ref<CreatureHealth> health_;
    Ref<AI> ai_;
    Ref<NpcWeapon> weapon_;
};

}  // namespace hunt::content
