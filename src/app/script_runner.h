#pragma once
// `hunt run SCRIPT`: a scripted session for tests and bug reports.
//
// The whole script is parsed before anything runs, so a malformed line stops the run before it has touched
// the game; a line that names something missing (a button, a creature) stops it when reached. Either way
// the error names the line, and the caller still quits in order, so nothing already saved is lost.
// Every engine log line is printed as "<real seconds, 3 decimals> <info|warning|error> <message>".

#include <cstddef>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace hunt::app {

struct ScriptError {
    int line;  // 1-based; 0 when the error is not about one line
    std::string message;
};

// The range a script number must fall in, both ends included.
struct ScriptBounds {
    double min;
    double max;
    constexpr bool contains(double v) const { return v >= min && v <= max; }
    constexpr bool operator==(const ScriptBounds&) const = default;
};

// What a command takes after its name, and the range of its numbers, checked when the script is parsed so
// that a handler never sees a number it cannot take:
// Seconds: a number of seconds, 0 to an hour of simulated time unless declared otherwise.
// Count: a whole number, 0 to a million unless declared otherwise; always within an int.
// Number: any number from -1e6 to 1e6 unless declared otherwise.
// Name: some text (which may contain spaces).
// OptionalName: some text or nothing, as in `ads` and `ads report`.
// NameAndNumber: a name (which may contain spaces) and a number, the last word, as in `slide MusicSlider
// 0.5`; the number as for Number.
// TwoNumbers: two numbers, as in `look 90 -10`, each as for Number.
// Every number is finite. A command declares its own range where it is added, as in
// `ScriptArg::Count.within(1, 9)` or `ScriptArg::TwoNumbers.within({-3600, 3600}, {-90, 90})`.
class ScriptArg {
  public:
    enum class Kind { None, Seconds, Count, Number, Name, NameAndNumber, TwoNumbers, OptionalName };
    static const ScriptArg None, Seconds, Count, Number, Name, NameAndNumber, TwoNumbers, OptionalName;

    // This command's range for every number it takes; for a Count the range is kept within an int.
    constexpr ScriptArg within(double min, double max) const { return within({min, max}, {min, max}); }
    // The ranges of the first and the second of TwoNumbers.
    constexpr ScriptArg within(ScriptBounds first, ScriptBounds second) const {
        if (kind_ == Kind::Count) {
            first = intRange(first);
            second = intRange(second);
        }
        return ScriptArg(kind_, first, second);
    }

    constexpr Kind kind() const { return kind_; }
    constexpr ScriptBounds first() const { return first_; }
    constexpr ScriptBounds second() const { return second_; }
    constexpr bool takesNumbers() const {
        return kind_ != Kind::None && kind_ != Kind::Name && kind_ != Kind::OptionalName;
    }
    constexpr bool operator==(const ScriptArg&) const = default;

  private:
    static constexpr double kIntMin = -2147483648.0;
    static constexpr double kIntMax = 2147483647.0;
    static constexpr ScriptBounds intRange(ScriptBounds b) {
        return {b.min < kIntMin ? kIntMin : b.min, b.max > kIntMax ? kIntMax : b.max};
    }
    constexpr ScriptArg(Kind kind, ScriptBounds first, ScriptBounds second)
        : kind_(kind), first_(first), second_(second) {}

    Kind kind_;
    ScriptBounds first_;
    ScriptBounds second_;
};

// The default ranges: enough for every script the game needs, and small enough for every handler (an int
// index, a float position, a frame loop that ends).
inline constexpr double kScriptMaxSeconds = 3600.0;
inline constexpr ScriptBounds kScriptSecondsRange{0.0, kScriptMaxSeconds};
inline constexpr ScriptBounds kScriptCountRange{0.0, 1e6};
inline constexpr ScriptBounds kScriptNumberRange{-1e6, 1e6};

inline constexpr ScriptArg ScriptArg::None{Kind::None, {0, 0}, {0, 0}};
inline constexpr ScriptArg ScriptArg::Seconds{Kind::Seconds, kScriptSecondsRange, kScriptSecondsRange};
inline constexpr ScriptArg ScriptArg::Count{Kind::Count, kScriptCountRange, kScriptCountRange};
inline constexpr ScriptArg ScriptArg::Number{Kind::Number, kScriptNumberRange, kScriptNumberRange};
inline constexpr ScriptArg ScriptArg::Name{Kind::Name, {0, 0}, {0, 0}};
inline constexpr ScriptArg ScriptArg::NameAndNumber{Kind::NameAndNumber, kScriptNumberRange,
                                                    kScriptNumberRange};
inline constexpr ScriptArg ScriptArg::TwoNumbers{Kind::TwoNumbers, kScriptNumberRange, kScriptNumberRange};
inline constexpr ScriptArg ScriptArg::OptionalName{Kind::OptionalName, {0, 0}, {0, 0}};

struct ScriptCommand {
    int line;
    std::string name;
    std::string text;    // the argument as written (a Name may contain spaces); for NameAndNumber the name
    double number = 0;   // the parsed Seconds, Count or Number; the first of TwoNumbers (within its bounds)
    double number2 = 0;  // the second of TwoNumbers (within its bounds)
};

// Hears the commands that change the game by themselves as they run, before and after, as a session
// recorder does. A driving command (ScriptRunner::addDrivingCommand) is not heard: what it did reaches the
// observer as the controls, widgets and frames it drove.
class ScriptObserver {
  public:
    virtual ~ScriptObserver() = default;
    virtual void commandStarting(const ScriptCommand& command, const ScriptArg& arg) = 0;
    virtual void commandEnded(const ScriptCommand& command) = 0;
    // A player's command that reached nothing (a press under a full-screen ad), as it was written: it did
    // nothing to record, but a replay must say the same at the same moment.
    virtual void commandRefused(const std::string& line) { (void)line; }
};

class ScriptRunner {
  public:
    // A handler returns an error message, or nothing when the command succeeded.
    using Handler = std::function<std::optional<std::string>(const ScriptCommand&)>;
    // A command's own check of its argument, when the script is checked, after the argument's kind and
    // bounds: an error message, or nothing.
    using Checker = std::function<std::optional<std::string>(const ScriptCommand&)>;

    ScriptRunner(Engine& engine, std::ostream& out);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Later features add their own commands here.
    void addCommand(std::string name, ScriptArg arg, Handler handler, Checker check = {});
    // A command whose whole effect reaches the game through the player's controls, the UI's widgets or the
    // frames (`look`, `press`, `wait`), or does not reach it at all (the window's own views): a recording
    // holds what it did rather than the command, so the observer does not hear it.
    void addDrivingCommand(std::string name, ScriptArg arg, Handler handler, Checker check = {});
    // Whether `name` is a driving command.
    bool drives(std::string_view name) const;
    // A command that reaches outside the game (writes a file, drives the window as a hand would): a
    // recording, a file that comes from anyone, may not hold it, and one that does is refused whole before
    // anything plays. `what` says what it does ("writes a file").
    void keepOutOfReplays(std::string name, std::string what);
    // The script to be checked is a recording being replayed.
    void setReplay(bool replay) { replay_ = replay; }
    // What the command takes, or nothing for a command that is not there.
    std::optional<ScriptArg> argument(std::string_view name) const;
    // Every command's name, in order: what a script may say (the documented table is checked against it).
    std::vector<std::string> commandNames() const;

    // Checks the whole script. A stream that fails to read is an error of line 0, and so is a script of more
    // lines than an int counts.
    std::optional<ScriptError> parse(std::istream& script, std::vector<ScriptCommand>& commands) const;
    // Runs the commands in order; stops early, without an error, once the game quits or the engine is
    // halted (a replay stopped at --until).
    std::optional<ScriptError> run(const std::vector<ScriptCommand>& commands);
    // The same two steps over a script's text without holding its commands: `check` refuses it whole as
    // parse does, and `run` then reads each line again as it comes to it, so that a long recording (a line a
    // frame) replays in about the memory of its text.
    std::optional<ScriptError> check(std::string_view text) const;
    std::optional<ScriptError> run(std::string_view text);
    void setObserver(ScriptObserver* observer) { observer_ = observer; }
    // Runs these commands that take no argument now, whatever became of the run, unheard by the observer;
    // those with nothing to list here (no player in the menu) are left out.
    void runListings(std::initializer_list<const char*> names);

    // Writes a listing line ("ui ...", "creature ...") stamped like a log line.
    void print(std::string_view kind, std::string_view text);

    // What covers the game's UI now, so that a player's press, slide or tap cannot reach it (a full-screen
    // ad, the game in the background), or nothing. Such a command then does nothing and the script says
    // so ("press NAME: a full-screen ad covers the game"), and goes on: a player's tap on an ad is no error.
    using UiCover = std::function<std::optional<std::string>()>;
    void setUiCover(UiCover cover) { cover_ = std::move(cover); }

  private:
    class Sink;
    struct Entry {
        ScriptArg arg;
        Handler handler;
        Checker check;
        bool drives = false;
    };
    void add(std::string name, ScriptArg arg, Handler handler, Checker check, bool drives);
    void addBuiltins();
    // One line: `blank` when it holds no command, else the command in `cmd`, checked.
    std::optional<ScriptError> parseLine(std::string_view raw, int number, ScriptCommand& cmd,
                                         bool& blank) const;
    std::optional<ScriptError> runOne(const ScriptCommand& cmd);

    Engine& engine_;
    std::ostream& out_;
    std::map<std::string, Entry, std::less<>> commands_;
    std::map<std::string, std::string, std::less<>> outOfReplays_;
    bool replay_ = false;
    std::unique_ptr<Sink> sink_;
    ScriptObserver* observer_ = nullptr;
    UiCover cover_;
    // True when the UI is covered: the command was said to do nothing.
    bool covered(const ScriptCommand& command);
};

// A script line or word without the spaces, tabs and carriage returns around it.
std::string trimBlanks(std::string_view s);

// What `press`, `slide` and `tap` reach for a name: the first active object of that name (in creation order)
// with an enabled button, an enabled slider, or an enabled trigger that hears a tap; null when there is none.
Button* activeButton(const Engine& engine, std::string_view name);
Slider* activeSlider(const Engine& engine, std::string_view name);
EventTrigger* tappable(const Engine& engine, std::string_view name);

// A script is a text file someone wrote by hand; anything far larger is a mistake (a log, a core file).
inline constexpr std::size_t kMaxScriptBytes = 16u << 20;

// Reads the script file at `path` whole into `text`; a carriage return alone ends a line as a newline does.
// Refuses what is not a readable regular file (a directory, a pipe, a device, a file the user may not read)
// and a file over kMaxScriptBytes, returning a message that names the file and the reason.
std::optional<std::string> readScriptFile(const std::string& path, std::string& text);

}  // namespace hunt::app
