/*
 * Shows a win's reward with an offer to double it, and pays when the rewarded ad reports
 * completion. start sets which labels are visible and hands over to OnLevelWin; a press on the
 * button asks for the ad, whose callback leads to OnAdCompleted, which stores the cash and swaps
 * the reward line for the total. rewardMultiplied turns away presses once the doubling has been
 * paid.
 */
#include "level/level_win_controller.h"

#include <string>

#include "ads/ads_facade.h"
#include "level/progress.h"

namespace hunt {

namespace {
void setActive(GameObject* o, bool active) {
    if (o) o->setActive(active);
}
GameObject* objectOf(const Ref<Text>& text) {
    Text* t = text.get();
    return t ? &t->gameObject() : nullptr;
}
}  // namespace

void LevelWinController::start() {
    setActive(objectOf(totalCashText), false);
    setActive(objectOf(rewardText), true);
    setActive(multiplyRewardButton.get(), false);
    OnLevelWin();
}

void LevelWinController::OnLevelWin() {
    // Overwrites the value the component held, so the doubled payment is worked out from 500.
    baseReward = 500;
    if (Text* t = rewardText.get()) t->text = "Reward: " + std::to_string(baseReward) + " Cash";
    setActive(multiplyRewardButton.get(), true);
    Log::info("Level won! Reward: " + std::to_string(baseReward) + " cash.");
}

void LevelWinController::MultiplyRewardButton() {
    if (rewardMultiplied) return;
    Log::info("Multiply Reward button clicked, trying to show ad...");
    // The doubling is a rewarded ad, asked for the way the main menu's rewarded video asks; without an ads
    // facade nothing is granted and the offer stays up.
    if (AdsFacade* ads = adsFacade()) {
        ads->ShowRewardedAd(ads::kRewardedIndex,
                            [ref = Ref<LevelWinController>(*this)] {
                                // The callback holds a Ref and not a bare pointer, since the ad
                                // may end after this controller is gone; then nothing is paid.
                                if (LevelWinController* c = ref.get()) c->OnAdCompleted();
                            },
                            {});
    }
}

void LevelWinController::OnAdCompleted() {
    Log::info("Rewarded ad completed. Doubling reward...");
    // With baseReward at 500 this pays 1000: a stored total of 1200 becomes 2200, and that is what
    // the label shows.
    finalReward = baseReward * 2;
    if (Text* t = rewardText.get()) t->text = "Reward: " + std::to_string(finalReward) + " Cash";
    const int total = progress::addCash(engine().prefs(), finalReward);
    // Flushed at once because addCash leaves that to its caller.
    engine().prefs().flush();
    Log::info("Reward doubled! Final reward: " + std::to_string(finalReward) + " cash.");
    rewardMultiplied = true;
    setActive(multiplyRewardButton.get(), false);
    setActive(objectOf(totalCashText), true);
    if (Text* t = totalCashText.get()) t->text = "Total Cash: " + std::to_string(total);
    setActive(objectOf(rewardText), false);
}

void LevelWinController::UpdateCashText() {
    // Reads the stored total afresh and changes only the label's text, not its visibility.
    const int total = progress::totalCash(engine().prefs());
    if (Text* t = totalCashText.get()) t->text = "Total Cash: " + std::to_string(total);
    Log::info("Total cash updated: " + std::to_string(total));
}

}  // namespace hunt
