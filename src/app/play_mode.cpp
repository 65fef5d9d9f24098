// `hunt play`: the session in the desktop window (or the browser's canvas), played by a person, the
// autopilot or a script.

#include "app/cli.h"
#include "app/modes.h"
#include "app/play_front_end.h"

namespace hunt::app {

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
    // A script prints every log line itself, as `hunt run` does; a person or the autopilot sees the
    // warnings and errors on standard error, as the demo does.
    ConsoleLogSink console(run.err, consoleLogLevel());
    std::optional<ScopedLogSink> attached;
    if (options.script.empty()) {
        attached.emplace(console);
        run.held.release();
    }
    // A person plays at the wall clock's pace; a script keeps the fixed step unless --realtime asks, and a
    // frame-rate measure runs unpaced. A recording keeps its own clock.
    GameSettings& game = run.plan.game;
    if (!run.replay) game.realtime = !options.reportFps && (options.script.empty() || game.realtime);
    auto session = Session::start(run.plan, run.held, run.err);
    if (!session) return kExitUsage;
    Engine& engine = session->engine();
    AdServices& services = session->services();
    ReplayClock* clock = run.plan.clock;
    LogHold& held = run.held;
    std::ostream& err = run.err;
    PlaySession play{engine,
                     services,
                     run.out,
                     run.err,
                     run.scriptText,
                     [&engine, &services, clock](ScriptRunner& runner) {
                         addScriptCommands(runner, engine, services, clock);
                     },
                     [&held] { held.release(); },
                     [&session, &err](PlaySession& s) {
                         if (!session->startRecording(err)) return false;
                         s.recorder = session->recorder();
                         return true;
                     },
                     nullptr,
                     run.replay,
                     run.until,
                     [&engine](ScriptRunner& runner) { listWhatIsLeft(runner, engine); }};
    return session->end(front->play(play), run.err);
}

}  // namespace hunt::app
