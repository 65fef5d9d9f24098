#pragma once
// A persistent counter of rewarded views toward a target, with its display, a sound per step, a reward
// sound and a scene event when the target is reached. A finished counter hides itself whenever its object
// is enabled. What advances it is the content's choice: typically a rewarded ad asked for through the
// facade with Rewarded as its reward.

#include <string>

#include "platform/engine.h"

namespace hunt {

class RewardedCounter : public Component {
  public:
    std::string _StoreKey;
    Ref<Text> _WatchedCountText;
    Ref<Text> _TotalCountText;
    int _WatchCount = 0;
    int _TotalCount = 0;
    AudioClip _RewardSound;
    AudioClip _CounterSound;
    SceneEvent<> _OnRewarded;
    Ref<AudioSource> _aS;

    void ShowRewarded() {}
    void Rewarded();
    void Destroyit();

  protected:
    void onEnable() override;
};

}  // namespace hunt
