/*
 * Runs a level from setup to result. start switches on the chosen level and places the player;
 * after that, prey deaths, failure requests and the hit points polled in update each lead to a
 * coroutine that waits and then shows a panel. The static IsCompleted and IsFailed flags are set
 * before those waits, so a win and a requested failure shut each other out while a panel is still
 * pending. Progress and cash are written only on the win path.
 */
#include "level/game_manager.h"

#include <string>

#include "ads/ads_facade.h"
#include "level/enemy_count.h"
#include "level/progress.h"
#include "level/ui_button_handler.h"

namespace hunt {

namespace {
void setActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}
}  // namespace

template <class T>
T* GameManager::atLevel(std::vector<T>& perLevel, const char* arrayName) {
    const int index = UIButtonHandler::levelIndex;
    if (index >= 0 && static_cast<std::size_t>(index) < perLevel.size())
        return &perLevel[static_cast<std::size_t>(index)];
    if (!reportedLevelIndex_) {
        reportedLevelIndex_ = true;
        Log::error("Level index " + std::to_string(index) +
                   " is outside the GameManager's per-level array '" + arrayName + "' (" +
                   std::to_string(perLevel.size()) + " entries).");
    }
    return nullptr;
}

void GameManager::start() {
    // A failed run leaves the time scale at 0, and the delays below would never end if it stayed
    // there. The two static flags outlive the component, so they also need a reset.
    engine().time().timeScale = 1.f;
    instance = Ref<GameManager>(*this);
    IsCompleted = false;
    IsFailed = false;

    if (Picture* pic = atLevel(animalpic, "animalpic")) {
        if (Image* image = animalImage.get()) image->sprite = *pic;
    }
    // Keep this ahead of the EnemyCount read below, since the level's counter sits under this
    // root.
    if (Ref<GameObject>* level = atLevel(levels, "levels")) setActive(*level, true);
    if (Ref<GameObject>* startPoint = atLevel(Startpos, "Startpos")) {
        GameObject* p = player.get();
        GameObject* s = startPoint->get();
        if (p && s)
            p->transform().setPositionAndRotation(s->transform().position(), s->transform().rotation());
    }
    EnemyCount* counter = EnemyCount::Instance.get();
    totalFleshEnemies = counter ? static_cast<int>(counter->fleshEnemies.size()) : 0;
    UpdateFleshEnemyCountUI();
    if (GameObject* p = player.get()) playerHealth = Ref<PlayerVitals>(p->getComponent<PlayerVitals>());
    if (AdsFacade* ads = adsFacade()) ads->HideBanner_MrectBottomLeft();
}

void GameManager::update() {
    if (!levelFailedPanel || !winPanel || !fleshEnemyCountText || !playerHealth) {
        Log::error("One or more critical components are not assigned in the GameManager.");
        return;
    }
    // Hit points stay at or below 0 on later frames, so isPlayerDead makes sure the death
    // coroutine starts once.
    if (playerHealth->hitPoints <= 0.f && !isPlayerDead) {
        Log::info("playerdeath");
        isPlayerDead = true;
        startCoroutine(HandlePlayerDeath());
    }
}

// Shows the size of the prey list, which does not shrink with kills: three prey give "3/3". It
// suits level start only; after a kill CheckFleshEnemies writes the remaining count instead.
void GameManager::UpdateFleshEnemyCountUI() {
    Text* text = fleshEnemyCountText.get();
    EnemyCount* counter = EnemyCount::Instance.get();
    if (!text || !counter) return;
    text->text = std::to_string(counter->fleshEnemies.size()) + "/" + std::to_string(totalFleshEnemies);
}

void GameManager::showFailedPanel() {
    setActive(levelFailedPanel, true);
    ToggleOtherPanels(false);
    DeactivateObject();
    engine().time().timeScale = 0.f;
    if (AdsFacade* ads = adsFacade()) ads->ShowBanner_MrectBottomLeft();
}

Coroutine GameManager::HandlePlayerDeath() {
    co_await WaitForSeconds{playerDeathDelay};
    GameObject* panel = levelFailedPanel.get();
    // A failure requested earlier may have put the panel up during the wait, in which case it is
    // not shown again.
    if (panel && !panel->activeSelf()) showFailedPanel();
    // Time is frozen now, so this wait ends only if something lets time run again while the scene is loaded.
    co_await WaitForSeconds{0.5f};
    for (const auto& o : diePlayer)
        setActive(o, false);
}

void GameManager::levelfail() {
    GameObject* panel = levelFailedPanel.get();
    if (panel && panel->activeSelf()) return;
    if (IsCompleted) return;
    // Set before the delay, so that a last kill within those 2 seconds no longer wins.
    IsFailed = true;
    startCoroutine(FailDelay());
}

Coroutine GameManager::FailDelay() {
    co_await WaitForSeconds{kFailDelaySeconds};
    showFailedPanel();
}

// Runs once per prey death through dieEvent. With three prey the first death takes the counter
// from 3 to 2 and shows "2/3"; the third reaches 0 and starts the win.
void GameManager::CheckFleshEnemies() {
    if (!EnemyCount::Instance) return;
    Log::info("Before Hit" + std::to_string(EnemyCount::Enemycounter));
    --EnemyCount::Enemycounter;
    if (Text* text = fleshEnemyCountText.get()) {
        text->text = std::to_string(EnemyCount::Enemycounter) + "/" + std::to_string(totalFleshEnemies);
    }
    Log::info("After Hit" + std::to_string(EnemyCount::Enemycounter));
    CheckAllEnemies();
}

void GameManager::CheckAllEnemies() {
    GameObject* panel = winPanel.get();
    // The test is for exactly 0, so a further death, which takes the counter to -1, does not start
    // a second win.
    if (EnemyCount::Enemycounter != 0 || (panel && panel->activeSelf()) || IsFailed) return;
    IsCompleted = true;
    startCoroutine(levelcompdelay());
}

Coroutine GameManager::levelcompdelay() {
    co_await WaitForSeconds{kWinDelaySeconds};
    progress::markCurrentLevelDone(engine());
    Log::info("level" + std::to_string(UIButtonHandler::levelIndex));
    // The reward is added before the panel opens, so the total shown there already includes it.
    const int total = progress::addCash(engine().prefs(), progress::kWinReward);
    if (Text* text = cashtotal.get()) text->text = std::to_string(total);
    setActive(winPanel, true);
    ToggleOtherPanels(false);
    DeactivateObject();
    if (AdsFacade* ads = adsFacade()) ads->ShowBanner_MrectBottomLeft();
}

void GameManager::Continue() {
    for (const auto& o : CutsceneEnemies)
        setActive(o, false);
    if (EnemyCount* counter = EnemyCount::Instance.get()) {
        for (const auto& o : counter->fleshEnemies)
            setActive(o, true);
    }
    if (Ref<GameObject>* camera = atLevel(CutsceneCamera, "CutsceneCamera")) setActive(*camera, false);
}

void GameManager::ToggleOtherPanels(bool state) {
    for (const auto& o : otherPanels)
        setActive(o, state);
}

void GameManager::DeactivateObject() {
    setActive(objectToDeactivate, false);
}

// Also holds any pending win, failure or death delay, because those waits run on scaled time.
void GameManager::PauseGame() {
    engine().time().timeScale = 0.f;
}

void GameManager::ResumeGame() {
    engine().time().timeScale = 1.f;
}

}  // namespace hunt
