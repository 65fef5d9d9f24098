// `hunt` and `hunt demo`: the autopilot plays the road; its timeline is the story on standard output, and
// the engine's warnings and errors (every line with HUNT_LOG=1) go to standard error.

#include "app/cli.h"
#include "app/demo.h"
#include "app/modes.h"

namespace hunt::app {

int playDemo(ModeRun& run) {
    ConsoleLogSink console(run.err, consoleLogLevel());
    ScopedLogSink attached(console);
    run.held.release();
    auto session = Session::start(run.plan, run.held, run.err);
    if (!session || !session->startRecording(run.err)) return kExitUsage;
    DemoOptions options;
    options.network = &session->services().network();
    options.analytics = &session->services().analytics();
    const int code = runDemo(session->engine(), run.out, options);
    const int exit = session->end(code == kExitOk ? kExitOk : kExitFailedRun, run.err);
    if (code != kExitOk) {
        run.out.flush();
        run.err << "hunt: the demo did not finish the road\n";
    }
    return exit;
}

}  // namespace hunt::app
