#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/ad_services.h"
#include "app/demo.h"
#include "app/kit_commands.h"
#include "app/npc_commands.h"
#include "app/play_front_end.h"
#include "app/script_runner.h"
#include "app/view_commands.h"
#include "app/wildlife_commands.h"
#include "app/world_commands.h"
#include "content/scenes.h"
#include "menus/outside_pages.h"
#include "platform/engine.h"

namespace hunt::app {

namespace {

// The user's data directory, as desktop systems lay it out; the store file lives in it.
std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "hunt";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "hunt";
    }
    return std::filesystem::current_path() / "hunt-data";
}

struct Session {
    std::unique_ptr<Engine> engine;
    // Declared after the engine so that it goes first: the engine's last frame has run by then, and its
    // teardown only unsubscribes, which a detached SDK accepts quietly.
    std::unique_ptr<AdServices> services;
};

std::optional<Session> startSession(const std::string& dataDir, std::uint32_t seed, bool realtime,
                                    bool openUrls, const AdsOptions& ads, std::ostream& err) {
    EngineConfig config;
    config.dataDir = dataDir.empty() ? defaultDataDir() : std::filesystem::path(dataDir);
    config.seed = seed;
    config.realtime = realtime;
    applyDeviceOptions(config, ads);
    applyContentOptions(ads);
    Session session;
    session.engine = std::make_unique<Engine>(config);
    session.engine->application().launchUrls = openUrls;
    std::string error;
    session.services = AdServices::create(*session.engine, seed, ads, error);
    if (!session.services) {
        err << "hunt: " << error << "\n";
        return std::nullopt;
    }
    content::registerScenes(*session.engine);
    session.engine->scenes().loadScene(0);
    return session;
}

// Every command a script may use, in `hunt run` and in `hunt play --script`.
void addScriptCommands(ScriptRunner& runner, Engine& engine, AdServices& services) {
    addWorldCommands(runner, engine);
    addViewCommands(runner, engine);
    addKitCommands(runner, engine);
    addWildlifeCommands(runner, engine);
    addNpcCommands(runner, engine);
    addAdsCommands(runner, engine, services);
}

}  // namespace

int runCli(int argc, char** argv, std::ostream& out, std::ostream& err, PlayFrontEnd* playFrontEnd) {
    CLI::App app{"Hunt: a first-person hunting game"};
    app.require_subcommand(0, 1);
    std::string dataDir;
    std::uint32_t seed = 1;
    bool realtime = false;
    app.add_option("--data-dir", dataDir, "Where the store file lives (default: the user's data directory)");
    app.add_option("--seed", seed, "Seed of the random generator");
    app.add_flag("--realtime", realtime, "Run at wall-clock speed instead of the fixed simulated step");
    bool openUrls = false;
    OutsidePages& pages = outsidePages();
    app.add_flag("--open-urls", openUrls,
                 "Open the outside pages in the system's browser (by default they are only logged)");
    app.add_option("--privacy-url", pages.menuPrivacyPolicy, "Address of the privacy policy")
        ->capture_default_str()
        ->each([&pages](const std::string& url) { pages.splashPrivacyPolicy = url; });
    app.add_option("--store-url", pages.storeAppDetails,
                   "The store's app-details address; the game's identifier is added as its id parameter")
        ->capture_default_str();
    app.add_option("--developer-url", pages.developerPage, "Address of the developer's store page")
        ->capture_default_str();
    AdsOptions ads;
    addAdsOptions(app, ads);
    app.fallthrough();

    CLI::App* demo = app.add_subcommand("demo", "Play from the launch scene with an autopilot (the default)");
    CLI::App* run = app.add_subcommand("run", "Run a script of commands and print every log line");
    std::string scriptPath;
    run->add_option("SCRIPT", scriptPath, "The script file")->required();
    (void)demo;
    CLI::App* play = app.add_subcommand("play", "Play in a desktop window with mouse and keyboard");
    PlayOptions playOptions;
    play->add_flag("--autopilot", playOptions.autopilot, "Let the demo's autopilot play, in the window");
    play->add_option("--script", playOptions.script, "Run a script's commands in the window (see hunt run)");
    play->add_option("--frames", playOptions.frames, "Quit after this many frames")
        ->check(CLI::NonNegativeNumber);
    play->add_flag("--report-fps", playOptions.reportFps,
                   "Run the frames unpaced and print the frame rate and the time per frame");
    play->add_option("--width", playOptions.width, "Window width in pixels (default 1280)")
        ->check(CLI::Range(1, 16384));
    play->add_option("--height", playOptions.height, "Window height in pixels (default 720)")
        ->check(CLI::Range(1, 16384));
    play->add_flag("--fullscreen", playOptions.fullscreen, "Fill the screen");
    play->get_option("--autopilot")->excludes("--script");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e, out, err);
    }

    if (run->parsed()) {
        std::ifstream script(scriptPath);
        if (!script) {
            err << "hunt: cannot open script '" << scriptPath << "'\n";
            return 1;
        }
        auto session = startSession(dataDir, seed, realtime, openUrls, ads, err);
        if (!session) return 1;
        Engine* engine = session->engine.get();
        ScriptRunner runner(*engine, out);
        addScriptCommands(runner, *engine, *session->services);
        std::vector<ScriptCommand> commands;
        auto failure = runner.parse(script, commands);
        if (!failure) failure = runner.run(commands);
        // An orderly exit either way: what the game saved stays saved.
        engine->quit();
        if (failure) {
            out.flush();
            err << scriptPath << ":" << failure->line << ": " << failure->message << "\n";
            return 2;
        }
        return 0;
    }

    if (play->parsed()) {
        if (!playFrontEnd) {
            err << "hunt: this build has no window; try `hunt demo` or `hunt run SCRIPT`\n";
            return 1;
        }
        if (!playOptions.script.empty() && !std::ifstream(playOptions.script)) {
            err << "hunt: cannot open script '" << playOptions.script << "'\n";
            return 1;
        }
        // The window first: without a display nothing of the game starts, so nothing is saved.
        if (auto failure = playFrontEnd->open(playOptions)) {
            err << "hunt: " << *failure << "; try `hunt demo` or `hunt run SCRIPT` instead\n";
            return 1;
        }
        // A person plays at the wall clock's pace; a script keeps the fixed step unless --realtime asks,
        // and a frame-rate measure runs unpaced.
        const bool paced = !playOptions.reportFps && (playOptions.script.empty() || realtime);
        auto session = startSession(dataDir, seed, paced, openUrls, ads, err);
        if (!session) return 1;
        Engine& engine = *session->engine;
        AdServices& services = *session->services;
        PlaySession playSession{engine, services, out, err, [&engine, &services](ScriptRunner& runner) {
                                    addScriptCommands(runner, engine, services);
                                }};
        return playFrontEnd->play(playSession);
    }

    auto session = startSession(dataDir, seed, realtime, openUrls, ads, err);
    if (!session) return 1;
    Engine* engine = session->engine.get();
    ConsoleLogSink console(err);
    // The demo's own timeline is the story; the engine's log goes to the error stream only when asked.
    const bool verbose = std::getenv("HUNT_LOG") != nullptr;
    if (verbose) Log::addSink(console);
    DemoOptions demoOptions;
    demoOptions.network = &session->services->network();
    demoOptions.analytics = &session->services->analytics();
    const int code = runDemo(*engine, out, demoOptions);
    if (verbose) Log::removeSink(console);
    return code;
}

}  // namespace hunt::app
