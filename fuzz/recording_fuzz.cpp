// A recording, as anyone may send one, read and replayed the way `hunt run FILE` replays it. Past the header
// and the frames' syntax (script_check covers those), for every input that reads as a recording:
// - its header written again reads back as the same header, written the same;
// - the session it names starts (the ad services accept its options) in a data directory made to hold what
//   it names, and its `store-at-start` loads from that directory with the same values;
// - once its body is accepted, replaying it while recording, then replaying that recording, gives the same
//   log and the same store: a recording is the whole of a session.
// Short bodies only are played (a few hundred frames at most); `crash` would end the fuzzer itself.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ads/admob_manager.h"
#include "app/ad_services.h"
#include "app/cli.h"
#include "app/recording.h"
#include "app/replay_commands.h"
#include "app/script_runner.h"
#include "app/session.h"
#include "app/session_recorder.h"
#include "content/baked_meshes.h"
#include "content/scenes.h"
#include "level/ui_button_handler.h"
#include "menus/alert_message.h"
#include "platform/engine.h"
#include "platform/engine/prefs_format.h"

namespace {

namespace fs = std::filesystem;
using namespace hunt;
using namespace hunt::app;

[[noreturn]] void fail(const std::string& why, const std::string& detail = "") {
    std::fprintf(stderr, "recording: %s\n%s\n", why.c_str(), detail.c_str());
    std::abort();
}

const fs::path& scratch() {
    static const fs::path dir = [] {
        std::string name = (fs::temp_directory_path() / "hunt-recording-fuzz-XXXXXX").string();
        if (!::mkdtemp(name.data())) fail("no scratch directory");
        return fs::path(name);
    }();
    return dir;
}

constexpr double kMaxFrames = 600;  // what one input may play, in frames

// Frames the body asks for, as far as it can be told before it runs; a command not known to be short counts
// as too long.
double framesAsked(const std::vector<ScriptCommand>& commands) {
    double frames = 0;
    for (const ScriptCommand& c : commands) {
        if (c.name == "crash") return kMaxFrames + 1;
        if (c.name == "f") frames += 1;
        if (c.name == "frames") frames += c.number;
        if (c.name == "wait" || c.name == "walk") frames += c.number * 60 + 1;
        if (c.name == "view" || c.name == "zoom") frames += 120;
    }
    return frames + static_cast<double>(commands.size());
}

struct Played {
    bool stopped = false;  // a line failed when it ran
    std::string log;
    prefs_format::Values store;
    std::string recording;
};

// One replay of `body` in a data directory made from `header`, recorded to `recordTo`. Nothing when the body
// is refused or too long to play here; `mustPlay` makes a refusal a finding.
std::optional<Played> replay(const std::string& body, const RecordingHeader& header, const fs::path& recordTo,
                             bool mustPlay) {
    const fs::path data = scratch() / "data";
    std::error_code ec;
    fs::remove_all(data, ec);
    if (auto bad = prepareDataDir(header, data)) fail("the data directory cannot be made", *bad);
    UIButtonHandler::levelIndex = 0;
    AlertMessage::instance.reset();
    AdmobManager::_isInitialized.reset();

    EngineConfig config;
    config.dataDir = data;
    config.seed = header.seed;
    config.realtime = header.realtime;
    std::optional<ReplayClock> clock;
    if (header.realtime) {
        clock.emplace(EngineConfig{}.fixedStep);
        config.frameClock = [&clock] { return clock->take(); };
    }
    applyDeviceOptions(config, header.ads);
    applyContentSettings(header);
    Engine engine(config);
    if (!mustPlay) {
        // The store the header names loads unchanged from the directory made for it.
        prefs_format::Values named;
        if (!prefs_format::parse(header.storeAtStart, named).error.empty())
            fail("store-at-start was accepted but is no store", header.storeAtStart);
        if (!prefs_format::sameValues(named, engine.prefs().values()))
            fail("store-at-start did not load unchanged", header.storeAtStart);
    }
    std::string error;
    auto services = AdServices::create(engine, header.seed, header.ads, error);
    if (!services) fail("the session a header names does not start", error);
    content::registerScenes(engine);
    engine.navigation().setBakedMeshes(content::bakedMeshes());
    engine.scenes().loadScene(0);

    std::ostringstream log;
    Played played;
    {
        ScriptRunner runner(engine, log);
        addScriptCommands(runner, engine, *services, clock ? &*clock : nullptr);
        runner.setReplay(true);
        std::istringstream script(body);
        std::vector<ScriptCommand> commands;
        if (auto refused = runner.parse(script, commands)) {
            if (mustPlay) fail("a recording made by a replay is refused: " + refused->message, body);
            return std::nullopt;
        }
        if (!mustPlay && framesAsked(commands) > kMaxFrames) return std::nullopt;
        auto recorder =
            SessionRecorder::open(recordTo.string(), sessionHeader(engine, *services, header), error);
        if (!recorder) fail("cannot record", error);
        recorder->attach(engine);
        runner.setObserver(recorder.get());
        const auto stopped = runner.run(commands);
        if (!stopped) engine.quit();
        runner.setObserver(nullptr);
        if (auto why = recorder->finish()) fail("the recording could not be written", *why);
        played.stopped = stopped.has_value();
    }
    // The recorder's own remarks are about the recording, not the session.
    std::istringstream lines(log.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" Recording: ") == std::string::npos) played.log += line + "\n";
    }
    played.store = engine.prefs().values();
    std::string text;
    if (auto bad = readScriptFile(recordTo.string(), text)) fail("the recording cannot be read back", *bad);
    played.recording = std::move(text);
    return played;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    std::string script(reinterpret_cast<const char*>(data), size);
    bool recording = false;
    RecordingHeader header;
    if (readRecordingHeader(script, recording, header) || !recording) return 0;

    // The header written again reads back as the same header.
    const std::string written = writeRecordingHeader(header);
    std::string again = written;
    bool recordingAgain = false;
    RecordingHeader reread;
    if (auto bad = readRecordingHeader(again, recordingAgain, reread))
        fail("a written header is refused: " + bad->message, written);
    if (!recordingAgain || writeRecordingHeader(reread) != written)
        fail("a written header reads back otherwise", written + "---\n" + writeRecordingHeader(reread));

    const auto first = replay(script, header, scratch() / "first.hunt", false);
    // A replay stopped by a line that failed has its recording up to that line, which fails again there.
    if (!first || first->stopped) return 0;
    // The recording of the replay, replayed: the same session.
    std::string body = first->recording;
    bool isRecording = false;
    RecordingHeader recorded;
    if (auto bad = readRecordingHeader(body, isRecording, recorded))
        fail("the replay's recording has a bad header: " + bad->message, first->recording);
    const auto second = replay(body, recorded, scratch() / "second.hunt", true);
    if (!second || second->stopped)
        fail("the replay's recording stops where the replay did not", second ? second->log : "");
    if (second->log != first->log)
        fail("the recording replays with another log", first->log + "---\n" + second->log);
    if (!prefs_format::sameValues(second->store, first->store))
        fail("the recording replays with another store");
    return 0;
}
