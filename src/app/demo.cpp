#include "app/demo.h"

#include <cstdio>
#include <string>

#include "ads/ads_controller.h"
#include "level/game_manager.h"
#include "level/progress.h"
#include "level/ui_button_handler.h"
#include "platform/ads/simulated_network.h"
#include "platform/analytics/simulated_analytics.h"
#include "platform/engine.h"
#include "platform/kit.h"

namespace hunt::app {

namespace {

// Seconds between two of the autopilot's shots, drawn from the seeded generator.
constexpr float kMinShotInterval = 0.8f;
constexpr float kMaxShotInterval = 1.6f;
constexpr float kShotDamage = 40.f;
constexpr double kWinPanelSeconds = 3.0;  // how long the autopilot looks at the win panel
// The scene change of the next-level button: the interstitial a second after the press, the load
// `delayTime` (2 s) after that.
constexpr double kInterstitialAfterSeconds = 1.0;
constexpr double kLoadAfterInterstitialSeconds = 2.0;
constexpr int kRewardButtonLevel = 1;         // zero-based: the second level
constexpr double kRewardButtonSeconds = 2.0;  // into the level, once play has begun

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
    if (index < 0 || static_cast<std::size_t>(index) >= gm.levels.size())
        return "?";
    const GameObject* level = gm.levels[static_cast<std::size_t>(index)].get();
    return level ? level->name() : "?";
}

CreatureHealth* nextTarget(Engine& engine) {
    for (CreatureHealth* h : engine.findObjectsOfType<CreatureHealth>()) {
        if (!h->dead())
            return h;
    }
    return nullptr;
}

bool isActive(const Ref<GameObject>& o) {
    return o && o->activeInHierarchy();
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
        case K::Initialized:
            return "ads: SDK initialised";
        case K::InitFailed:
            return "ads: SDK initialisation failed";
        case K::Shown:
            return "ad: " + formatName(a.format) + " shown (slot 0)";
        case K::ShowFailed:
            return "ad: " + formatName(a.format) + " failed to open";
        case K::RewardEarned:
            return "ad: " + formatName(a.format) + " watched to the end";
        case K::Closed:
            return "ad: " + formatName(a.format) + " closed";
        case K::BannerVisible:
            return "ad: " + bannerName(a) + " shown";
        case K::BannerHidden:
            return "ad: " + bannerName(a) + " hidden";
        case K::Paid:
            return "ad: revenue " + a.detail + " micros from the " + formatName(a.format);
        case K::LoadFailed:
            return a.format == AdFormat::Banner ? "ad: " + bannerName(a) + " failed to load" : std::string{};
        case K::AppState:
            return "app: " + a.detail;
        case K::LoadRequested:
        case K::Loaded:
            return {};
    }
    return {};
}

}  // namespace

int runDemo(Engine& engine, std::ostream& out, const DemoOptions& options) {
    Timeline timeline(engine, out);
    timeline.say("demo: cash " + std::to_string(progress::totalCash(engine.prefs())) + " at start");
    if (options.network) {
        options.network->setObserver([&timeline](const AdActivity& a) {
            if (const std::string line = describe(a); !line.empty())
                timeline.say(line);
        });
    }

    int seenLoads = engine.scenes().loadCount();
    bool announcedLevel = false;
    bool reportedWin = false;
    bool reportedFail = false;
    bool askedForReward = false;
    double nextShotAt = 0.0;
    double winSeenAt = -1.0;
    double levelStartedAt = 0.0;
    double sceneChangeAt = -1.0;  // when the next-level press happened; -1 while none is under way
    bool interstitialAsked = false;
    bool checkedDevice = false;

    while (!engine.quitRequested() && engine.time().realtimeSinceStartup < options.maxSeconds) {
        engine.step();
        const double now = engine.time().realtimeSinceStartup;

        if (engine.scenes().loadCount() != seenLoads) {
            seenLoads = engine.scenes().loadCount();
            timeline.say("scene " + std::to_string(engine.scenes().activeSceneBuildIndex()) + " \"" +
                         engine.scenes().activeSceneName() + "\" loaded");
            announcedLevel = reportedWin = reportedFail = false;
            winSeenAt = -1.0;
            sceneChangeAt = -1.0;
            levelStartedAt = now;
            nextShotAt = now + engine.random().Range(kMinShotInterval, kMaxShotInterval);
        }

        if (!checkedDevice) {
            // The memory gate is decided when the ad manager starts, on the frame after the launch scene.
            const AdsController* facade = AdsController::Instance.get();
            const AdmobManager* m = facade ? facade->_admobManager.get() : nullptr;
            if (m && m->deviceRam > 0.f) {
                checkedDevice = true;
                if (m->lowRam)
                    timeline.say("ads: none on this device (" +
                                 std::to_string(static_cast<int>(m->deviceRam)) + " MB of memory)");
            }
        }
        GameManager* gm = GameManager::instance.get();
        if (!gm)
            continue;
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
            if (sceneChangeAt >= 0.0) {
                if (!interstitialAsked && now - sceneChangeAt >= kInterstitialAfterSeconds) {
                    interstitialAsked = true;
                    if (AdsController* ads = AdsController::Instance.get())
                        ads->ShowInterstitial(0);
                }
                if (now - sceneChangeAt >= kInterstitialAfterSeconds + kLoadAfterInterstitialSeconds &&
                    !engine.scenes().loadPending()) {
                    ++UIButtonHandler::levelIndex;
                    engine.scenes().loadScene(engine.scenes().activeSceneBuildIndex());
                }
                continue;
            }
            if (now - winSeenAt < kWinPanelSeconds)
                continue;
            // What the next-level button does: the next index of the mode, or the end of the road.
            if (UIButtonHandler::levelIndex + 1 >= static_cast<int>(gm->levels.size())) {
                timeline.say("every level of mode 1 won");
                break;
            }
            timeline.say("next level pressed: scene change");
            sceneChangeAt = now;
            interstitialAsked = false;
            engine.time().timeScale = 1.f;
            if (AdsController* ads = AdsController::Instance.get())
                ads->HideBanner_Admob(2);
            continue;
        }
        // A full-screen ad covers the game: the player can only watch it.
        if (options.network && options.network->fullScreenAdShowing())
            continue;
        if (!askedForReward && UIButtonHandler::levelIndex == kRewardButtonLevel &&
            now - levelStartedAt >= kRewardButtonSeconds) {
            askedForReward = true;
            if (AdsController* ads = AdsController::Instance.get()) {
                timeline.say("reward button pressed: a rewarded ad for +" +
                             std::to_string(progress::kWinReward) + " cash");
                ads->ShowRewardedAd(
                    0,
                    [&engine, &timeline] {
                        const int total = progress::addCash(engine.prefs(), progress::kWinReward);
                        timeline.say("reward granted: +" + std::to_string(progress::kWinReward) +
                                     " cash, cash " + std::to_string(total));
                    },
                    [&timeline] {
                        timeline.say("reward not available: the ad-not-available panel is shown");
                    });
            }
            continue;
        }
        if (GameManager::IsCompleted || now < nextShotAt)
            continue;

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
    if (options.network)
        options.network->setObserver({});
    timeline.say("demo over: cash " + std::to_string(progress::totalCash(engine.prefs())));
    if (options.analytics) {
        int revenue = 0;
        for (const AnalyticsEvent& e : options.analytics->events())
            revenue += e.name.rfind("adValue.CurrencyCode = ", 0) == 0 ? 1 : 0;
        timeline.say("analytics: " + std::to_string(options.analytics->events().size()) + " events sent, " +
                     std::to_string(revenue) + " of them ad revenue");
    }
    return 0;
}

}  // namespace hunt::app
