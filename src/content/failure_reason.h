#pragma once
// Why the level failed, as the failed panel says it: "You were shot by Poacher 2", "Deer 1 escaped". The
// first cause of the level's failure is kept; later ones (a second deer through the gap while the panel
// comes up, more shots at a dead player) do not change it. A death with no known attacker (a script setting
// the hit points) reads "You died".

#include <string>

#include "platform/engine.h"
#include "platform/kit.h"

namespace hunt::content {

class FailureReason : public Component {
  public:
    Ref<PlayerVitals> player;
    Ref<Text> reasonText;  // on the failed panel
    std::string reason;    // empty while the level has not failed

    // A prey reached the failure zone.
    void Escaped(const GameObject& prey);

  protected:
    void start() override;
    void update() override;

  private:
    void PlayerHit(const DamageSource& source);
    void set(std::string why);
};

// On a failure zone: tells the level's FailureReason which prey got away.
class EscapeReport : public Component {
  public:
    Ref<FailureReason> reasons;

  protected:
    void onTriggerEnter(Collider& other) override;
};

}  // namespace hunt::content
