#include "app/store_commands.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <variant>

namespace hunt::app {

namespace {

#if defined(__EMSCRIPTEN__)
// Under node the process is node's: it is the one to kill, as a phone's system kills the game.
EM_JS(void, killThisProcess, (), {
    if (typeof process != "undefined" && process.kill) process.kill(process.pid, "SIGKILL");
});
#else
void killThisProcess() {
    ::kill(::getpid(), SIGKILL);
}
#endif

}  // namespace

namespace {

std::string describe(const PrefsStore::Value& value) {
    if (const int* i = std::get_if<int>(&value)) return "int " + std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        char buf[32];
        // Nine significant digits tell any two floats apart, so the text reads back as the same
        // value: 0.1f shows as 0.100000001.
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*f));
        return std::string("float ") + buf;
    }
    return "string " + prefs_format::quote(std::get<std::string>(value));
}

}  // namespace

void addStoreCommands(ScriptRunner& runner, Engine& engine) {
    using Result = std::optional<std::string>;
    runner.addCommand("store", ScriptArg::None, [&runner, &engine](const ScriptCommand&) -> Result {
        const PrefsStore& store = engine.prefs();
        runner.print("store", "file " + (store.file().empty() ? std::string("none")
                                                              : prefs_format::quote(store.file().string())));
        runner.print("store", "start " + store.loadReport());
        runner.print("store", "save " + (store.saveFailed() ? "failed: " + store.saveError()
                                         : store.dirty()    ? std::string("changes not yet saved")
                                                            : std::string("up to date")));
        for (const auto& [key, value] : store.values())
            runner.print("store", "key " + prefs_format::quote(key) + " " + describe(value));
        return std::nullopt;
    });
    runner.addCommand("crash", ScriptArg::None, [](const ScriptCommand&) -> Result {
        // The script's output (standard output in hunt) is not the game's state: it is flushed so that the
        // listing up to here shows.
        std::cout.flush();
        std::fflush(nullptr);
        killThisProcess();
        return std::string("the process survived SIGKILL");
    });
}

}  // namespace hunt::app
