#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <regex>
#include <sstream>

#include "app/ad_services.h"
#include "app/backstage_commands.h"
#include "app/data_dir.h"
#include "app/demo.h"
#include "app/format.h"
#include "app/kit_commands.h"
#include "app/npc_commands.h"
#include "app/options.h"
#include "app/play_front_end.h"
#include "app/pose_commands.h"
#include "app/recording.h"
#include "app/replay_commands.h"
#include "app/script_runner.h"
#include "app/session_recorder.h"
#include "app/store_commands.h"
#include "app/touch_commands.h"
#include "app/ui_commands.h"
#include "app/view_commands.h"
#include "app/wildlife_commands.h"
#include "app/world_commands.h"
#include "content/baked_meshes.h"
#include "content/scenes.h"
#include "menus/outside_pages.h"
#include "platform/analytics/simulated_analytics.h"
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
    std::unique_ptr<SessionRecorder> recorder;  // last: it lets go of the engine first
};

// What a session is started with: the command line's options, or a recording's header.
struct SessionPlan {
    std::string dataDir;
    std::uint32_t seed = 1;
    bool realtime = false;
    bool openUrls = false;
    OutsidePages pages;
    AdsOptions ads;
    ReplayClock* clock = nullptr;  // a replay at the recorded pace
    std::string recordPath;        // --record
};

std::optional<Session> startSession(const SessionPlan& plan, std::ostream& err) {
    EngineConfig config;
    config.dataDir = plan.dataDir.empty() ? defaultDataDir() : std::filesystem::path(plan.dataDir);
    config.seed = plan.seed;
    config.realtime = plan.realtime;
    if (ReplayClock* clock = plan.clock) config.frameClock = [clock] { return clock->take(); };
    applyDeviceOptions(config, plan.ads);
    Session session;
    session.engine = std::make_unique<Engine>(config);
    session.engine->application().launchUrls = plan.openUrls;
    std::string error;
    session.services = AdServices::create(*session.engine, plan.seed, plan.ads, error);
    if (!session.services) {
        err << "hunt: " << error << "\n";
        return std::nullopt;
    }
    content::registerScenes(*session.engine, {plan.pages, adsContentSettings(plan.ads)});
    session.engine->navigation().setBakedMeshes(content::bakedMeshes());
    session.engine->scenes().loadScene(0);
    return session;
}

// --record: the recording is opened only once the session has been accepted (a script checked whole), and
// before its first frame, so that a refused run leaves the file as it was. False when it cannot be.
bool startRecording(Session& session, const SessionPlan& plan, std::ostream& err) {
    if (plan.recordPath.empty()) return true;
    std::string error;
    session.recorder = SessionRecorder::open(
        plan.recordPath, sessionHeader(*session.engine, *session.services, plan.ads, plan.pages), error);
    if (!session.recorder) {
        err << "hunt: " << error << "\n";
        return false;
    }
    session.recorder->attach(*session.engine);
    return true;
}

// Whether `a` and `b` name one file (through links, hard links included).
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec) && !ec;
}

// A run whose progress could not be saved has failed, whatever else it did; so has a recording that could
// not be written.
bool reportUnsavedStore(Session& session, std::ostream& err) {
    bool failed = false;
    SimulatedAnalytics& analytics = session.services->analytics();
    if (!analytics.writeError().empty()) {
        err << "hunt: --analytics-out " << options::quoted(analytics.config().outputFile.string()) << ": "
            << analytics.eventsNotWritten() << (analytics.eventsNotWritten() == 1 ? " event" : " events")
            << " could not be written (" << analytics.writeError() << ")\n";
        failed = true;
    }
    if (session.recorder) {
        if (auto why = session.recorder->finish()) {
            err << "hunt: " << *why << "\n";
            failed = true;
        }
    }
    Engine& engine = *session.engine;
    if (!engine.prefs().saveFailed()) return failed;
    err << "hunt: " << engine.prefs().saveError() << "; this run's progress was not saved\n";
    return true;
}

// The options a recording's header decides; given beside a recording they would make another run.
constexpr const char* kGameOptions[] = {"--seed",
                                        "--realtime",
                                        "--ad",
                                        "--ad-schedule",
                                        "--consent",
                                        "--analytics-deps",
                                        "--ads-init-fails",
                                        "--ads-test-mode",
                                        "--device-ram",
                                        "--ad-events-thread",
                                        "--pause-behind-ads",
                                        "--privacy-url",
                                        "--store-url",
                                        "--developer-url",
                                        "--open-urls"};

// The game as a recording's header has it: the run it recorded, in a data directory made to hold what that
// one held at its start.
std::optional<std::string> planReplay(const CLI::App& app, const std::string& script,
                                      const RecordingHeader& header, SessionPlan& plan) {
    for (const char* option : kGameOptions) {
        if (app.count(option) > 0)
            return std::string(option) + ": " + options::quoted(script) +
                   " is a recording, whose header sets the game's options; replay it without " + option;
    }
    plan.seed = header.seed;
    plan.realtime = header.realtime;
    plan.openUrls = false;
    const std::string analyticsOut = plan.ads.analyticsOut;
    plan.ads = header.ads;
    plan.ads.analyticsOut = analyticsOut;
    plan.pages = header.pages;
    return prepareDataDir(header, plan.dataDir);
}

// What the replay stopped at --until left: the scene, the player, the store.
void listWhatIsLeft(ScriptRunner& runner, const Engine& engine) {
    runner.print("until", "stopped at " + fixed(engine.time().realtimeSinceStartup, 3) + " s");
    runner.runListings(
        {"ui", "creatures", "animals", "npcs", "agents", "body", "camera", "weapons", "store"});
}

// CLI11's own words for a value it could not convert ("Could not convert: --x = v") or a value missing or
// given twice, said the way ours are.
std::string readableParseError(const CLI::App& app, const CLI::ParseError& e) {
    const std::string message = e.what();
    static const std::regex missing(R"((\S+): \d+ required (\S+) missing)");
    static const std::regex repeated(R"((\S+): At Most 1 required but received (\d+))");
    std::smatch m;
    if (std::regex_match(message, m, missing))
        return m.str(1) + ": expected a value (" + m.str(2) + "), got none";
    if (std::regex_match(message, m, repeated))
        return m.str(1) + ": given " + m.str(2) + " times, expected once";
    // The rest of the library's sentences, in the same voice: what was given, then what was wrong with it.
    static const std::regex unexpected(R"(The following arguments? (?:was|were) not expected: (.+))");
    static const std::regex required(R"((\S+) is required)");
    static const std::regex excludes(R"((\S+) excludes (\S+))");
    if (std::regex_match(message, m, unexpected))
        return options::quoted(m.str(1)) + ": not an option or argument hunt takes";
    if (std::regex_match(message, m, required)) return m.str(1) + ": expected one, got none";
    if (std::regex_match(message, m, excludes)) return m.str(1) + ": not with " + m.str(2);
    constexpr std::string_view kCouldNot = "Could not convert: ";
    const auto eq = message.find(" = ");
    if (message.rfind(kCouldNot, 0) != 0 || eq == std::string::npos) return message;
    const std::string name = message.substr(kCouldNot.size(), eq - kCouldNot.size());
    const std::string value = message.substr(eq + 3);
    const CLI::Option* option = app.get_option_no_throw(name);
    const std::string type = option ? option->get_type_name() : "";
    if (type.empty()) return name + ": takes no value, got " + options::quoted(value);
    return name + ": expected a value of type " + type + ", got " + options::quoted(value);
}

// Help and --version end well; every other parse error is a usage error, said on one line.
int parseFailure(const CLI::App& app, const CLI::ParseError& e, std::ostream& out, std::ostream& err) {
    // The help shows each mode's own options too (play's window options), where the hints point.
    if (e.get_name() == "CallForHelp") {
        out << app.help("", CLI::AppFormatMode::All);
        return kExitOk;
    }
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e, out, err);
    err << "hunt: " << readableParseError(app, e) << " (hunt --help lists the options)\n";
    return kExitUsage;
}

constexpr const char* kHelpFooter =
    "Exit codes: 0 the run went through; 1 the run failed (the demo did not finish the road, or the store\n"
    "could not be saved at the end); 2 a usage or script error: a bad option or value, or a script that\n"
    "cannot be read or has a bad line (nothing was played), or a script line that failed when it ran (the\n"
    "run stopped there, saved what it had).\n"
    "\n"
    "Environment: HUNT_LOG=1 prints every engine log line on standard error under the demo's timeline;\n"
    "without it the demo prints the engine's warnings and errors there.\n"
    "\n"
    "Script commands: docs/script-commands.md lists every command a script may use.";

// `hunt play`'s own options: the window's.
void addPlayOptions(CLI::App& play, PlayOptions& window) {
    play.add_flag("--autopilot", window.autopilot, "Let the demo's autopilot play, in the window");
    play.add_option("--script", window.script, "Run a script's commands in the window (see hunt run)")
        ->type_name("FILE");
    // The window's numbers go through the same parsers as the game's options, so a bad one is said the same
    // way ("--width: expected a whole number from 1 to 16384, got '0'").
    const auto wholeNumber = [](int min, int max, int& out) {
        return [min, max, &out](std::string_view text) {
            return options::parseWholeNumber(text, min, max, out);
        };
    };
    options::addParsedOption(play, "--frames", wholeNumber(0, INT32_MAX, window.frames),
                             "Quit after this many frames (0, the default: play until the window closes)")
        ->type_name("N");
    play.add_flag("--report-fps", window.reportFps,
                  "Run the frames unpaced and print the frame rate and the time per frame");
    options::addParsedOption(play, "--width", wholeNumber(1, 16384, window.width),
                             "Window width in pixels (default 1280)")
        ->type_name("W");
    options::addParsedOption(play, "--height", wholeNumber(1, 16384, window.height),
                             "Window height in pixels (default 720)")
        ->type_name("H");
    play.add_flag("--fullscreen", window.fullscreen, "Fill the screen");
    play.get_option("--autopilot")->excludes("--script");
}

}  // namespace

void addScriptCommands(ScriptRunner& runner, Engine& engine, AdServices& services, ReplayClock* clock) {
    addWorldCommands(runner, engine);
    addUiCommands(runner, engine);
    addBackstageCommands(runner, engine);
    addViewCommands(runner, engine);
    addKitCommands(runner, engine);
    addWildlifeCommands(runner, engine);
    addPoseCommands(runner, engine);
    addNpcCommands(runner, engine);
    addAdsCommands(runner, engine, services);
    addStoreCommands(runner, engine);
    addReplayCommands(runner, engine, clock);
}

int runCli(int argc, char** argv, std::ostream& out, std::ostream& err, PlayFrontEnd* playFrontEnd) {
    // The engine logs while it starts (the store's complaints), before the output is chosen; hold those
    // lines until the sinks are attached.
    LogHold held;
    CLI::App app{"Hunt: a first-person hunting game"};
    app.require_subcommand(0, 1);
    app.set_version_flag("--version", std::string("hunt ") + HUNT_VERSION, "Print the version and exit");
    app.footer(kHelpFooter);
    SessionPlan plan;
    bool fresh = false;
    CLI::Option* dataDirOption = options::addParsedOption(
        app, "--data-dir",
        [&plan](std::string_view text) {
            std::filesystem::path path;
            auto error = options::parseDataDir(text, path);
            if (!error) plan.dataDir = path.string();
            return error;
        },
        "Where the store file lives (default: the user's data directory)");
    dataDirOption->type_name("DIR");
    app.add_flag("--fresh", fresh,
                 "Start as a first launch, in a new empty data directory that is removed at the end")
        ->excludes(dataDirOption);
    options::addParsedOption(
        app, "--seed", [&plan](std::string_view text) { return options::parseSeed(text, plan.seed); },
        "Seed of the random generator, 0 to 4294967295 (default 1)")
        ->type_name("N");
    app.add_flag("--realtime", plan.realtime, "Run at wall-clock speed instead of the fixed simulated step");
    OutsidePages& pages = plan.pages;
    app.add_flag("--open-urls", plan.openUrls,
                 "Open the outside pages in the system's browser (by default they are only logged)");
    app.add_option("--privacy-url", pages.menuPrivacyPolicy, "Address of the privacy policy")
        ->capture_default_str()
        ->each([&pages](const std::string& url) { pages.splashPrivacyPolicy = url; });
    app.add_option("--store-url", pages.storeAppDetails,
                   "The store's app-details address; the game's identifier is added as its id parameter")
        ->capture_default_str();
    app.add_option("--developer-url", pages.developerPage, "Address of the developer's store page")
        ->capture_default_str();
    addAdsOptions(app, plan.ads);
    app.add_option("--record", plan.recordPath,
                   "Write the session to FILE as a script that replays it (hunt run FILE, hunt play --script "
                   "FILE)")
        ->type_name("FILE");
    std::optional<double> until;
    options::addParsedOption(
        app, "--until",
        [&until](std::string_view text) {
            double seconds = 0.0;
            auto error = options::parseSeconds(text, kScriptMaxSeconds * 24, seconds);
            if (!error) until = seconds;
            return error;
        },
        "Stop a script or a replay at this many seconds of real time and leave the scene as it was then")
        ->type_name("SECONDS");
    app.fallthrough();

    CLI::App* demo = app.add_subcommand("demo", "Play from the launch scene with an autopilot (the default)");
    CLI::App* run = app.add_subcommand("run", "Run a script of commands and print every log line");
    std::string scriptPath;
    run->add_option("SCRIPT", scriptPath, "The script file")->required();
    (void)demo;
    CLI::App* play = app.add_subcommand("play", "Play in a desktop window with mouse and keyboard");
    PlayOptions playOptions;
    addPlayOptions(*play, playOptions);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return parseFailure(app, e, out, err);
    }

    // A script is read whole before anything starts: one that cannot be read is refused like a bad line, and
    // a recording's header decides the run before it starts.
    const bool scripted = run->parsed() || (play->parsed() && !playOptions.script.empty());
    if (!scripted && until) {
        err << "hunt: --until: stops a script or a replay; give it with `run FILE` or `play --script FILE`\n";
        return kExitUsage;
    }
#if defined(__EMSCRIPTEN__)
    // The web build has no threads: the option would only fail when the ads SDK first starts its thread.
    if (plan.ads.adEventsThread) {
        err << "hunt: --ad-events-thread: this build has no threads (the web build); run without it\n";
        return kExitUsage;
    }
#endif
    if (play->parsed()) scriptPath = playOptions.script;
    std::string scriptText;
    bool recording = false;
    RecordingHeader header;
    if (scripted) {
        if (auto error = readScriptFile(scriptPath, scriptText)) {
            err << "hunt: " << *error << "\n";
            return kExitUsage;
        }
        if (auto bad = readRecordingHeader(scriptText, recording, header)) {
            err << "hunt: " << scriptPath << ":" << bad->line << ": " << options::printable(bad->message)
                << "\n";
            return kExitUsage;
        }
    }
    if (!plan.recordPath.empty()) {
        // What no recording can hold.
        if (plan.ads.adEventsThread) {
            err << "hunt: --record: the ads SDK's events off the main thread (--ad-events-thread) arrive at "
                   "moments no recording can replay; record without it\n";
            return kExitUsage;
        }
        if (plan.openUrls) {
            err << "hunt: --record: pages opened in the browser (--open-urls) are outside the game, and a "
                   "replay "
                   "opens none; record without it\n";
            return kExitUsage;
        }
        // A recording starts empty: over a file this run reads, it would destroy what it is made from.
        for (const std::string& read : {scripted ? scriptPath : std::string(), plan.ads.adSchedule}) {
            if (sameFile(plan.recordPath, read)) {
                err << "hunt: --record: " << options::quoted(plan.recordPath) << " is "
                    << (read == plan.ads.adSchedule ? "the ad schedule" : "the script") << " this run reads; "
                    << "record to another file\n";
                return kExitUsage;
            }
        }
    }
    FreshDataDir freshDir;  // before the session, so the directory outlives the engine that writes in it
    // A replay plays in a directory of its own unless told where, and never in the user's.
    if (fresh || (recording && plan.dataDir.empty())) {
        if (auto error = freshDir.make()) {
            err << "hunt: " << *error << "\n";
            return kExitFailedRun;
        }
        plan.dataDir = freshDir.path().string();
    }
    // One Hunt at a time on a data directory (app/data_dir.h), decided before anything is read or written
    // there; a fresh directory is this run's own and locked already.
    DataDirLock dataDirLock;
    if (freshDir.path().empty()) {
        const std::filesystem::path dir =
            plan.dataDir.empty() ? defaultDataDir() : std::filesystem::path(plan.dataDir);
        if (dataDirLock.take(dir) == DataDirLock::Outcome::InUse) {
            err << "hunt: " << dataDirInUse(dir) << "\n";
            return kExitFailedRun;
        }
    }
    // The game as the recording has it, played at its pace, never the wall clock's.
    std::optional<ReplayClock> clock;
    if (recording) {
        if (auto error = planReplay(app, scriptPath, header, plan)) {
            err << "hunt: " << *error << "\n";
            return kExitUsage;
        }
        if (plan.realtime) plan.clock = &clock.emplace(EngineConfig{}.fixedStep);
    }
    // Warnings and errors that come before the output is attached, or instead of it, go to standard error.
    ConsoleLogSink problems(err, LogLevel::Warning);

    if (run->parsed()) {
        auto session = startSession(plan, err);
        if (!session) {
            ScopedLogSink shown(problems);
            held.release();
            return kExitUsage;
        }
        Engine* engine = session->engine.get();
        ScriptRunner runner(*engine, out);
        held.release();
        addScriptCommands(runner, *engine, *session->services, plan.clock);
        // Headless the script's fingers are the only ones, on the reference canvas; the window has its own.
        SimulatedAdsNetwork& network = session->services->network();
        HeadlessTouch touch(*engine, [&network] { return network.adOnScreen() != nullptr; });
        addTouchCommands(runner, touch);
        runner.setReplay(recording);
        auto failure = runner.check(scriptText);
        // A script refused whole has not played: nothing to save, and the store file is left as it was.
        if (!failure && !startRecording(*session, plan, err)) return kExitUsage;
        runner.setObserver(session->recorder.get());
        if (!failure) {
            if (until) engine->haltAt(*until);
            failure = runner.run(scriptText);
            if (!failure && engine->halted()) listWhatIsLeft(runner, *engine);
            // An orderly exit either way: what the game saved stays saved.
            engine->quit();
        }
        if (failure) {
            out.flush();
            err << "hunt: " << scriptPath;
            if (failure->line > 0) err << ":" << failure->line;
            err << ": " << options::printable(failure->message) << "\n";
            reportUnsavedStore(*session, err);
            return kExitUsage;
        }
        return reportUnsavedStore(*session, err) ? kExitFailedRun : kExitOk;
    }

    // The demo's own timeline is the story on standard output; the engine's warnings and errors go to
    // standard error, and with HUNT_LOG=1 (any value but empty or 0) every line of its log.
    const char* logAll = std::getenv("HUNT_LOG");
    const bool verbose = logAll && *logAll && std::string_view(logAll) != "0";

    if (play->parsed()) {
        if (!playFrontEnd) {
            err << "hunt: this build has no window; try `hunt demo` or `hunt run SCRIPT`\n";
            return kExitFailedRun;
        }
        // The window first: without a display nothing of the game starts, so nothing is saved.
        if (auto failure = playFrontEnd->open(playOptions)) {
            err << "hunt: " << *failure << "; try `hunt demo` or `hunt run SCRIPT` instead\n";
            return kExitFailedRun;
        }
        // A script prints every log line itself, as `hunt run` does; a person or the autopilot sees the
        // warnings and errors on standard error, as the demo does.
        ConsoleLogSink console(err, verbose ? LogLevel::Info : LogLevel::Warning);
        std::optional<ScopedLogSink> attached;
        if (playOptions.script.empty()) {
            attached.emplace(console);
            held.release();
        }
        // A person plays at the wall clock's pace; a script keeps the fixed step unless --realtime asks,
        // and a frame-rate measure runs unpaced. A recording keeps its own clock.
        if (!recording)
            plan.realtime = !playOptions.reportFps && (playOptions.script.empty() || plan.realtime);
        auto session = startSession(plan, err);
        if (!session) {
            ScopedLogSink shown(problems);
            held.release();
            return kExitUsage;
        }
        Engine& engine = *session->engine;
        AdServices& services = *session->services;
        ReplayClock* replayClock = plan.clock;
        PlaySession playSession{engine,
                                services,
                                out,
                                err,
                                scriptText,
                                [&engine, &services, replayClock](ScriptRunner& runner) {
                                    addScriptCommands(runner, engine, services, replayClock);
                                },
                                [&held] { held.release(); },
                                [&session, &plan, &err](PlaySession& s) {
                                    if (!startRecording(*session, plan, err)) return false;
                                    s.recorder = session->recorder.get();
                                    return true;
                                },
                                nullptr,
                                recording,
                                until,
                                [&engine](ScriptRunner& runner) { listWhatIsLeft(runner, engine); }};
        const int code = playFrontEnd->play(playSession);
        const bool unsaved = reportUnsavedStore(*session, err);
        if (code != kExitOk) return code;
        return unsaved ? kExitFailedRun : kExitOk;
    }
    ConsoleLogSink console(err, verbose ? LogLevel::Info : LogLevel::Warning);
    ScopedLogSink attached(console);
    held.release();
    auto session = startSession(plan, err);
    if (!session || !startRecording(*session, plan, err)) return kExitUsage;
    Engine* engine = session->engine.get();
    DemoOptions demoOptions;
    demoOptions.network = &session->services->network();
    demoOptions.analytics = &session->services->analytics();
    const int code = runDemo(*engine, out, demoOptions);
    const bool unsaved = reportUnsavedStore(*session, err);
    if (code != kExitOk) {
        out.flush();
        err << "hunt: the demo did not finish the road\n";
        return kExitFailedRun;
    }
    return unsaved ? kExitFailedRun : kExitOk;
}

}  // namespace hunt::app
