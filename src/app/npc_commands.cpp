#include "app/npc_commands.h"

#include <cstdio>
#include <string>

#include "app/script_runner.h"
#include "npc/ai.h"

namespace hunt::app {

void addNpcCommands(ScriptRunner& runner, Engine& engine) {
    runner.addCommand(
        "npcs", ScriptArg::None, [&runner, &engine](const ScriptCommand&) -> std::optional<std::string> {
            const auto npcs = engine.findObjectsOfType<AI>();
            if (npcs.empty()) runner.print("npcs", "none");
            for (const AI* ai : npcs) {
                // The state is read from the behaviour's own flags: a shot in progress, a chase, or idle.
                const char* state = !ai->attackFinished ? "shooting" : ai->target ? "attacking" : "idle";
                const CreatureHealth* health = ai->HealthComponent.get();
                char hp[32];
                std::snprintf(hp, sizeof hp, "%.0f", health ? health->hitPoints : 0.f);
                runner.print("npcs", ai->gameObject().name() + " faction " + std::to_string(ai->factionNum) +
                                         " " + state + " target " +
                                         (ai->target ? ai->target->name() : "none") + " hp " + hp);
            }
            return std::nullopt;
        });
}

}  // namespace hunt::app
