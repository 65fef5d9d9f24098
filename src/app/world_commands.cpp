/*
 * Registers one command whose handler reads the clock and the agents afresh at each run, then
 * prints one summary line and a line for each enabled agent. The handler holds the runner and the
 * engine by reference, so both must still be alive whenever it runs.
 */
#include "app/world_commands.h"

#include <cstdio>

namespace hunt::app {

namespace {

// Rounds to the given number of decimals, so fixed(12.345, 1) gives "12.3". Text too long for the
// 32 bytes is cut short, not written past the end.
std::string fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

}  // namespace

void addWorldCommands(ScriptRunner& runner, Engine& engine) {
    runner.addCommand(
        "agents", ScriptArg::None, [&runner, &engine](const ScriptCommand&) -> std::optional<std::string> {
            const Time& t = engine.time();
            runner.print("agents",
                         "game time " + fixed(t.time, 3) + " s, time scale " + fixed(t.timeScale, 2));
            for (NavMeshAgent* a : engine.findObjectsOfType<NavMeshAgent>()) {
                if (!a->enabled()) continue;
                const Vec3 p = a->transform().position();
                std::string line = a->gameObject().name() + " at (" + fixed(p.x, 1) + ", " + fixed(p.y, 1) +
                                   ", " + fixed(p.z, 1) + ")";
                // The order of these tests decides the wording: being off the mesh hides any path,
                // and an invalid path is reported just when none is held or pending.
                if (!a->isOnNavMesh()) {
                    line += ", off the mesh";
                } else if (a->hasPath() || a->pathPending()) {
                    line += ", " + fixed(a->remainingDistance(), 1) + " m to go";
                    if (a->isStopped) line += ", stopped";
                    if (a->pathStatus() == NavMeshPathStatus::PathPartial)
                        line += ", only partway (the destination is out of reach)";
                } else if (a->pathStatus() == NavMeshPathStatus::PathInvalid) {
                    line += ", standing: could not reach its destination";
                } else {
                    line += ", standing";
                }
                runner.print("agent", line);
            }
            return std::nullopt;
        });
}

}  // namespace hunt::app
