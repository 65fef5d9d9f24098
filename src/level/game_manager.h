#pragma once
// The level controller of a level scene: sets up the level chosen by the level index, counts the prey the
// player kills, decides win, failure and death, shows the result panel, pays the win reward and records the
// level as done.
//
// A run ends in exactly one of three ways: the last required kill (win, 2 s later, time keeps running), the
// player's hit points reaching 0 (death, the failed panel after playerDeathDelay, time frozen) or a failure
// request through levelfail (the failed panel 2 s later, time frozen). A started win blocks later failure
// requests and a requested failure blocks a later win.

#include <vector>

#include "platform/engine.h"
#include "platform/kit.h"

namespace hunt {

class GameManager : public Component {
  public:
    // Per-level arrays: one entry per level index, in the same order.
    std::vector<Ref<GameObject>> Startpos;
    std::vector<Ref<GameObject>> CutsceneCamera;
    std::vector<Ref<GameObject>> levels;
    Ref<GameObject> levelFailedPanel;
    Ref<GameObject> winPanel;
    std::vector<Ref<GameObject>> CutsceneEnemies;
    std::vector<Ref<GameObject>> otherPanels;
    float playerDeathDelay = 2.f;  // seconds of scaled time from death to the failed panel
    std::vector<Ref<GameObject>> diePlayer;
    Ref<Text> fleshEnemyCountText;
    Ref<Text> cashtotal;
    Ref<GameObject> player;
    Ref<Image> animalImage;
    Ref<GameObject> objectToDeactivate;
    std::vector<Picture> animalpic;  // per level
    int totalFleshEnemies = 0;
    Ref<PlayerVitals> playerHealth;
    bool isPlayerDead = false;

    static inline Ref<GameManager> instance;
    static inline bool IsCompleted = false;
    static inline bool IsFailed = false;

    static constexpr float kFailDelaySeconds = 2.f;
    static constexpr float kWinDelaySeconds = 2.f;

    void levelfail();
    void CheckFleshEnemies();
    void CheckAllEnemies();
    void UpdateFleshEnemyCountUI();
    void Continue();
    void ToggleOtherPanels(bool state);
    void DeactivateObject();
    void PauseGame();
    void ResumeGame();

  protected:
    void start() override;
    void update() override;

  private:
    Coroutine HandlePlayerDeath();
    Coroutine FailDelay();
    Coroutine levelcompdelay();
    void showFailedPanel();
    // The entry of a per-level array at the level index; an index outside it is a content error, reported
    // once per level controller, after which the step that needed the entry is skipped.
    template <class T>
    T* atLevel(std::vector<T>& perLevel, const char* arrayName);

    bool reportedLevelIndex_ = false;
};

}  // namespace hunt
