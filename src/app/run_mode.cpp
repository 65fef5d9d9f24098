// `hunt run SCRIPT`: the script's commands on the headless game, every log line printed by the runner.

#include "app/cli.h"
#include "app/format.h"
#include "app/modes.h"
#include "app/options.h"
#include "app/script_runner.h"
#include "app/touch_commands.h"

namespace hunt::app {

void listWhatIsLeft(ScriptRunner& runner, const Engine& engine) {
    runner.print("until", "stopped at " + fixed(engine.time().realtimeSinceStartup, 3) + " s");
    runner.runListings(
        {"ui", "creatures", "animals", "npcs", "agents", "body", "camera", "weapons", "store"});
}

int runScript(ModeRun& run) {
    auto session = Session::start(run.plan, run.held, run.err);
    if (!session) return kExitUsage;
    Engine& engine = session->engine();
    ScriptRunner runner(engine, run.out);
    run.held.release();
    addScriptCommands(runner, engine, session->services(), run.plan.clock);
    // Headless the script's fingers are the only ones, on the reference canvas; the window has its own.
    SimulatedAdsNetwork& network = session->services().network();
    HeadlessTouch touch(engine, [&network] { return network.adOnScreen() != nullptr; });
    addTouchCommands(runner, touch);
    runner.setReplay(run.replay);
    auto failure = runner.check(run.scriptText);
    // A script refused whole has not played: nothing to save, and the store file is left as it was.
    if (!failure && !session->startRecording(run.err)) return kExitUsage;
    runner.setObserver(session->recorder());
    if (!failure) {
        if (run.until) engine.haltAt(*run.until);
        failure = runner.run(run.scriptText);
        if (!failure && engine.halted()) listWhatIsLeft(runner, engine);
        // An orderly exit either way: what the game saved stays saved.
        engine.quit();
    }
    if (!failure) return session->end(kExitOk, run.err);
    run.out.flush();
    run.err << "hunt: " << run.scriptPath;
    if (failure->line > 0) run.err << ":" << failure->line;
    run.err << ": " << options::printable(failure->message) << "\n";
    return session->end(kExitUsage, run.err);
}

}  // namespace hunt::app
