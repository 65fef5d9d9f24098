/*
 * Builds one game from a plan and, at the end, turns what could not be written into an exit code.
 * Session::start goes from settings to engine, then services, then scenes, and gives up with null
 * if the services refuse an option. startRecording hooks a recorder to the engine that start made,
 * and end asks the analytics, the recorder and the store for failures. The content settings are
 * kept outside the Session object, so start sets them before a scene is built.
 */
#include "app/session.h"

#include <cstdlib>
#include <string_view>

#include "app/cli.h"
#include "app/options.h"
#include "app/recording.h"
#include "app/replay_commands.h"
#include "content/ads_services.h"
#include "content/baked_meshes.h"
#include "content/scenes.h"
#include "menus/outside_pages.h"

namespace hunt::app {

// Every session sets them whole, so nothing of an earlier session's stays.
void applyContentSettings(const GameSettings& game) {
    outsidePages() = game.pages;
    content::adsContentSettings().testMode = game.ads.testMode;
}

// An empty variable counts as unset: with XDG_DATA_HOME empty and HOME=/home/user this gives
// /home/user/.local/share/hunt.
std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "hunt";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "hunt";
    }
    // With neither variable set, the place depends on the directory the process was started from.
    return std::filesystem::current_path() / "hunt-data";
}

LogLevel consoleLogLevel() {
    const char* logAll = std::getenv("HUNT_LOG");
    // Only the exact text "0" turns it off; "00" or "false" still means verbose.
    const bool verbose = logAll && *logAll && std::string_view(logAll) != "0";
    return verbose ? LogLevel::Info : LogLevel::Warning;
}

std::unique_ptr<Session> Session::start(const SessionPlan& plan, LogHold& held, std::ostream& err) {
    EngineConfig config;
    config.dataDir = plan.dataDir.empty() ? defaultDataDir() : std::filesystem::path(plan.dataDir);
    config.seed = plan.game.seed;
    config.realtime = plan.game.realtime;
    // The engine's callback keeps the raw pointer, so the clock has to outlive the engine.
    if (ReplayClock* clock = plan.clock) config.frameClock = [clock] { return clock->take(); };
    applyDeviceOptions(config, plan.game.ads);
    applyContentSettings(plan.game);
    // The session keeps a reference to the plan, not a copy, and startRecording reads it later:
    // the caller's plan must live as long as the session.
    std::unique_ptr<Session> session(new Session(plan));
    session->engine_ = std::make_unique<Engine>(config);
    Engine& engine = *session->engine_;
    engine.application().launchUrls = plan.game.openUrls;
    std::string error;
    session->services_ = AdServices::create(engine, plan.game.seed, plan.game.ads, error);
    if (!session->services_) {
        err << "hunt: " << error << "\n";
        // What the engine said while it started (the store's complaints) goes after, on standard error.
        ConsoleLogSink problems(err, LogLevel::Warning);
        ScopedLogSink shown(problems);
        held.release();
        return nullptr;
    }
    content::registerScenes(engine);
    engine.navigation().setBakedMeshes(content::bakedMeshes());
    engine.scenes().loadScene(0);
    return session;
}

Session::~Session() = default;

bool Session::startRecording(std::ostream& err) {
    if (plan_.recordPath.empty()) return true;
    std::string error;
    // Opening already writes the header, so the recorder is attached only after that and the
    // header stays ahead of the game's first line.
    recorder_ =
        SessionRecorder::open(plan_.recordPath, sessionHeader(*engine_, *services_, plan_.game), error);
    if (!recorder_) {
        err << "hunt: " << error << "\n";
        return false;
    }
    recorder_->attach(*engine_);
    return true;
}

// A run whose progress could not be saved has failed, whatever else it did; so has a recording that could
// not be written.
bool Session::reportUnsaved(std::ostream& err) {
    // No failure returns early, so one run can report several.
    bool failed = false;
    SimulatedAnalytics& analytics = services_->analytics();
    if (!analytics.writeError().empty()) {
        err << "hunt: --analytics-out " << options::quoted(analytics.config().outputFile.string()) << ": "
            << analytics.eventsNotWritten() << (analytics.eventsNotWritten() == 1 ? " event" : " events")
            << " could not be written (" << analytics.writeError() << ")\n";
        failed = true;
    }
    if (recorder_) {
        if (auto why = recorder_->finish()) {
            err << "hunt: " << *why << "\n";
            failed = true;
        }
    }
    if (!engine_->prefs().saveFailed()) return failed;
    err << "hunt: " << engine_->prefs().saveError() << "; this run's progress was not saved\n";
    return true;
}

int Session::end(int modeCode, std::ostream& err) {
    const bool unsaved = reportUnsaved(err);
    // A mode's own failure code wins, but the unsaved work has been reported by then.
    if (modeCode != kExitOk) return modeCode;
    return unsaved ? kExitFailedRun : kExitOk;
}

}  // namespace hunt::app
