#pragma once
// `hunt run SCRIPT`: a scripted session for tests and bug reports.
//
// The whole script is parsed before anything runs, so a malformed line stops the run before it has touched
// the game; a line that names something missing (a button, a creature) stops it when reached. Either way
// the error names the line, and the caller still quits in order, so nothing already saved is lost.
// Every engine log line is printed as "<real seconds, 3 decimals> <info|warning|error> <message>".

#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace hunt::app {

struct ScriptError {
    int line;  // 1-based; 0 when the error is not about one line
    std::string message;
};

// What a command takes after its name.
// NameAndNumber: a name (which may contain spaces) and a number, the last word, as in `slide MusicSlider
// 0.5`.
// TwoNumbers: two numbers, as in `look 90 -10`.
// OptionalName: a name or nothing, as in `ads` and `ads report`.
enum class ScriptArg { None, Seconds, Count, Number, Name, NameAndNumber, TwoNumbers, OptionalName };

struct ScriptCommand {
    int line;
    std::string name;
    std::string text;    // the argument as written (a Name may contain spaces); for NameAndNumber the name
    double number = 0;   // the parsed Seconds, Count or Number; the first of TwoNumbers
    double number2 = 0;  // the second of TwoNumbers
};

class ScriptRunner {
  public:
    // A handler returns an error message, or nothing when the command succeeded.
    using Handler = std::function<std::optional<std::string>(const ScriptCommand&)>;

    ScriptRunner(Engine& engine, std::ostream& out);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Later features add their own commands here.
    void addCommand(std::string name, ScriptArg arg, Handler handler);

    std::optional<ScriptError> parse(std::istream& script, std::vector<ScriptCommand>& commands) const;
    std::optional<ScriptError> run(const std::vector<ScriptCommand>& commands);

    // Writes a listing line ("ui ...", "creature ...") stamped like a log line.
    void print(std::string_view kind, std::string_view text);

  private:
    class Sink;
    struct Entry {
        ScriptArg arg;
        Handler handler;
    };
    void addBuiltins();

    Engine& engine_;
    std::ostream& out_;
    std::map<std::string, Entry, std::less<>> commands_;
    std::unique_ptr<Sink> sink_;
};

}  // namespace hunt::app
