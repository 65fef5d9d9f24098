#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/ad_services.h"
#include "app/backstage_commands.h"
#include "app/data_dir.h"
#include "app/game_options.h"
#include "app/kit_commands.h"
#include "app/modes.h"
#include "app/npc_commands.h"
#include "app/options.h"
#include "app/play_front_end.h"
#include "app/pose_commands.h"
#include "app/recording.h"
#include "app/replay_commands.h"
#include "app/script_runner.h"
#include "app/store_commands.h"
#include "app/ui_commands.h"
#include "app/view_commands.h"
#include "app/wildlife_commands.h"
#include "app/world_commands.h"
#include "platform/engine.h"

namespace hunt::app {

namespace {

// The command line's options and modes, and what they read into.
struct CommandLine {
    CLI::App app{"Hunt: a first-person hunting game"};
    SessionPlan plan;
    bool fresh = false;
    std::optional<double> until;
    CLI::App* run = nullptr;
    CLI::App* play = nullptr;
    std::string scriptPath;
    PlayOptions playOptions;

    CommandLine();
    bool scripted() const { return run->parsed() || (play->parsed() && !playOptions.script.empty()); }
};

constexpr const char* kHelpFooter =
    "Exit codes: 0 the run went through; 1 the run failed: the demo did not finish the road; the store, the\n"
    "analytics events (--analytics-out) or the recording (--record) could not be written; another Hunt "
    "holds\n"
    "the data directory, or a fresh one could not be made; the window could not open (hunt play); 2 a usage\n"
    "or script error: a bad option or value, or a script that cannot be read or has a bad line (nothing was\n"
    "played), or a script line that failed when it ran (the run stopped there, saved what it had).\n"
    "\n"
    "Environment: HUNT_LOG=1 prints every engine log line on standard error under the demo's timeline;\n"
    "without it the demo prints the engine's warnings and errors there.\n"
    "\n"
    "Script commands: docs/script-commands.md lists every command a script may use.";

// The options of every mode: where the data lives, the game's own (app/game_options.h), and what the run
// writes or where it stops.
void addSessionOptions(CommandLine& cli) {
    CLI::App& app = cli.app;
    SessionPlan& plan = cli.plan;
    CLI::Option* dataDir = options::addParsedOption(
        app, "--data-dir",
        [&plan](std::string_view text) {
            std::filesystem::path path;
            auto error = options::parseDataDir(text, path);
            if (!error) plan.dataDir = path.string();
            return error;
        },
        "Where the store file lives (default: the user's data directory)");
    dataDir->type_name("DIR");
    app.add_flag("--fresh", cli.fresh,
                 "Start as a first launch, in a new empty data directory that is removed at the end")
        ->excludes(dataDir);
    addGameOptions(app, plan.game);
    options::addParsedOption(
        app, "--analytics-out",
        [&plan](std::string_view text) -> std::optional<std::string> {
            // An empty path would otherwise read as no option at all.
            if (text.empty()) return std::string("an empty path names no file");
            plan.game.ads.analyticsOut = std::string(text);
            return std::nullopt;
        },
        "Write every accepted analytics event to FILE as JSON lines")
        ->type_name("FILE");
    app.add_option("--record", plan.recordPath,
                   "Write the session to FILE as a script that replays it (hunt run FILE, hunt play --script "
                   "FILE)")
        ->type_name("FILE");
    std::optional<double>& until = cli.until;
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
}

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

CommandLine::CommandLine() {
    app.require_subcommand(0, 1);
    // A flag takes no value: `--realtime=3` is refused rather than read as a number that means yes.
    app.option_defaults()->disable_flag_override();
    app.set_version_flag("--version", std::string("hunt ") + HUNT_VERSION, "Print the version and exit");
    app.footer(kHelpFooter);
    addSessionOptions(*this);
    app.fallthrough();
    app.add_subcommand("demo", "Play from the launch scene with an autopilot (the default)");
    run = app.add_subcommand("run", "Run a script of commands and print every log line");
    run->add_option("SCRIPT", scriptPath, "The script file")->required();
    play = app.add_subcommand("play", "Play in a desktop window with mouse and keyboard");
    addPlayOptions(*play, playOptions);
}

// What was given after `--name=` on the command line, for a flag that takes no value.
std::string givenValue(const std::vector<std::string>& args, const std::string& name) {
    for (const std::string& arg : args)
        if (arg.rfind(name + "=", 0) == 0) return arg.substr(name.size() + 1);
    return {};
}

// CLI11's own words for a value it could not convert ("Could not convert: --x = v") or a value missing or
// given twice, said the way ours are.
std::string readableParseError(const CLI::App& app, const CLI::ParseError& e,
                               const std::vector<std::string>& args) {
    const std::string message = e.what();
    static const std::regex missing(R"((\S+): \d+ required (\S+) missing)");
    static const std::regex repeated(R"((\S+): At Most 1 required but received (\d+))");
    static const std::regex flagValue(R"((\S+) was given a disallowed flag override)");
    std::smatch m;
    if (std::regex_match(message, m, missing))
        return m.str(1) + ": expected a value (" + m.str(2) + "), got none";
    if (std::regex_match(message, m, repeated))
        return m.str(1) + ": given " + m.str(2) + " times, expected once";
    if (std::regex_match(message, m, flagValue)) {
        const std::string flag = m.str(1).rfind("--", 0) == 0 ? m.str(1) : "--" + m.str(1);
        return flag + ": takes no value, got " + options::quoted(givenValue(args, flag));
    }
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
int parseFailure(const CLI::App& app, const CLI::ParseError& e, const std::vector<std::string>& args,
                 std::ostream& out, std::ostream& err) {
    // The help shows each mode's own options too (play's window options), where the hints point.
    if (e.get_name() == "CallForHelp") {
        out << app.help("", CLI::AppFormatMode::All);
        return kExitOk;
    }
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e, out, err);
    err << "hunt: " << readableParseError(app, e, args) << " (hunt --help lists the options)\n";
    return kExitUsage;
}

// Whether `a` and `b` name one file (through links, hard links included).
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec) && !ec;
}

// What a recording cannot hold, and a recording that would be written over what this run reads.
std::optional<std::string> refusedRecording(const CommandLine& cli) {
    const SessionPlan& plan = cli.plan;
    if (plan.recordPath.empty()) return std::nullopt;
    if (const GameOption* option = unrecordableOption(cli.app))
        return "--record: " + std::string(option->unrecordable);
    // A recording starts empty: over a file this run reads, it would destroy what it is made from.
    const std::string& schedule = plan.game.ads.adSchedule;
    for (const std::string& read : {cli.scripted() ? cli.scriptPath : std::string(), schedule}) {
        if (sameFile(plan.recordPath, read))
            return "--record: " + options::quoted(plan.recordPath) + " is " +
                   (read == schedule ? "the ad schedule" : "the script") +
                   " this run reads; record to another file";
    }
    return std::nullopt;
}

// What comes before any session: the options that cannot go together, and the script, read whole (a
// recording's header decides the run before it starts). The exit code when the run is refused.
std::optional<int> decideRun(CommandLine& cli, ModeRun& run, RecordingHeader& header) {
    std::ostream& err = run.err;
    if (!cli.scripted() && cli.until) {
        err << "hunt: --until: stops a script or a replay; give it with `run FILE` or `play --script FILE`\n";
        return kExitUsage;
    }
#if defined(__EMSCRIPTEN__)
    // The web build has no threads: the option would only fail when the ads SDK first starts its thread.
    if (cli.plan.game.ads.adEventsThread) {
        err << "hunt: --ad-events-thread: this build has no threads (the web build); run without it\n";
        return kExitUsage;
    }
#endif
    if (cli.play->parsed()) cli.scriptPath = cli.playOptions.script;
    run.scriptPath = cli.scriptPath;
    run.until = cli.until;
    if (cli.scripted()) {
        if (auto error = readScriptFile(run.scriptPath, run.scriptText)) {
            err << "hunt: " << *error << "\n";
            return kExitUsage;
        }
        if (auto bad = readRecordingHeader(run.scriptText, run.replay, header)) {
            err << "hunt: " << run.scriptPath << ":" << bad->line << ": " << options::printable(bad->message)
                << "\n";
            return kExitUsage;
        }
    }
    if (auto refused = refusedRecording(cli)) {
        err << "hunt: " << *refused << "\n";
        return kExitUsage;
    }
    return std::nullopt;
}

// The data directory the run plays in: a fresh one of its own for --fresh and for a replay not told where
// (never the user's), and otherwise the one given or the user's, when no other Hunt holds it.
std::optional<int> claimDataDir(SessionPlan& plan, bool fresh, bool replay, FreshDataDir& freshDir,
                                DataDirLock& lock, std::ostream& err) {
    if (fresh || (replay && plan.dataDir.empty())) {
        if (auto error = freshDir.make()) {
            err << "hunt: " << *error << "\n";
            return kExitFailedRun;
        }
        plan.dataDir = freshDir.path().string();
        return std::nullopt;  // this run's own, and locked already
    }
    // Decided before anything is read or written there (app/data_dir.h).
    const std::filesystem::path dir =
        plan.dataDir.empty() ? defaultDataDir() : std::filesystem::path(plan.dataDir);
    if (lock.take(dir) == DataDirLock::Outcome::InUse) {
        err << "hunt: " << dataDirInUse(dir) << "\n";
        return kExitFailedRun;
    }
    return std::nullopt;
}

// The game as a recording's header has it: the run it recorded, in a data directory made to hold what that
// one held at its start. Game options given beside it would make another run.
std::optional<std::string> planReplay(const CommandLine& cli, const RecordingHeader& header,
                                      SessionPlan& plan) {
    if (const GameOption* given = givenGameOption(cli.app)) {
        const std::string flag(given->flag);
        return flag + ": " + options::quoted(cli.scriptPath) +
               " is a recording, whose header sets the game's options; replay it without " + flag;
    }
    const std::string analyticsOut = plan.game.ads.analyticsOut;
    plan.game = header;
    plan.game.ads.analyticsOut = analyticsOut;
    return prepareDataDir(header, plan.dataDir);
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
    CommandLine cli;
    try {
        cli.app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return parseFailure(cli.app, e, std::vector<std::string>(argv, argv + argc), out, err);
    }
    ModeRun run{cli.plan, held, out, err};
    RecordingHeader header;
    if (auto refused = decideRun(cli, run, header)) return *refused;
    FreshDataDir freshDir;  // before the session, so the directory outlives the engine that writes in it
    DataDirLock dataDirLock;
    if (auto failed = claimDataDir(cli.plan, cli.fresh, run.replay, freshDir, dataDirLock, err))
        return *failed;
    // The game as the recording has it, played at its pace, never the wall clock's.
    std::optional<ReplayClock> clock;
    if (run.replay) {
        if (auto error = planReplay(cli, header, cli.plan)) {
            err << "hunt: " << *error << "\n";
            return kExitUsage;
        }
        if (cli.plan.game.realtime) cli.plan.clock = &clock.emplace(EngineConfig{}.fixedStep);
    }
    if (cli.run->parsed()) return runScript(run);
    if (cli.play->parsed()) return playInWindow(run, cli.playOptions, playFrontEnd);
    return playDemo(run);
}

}  // namespace hunt::app
