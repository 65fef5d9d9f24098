#pragma once
// Level navigation: the level-select buttons of the main menu and the pause, restart, next-level, skip,
// reward, main-menu and quit buttons of the level scenes. It owns the level index and makes every scene
// change except the splash screen's and SceneLoad's.
//
// Every scene change is a sequence: hide the medium-rectangle banner, wait 1 s, offer the interstitial, wait
// delayTime, load. Each operation that starts one sets the time scale to 1 first, so a paused or failed level
// still leaves; a change therefore takes 1 + delayTime seconds of scaled time from the press.

#include <vector>

#include "platform/engine.h"

namespace hunt {

class UIButtonHandler : public Component {
  public:
    Ref<GameObject> pausePanel;     // optional; hidden at start
    Ref<GameObject> settingsPanel;  // optional; hidden at start
    Ref<GameObject> Noloading;      // shown while a skip loads the next level
    // Level-select buttons; each has the lock overlay as its second child.
    std::vector<Ref<GameObject>> mode1levelbuttons;
    std::vector<Ref<GameObject>> mode2levelbuttons;
    float delayTime = 2.f;  // seconds of scaled time between the interstitial and the load
    Ref<Text> rewardincreased;

    // The zero-based index of the current level within its mode; process-wide (one run of the game: see
    // PerRun), never stored, 0 at start-up.
    static inline PerRun<int> levelIndex;

    static constexpr float kBannerToInterstitialSeconds = 1.f;
    static constexpr int kRewardCash = 500;

    void LoadMode1(int levels);
    void LoadMode2(int levels);
    void RestartLevel();
    void LoadNextLevel();
    void mode2();
    void skip();
    void skiplevel();
    void reward();
    void rewardlevel();
    void ShowAdNotAvailablePanel();
    void GoToMainMenu();
    void OpenPausePanel();
    void ResumeGame();
    void QuitGame();

  protected:
    void start() override;

  private:
    Coroutine DelayedSceneLoad();
    Coroutine DelayedSceneLoadMain();
    Coroutine DelayedSceneLoadMain2();
    Coroutine delayforRestart();
    Coroutine sceneChange(int buildIndex);
    void unlock(const std::vector<Ref<GameObject>>& buttons, int buildIndex);
    // The number of levels of the current mode, or 0 without a level controller.
    int levelCount() const;
};

}  // namespace hunt
