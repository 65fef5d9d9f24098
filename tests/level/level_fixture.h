/*
 * Builds a complete level scene in code and hands tests direct access to its objects. The
 * constructor stores the level index, loads the scene through a build function and runs one frame
 * so that components start. Building wires panels, player, per-level arrays and prey into the
 * controller, then lets the options change it. A kill travels from the creature's die event to the
 * controller's count. Reloading the scene runs the same build again and repoints the fixture at
 * the new objects.
 */
#pragma once
// A small level scene for the level controller's tests: one GameManager with its panels and counter, a
// player, and a prey list of `preyCount` creatures bound to the kill count, over `levelCount` levels.

#include <functional>
#include <vector>

#include "level/enemy_count.h"
#include "level/game_manager.h"
#include "level/ui_button_handler.h"
#include "platform/kit.h"
#include "support/world.h"

namespace hunt::test {

// Tests fill this with designated initializers, which must follow the declaration order, so
// reordering the fields breaks them.
struct LevelOptions {
    int buildIndex = 2;
    int levelCount = 2;
    int preyCount = 3;
    int levelIndex = 0;
    // Lets a test take a reference away (or change a field) before the scene starts.
    std::function<void(GameManager&)> adjust;
};

class LevelWorld : public World {
  public:
    explicit LevelWorld(LevelOptions options = {}, EngineConfig config = {}) : World(std::move(config)) {
        // The index is static and is read when the level starts, so it has to be set before the
        // load.
        UIButtonHandler::levelIndex = options.levelIndex;
        // The options are captured by value because a later reload calls this function again, long
        // after the constructor's argument is gone.
        loadScene(options.buildIndex, [this, options](Engine& e) { build(e, options); });
        frames(1);
    }

    GameManager& gm() { return *gm_; }
    GameObject& failedPanel() { return *failedPanel_; }
    GameObject& winPanel() { return *winPanel_; }
    GameObject& hud() { return *hud_; }
    GameObject& player() { return *player_; }
    Text& counter() { return *counter_; }
    Text& cash() { return *cash_; }
    std::vector<Ref<CreatureHealth>>& prey() { return prey_; }
    // An index past the prey list throws from at() instead of touching a wrong creature.
    void kill(int i) { prey_.at(static_cast<std::size_t>(i))->Kill(); }

    // These pointers do not own their objects. Each build reassigns them, so a pointer a test
    // copied before a reload is stale afterwards.
    GameObject* failedPanel_ = nullptr;
    GameObject* winPanel_ = nullptr;
    GameObject* hud_ = nullptr;
    GameObject* player_ = nullptr;
    GameObject* cutsceneActor_ = nullptr;
    Text* counter_ = nullptr;
    Text* cash_ = nullptr;
    Image* picture_ = nullptr;
    std::vector<GameObject*> levels_;
    std::vector<GameObject*> starts_;
    std::vector<GameObject*> cameras_;

  private:
    void build(Engine& e, const LevelOptions& o) {
        // A reload builds everything again; the previous scene's objects are gone.
        prey_.clear();
        levels_.clear();
        starts_.clear();
        cameras_.clear();
        player_ = &e.createObject("Player");
        player_->addComponent<PlayerVitals>();
        GameObject& canvas = e.createObject("Canvas");
        hud_ = &e.createObject("HUD", &canvas.transform());
        // The counter sits under the HUD, which result steps hide; its text can still be read
        // then.
        counter_ = &e.createObject("Counter", &hud_->transform()).addComponent<Text>();
        picture_ = &e.createObject("Picture", &hud_->transform()).addComponent<Image>();
        failedPanel_ = &e.createObject("Failed", &canvas.transform());
        failedPanel_->setActive(false);
        winPanel_ = &e.createObject("Win", &canvas.transform());
        winPanel_->setActive(false);
        cash_ = &e.createObject("Cash", &winPanel_->transform()).addComponent<Text>();
        cutsceneActor_ = &e.createObject("CutsceneActor");

        gm_ = &e.createObject("GameManager").addComponent<GameManager>();
        gm_->player = Ref<GameObject>(player_);
        gm_->levelFailedPanel = Ref<GameObject>(failedPanel_);
        gm_->winPanel = Ref<GameObject>(winPanel_);
        gm_->fleshEnemyCountText = Ref<Text>(counter_);
        gm_->cashtotal = Ref<Text>(cash_);
        gm_->animalImage = Ref<Image>(picture_);
        gm_->otherPanels = {Ref<GameObject>(hud_), Ref<GameObject>()};  // a missing entry is skipped
        // The player doubles as the object the death step deactivates, so tests can watch that
        // step through player().
        gm_->diePlayer = {Ref<GameObject>(player_)};
        gm_->CutsceneEnemies = {Ref<GameObject>(cutsceneActor_)};
        for (int i = 0; i < o.levelCount; ++i) {
            GameObject& level = e.createObject("Level" + std::to_string(i));
            // Levels begin inactive, so an active one shows that the controller chose it.
            level.setActive(false);
            levels_.push_back(&level);
            GameObject& start = e.createObject("Start" + std::to_string(i));
            start.transform().setPosition({10.f * static_cast<float>(i + 1), 0.f, 5.f});
            start.transform().setRotation(euler(0.f, 90.f, 0.f));
            starts_.push_back(&start);
            cameras_.push_back(&e.createObject("Camera" + std::to_string(i)));
            // The four arrays grow together, so index i means the same level in each.
            gm_->levels.emplace_back(level);
            gm_->Startpos.emplace_back(start);
            gm_->CutsceneCamera.emplace_back(*cameras_.back());
            gm_->animalpic.push_back(Picture{"Animal" + std::to_string(i)});
        }

        EnemyCount& count = e.createObject("EnemyCount").addComponent<EnemyCount>();
        for (int i = 0; i < o.preyCount; ++i) {
            GameObject& p = e.createObject("Prey" + std::to_string(i));
            CreatureHealth& h = p.addComponent<CreatureHealth>();
            // Without this binding a kill would never reach the controller's count.
            h.dieEvent.bind(*gm_, &GameManager::CheckFleshEnemies);
            count.fleshEnemies.emplace_back(p);
            prey_.emplace_back(h);
        }
        // This number has to match the prey list for the last kill to bring the counter to 0.
        count.LevelEnemies = o.preyCount;
        // This comes last so that the adjustment sees a fully wired controller; it runs again on
        // each reload.
        if (o.adjust) o.adjust(*gm_);
    }

    GameManager* gm_ = nullptr;
    std::vector<Ref<CreatureHealth>> prey_;
};

}  // namespace hunt::test
