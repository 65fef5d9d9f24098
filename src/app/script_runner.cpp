/*
 * Runs a text script against the engine, one command to a line. A line goes through parseLine,
 * which strips the comment, looks the name up, fills in the numbers and calls the command's
 * checker; runOne then calls the handler. Checking makes the same pass without running handlers,
 * so a caller can refuse a whole script before its first command plays. Commands therefore have to
 * be registered, and the replay flag set, before the check. Printed lines and log messages share
 * one stream, stamped with the engine's time.
 */
#include "app/script_runner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>

#include "platform/compat.h"
#include "platform/kit.h"

namespace hunt::app {

namespace {

// Rounds to milliseconds: 12.3456 becomes 12.346.
std::string stamp(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", seconds);
    return buf;
}

// The whole text has to be the number: "5x" stops short of the end and fails, as do an empty text
// and an infinity or NaN.
bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto [ptr, ec] = compat::from_chars(begin, end, out);
    return ec == std::errc{} && ptr == end && std::isfinite(out);
}

// A bound as people write it: 3600, not 3.6e+03; 1000000, not 1e+06.
std::string boundText(double v) {
    char buf[64];
    // Whole values below 1e15 are written in full, and others get %g's six significant digits. The
    // size test also keeps %.0f inside the buffer, as a large double can run to over 300 digits.
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string rangeText(ScriptBounds b) {
    return "from " + boundText(b.min) + " to " + boundText(b.max);
}

// Fills in the command's numbers from its text, or says what is wrong with them.
std::optional<std::string> parseArgument(const ScriptArg& arg, ScriptCommand& cmd) {
    const std::string quotedName = "'" + cmd.name + "'";
    const std::string got = ", got '" + cmd.text + "'";
    using Kind = ScriptArg::Kind;
    switch (arg.kind()) {
        case Kind::None:
            if (!cmd.text.empty()) return quotedName + " takes no argument";
            return std::nullopt;
        case Kind::Name:
            if (cmd.text.empty()) return quotedName + " needs a name";
            return std::nullopt;
        // What the text may hold is left to the command's own checker, as `f` does.
        case Kind::OptionalName: return std::nullopt;
        case Kind::NameAndNumber: {
            // Splits at the last blank: "Music Volume 0.5" gives the name "Music Volume" and the
            // number 0.5. The text arrives trimmed, so something always follows that blank.
            const auto split = cmd.text.find_last_of(" \t");
            if (split == std::string::npos || !parseNumber(cmd.text.substr(split + 1), cmd.number))
                return quotedName + " needs a name and a number" + got;
            if (!arg.first().contains(cmd.number))
                return quotedName + " needs a number " + rangeText(arg.first()) + " after the name" + got;
            // From here on the text is the name alone, which is what the handler looks up. It
            // cannot be empty, because a trimmed text starts with a non-blank.
            cmd.text = trimBlanks(cmd.text.substr(0, split));
            return std::nullopt;
        }
        case Kind::TwoNumbers: {
            // Splits at the first blank, and all the rest must be one number: "1  2" gives 1 and
            // 2, while "1 2 3" leaves "2 3", which does not parse.
            const auto split = cmd.text.find_first_of(" \t");
            if (split == std::string::npos || !parseNumber(cmd.text.substr(0, split), cmd.number) ||
                !parseNumber(trimBlanks(cmd.text.substr(split)), cmd.number2))
                return quotedName + " needs two numbers" + got;
            if (!arg.first().contains(cmd.number) || !arg.second().contains(cmd.number2)) {
                if (arg.first() == arg.second())
                    return quotedName + " needs two numbers " + rangeText(arg.first()) + got;
                return quotedName + " needs two numbers, the first " + rangeText(arg.first()) +
                       " and the second " + rangeText(arg.second()) + got;
            }
            return std::nullopt;
        }
        // The three kinds differ in the wording of the message, and Count also refuses a fraction.
        // That test comes before the range, so 2.5 is called not whole even when it is out of
        // range too.
        case Kind::Seconds:
        case Kind::Count:
        case Kind::Number: {
            if (!parseNumber(cmd.text, cmd.number)) return quotedName + " needs a number" + got;
            const bool count = arg.kind() == Kind::Count;
            if (count && cmd.number != std::floor(cmd.number))
                return quotedName + " needs a whole number" + got;
            if (!arg.first().contains(cmd.number)) {
                const char* what = count                         ? " needs a whole number "
                                   : arg.kind() == Kind::Seconds ? " needs a number of seconds "
                                                                 : " needs a number ";
                return quotedName + what + rangeText(arg.first()) + got;
            }
            return std::nullopt;
        }
    }
    // A kind with no case above ends here, so its command is refused instead of running with unset
    // numbers.
    return quotedName + " has an argument of no known kind";
}

// Six significant digits, for reading and not for exact copies: 0.1234567 prints as 0.123457.
std::string formatNumber(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

// Writes log messages in the same shape as print, time first and then the kind, so both can be
// read as one sequence. It keeps references, so the engine and the stream have to outlive it.
class ScriptRunner::Sink : public LogSink {
  public:
    Sink(const Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}
    void write(LogLevel level, std::string_view message) override {
        out_ << stamp(engine_.time().realtimeSinceStartup) << ' ' << logLevelName(level) << ' '
             << plainText(message) << '\n';
    }

  private:
    const Engine& engine_;
    std::ostream& out_;
};

// Log messages reach `out` from here on. The built-in commands go in first, so a command added
// later under the same name replaces the built-in one.
ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out)
    : engine_(engine), out_(out), sink_(std::make_unique<Sink>(engine, out)) {
    Log::addSink(*sink_);
    addBuiltins();
}

// Members are destroyed after this body, so the log lets go of the sink while it still exists.
ScriptRunner::~ScriptRunner() {
    Log::removeSink(*sink_);
}

// True when something lies over the UI and the command must not reach it. The command then counts
// as done, not failed: the observer is told of the refusal, the output names the cover, and the
// script goes on. With no cover function set, nothing is covered.
bool ScriptRunner::covered(const ScriptCommand& c) {
    const std::optional<std::string> cover = cover_ ? cover_() : std::nullopt;
    if (!cover) return false;
    if (observer_) {
        std::string line = c.name + " " + c.text;
        // parseArgument took the number off a slide's text, so it is put back here to make the
        // full line, as in "slide Music 0.5".
        if (c.name == "slide") line += " " + formatNumber(static_cast<float>(c.number));
        observer_->commandRefused(line);
    }
    print(c.name, c.text + ": " + *cover);
    return true;
}

void ScriptRunner::addCommand(std::string name, ScriptArg arg, Handler handler, Checker check) {
    add(std::move(name), arg, std::move(handler), std::move(check), false);
}

// A driving command runs without the observer's commandStarting and commandEnded calls. The
// observer can still hear of one through commandRefused, when the UI is covered.
void ScriptRunner::addDrivingCommand(std::string name, ScriptArg arg, Handler handler, Checker check) {
    add(std::move(name), arg, std::move(handler), std::move(check), true);
}

// An unknown name gives false as well, so the answer does not tell it from a command that does not
// drive.
bool ScriptRunner::drives(std::string_view name) const {
    const auto it = commands_.find(name);
    return it != commands_.end() && it->second.drives;
}

void ScriptRunner::add(std::string name, ScriptArg arg, Handler handler, Checker check, bool drives) {
    // A range that is not finite or runs backwards would let through what the bounds exist to stop.
    assert(!arg.takesNumbers() || (std::isfinite(arg.first().min) && std::isfinite(arg.first().max) &&
                                   arg.first().min <= arg.first().max && std::isfinite(arg.second().min) &&
                                   std::isfinite(arg.second().max) && arg.second().min <= arg.second().max));
    // Adding a name again replaces its whole entry: argument, handler, checker and the driving
    // mark.
    commands_.insert_or_assign(std::move(name), Entry{arg, std::move(handler), std::move(check), drives});
}

// `what` is set into parseLine's message right after the quoted name, so it has to read as a verb
// phrase, such as "writes a file".
void ScriptRunner::keepOutOfReplays(std::string name, std::string what) {
    outOfReplays_.insert_or_assign(std::move(name), std::move(what));
}

void ScriptRunner::print(std::string_view kind, std::string_view text) {
    out_ << stamp(engine_.time().realtimeSinceStartup) << ' ' << kind << ' ' << text << '\n';
}

// Empty for an unknown name, unlike a command that takes no argument, which gives ScriptArg::None.
std::optional<ScriptArg> ScriptRunner::argument(std::string_view name) const {
    const auto it = commands_.find(name);
    if (it == commands_.end()) return std::nullopt;
    return it->second.arg;
}

std::vector<std::string> ScriptRunner::commandNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : commands_)
        names.push_back(name);
    return names;
}

// The order of the tests decides which message is given: unknown name, kept out of replays, bad
// argument, then the command's own checker. A checker can so rely on numbers that are parsed and
// within bounds. A blank line leaves `cmd` as it was.
std::optional<ScriptError> ScriptRunner::parseLine(std::string_view raw, int number, ScriptCommand& cmd,
                                                   bool& blank) const {
    // Cutting at the '#' comes first, so "wait 2 # settle" is read as "wait 2", and no argument
    // can hold a bare '#'. Without one, find gives npos and the whole line stays.
    const std::string line = trimBlanks(raw.substr(0, raw.find('#')));
    blank = line.empty();
    if (blank) return std::nullopt;
    const auto space = line.find_first_of(" \t");
    // A new command each time resets the numbers, so none is left over from the line before when
    // the caller reuses one object.
    cmd = ScriptCommand{number, line.substr(0, space),
                        space == std::string::npos ? "" : trimBlanks(line.substr(space))};
    const auto it = commands_.find(cmd.name);
    if (it == commands_.end()) return ScriptError{number, "unknown command '" + cmd.name + "'"};
    // The flag counts at the moment a line is parsed, so it has to be set before check for the
    // recording to be refused ahead of its first command.
    if (const auto out = outOfReplays_.find(cmd.name); replay_ && out != outOfReplays_.end())
        return ScriptError{number, "'" + cmd.name + "' " + out->second +
                                       ", which a replay never does; this recording is refused whole"};
    if (auto error = parseArgument(it->second.arg, cmd)) return ScriptError{number, *error};
    if (it->second.check) {
        if (auto error = it->second.check(cmd)) return ScriptError{number, *error};
    }
    return std::nullopt;
}

// Appends to `commands` and stops at the first error, leaving the lines before it in the list.
// After an error the list is only part of the script.
std::optional<ScriptError> ScriptRunner::parse(std::istream& script,
                                               std::vector<ScriptCommand>& commands) const {
    std::string raw;
    int number = 0;
    while (std::getline(script, raw)) {
        if (number == std::numeric_limits<int>::max()) return ScriptError{0, "the script has too many lines"};
        ++number;
        ScriptCommand cmd;
        bool blank = false;
        if (auto error = parseLine(raw, number, cmd, blank)) return error;
        if (!blank) commands.push_back(std::move(cmd));
    }
    // getline ends on a read error as on the end of the file; only the stream's state tells them apart.
    if (script.bad()) return ScriptError{0, "the script could not be read to its end"};
    return std::nullopt;
}

namespace {

// Calls `each(line, number)` for every line of `text`, until it returns an error or asks to stop.
template <class Each>
std::optional<ScriptError> eachLine(std::string_view text, Each each) {
    int number = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (number == std::numeric_limits<int>::max()) return ScriptError{0, "the script has too many lines"};
        ++number;
        const std::size_t end = std::min(text.find('\n', at), text.size());
        bool stop = false;
        if (auto error = each(text.substr(at, end - at), number, stop)) return error;
        if (stop) break;
        at = end + 1;
    }
    return std::nullopt;
}

}  // namespace

// The parsed commands are dropped one by one, so a long script takes no extra memory. What depends
// on the game's state, such as whether a button exists, is not seen here and can still fail in
// run.
std::optional<ScriptError> ScriptRunner::check(std::string_view text) const {
    ScriptCommand cmd;
    return eachLine(text, [&](std::string_view raw, int number, bool&) {
        bool blank = false;
        return parseLine(raw, number, cmd, blank);
    });
}

std::optional<ScriptError> ScriptRunner::run(std::string_view text) {
    ScriptCommand cmd;
    return eachLine(text, [&](std::string_view raw, int number, bool& stop) -> std::optional<ScriptError> {
        bool blank = false;
        if (auto error = parseLine(raw, number, cmd, blank)) return error;
        if (blank) return std::nullopt;
        // Asked before each command, so one that quits or halts the game is the last to run.
        // Ending early this way is not an error.
        stop = engine_.quitRequested() || engine_.halted();
        if (stop) return std::nullopt;
        return runOne(cmd);
    });
}

// The name has to be one that parsing accepted, since at() throws for an unknown one. The observer
// hears of the end even when the handler reports a failure, so a start is not left open by it.
std::optional<ScriptError> ScriptRunner::runOne(const ScriptCommand& cmd) {
    const Entry& entry = commands_.at(cmd.name);
    ScriptObserver* observer = entry.drives ? nullptr : observer_;
    if (observer) observer->commandStarting(cmd, entry.arg);
    auto failure = entry.handler(cmd);
    if (observer) observer->commandEnded(cmd);
    if (failure) return ScriptError{cmd.line, *failure};
    return std::nullopt;
}

// For commands parsed beforehand. Nothing is checked again here, so the list has to come from
// parse.
std::optional<ScriptError> ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& cmd : commands) {
        if (engine_.quitRequested() || engine_.halted()) break;
        if (auto failure = runOne(cmd)) return failure;
    }
    return std::nullopt;
}

// Calls the handlers directly, so the observer hears nothing and a failure is dropped. Names that
// are not registered, or that take an argument, are passed over, which lets one list serve runners
// with different commands.
void ScriptRunner::runListings(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const auto it = commands_.find(std::string_view(name));
        if (it == commands_.end() || it->second.arg.kind() != ScriptArg::Kind::None) continue;
        (void)it->second.handler(ScriptCommand{0, name, ""});
    }
}

// The handlers hold `this`, so the runner has to stay at one address for as long as they can be
// called.
void ScriptRunner::addBuiltins() {
    addDrivingCommand("wait", ScriptArg::Seconds,
                      [this](const ScriptCommand& c) -> std::optional<std::string> {
                          engine_.runFor(c.number);
                          return std::nullopt;
                      });
    // An hour of frames at the default step, as `wait` allows an hour.
    addDrivingCommand("frames", ScriptArg::Count.within(0, kScriptMaxSeconds * 60),
                      [this](const ScriptCommand& c) -> std::optional<std::string> {
                          // The cast loses nothing: Count lets through whole numbers alone, and
                          // the bound, 3600 * 60 = 216000, is far inside an int.
                          engine_.runFrames(static_cast<int>(c.number));
                          return std::nullopt;
                      });
    // The cover is asked about first, so a press under it succeeds without effect even when no
    // such button exists. Uncovered, a missing button and one that refuses the click give
    // different messages.
    addDrivingCommand("press", ScriptArg::Name, [this](const ScriptCommand& c) -> std::optional<std::string> {
        if (covered(c)) return std::nullopt;
        Button* button = activeButton(engine_, c.text);
        if (!button) return "no active button named '" + c.text + "'";
        if (!button->click()) return "button '" + c.text + "' is not interactable";
        return std::nullopt;
    });
    // `slide NAME VALUE`: drag the active slider named NAME (the name may contain spaces) to VALUE.
    addDrivingCommand("slide", ScriptArg::NameAndNumber,
                      [this](const ScriptCommand& c) -> std::optional<std::string> {
                          if (covered(c)) return std::nullopt;
                          Slider* slider = activeSlider(engine_, c.text);
                          if (!slider) return "no active slider named '" + c.text + "'";
                          if (!slider->slide(static_cast<float>(c.number)))
                              return "slider '" + c.text + "' is not interactable";
                          return std::nullopt;
                      });
    // `tap NAME`: a pointer click on the active object NAME, heard by its pointer-event trigger.
    addDrivingCommand("tap", ScriptArg::Name, [this](const ScriptCommand& c) -> std::optional<std::string> {
        if (covered(c)) return std::nullopt;
        EventTrigger* trigger = tappable(engine_, c.text);
        // A trigger whose raise returns false ends in the same message as no trigger at all.
        if (trigger && trigger->raise(EventTriggerType::PointerClick)) return std::nullopt;
        return "nothing active named '" + c.text + "' reacts to a tap";
    });
    // `mixer`: the mixer's volume parameters, in decibels.
    addCommand("mixer", ScriptArg::None, [this](const ScriptCommand&) -> std::optional<std::string> {
        for (const char* name : {"music", "SFX"}) {
            // A parameter without a value still gets its line, so the listing has the same two
            // names each time.
            const auto db = engine_.mixer().GetFloat(name);
            print("mixer", std::string(name) + " " + (db ? formatNumber(*db) + " dB" : "unset"));
        }
        return std::nullopt;
    });
    // Dead creatures are left out, so what is listed is what `kill` can still find.
    addCommand("creatures", ScriptArg::None, [this](const ScriptCommand&) -> std::optional<std::string> {
        for (CreatureHealth* h : engine_.findObjectsOfType<CreatureHealth>()) {
            if (!h->dead()) print("creature", h->gameObject().name() + " " + formatNumber(h->hitPoints));
        }
        return std::nullopt;
    });
    // Kills one creature a call, the first live one of that name. The dead are passed over, so
    // giving the command again reaches the next of the same name.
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
        // Writes the field directly instead of going through a hit, as `kill` does.
        vitals->hitPoints = static_cast<float>(c.number);
        return std::nullopt;
    });
}

namespace {

// The first active object named `name`, in creation order, whose component T `takes` says yes to.
template <class T, class Takes>
T* firstActive(const Engine& engine, std::string_view name, Takes takes) {
    for (GameObject* o : engine.allObjects()) {
        if (!o->activeInHierarchy() || o->name() != name) continue;
        // A missing or refused component does not end the search, so a disabled button does not
        // hide an enabled one of the same name further on.
        if (T* t = o->getComponent<T>(); t && takes(*t)) return t;
    }
    return nullptr;
}

}  // namespace

// '\r' counts as a blank, so "  wait 2\r" becomes "wait 2": first is 2, last is 7, and 6
// characters are kept. Text of blanks alone gives an empty string.
std::string trimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

// A button that is enabled but not interactable is still returned, so that `press` can say so
// instead of calling it missing. activeSlider does the same for `slide`.
Button* activeButton(const Engine& engine, std::string_view name) {
    return firstActive<Button>(engine, name, [](const Button& b) { return b.enabled(); });
}

Slider* activeSlider(const Engine& engine, std::string_view name) {
    return firstActive<Slider>(engine, name, [](const Slider& s) { return s.enabled(); });
}

// A trigger that listens for other events but not for a click is passed over, and the search goes
// on.
EventTrigger* tappable(const Engine& engine, std::string_view name) {
    return firstActive<EventTrigger>(engine, name, [](const EventTrigger& e) {
        return e.isActiveAndEnabled() && std::any_of(e.triggers.begin(), e.triggers.end(), [](const auto& t) {
                   return t.eventID == EventTriggerType::PointerClick;
               });
    });
}

// Returns the message on failure and nothing on success. `text` is left alone until the file has
// passed the checks on its kind and size; after a failed read it holds a part of the file.
std::optional<std::string> readScriptFile(const std::string& path, std::string& text) {
    const std::string name = "script '" + path + "'";
    // Reads errno, so it has to be called straight after the call that failed. The returned
    // message is built before the Closer runs, so close cannot change errno first.
    const auto failed = [&](const char* doing) {
        return "cannot " + std::string(doing) + " " + name + ": " + std::strerror(errno);
    };
    // Non-blocking, so that a pipe with no writer is refused instead of waited for; the kind is checked
    // on what was opened, not on the path, which could change in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failed("open");
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return failed("read");
    if (S_ISDIR(info.st_mode)) return "cannot run " + name + ": it is a directory";
    if (!S_ISREG(info.st_mode)) return "cannot run " + name + ": it is not a regular file";
    // Refuses by the measured size before reading anything. The shift turns bytes into units of
    // 1048576, rounding down.
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxScriptBytes) {
        return "cannot run " + name + ": it is larger than " + std::to_string(kMaxScriptBytes >> 20) +
               " MB, too large for a script";
    }
    text.clear();
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal can interrupt a read before any data arrives, which is no failure, so it is
        // tried again. A short read is fine too, as only 0 means the end.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed("read");
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        // The file may have grown since it was measured.
        if (text.size() > kMaxScriptBytes) return "cannot run " + name + ": it is too large for a script";
    }
    // A carriage return alone ends a line too (an old editor's line ends): read as one line, the whole
    // file would be the comment that starts it, and play nothing. One before a newline is trimmed anyway.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Replaced in place, so the length stays the same: "a\rb\r\n" becomes "a\nb\r\n", two
        // lines. The size test comes first so that a '\r' at the very end is not looked past.
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) text[i] = '\n';
    }
    return std::nullopt;
}

}  // namespace hunt::app
