#include "app/demo.h"

#include <cstdio>
#include <functional>
#include <string>

#include "ads/ads_controller.h"
#include "app/ad_report.h"
#include "app/ad_services.h"
#include "app/hunter.h"
#include "app/npc_timeline.h"
#include "level/enemy_count.h"
#include "level/game_manager.h"
#include "level/level_win_controller.h"
#include "level/playertrigger.h"
#include "level/progress.h"
#include "level/typing.h"
#include "level/ui_button_handler.h"
#include "menus/alert_message.h"
#include "platform/ads/simulated_network.h"
#include "platform/analytics/simulated_analytics.h"
#include "platform/engine.h"
#include "platform/kit.h"
#include "wildlife/elephant_sound_player.h"
#include "wildlife/hit_body.h"
#include "wildlife/lion_ai.h"
#include "wildlife/sheep_ai.h"

namespace hunt::app {

namespace {

// How long the autopilot takes over each screen, in simulated real seconds.
constexpr double kReadSeconds = 1.0;
constexpr double kWinPanelSeconds = 3.0;
constexpr double kPauseSeconds = 1.0;
constexpr float kDemoMusicVolume = 0.5f;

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

GameObject* findActive(Engine& engine, const std::string& name) {
    for (GameObject* o : engine.allObjects()) {
        if (o->activeInHierarchy() && o->name() == name) return o;
    }
    return nullptr;
}

std::string textOf(Engine& engine, const std::string& name) {
    GameObject* o = findActive(engine, name);
    const Text* t = o ? o->getComponent<Text>() : nullptr;
    return t ? t->text : "?";
}

std::string decibels(float db) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f dB", static_cast<double>(db));
    return buf;
}

std::string levelName(const GameManager& gm) {
    const int index = UIButtonHandler::levelIndex;
    if (index < 0 || static_cast<std::size_t>(index) >= gm.levels.size()) return "?";
    const GameObject* level = gm.levels[static_cast<std::size_t>(index)].get();
    return level ? level->name() : "?";
}

// The next live prey of the level's list. Other creatures (the lion) are wildlife: the autopilot hunts
// only what the level asks for.
CreatureHealth* nextTarget() {
    const EnemyCount* count = EnemyCount::Instance.get();
    if (!count) return nullptr;
    for (const Ref<GameObject>& prey : count->fleshEnemies) {
        GameObject* o = prey.get();
        if (!o || !o->activeInHierarchy()) continue;
        if (CreatureHealth* h = o->getComponent<CreatureHealth>(); h && !h->dead()) return h;
    }
    return nullptr;
}

// "3 sheep, 1 lion, 1 elephant" for the wildlife of the active level; empty when it has none.
std::string wildlifeSummary(Engine& engine) {
    std::string out;
    const auto add = [&out](std::size_t n, const char* one, const char* many) {
        if (n == 0) return;
        out += (out.empty() ? "" : ", ") + std::to_string(n) + " " + (n == 1 ? one : many);
    };
    add(engine.findObjectsOfType<SheepAI>().size(), "sheep", "sheep");
    add(engine.findObjectsOfType<LionAI>().size(), "lion", "lions");
    add(engine.findObjectsOfType<ElephantSoundPlayer>().size(), "elephant", "elephants");
    add(engine.findObjectsOfType<HitBody>().size(), "reindeer", "reindeer");
    return out;
}

// The live wildlife that walks on when it is hit, which the autopilot startles once per level.
CreatureHealth* shyAnimal(Engine& engine) {
    for (HitBody* walker : engine.findObjectsOfType<HitBody>()) {
        CreatureHealth* h = walker->getComponent<CreatureHealth>();
        if (h && !h->dead()) return h;
    }
    return nullptr;
}

// The mark a hit sent the walker to: the one before the index of the next call.
std::string sentTo(const HitBody& walker) {
    const int count = static_cast<int>(walker.waypoints.size());
    if (count == 0) return "nowhere";
    const GameObject* w =
        walker.waypoints[static_cast<std::size_t>((walker.currentWaypointIndex + count - 1) % count)].get();
    return w ? w->name() : "?";
}

std::string counterText(const GameManager& gm) {
    const Text* t = gm.fleshEnemyCountText.get();
    return t ? t->text : "?";
}

bool isActive(const Ref<GameObject>& o) {
    return o && o->activeInHierarchy();
}

// The typed briefing on screen, once its typewriter has finished.
const Typing* finishedBriefing(Engine& engine) {
    for (const Typing* t : engine.findObjectsOfType<Typing>()) {
        const Text* text = t->_text.empty() ? nullptr : t->_text.front().get();
        if (text && text->text == t->writer) return t;
    }
    return nullptr;
}

std::string formatName(AdFormat format) {
    return std::string(adFormatName(format)) + (format == AdFormat::Banner ? "" : " ad");
}

// "banner slot 2 (medium rectangle, BottomLeft)", found through the manager's views.
std::string bannerName(const AdActivity& a) {
    const AdsController* facade = AdsController::Instance.get();
    const AdmobManager* m = facade ? facade->_admobManager.get() : nullptr;
    if (m) {
        for (std::size_t i = 0; i < m->_bannerViews.size(); ++i) {
            const BannerView* v = m->_bannerViews[i].get();
            if (v == a.ad) {
                return "banner slot " + std::to_string(i) + " (" + v->size().toString() + ", " +
                       std::string(adPositionName(v->position())) + ")";
            }
        }
    }
    return "banner";
}

// The ad activity worth a line of the timeline; loads and requests stay out of the story.
std::string describe(const AdActivity& a) {
    using K = AdActivity::Kind;
    switch (a.kind) {
        case K::Initialized: return "ads: SDK initialised";
        case K::InitFailed: return "ads: SDK initialisation failed";
        case K::Shown: return "ad: " + formatName(a.format) + " shown (slot 0)";
        case K::ShowFailed: return "ad: " + formatName(a.format) + " failed to open";
        case K::RewardEarned: return "ad: " + formatName(a.format) + " watched to the end";
        case K::Closed: return "ad: " + formatName(a.format) + " closed";
        case K::BannerVisible: return "ad: " + bannerName(a) + " shown";
        case K::BannerHidden: return "ad: " + bannerName(a) + " hidden";
        case K::Paid: return "ad: revenue " + a.detail + " micros from the " + formatName(a.format);
        case K::LoadFailed:
            return a.format == AdFormat::Banner ? "ad: " + bannerName(a) + " failed to load" : std::string{};
        case K::Clicked: return "ad: the user clicked the " + formatName(a.format) + " and left the game";
        case K::AppState: return "app: " + a.detail;
        case K::LoadRequested:
        case K::Loaded: return {};
    }
    return {};
}

// Sits beside each failure zone's playertrigger and hears the same contacts, after it: the timeline learns
// which prey got in, and whether the level took the failure.
class FailZoneWatcher : public Component {
  public:
    std::function<void(const std::string& prey)> onPrey;

  protected:
    void onTriggerEnter(Collider& other) override {
        if (onPrey && other.gameObject().compareTag("preyhunted")) onPrey(other.gameObject().name());
    }
};

enum class Phase {
    Splash,        // waiting to read the privacy panel, then tapping the loading indicator
    Menu,          // reading the main menu
    MenuSettings,  // in the settings panel
    MenuBonus,     // in the video bonus popup
    MenuLeaving,   // a button was pressed; waiting for the next scene
    Exiting,       // the exit confirmation is up
    Briefing,      // waiting for the typed briefing and its OK button
    Hunting,
    Paused,
    Won,
    Leaving,  // a level button was pressed; waiting for the scene change
};

class Autopilot {
  public:
    Autopilot(Engine& engine, std::ostream& out) : engine_(engine), timeline_(engine, out) {}

    int run(const DemoOptions& options) {
        begin(options);
        while (running()) {
            engine_.step();
            afterStep();
        }
        return end();
    }

    void begin(const DemoOptions& options) {
        options_ = options;
        timeline_.say("demo: cash " + std::to_string(progress::totalCash(engine_.prefs())) + " at start");
        network_ = options.network;
        if (network_) {
            network_->setObserver([this](const AdActivity& a) {
                if (const std::string line = describe(a); !line.empty()) timeline_.say(line);
            });
        }
        seenLoads_ = engine_.scenes().loadCount();
    }

    bool running() const {
        return !engine_.quitRequested() && engine_.time().realtimeSinceStartup < options_.maxSeconds;
    }

    void afterStep() {
        now_ = engine_.time().realtimeSinceStartup;
        if (engine_.scenes().loadCount() != seenLoads_) {
            seenLoads_ = engine_.scenes().loadCount();
            sceneLoaded();
            return;
        }
        reportMemoryGate();
        reportFailure();
        reportAlert();
        // A full-screen ad covers the game: the player can only watch it. After a click the player is
        // away in the browser until the app comes back.
        if (network_ && uiCover(engine_, *network_)) return;
        tick();
    }

    // `stoppedBy`, when given, is the caller's own reason for ending the run early (the window's --frames):
    // a stop asked for, so a success that the timeline names.
    int end(const std::string& stoppedBy = {}) {
        // The road ends with the exit confirmation; anything else is the safety stop or a stuck autopilot.
        const bool finished = leftThroughExit_ && engine_.quitRequested();
        const bool stopped = !finished && !stoppedBy.empty();
        if (stopped) {
            timeline_.say("demo stopped: " + stoppedBy);
        } else if (!finished) {
            timeline_.say(engine_.quitRequested()
                              ? std::string("demo failed: the autopilot could not finish the road")
                              : "demo failed: the road was not finished in " +
                                    std::to_string(static_cast<int>(options_.maxSeconds)) + " s");
        }
        engine_.quit();
        if (network_) network_->setObserver({});
        timeline_.say("demo over: cash " + std::to_string(progress::totalCash(engine_.prefs())) + ", " +
                      unlockedSummary());
        if (options_.analytics) {
            int revenue = 0;
            for (const AnalyticsEvent& e : options_.analytics->events())
                revenue += e.name.rfind("adValue.CurrencyCode = ", 0) == 0 ? 1 : 0;
            timeline_.say("analytics: " + std::to_string(options_.analytics->events().size()) +
                          " events sent, " + std::to_string(revenue) + " of them ad revenue");
        }
        if (network_) {
            for (const std::string& line : adsReportLines(*network_))
                timeline_.say("ads report " + line);
        }
        return finished || stopped ? 0 : 1;
    }

  private:
    // The memory gate is decided when the ad manager starts, on the frame after the launch scene.
    void reportMemoryGate() {
        if (checkedDevice_) return;
        const AdsController* facade = AdsController::Instance.get();
        const AdmobManager* m = facade ? facade->_admobManager.get() : nullptr;
        if (!m || m->deviceRam <= 0.f) return;
        checkedDevice_ = true;
        if (m->lowRam) {
            timeline_.say("ads: none on this device (" + std::to_string(static_cast<int>(m->deviceRam)) +
                          " MB of memory)");
        }
    }

    void go(Phase phase, double after = 0.0) {
        phase_ = phase;
        phaseAt_ = now_ + after;
    }
    bool due() const { return now_ >= phaseAt_; }

    bool press(const std::string& name) {
        GameObject* o = findActive(engine_, name);
        Button* b = o ? o->getComponent<Button>() : nullptr;
        timeline_.say("press " + name);
        if (!b || !b->click()) {
            timeline_.say("  (no such button to press: the autopilot stops)");
            engine_.quit();
            return false;
        }
        return true;
    }

    std::string unlockedSummary() {
        std::string out;
        for (int mode = 1; mode <= 2; ++mode) {
            const int build = mode == 1 ? scene::kMode1Levels : scene::kMode2Levels;
            out += (mode == 1 ? "" : "; ");
            out += "mode " + std::to_string(mode) + " won:";
            bool any = false;
            for (int i = 0; i < 10; ++i) {
                if (engine_.prefs().getInt(progress::levelFlagKey(build, i), 0) == 1) {
                    out += " " + std::to_string(i + 1);
                    any = true;
                }
            }
            if (!any) out += " none";
        }
        return out;
    }

    std::string levelButtons(const std::vector<Ref<GameObject>>& locked, int mode) {
        std::string out = "mode " + std::to_string(mode) + " levels: 1 open";
        for (std::size_t i = 0; i < locked.size(); ++i) {
            const Button* b = locked[i] ? locked[i]->getComponent<Button>() : nullptr;
            out += ", " + std::to_string(i + 2) + (b && b->interactable ? " open" : " locked");
        }
        return out;
    }

    void sceneLoaded() {
        const int index = engine_.scenes().activeSceneBuildIndex();
        timeline_.say("scene " + std::to_string(index) + " \"" + engine_.scenes().activeSceneName() +
                      "\" loaded");
        announced_ = false;
        bonusVisited_ = false;
        shyStartled_ = false;
        cashRewardAsked_ = false;
        npcs_.reset();
        watchFailZones();
        if (index == scene::kLaunch)
            go(Phase::Splash);
        else if (index == scene::kMainMenu)
            go(Phase::Menu, kReadSeconds);
        else
            go(Phase::Briefing);
    }

    // Said as the level-failed panel comes up, even behind a full-screen ad.
    void reportFailure() {
        const GameManager* gm = GameManager::instance.get();
        const bool failed = gm && isActive(gm->levelFailedPanel);
        if (failed && !failedShown_) {
            timeline_.say("level failed: level-failed panel up, time scale " +
                          std::to_string(static_cast<int>(engine_.time().timeScale)));
        }
        failedShown_ = failed;
    }

    // Said as an alert comes up or changes, even behind a full-screen ad.
    void reportAlert() {
        const AlertMessage* alert = AlertMessage::instance.get();
        const bool up = alert && isActive(alert->alertPanel);
        const Text* title = up ? alert->titleText.get() : nullptr;
        const Text* message = up ? alert->messageText.get() : nullptr;
        const std::string shown =
            up ? "\"" + (title ? title->text : "") + "\": " + (message ? message->text : "") : "";
        if (up && shown != alertShown_) {
            timeline_.say("alert " + shown);
            alertAt_ = now_;
        }
        alertShown_ = shown;
    }

    // An alert that wants OK gets it once it has been read; the autopilot does nothing else meanwhile.
    bool answerAlert() {
        const AlertMessage* alert = AlertMessage::instance.get();
        if (!alert || !isActive(alert->alertPanel) || !isActive(alert->okayButton)) return false;
        if (now_ >= alertAt_ + kReadSeconds) press("AlertOkButton");
        return true;
    }

    void watchFailZones() {
        for (playertrigger* zone : engine_.findObjectsOfType<playertrigger>(true)) {
            zone->gameObject().addComponent<FailZoneWatcher>().onPrey = [this](const std::string& prey) {
                timeline_.say(prey + " reached the failure zone" +
                              (GameManager::IsFailed && !failAnnounced_ ? ": the level fails" : ""));
                failAnnounced_ = failAnnounced_ || GameManager::IsFailed;
            };
        }
        failAnnounced_ = false;
    }

    void tick() {
        if (answerAlert()) return;
        switch (phase_) {
            case Phase::Splash: return splash();
            case Phase::Menu:
            case Phase::MenuSettings:
            case Phase::MenuBonus:
            case Phase::Exiting: return menu();
            case Phase::MenuLeaving:
            case Phase::Leaving: return;
            case Phase::Briefing:
            case Phase::Hunting:
            case Phase::Paused:
            case Phase::Won: return level();
        }
    }

    void splash() {
        if (!announced_) {
            announced_ = true;
            if (findActive(engine_, "PrivacyPanel")) {
                timeline_.say("splash: privacy panel up (first run)");
                phaseAt_ = now_ + kReadSeconds;
                waitingForPrivacy_ = true;
            } else {
                timeline_.say("splash: privacy accepted before, loading the menu");
                waitingForPrivacy_ = false;
                phaseAt_ = now_ + kReadSeconds;
            }
        }
        if (waitingForPrivacy_ && due()) {
            waitingForPrivacy_ = false;
            if (press("PrivacyAcceptButton")) phaseAt_ = now_ + kReadSeconds;
            return;
        }
        // The loading indicator offers to go on at once rather than wait out the splash.
        if (!waitingForPrivacy_ && due() && findActive(engine_, "LoadingContinueButton")) {
            if (press("LoadingContinueButton")) go(Phase::MenuLeaving);
        }
    }

    void menu() {
        if (!announced_) {
            announced_ = true;
            const UIButtonHandler* nav = engine_.findObjectOfType<UIButtonHandler>();
            timeline_.say("main menu: cash " + textOf(engine_, "MenuCashText") +
                          (nav ? "; " + levelButtons(nav->mode1levelbuttons, 1) + "; " +
                                     levelButtons(nav->mode2levelbuttons, 2)
                               : ""));
        }
        if (!due()) return;
        if (phase_ == Phase::Exiting) {
            leftThroughExit_ = press("ExitYesButton");
            return;
        }
        if (phase_ == Phase::Menu && !settingsDone_) {
            settingsDone_ = true;
            if (press("SettingsButton")) go(Phase::MenuSettings, kReadSeconds);
            return;
        }
        if (phase_ == Phase::Menu && !lockTried_) {
            lockTried_ = true;
            if (const std::string lock = firstLock(); !lock.empty()) {
                if (press(lock)) go(Phase::Menu, kReadSeconds);
                return;
            }
        }
        if (phase_ == Phase::Menu && !bonusVisited_) {
            bonusVisited_ = true;
            if (findActive(engine_, "BonusButton") && press("BonusButton")) {
                go(Phase::MenuBonus, kReadSeconds);
                bonusWatched_ = false;
                return;
            }
        }
        if (phase_ == Phase::MenuBonus) return videoBonus();
        if (phase_ == Phase::MenuSettings) {
            if (Slider* music = sliderNamed("MusicSlider")) {
                music->slide(kDemoMusicVolume);
                const auto db = engine_.mixer().GetFloat("music");
                timeline_.say("slide MusicSlider to 0.5: mixer \"music\" at " + (db ? decibels(*db) : "?"));
            }
            if (press("SettingsOkButton")) go(Phase::Menu, kReadSeconds);
            return;
        }
        if (modesDone_ < 2) {
            const int mode = modesDone_ + 1;
            mode_ = mode;
            if (press("Mode" + std::to_string(mode) + "Level1Button")) go(Phase::MenuLeaving);
            return;
        }
        if (press("ExitButton")) go(Phase::Exiting, kReadSeconds);
    }

    // The padlock of the first locked level of either mode, or empty when every level is open.
    std::string firstLock() {
        const UIButtonHandler* nav = engine_.findObjectOfType<UIButtonHandler>();
        if (!nav) return {};
        for (const auto* buttons : {&nav->mode1levelbuttons, &nav->mode2levelbuttons}) {
            for (const Ref<GameObject>& o : *buttons) {
                if (!o) continue;
                const Button* b = o->getComponent<Button>();
                const auto& children = o->transform().children();
                if (b && !b->interactable && children.size() > 1) return children[1]->gameObject().name();
            }
        }
        return {};
    }

    std::string bonusCount() {
        return textOf(engine_, "BonusWatchedText") + " of " + textOf(engine_, "BonusTotalText");
    }

    // One rewarded video toward the bonus on every visit, until the bonus is paid and the counter is gone.
    void videoBonus() {
        const bool counting = findActive(engine_, "BonusCounter") != nullptr;
        if (!bonusWatched_ && counting) {
            bonusWatched_ = true;
            timeline_.say("bonus: " + bonusCount() + " videos watched");
            if (press("BonusWatchButton")) go(Phase::MenuBonus, kReadSeconds);
            return;
        }
        if (!bonusWatched_)
            timeline_.say("bonus: paid before, nothing left to count");
        else
            timeline_.say("bonus: " + (counting ? bonusCount() + " videos watched" : std::string("paid")) +
                          ", cash " + textOf(engine_, "MenuCashText"));
        if (press("BonusCloseButton")) go(Phase::Menu, kReadSeconds);
    }

    Slider* sliderNamed(const std::string& name) {
        GameObject* o = findActive(engine_, name);
        return o ? o->getComponent<Slider>() : nullptr;
    }

    void level() {
        GameManager* gm = GameManager::instance.get();
        if (!gm) return;
        if (!announced_) {
            announced_ = true;
            timeline_.say("level " + std::to_string(mode_) + "." +
                          std::to_string(UIButtonHandler::levelIndex + 1) + " \"" + levelName(*gm) +
                          "\": hunt " + std::to_string(gm->totalFleshEnemies) + " prey, counter " +
                          counterText(*gm));
            if (const std::string animals = wildlifeSummary(engine_); !animals.empty())
                timeline_.say("  wildlife: " + animals);
            if (const std::string people = NpcTimeline::names(engine_); !people.empty())
                timeline_.say("  npcs: " + people);
        }
        npcs_.watch(engine_, [this](const std::string& line) { timeline_.say(line); });
        if (isActive(gm->levelFailedPanel) && phase_ != Phase::Leaving) {
            hunter_.release();
            if (press("FailedRestartButton")) go(Phase::Leaving);
            return;
        }
        switch (phase_) {
            case Phase::Briefing:
                if (findActive(engine_, "BriefingOkButton")) {
                    if (const Typing* t = finishedBriefing(engine_)) {
                        timeline_.say("briefing: \"" + t->writer + "\"");
                        if (press("BriefingOkButton")) go(Phase::Hunting);
                    }
                }
                return;
            case Phase::Hunting: return hunt(*gm);
            case Phase::Paused:
                if (due() && press("PauseResumeButton")) go(Phase::Hunting);
                return;
            case Phase::Won: return won(*gm);
            default: return;
        }
    }

    void hunt(GameManager& gm) {
        if (isActive(gm.winPanel)) {
            hunter_.release();
            const Text* cash = gm.cashtotal.get();
            timeline_.say("level won: win panel up, cash " + (cash ? cash->text : "?") + " (+" +
                          std::to_string(progress::kWinReward) + ")");
            go(Phase::Won, kReadSeconds);
            doubled_ = false;
            return;
        }
        if (!tipClosed_ && findActive(engine_, "HuntTipButton")) {
            tipClosed_ = true;
            if (press("HuntTipButton"))
                timeline_.say(findActive(engine_, "HuntTipButton") ? "  the tip stays" : "  the tip is gone");
            return;
        }
        // The autopilot walks up to the prey, aims and fires the weapon in hand; a shot can miss. Before the
        // prey, it startles the level's shy animal with one hit, to see it go.
        CreatureHealth* shy = shyStartled_ ? nullptr : shyAnimal(engine_);
        const Hunter::Shot shot = hunter_.hunt(GameManager::IsCompleted ? nullptr : shy ? shy : nextTarget());
        if (!shot.record) return;
        const ShotRecord& r = *shot.record;
        if (r.target != shot.aimedAt) {
            timeline_.say("  missed " + shot.aimedAt + (r.target.empty() ? "" : ": hit " + r.target));
            return;
        }
        if (shy && shot.aimedAt == shy->gameObject().name()) {
            shyStartled_ = true;
            if (const HitBody* walker = shy->getComponent<HitBody>()) {
                timeline_.say("hit " + shot.aimedAt + ": it trots on to " + sentTo(*walker) + ", " +
                              std::to_string(static_cast<int>(shy->hitPoints)) + " hp left");
            }
            return;
        }
        if (!r.killed) return;
        timeline_.say("killed " + shot.aimedAt + ", counter " + counterText(gm));
        if (!pausedOnce_) {
            pausedOnce_ = true;
            if (press("PauseButton")) {
                timeline_.say("  time scale " + std::to_string(static_cast<int>(engine_.time().timeScale)));
                go(Phase::Paused, kPauseSeconds);
            }
        }
    }

    void won(GameManager& gm) {
        if (!due()) return;
        const auto* screen = gm.winPanel->getComponent<LevelWinController>();
        if (cashRewardAsked_) {
            // The in-level cash reward, taken once per run after the doubling: the screen's total follows it.
            cashRewardAsked_ = false;
            const Text* total = screen ? screen->totalCashText.get() : nullptr;
            timeline_.say("  reward screen now: \"" + (total ? total->text : std::string("?")) + "\"");
        } else if (!doubled_) {
            // The reward screen is up since the frame after the panel. Doubling asks for a rewarded ad; what
            // it grants arrives later, so the screen is read again before moving on.
            doubled_ = true;
            const Text* reward = screen ? screen->rewardText.get() : nullptr;
            timeline_.say("reward screen: \"" + (reward ? reward->text : std::string("?")) + "\"");
            press("WinDoubleRewardButton");
            phaseAt_ = now_ + kWinPanelSeconds;
            return;
        } else {
            const Text* reward = screen ? screen->rewardText.get() : nullptr;
            timeline_.say("  reward screen now: \"" + (reward ? reward->text : std::string("?")) +
                          "\", cash " + std::to_string(progress::totalCash(engine_.prefs())));
            if (!cashRewardTaken_) {
                cashRewardTaken_ = cashRewardAsked_ = true;
                press("WinCashRewardButton");
                phaseAt_ = now_ + kWinPanelSeconds;
                return;
            }
        }
        const bool last = UIButtonHandler::levelIndex + 1 >= static_cast<int>(gm.levels.size());
        if (press("WinNextLevelButton")) {
            if (last) {
                timeline_.say("every level of mode " + std::to_string(mode_) + " won: back to the menu");
                ++modesDone_;
            }
            go(Phase::Leaving);
        }
    }

    Engine& engine_;
    Timeline timeline_;
    DemoOptions options_;
    int seenLoads_ = 0;
    Hunter hunter_{engine_};
    NpcTimeline npcs_;
    SimulatedAdsNetwork* network_ = nullptr;
    bool checkedDevice_ = false;
    Phase phase_ = Phase::Splash;
    double now_ = 0.0;
    double phaseAt_ = 0.0;
    bool announced_ = false;
    bool waitingForPrivacy_ = false;
    bool settingsDone_ = false;
    bool pausedOnce_ = false;
    bool doubled_ = false;
    bool cashRewardTaken_ = false;  // the in-level cash reward, once per run
    bool cashRewardAsked_ = false;  // and its ad is on its way
    bool lockTried_ = false;        // a locked level's padlock, once per run
    bool bonusVisited_ = false;     // the video bonus, once per menu visit
    bool bonusWatched_ = false;     // a video of it asked for on this visit
    bool tipClosed_ = false;        // the HUD's tip, once per run
    bool shyStartled_ = false;      // the level's shy animal has been hit this level
    double alertAt_ = 0.0;
    std::string alertShown_;
    bool failAnnounced_ = false;  // this level's failure request has had its line
    bool failedShown_ = false;    // the level-failed panel is up and has had its line
    int modesDone_ = 0;
    int mode_ = 1;
    bool leftThroughExit_ = false;
};

}  // namespace

int runDemo(Engine& engine, std::ostream& out, const DemoOptions& options) {
    Autopilot autopilot(engine, out);
    return autopilot.run(options);
}

struct DemoAutopilot::Pilot : Autopilot {
    using Autopilot::Autopilot;
};

DemoAutopilot::DemoAutopilot(Engine& engine, std::ostream& out, const DemoOptions& options)
    : pilot_(std::make_unique<Pilot>(engine, out)) {
    pilot_->begin(options);
}

DemoAutopilot::~DemoAutopilot() = default;

bool DemoAutopilot::afterFrame() {
    if (!pilot_->running()) return false;
    pilot_->afterStep();
    return pilot_->running();
}

int DemoAutopilot::finish(const std::string& stoppedBy) {
    return pilot_->end(stoppedBy);
}

}  // namespace hunt::app
