// `hunt play`: the session in the desktop window (or the browser's canvas), played by a person, the
// autopilot or a script.

#include <memory>

#include "app/cli.h"
#include "app/modes.h"
#include "app/play_front_end.h"

namespace hunt::app {

namespace {

// What the front end holds while it plays. The browser's front end hands control to the browser for good
// from inside play(), and the browser's frames then run on the stack this function's frame stood on; so
// all of it lives on the heap, and what its closures hold is reached from here or from the caller's frame
// (app/cli.cpp's, which outlives the call), never from this function's locals.
struct InWindow {
    explicit InWindow(std::ostream& err) : console(err, consoleLogLevel()) {}
    ConsoleLogSink console;
    std::optional<ScopedLogSink> attached;
    std::unique_ptr<Session> session;
    std::optional<PlaySession> play;
};

}  // namespace

int playInWindow(ModeRun& run, const PlayOptions& options, PlayFrontEnd* front) {
    if (!front) {
        run.err << "hunt: this build has no window; try `hunt demo` or `hunt run SCRIPT`\n";
        return kExitFailedRun;
    }
    // The window first: without a display nothing of the game starts, so nothing is saved.
    if (auto failure = front->open(options)) {
        run.err << "hunt: " << *failure << "; try `hunt demo` or `hunt run SCRIPT` instead\n";
        return kExitFailedRun;
    }
    auto state = std::make_unique<InWindow>(run.err);
    InWindow* in = state.get();
    // A script prints every log line itself, as `hunt run` does; a person or the autopilot sees the
    // warnings and errors on standard error, as the demo does.
    if (options.script.empty()) {
        in->attached.emplace(in->console);
        run.held.release();
    }
    // A person plays at the wall clock's pace; a script keeps the fixed step unless --realtime asks, and a
    // frame-rate measure runs unpaced. A recording keeps its own clock.
    GameSettings& game = run.plan.game;
    if (!run.replay) game.realtime = !options.reportFps && (options.script.empty() || game.realtime);
    in->session = Session::start(run.plan, run.held, run.err);
    if (!in->session) return kExitUsage;
    Session* session = in->session.get();
    ReplayClock* clock = run.plan.clock;
    LogHold* held = &run.held;
    std::ostream* err = &run.err;
    in->play.emplace(
        PlaySession{session->engine(), session->services(), run.out, run.err, run.scriptText,
                    [session, clock](ScriptRunner& runner) {
                        addScriptCommands(runner, session->engine(), session->services(), clock);
                    },
                    [held] { held->release(); },
                    [session, err](PlaySession& s) {
                        if (!session->startRecording(*err)) return false;
                        s.recorder = session->recorder();
                        return true;
                    },
                    nullptr, run.replay, run.until,
                    [session](ScriptRunner& runner) { listWhatIsLeft(runner, session->engine()); }});
    return session->end(front->play(*in->play), run.err);
}

}  // namespace hunt::app
