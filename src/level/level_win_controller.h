#pragma once
// The reward screen of a level's win panel: shows the base reward of a win and offers to double it with a
// rewarded ad; once doubled it pays the doubled amount into the cash total and shows the new total instead.
// Its start runs when the win panel first comes up, after the win step has paid the base reward.

#include "platform/engine.h"

namespace hunt {

class LevelWinController : public Component {
  public:
    Ref<Text> rewardText;
    Ref<Text> totalCashText;
    Ref<GameObject> multiplyRewardButton;
    int baseReward = 500;  // cash
    int finalReward = 0;   // cash, the doubled reward
    bool rewardMultiplied = false;

    void OnLevelWin();
    void MultiplyRewardButton();
    void OnAdCompleted();
    void UpdateCashText();

  protected:
    void start() override;
};

}  // namespace hunt
