#include "app/demo.h"

#include <cstdio>
#include <string>

#include "level/game_manager.h"
#include "level/progress.h"
#include "level/ui_button_handler.h"
#include "platform/engine.h"
#include "platform/kit.h"

namespace hunt::app {

namespace {

// Seconds between two of the autopilot's shots, drawn from the seeded generator.
constexpr float kMinShotInterval = 0.8f;
constexpr float kMaxShotInterval = 1.6f;
constexpr float kShotDamage = 40.f;
constexpr double kWinPanelSeconds = 3.0;  // how long the autopilot looks at the win panel

class Timeline {
  public:
    Timeline(const Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}
    void say(const std::string& text) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%8.3f  ", engine_.time().realtimeSinceStartup);
        out_ << buf << text << '\n';
    }

  private:
    const Engine& engine_;
    std::ostream& out_;
};

std::string levelName(const GameManager& gm) {
    const int index = UIButtonHandler::levelIndex;
    if (index < 0 || static_cast<std::size_t>(index) >= gm.levels.size()) return "?";
    const GameObject* level = gm.levels[static_cast<std::size_t>(index)].get();
    return level ? level->name() : "?";
}

CreatureHealth* nextTarget(Engine& engine) {
    for (CreatureHealth* h : engine.findObjectsOfType<CreatureHealth>()) {
        if (!h->dead()) return h;
    }
    return nullptr;
}

bool isActive(const Ref<GameObject>& o) {
    return o && o->activeInHierarchy();
}

}  // namespace

int runDemo(Engine& engine, std::ostream& out, const DemoOptions& options) {
    Timeline timeline(engine, out);
    timeline.say("demo: cash " + std::to_string(progress::totalCash(engine.prefs())) + " at start");

    int seenLoads = engine.scenes().loadCount();
    bool announcedLevel = false;
    bool reportedWin = false;
    bool reportedFail = false;
    double nextShotAt = 0.0;
    double winSeenAt = -1.0;

    while (!engine.quitRequested() && engine.time().realtimeSinceStartup < options.maxSeconds) {
        engine.step();
        const double now = engine.time().realtimeSinceStartup;

        if (engine.scenes().loadCount() != seenLoads) {
            seenLoads = engine.scenes().loadCount();
            timeline.say("scene " + std::to_string(engine.scenes().activeSceneBuildIndex()) + " \"" +
                         engine.scenes().activeSceneName() + "\" loaded");
            announcedLevel = reportedWin = reportedFail = false;
            winSeenAt = -1.0;
            nextShotAt = now + engine.random().Range(kMinShotInterval, kMaxShotInterval);
        }

        GameManager* gm = GameManager::instance.get();
        if (!gm) continue;
        if (!announcedLevel) {
            announcedLevel = true;
            const Text* counter = gm->fleshEnemyCountText.get();
            timeline.say("level " + std::to_string(UIButtonHandler::levelIndex + 1) + " \"" + levelName(*gm) +
                         "\": hunt " + std::to_string(gm->totalFleshEnemies) + " prey, counter " +
                         (counter ? counter->text : "?"));
        }

        if (!reportedFail && isActive(gm->levelFailedPanel)) {
            reportedFail = true;
            timeline.say("level failed");
            break;
        }
        if (!reportedWin && isActive(gm->winPanel)) {
            reportedWin = true;
            winSeenAt = now;
            const Text* cash = gm->cashtotal.get();
            timeline.say("level won: win panel shown, cash " + (cash ? cash->text : "?") + " (+" +
                         std::to_string(progress::kWinReward) + ")");
        }
        if (reportedWin) {
            if (now - winSeenAt < kWinPanelSeconds) continue;
            // What the next-level button will do: the next index of the mode, or the end of the road.
            if (UIButtonHandler::levelIndex + 1 >= static_cast<int>(gm->levels.size())) {
                timeline.say("every level of mode 1 won");
                break;
            }
            ++UIButtonHandler::levelIndex;
            engine.scenes().loadScene(engine.scenes().activeSceneBuildIndex());
            reportedWin = false;
            continue;
        }
        if (GameManager::IsCompleted || now < nextShotAt) continue;

        if (CreatureHealth* target = nextTarget(engine)) {
            const std::string name = target->gameObject().name();
            if (target->ApplyDamage(kShotDamage)) {
                const Text* counter = gm->fleshEnemyCountText.get();
                timeline.say("killed " + name + ", counter " + (counter ? counter->text : "?"));
            }
            nextShotAt = now + engine.random().Range(kMinShotInterval, kMaxShotInterval);
        }
    }
    engine.quit();
    timeline.say("demo over: cash " + std::to_string(progress::totalCash(engine.prefs())));
    return 0;
}

}  // namespace hunt::app
