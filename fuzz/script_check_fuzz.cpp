// The whole-script check of `hunt run` with every command a script may use: any input is either accepted or
// refused with a line and a message, never a crash or a hang, and every accepted number lies within the
// bounds its command declares (finite, whole for a count), so no handler sees what it cannot take. A
// recording's header is read first, as the command line reads it, and its frames are checked with a clock
// when the header says they carry their durations.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/ad_services.h"
#include "app/cli.h"
#include "app/recording.h"
#include "app/replay_commands.h"
#include "app/script_runner.h"
#include "app/touch_commands.h"
#include "platform/engine.h"

namespace {

using hunt::app::ScriptArg;
using hunt::app::ScriptBounds;
using hunt::app::ScriptCommand;

// Listings and log lines would go here; parsing prints nothing, and nothing runs.
class NullBuffer : public std::streambuf {
  protected:
    int_type overflow(int_type c) override { return c; }
};

struct Checker {
    NullBuffer nothing;
    std::ostream out{&nothing};
    hunt::Engine engine{hunt::EngineConfig{}};  // an empty data directory: the store lives in memory
    std::unique_ptr<hunt::app::AdServices> services;
    std::unique_ptr<hunt::app::ScriptRunner> runner;
    hunt::app::ReplayClock clock{1.0 / 60.0};
    std::unique_ptr<hunt::app::ScriptRunner> timedRunner;  // for a recording at the wall clock's pace
    hunt::app::HeadlessTouch touch{engine, [] { return false; }};

    Checker() {
        std::string error;
        services = hunt::app::AdServices::create(engine, 1, hunt::app::AdsOptions{}, error);
        if (!services) fail("the ad services did not start: " + error);
        runner = std::make_unique<hunt::app::ScriptRunner>(engine, out);
        hunt::app::addScriptCommands(*runner, engine, *services);
        timedRunner = std::make_unique<hunt::app::ScriptRunner>(engine, out);
        hunt::app::addScriptCommands(*timedRunner, engine, *services, &clock);
        hunt::app::addTouchCommands(*runner, touch);
        hunt::app::addTouchCommands(*timedRunner, touch);
    }

    [[noreturn]] static void fail(const std::string& why) {
        std::fprintf(stderr, "script check: %s\n", why.c_str());
        std::abort();
    }

    static void within(const ScriptCommand& c, double v, ScriptBounds b) {
        if (!std::isfinite(v) || v < b.min || v > b.max)
            fail("line " + std::to_string(c.line) + " '" + c.name + "' accepted a number out of its bounds");
    }

    // A frame's duration and input, read again as its command will read them.
    static void frameWithin(const ScriptCommand& c, bool timed) {
        hunt::app::RecordedFrame frame;
        const bool isFrame = c.name == "f";
        const auto bad = isFrame ? hunt::app::parseFrame(c.text, timed, frame)
                                 : hunt::app::parseInput(c.text, frame.input);
        if (bad) fail("line " + std::to_string(c.line) + " accepted input its command refuses: " + *bad);
        if (frame.nanoseconds)
            within(c, static_cast<double>(*frame.nanoseconds), hunt::app::kFrameNanoseconds);
        if (frame.nanoseconds.has_value() != (isFrame && timed)) fail("a frame's duration where it has none");
        const hunt::app::InputChange& in = frame.input;
        if (in.move) {
            within(c, in.move->x, {-1, 1});
            within(c, in.move->y, {-1, 1});
        }
        if (in.look) {
            within(c, in.look->x, {-1e6, 1e6});
            within(c, in.look->y, {-180, 180});
        }
        if (in.scroll) within(c, *in.scroll, {-1e6, 1e6});
    }

    void check(std::string text) const {
        const long lines = 1 + static_cast<long>(std::count(text.begin(), text.end(), '\n'));
        bool recording = false;
        hunt::app::RecordingHeader header;
        if (const auto refused = hunt::app::readRecordingHeader(text, recording, header)) {
            if (refused->message.empty()) fail("a header refused without a message");
            if (refused->line < 1 || refused->line > lines)
                fail("a header refusal naming a line that is not there");
            return;
        }
        if (lines != 1 + static_cast<long>(std::count(text.begin(), text.end(), '\n')))
            fail("reading the header moved the lines");
        const bool timed = recording && header.realtime;
        std::istringstream in(text);
        std::vector<ScriptCommand> commands;
        const auto failure = (timed ? timedRunner : runner)->parse(in, commands);
        if (failure) {
            if (failure->message.empty()) fail("a refusal without a message");
            if (failure->line < 0 || failure->line > lines) fail("a refusal naming a line that is not there");
            return;
        }
        int previous = 0;
        for (const ScriptCommand& c : commands) {
            if (c.line <= previous || c.line > lines) fail("commands out of line order");
            previous = c.line;
            const auto arg = runner->argument(c.name);
            if (!arg) fail("accepted an unknown command '" + c.name + "'");
            if (c.name == "f" || c.name == "i") frameWithin(c, timed);
            if (c.name == "touch") {
                hunt::app::TouchLine line;
                if (hunt::app::parseTouchLine(c.text, line)) fail("'touch' accepted a line it refuses");
                within(c, static_cast<double>(line.id), {0, 1e9});
                within(c, line.at.x, {-1e5, 1e5});
                within(c, line.at.y, {-1e5, 1e5});
            }
            using Kind = ScriptArg::Kind;
            switch (arg->kind()) {
                case Kind::None:
                    if (!c.text.empty()) fail("'" + c.name + "' accepted an argument");
                    break;
                case Kind::Name:
                    if (c.text.empty()) fail("'" + c.name + "' accepted no name");
                    break;
                case Kind::OptionalName: break;  // a name or nothing: any text will do
                case Kind::Count:
                    if (c.number != std::floor(c.number)) fail("'" + c.name + "' accepted a fraction");
                    within(c, c.number, arg->first());
                    break;
                case Kind::Seconds:
                case Kind::Number:
                case Kind::NameAndNumber: within(c, c.number, arg->first()); break;
                case Kind::TwoNumbers:
                    within(c, c.number, arg->first());
                    within(c, c.number2, arg->second());
                    break;
            }
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Checker* const checker = new Checker;  // built once; never torn down
    checker->check(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
