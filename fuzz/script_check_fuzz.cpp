// The whole-script check of `hunt run` with every command a script may use: any input is either accepted or
// refused with a line and a message, never a crash or a hang, and every accepted number lies within the
// bounds its command declares (finite, whole for a count), so no handler sees what it cannot take.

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
#include "app/script_runner.h"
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

    Checker() {
        std::string error;
        services = hunt::app::AdServices::create(engine, 1, hunt::app::AdsOptions{}, error);
        if (!services) fail("the ad services did not start: " + error);
        runner = std::make_unique<hunt::app::ScriptRunner>(engine, out);
        hunt::app::addScriptCommands(*runner, engine, *services);
    }

    [[noreturn]] static void fail(const std::string& why) {
        std::fprintf(stderr, "script check: %s\n", why.c_str());
        std::abort();
    }

    static void within(const ScriptCommand& c, double v, ScriptBounds b) {
        if (!std::isfinite(v) || v < b.min || v > b.max)
            fail("line " + std::to_string(c.line) + " '" + c.name + "' accepted a number out of its bounds");
    }

    void check(const std::string& text) const {
        std::istringstream in(text);
        std::vector<ScriptCommand> commands;
        const auto failure = runner->parse(in, commands);
        const long lines = 1 + static_cast<long>(std::count(text.begin(), text.end(), '\n'));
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
