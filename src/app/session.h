#pragma once
// One session of the game, as every mode (`run`, `play`, the demo) starts and ends it: the engine with the
// stand-in services beside it and the content's scenes, the recording when one is asked for, and at the end
// what could not be saved, said on standard error and turned into the exit code.
//
// The modes differ only in where the log goes and in what drives the game between start and end
// (app/modes.h); the command line decides the plan before any of them runs (app/cli.cpp).

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/ad_services.h"
#include "app/game_options.h"
#include "app/session_recorder.h"
#include "platform/engine.h"

namespace hunt::app {

class ReplayClock;

// What a session is started with: the command line's options, or a recording's header.
struct SessionPlan {
    std::string dataDir;  // empty: the user's own (defaultDataDir)
    GameSettings game;
    ReplayClock* clock = nullptr;  // a replay at the recorded pace
    std::string recordPath;        // --record
};

// The user's data directory, as desktop systems lay it out; the store file lives in it.
std::filesystem::path defaultDataDir();

// The settings the content and the menus read while the scenes are built and played: the outside pages and
// the ads' test mode. Session::start applies them; a harness that builds its own engine calls it itself.
void applyContentSettings(const GameSettings& game);

// HUNT_LOG=1 (any value but empty or 0): every engine log line on standard error, not only the warnings.
LogLevel consoleLogLevel();

class Session {
  public:
    // Starts the game as the plan says and loads the launch scene. Null when an option is refused as the
    // services start (a bad --ad, an unreadable schedule): said on `err`, with the log lines held so far
    // after it, for a run that never started.
    static std::unique_ptr<Session> start(const SessionPlan& plan, LogHold& held, std::ostream& err);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Engine& engine() { return *engine_; }
    AdServices& services() { return *services_; }
    SessionRecorder* recorder() { return recorder_.get(); }

    // --record: opens the recording once the session has been accepted (a script checked whole) and before
    // its first frame, so that a refused run leaves the file as it was. False, said on `err`, when it
    // cannot be; true without --record.
    bool startRecording(std::ostream& err);

    // Ends the session: says on `err` what could not be saved (the store, the analytics events, the
    // recording) and returns the exit code, the mode's own when it failed and otherwise a failed run when
    // anything was not saved.
    int end(int modeCode, std::ostream& err);

  private:
    Session(const SessionPlan& plan) : plan_(plan) {}
    // True when something of the run could not be saved; each said on `err`.
    bool reportUnsaved(std::ostream& err);

    const SessionPlan& plan_;
    std::unique_ptr<Engine> engine_;
    // Declared after the engine so that it goes first: the engine's last frame has run by then, and its
    // teardown only unsubscribes, which a detached SDK accepts quietly.
    std::unique_ptr<AdServices> services_;
    std::unique_ptr<SessionRecorder> recorder_;  // last: it lets go of the engine first
};

}  // namespace hunt::app
