#include "app/script_runner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/kit.h"

namespace hunt::app {

namespace {

std::string stamp(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", seconds);
    return buf;
}

std::string trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc{} && ptr == end && std::isfinite(out);
}

std::string formatNumber(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

class ScriptRunner::Sink : public LogSink {
  public:
    Sink(const Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}
    void write(LogLevel level, std::string_view message) override {
        out_ << stamp(engine_.time().realtimeSinceStartup) << ' ' << logLevelName(level) << ' ' << message
             << '\n';
    }

  private:
    const Engine& engine_;
    std::ostream& out_;
};

ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out)
    : engine_(engine), out_(out), sink_(std::make_unique<Sink>(engine, out)) {
    Log::addSink(*sink_);
    addBuiltins();
}

ScriptRunner::~ScriptRunner() {
    Log::removeSink(*sink_);
}

void ScriptRunner::addCommand(std::string name, ScriptArg arg, Handler handler) {
    commands_[std::move(name)] = Entry{arg, std::move(handler)};
}

void ScriptRunner::print(std::string_view kind, std::string_view text) {
    out_ << stamp(engine_.time().realtimeSinceStartup) << ' ' << kind << ' ' << text << '\n';
}

std::optional<ScriptError> ScriptRunner::parse(std::istream& script,
                                               std::vector<ScriptCommand>& commands) const {
    std::string raw;
    int number = 0;
    while (std::getline(script, raw)) {
        ++number;
        const std::string line = trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        const auto space = line.find_first_of(" \t");
        ScriptCommand cmd{number, line.substr(0, space),
                          space == std::string::npos ? "" : trim(line.substr(space))};
        const auto it = commands_.find(cmd.name);
        if (it == commands_.end()) return ScriptError{number, "unknown command '" + cmd.name + "'"};
        const ScriptArg arg = it->second.arg;
        if (arg == ScriptArg::None && !cmd.text.empty()) {
            return ScriptError{number, "'" + cmd.name + "' takes no argument"};
        }
        if (arg == ScriptArg::Name && cmd.text.empty())
            return ScriptError{number, "'" + cmd.name + "' needs a name"};
        if (arg == ScriptArg::NameAndNumber) {
            const auto split = cmd.text.find_last_of(" \t");
            if (split == std::string::npos || !parseNumber(cmd.text.substr(split + 1), cmd.number)) {
                return ScriptError{number,
                                   "'" + cmd.name + "' needs a name and a number, got '" + cmd.text + "'"};
            }
            cmd.text = trim(cmd.text.substr(0, split));
        }
        if (arg == ScriptArg::TwoNumbers) {
            const auto split = cmd.text.find_first_of(" \t");
            if (split == std::string::npos || !parseNumber(cmd.text.substr(0, split), cmd.number) ||
                !parseNumber(trim(cmd.text.substr(split)), cmd.number2)) {
                return ScriptError{number, "'" + cmd.name + "' needs two numbers, got '" + cmd.text + "'"};
            }
        }
        if (arg == ScriptArg::Seconds || arg == ScriptArg::Count || arg == ScriptArg::Number) {
            if (!parseNumber(cmd.text, cmd.number)) {
                return ScriptError{number, "'" + cmd.name + "' needs a number, got '" + cmd.text + "'"};
            }
            if (arg != ScriptArg::Number && cmd.number < 0) {
                return ScriptError{number,
                                   "'" + cmd.name + "' needs a number of at least 0, got '" + cmd.text + "'"};
            }
            if (arg == ScriptArg::Count && cmd.number != std::floor(cmd.number)) {
                return ScriptError{number, "'" + cmd.name + "' needs a whole number, got '" + cmd.text + "'"};
            }
        }
        commands.push_back(std::move(cmd));
    }
    return std::nullopt;
}

std::optional<ScriptError> ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& cmd : commands) {
        if (engine_.quitRequested()) break;
        if (auto failure = commands_.at(cmd.name).handler(cmd)) return ScriptError{cmd.line, *failure};
    }
    return std::nullopt;
}

void ScriptRunner::addBuiltins() {
    addCommand("wait", ScriptArg::Seconds, [this](const ScriptCommand& c) -> std::optional<std::string> {
        engine_.runFor(c.number);
        return std::nullopt;
    });
    addCommand("frames", ScriptArg::Count, [this](const ScriptCommand& c) -> std::optional<std::string> {
        engine_.runFrames(static_cast<int>(c.number));
        return std::nullopt;
    });
    addCommand("press", ScriptArg::Name, [this](const ScriptCommand& c) -> std::optional<std::string> {
        for (GameObject* o : engine_.allObjects()) {
            if (!o->activeInHierarchy() || o->name() != c.text) continue;
            Button* button = o->getComponent<Button>();
            if (!button || !button->enabled()) continue;
            if (!button->click()) return "button '" + c.text + "' is not interactable";
            return std::nullopt;
        }
        return "no active button named '" + c.text + "'";
    });
    // `slide NAME VALUE`: drag the active slider named NAME (the name may contain spaces) to VALUE.
    addCommand("slide", ScriptArg::NameAndNumber,
               [this](const ScriptCommand& c) -> std::optional<std::string> {
                   const std::string& name = c.text;
                   const double value = c.number;
                   for (GameObject* o : engine_.allObjects()) {
                       if (!o->activeInHierarchy() || o->name() != name) continue;
                       Slider* slider = o->getComponent<Slider>();
                       if (!slider || !slider->enabled()) continue;
                       if (!slider->slide(static_cast<float>(value)))
                           return "slider '" + name + "' is not interactable";
                       return std::nullopt;
                   }
                   return "no active slider named '" + name + "'";
               });
    // `tap NAME`: a pointer click on the active object NAME, heard by its pointer-event trigger.
    addCommand("tap", ScriptArg::Name, [this](const ScriptCommand& c) -> std::optional<std::string> {
        for (GameObject* o : engine_.allObjects()) {
            if (!o->activeInHierarchy() || o->name() != c.text) continue;
            if (EventTrigger* e = o->getComponent<EventTrigger>();
                e && e->raise(EventTriggerType::PointerClick))
                return std::nullopt;
        }
        return "nothing active named '" + c.text + "' reacts to a tap";
    });
    // `mixer`: the mixer's volume parameters, in decibels.
    addCommand("mixer", ScriptArg::None, [this](const ScriptCommand&) -> std::optional<std::string> {
        for (const char* name : {"music", "SFX"}) {
            const auto db = engine_.mixer().GetFloat(name);
            print("mixer", std::string(name) + " " + (db ? formatNumber(*db) + " dB" : "unset"));
        }
        return std::nullopt;
    });
    addCommand("creatures", ScriptArg::None, [this](const ScriptCommand&) -> std::optional<std::string> {
        for (CreatureHealth* h : engine_.findObjectsOfType<CreatureHealth>()) {
            if (!h->dead()) print("creature", h->gameObject().name() + " " + formatNumber(h->hitPoints));
        }
        return std::nullopt;
    });
    addCommand("kill", ScriptArg::Name, [this](const ScriptCommand& c) -> std::optional<std::string> {
        for (CreatureHealth* h : engine_.findObjectsOfType<CreatureHealth>()) {
            if (h->dead() || h->gameObject().name() != c.text) continue;
            // As a shot from the player would: NPCs hear of their attacker through the hit.
            const PlayerVitals* vitals = engine_.findObjectOfType<PlayerVitals>();
            h->Kill(vitals ? DamageSource::player(vitals->gameObject()) : DamageSource{});
            return std::nullopt;
        }
        return "no live creature named '" + c.text + "'";
    });
    addCommand("hp", ScriptArg::Number, [this](const ScriptCommand& c) -> std::optional<std::string> {
        PlayerVitals* vitals = engine_.findObjectOfType<PlayerVitals>();
        if (!vitals) return std::string("there is no player in this scene");
        vitals->hitPoints = static_cast<float>(c.number);
        return std::nullopt;
    });
}

}  // namespace hunt::app
