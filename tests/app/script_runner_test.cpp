// The script runner's whole-script check: every number within the bounds its command declares (or the
// kind's safe default), refused with its line otherwise, and script files that are not readable regular
// files refused before anything runs.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>

#include "app/script_runner.h"
#include "support/world.h"

namespace hunt::test {
namespace {

using app::ScriptArg;
using app::ScriptCommand;

// Commands here take real argument kinds but have handlers that do nothing, so what a test sees
// comes from the runner's own checking, parsing and reporting.
class ScriptCheckTest : public ::testing::Test {
  protected:
    // Declared in this order because the runner is built from the world's engine and the stream,
    // so both must exist before it and outlive it.
    World w;
    std::ostringstream out;
    app::ScriptRunner runner{w.engine(), out};

    void SetUp() override {
        // An empty optional is a handler's way of reporting no error; a string would be its
        // failure message.
        const auto none = [](const ScriptCommand&) -> std::optional<std::string> { return std::nullopt; };
        // As other features add theirs: the plain kinds, and kinds with declared bounds.
        runner.addCommand("secs", ScriptArg::Seconds, none);
        runner.addCommand("count", ScriptArg::Count, none);
        runner.addCommand("num", ScriptArg::Number, none);
        runner.addCommand("named", ScriptArg::NameAndNumber, none);
        runner.addCommand("pair", ScriptArg::TwoNumbers, none);
        runner.addCommand("slot", ScriptArg::Count.within(1, 3), none);
        runner.addCommand("hours", ScriptArg::Seconds.within(0, 86400), none);
        // One range for each number in order: "angles 0 91" passes the first and fails the second.
        runner.addCommand("angles", ScriptArg::TwoNumbers.within({-180, 180}, {-90, 90}), none);
        // Declared far wider than an int holds, to show that the declaration alone does not decide
        // the upper bound; the "huge" rows below expect 2147483647 instead.
        runner.addCommand("huge", ScriptArg::Count.within(0, 1e300), none);
    }
    // Goes through the stream overload of parse. An empty result means the whole script was
    // accepted, and the commands are then in `parsed`.
    std::optional<app::ScriptError> check(const std::string& script, std::vector<ScriptCommand>& parsed) {
        std::istringstream in(script);
        return runner.parse(in, parsed);
    }
};

TEST_F(ScriptCheckTest, NumbersAreAcceptedUpToTheirBoundsAndRefusedPastThem) {
    struct Case {
        const char* line;
        const char* message;  // empty when the line is accepted
    };
    // Messages come in two stages. Text that is not a finite number, or not whole for a count, is
    // refused without mentioning bounds ("inf", "2.5"); a proper number outside them gets the
    // range. So "count 1e10" counts as whole and fails only on size. The argument is quoted as
    // typed, never reformatted.
    const Case cases[] = {
        // The kinds' defaults: safe for any handler.
        {"secs 3600", ""},
        {"secs 3600.001", "'secs' needs a number of seconds from 0 to 3600, got '3600.001'"},
        {"secs 1e300", "'secs' needs a number of seconds from 0 to 3600, got '1e300'"},
        {"secs -0.5", "'secs' needs a number of seconds from 0 to 3600, got '-0.5'"},
        {"secs inf", "'secs' needs a number, got 'inf'"},
        {"secs nan", "'secs' needs a number, got 'nan'"},
        {"count 1000000", ""},
        {"count 3000000000", "'count' needs a whole number from 0 to 1000000, got '3000000000'"},
        {"count 1e10", "'count' needs a whole number from 0 to 1000000, got '1e10'"},
        {"count 2.5", "'count' needs a whole number, got '2.5'"},
        {"num -1000000", ""},
        {"num 1e39", "'num' needs a number from -1000000 to 1000000, got '1e39'"},
        {"named Music Slider 1e39",
         "'named' needs a number from -1000000 to 1000000 after the name, got 'Music Slider 1e39'"},
        {"pair 1e39 0", "'pair' needs two numbers from -1000000 to 1000000, got '1e39 0'"},
        {"pair 0 -1e7", "'pair' needs two numbers from -1000000 to 1000000, got '0 -1e7'"},
        // Declared bounds, tighter or wider than the default.
        {"slot 3", ""},
        {"slot 0", "'slot' needs a whole number from 1 to 3, got '0'"},
        {"hours 14460", ""},
        {"hours 86401", "'hours' needs a number of seconds from 0 to 86400, got '86401'"},
        {"angles -180 90", ""},
        {"angles 0 91",
         "'angles' needs two numbers, the first from -180 to 180 and the second from -90 to 90, got '0 91'"},
        // A count never leaves an int, whatever is declared.
        {"huge 2147483647", ""},
        {"huge 2147483648", "'huge' needs a whole number from 0 to 2147483647, got '2147483648'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<ScriptCommand> parsed;
        const auto failure = check(std::string("secs 1\n") + c.line + "\n", parsed);
        if (*c.message == '\0') {
            // The message is evaluated only if the expectation fails, which is when `failure`
            // holds a value, so the dereference is sound.
            EXPECT_FALSE(failure) << failure->message;
            continue;
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->line, 2);
        EXPECT_EQ(failure->message, c.message);
    }
}

TEST_F(ScriptCheckTest, AcceptedNumbersReachTheCommandAndDeclaredBoundsAreReadBack) {
    std::vector<ScriptCommand> parsed;
    // The name may hold spaces: the last word is the number and what precedes it is the text, so
    // "Music Slider 0.25" splits into "Music Slider" and 0.25. The trailing # comment must not
    // count as an argument.
    ASSERT_FALSE(check("angles -12.5 45 # a comment\nnamed Music Slider 0.25\nslot 2\n", parsed));
    ASSERT_EQ(parsed.size(), 3u);
    // Exact comparison is fine here, as -12.5 and 0.25 have exact binary forms.
    EXPECT_EQ(parsed[0].number, -12.5);
    EXPECT_EQ(parsed[0].number2, 45);
    EXPECT_EQ(parsed[1].text, "Music Slider");
    EXPECT_EQ(parsed[1].number, 0.25);
    EXPECT_EQ(parsed[2].number, 2);
    EXPECT_EQ(runner.argument("slot"), ScriptArg::Count.within(1, 3));
    // "wait" and "frames" are not added in SetUp: the runner brings them itself, and their
    // arguments are read back the same way. An unknown name gives an empty result, not a default.
    EXPECT_EQ(runner.argument("wait"), ScriptArg::Seconds);
    EXPECT_EQ(runner.argument("frames")->first().max, 216000);
    EXPECT_FALSE(runner.argument("nothing"));
}

// A stream whose reads fail part-way, as a disk error would.
class FailingBuffer : public std::streambuf {
  protected:
    // The stream calls this when its buffer is empty. The first call serves one complete, valid
    // line; the second throws, which std::istream catches and turns into its bad state. A parser
    // that took any stop for the end would accept this as a one-line script.
    int_type underflow() override {
        if (served_) throw std::ios_base::failure("read error");
        served_ = true;
        // Nine characters, leaving out the array's terminating null, which would otherwise be read
        // as script text.
        setg(text_, text_, text_ + 9);
        return traits_type::to_int_type(text_[0]);
    }

  private:
    char text_[10] = "frames 1\n";
    bool served_ = false;
};

TEST_F(ScriptCheckTest, AScriptThatCannotBeReadToItsEndIsRefused) {
    FailingBuffer buffer;
    std::istream in(&buffer);
    std::vector<ScriptCommand> parsed;
    const auto failure = runner.parse(in, parsed);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->line, 0);
    EXPECT_EQ(failure->message, "the script could not be read to its end");
}

// A recorder hears what changes the game by itself; a driving command reaches it as what it drove.
TEST_F(ScriptCheckTest, TheObserverHearsTheCommandsThatChangeTheGameAndNotTheDrivingOnes) {
    // Starts and ends go into one list, ends marked with "/", so a single comparison checks the
    // pairing, the order and what was left out.
    struct Heard : app::ScriptObserver {
        std::vector<std::string> names;
        void commandStarting(const ScriptCommand& c, const ScriptArg&) override { names.push_back(c.name); }
        void commandEnded(const ScriptCommand& c) override { names.push_back("/" + c.name); }
    } heard;
    runner.addDrivingCommand("steer", ScriptArg::Number,
                             [](const ScriptCommand&) -> std::optional<std::string> { return std::nullopt; });
    runner.setObserver(&heard);
    ASSERT_FALSE(runner.run(std::string_view("secs 1\nsteer 0.5\nframes 2\ncount 3\n")));
    // Four commands ran but two are heard: "steer" was added as a driving command and "frames" is
    // one already. Each command ends before the next starts.
    EXPECT_EQ(heard.names, (std::vector<std::string>{"secs", "/secs", "count", "/count"}));
    EXPECT_TRUE(runner.drives("steer"));
    EXPECT_TRUE(runner.drives("frames"));
    EXPECT_FALSE(runner.drives("secs"));
    EXPECT_FALSE(runner.drives("nothing"));
}

TEST(ScriptFile, OnlyAReadableRegularFileIsAScript) {
    TempDir dir;
    const auto good = dir.path() / "good.hunt";
    std::ofstream(good) << "frames 1\n";
    const auto fifo = dir.path() / "pipe";
    // Opening a FIFO to read normally blocks until something opens it to write, and nothing here
    // does, so the refusal must come without waiting for a writer.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto big = dir.path() / "big.hunt";
    std::ofstream(big).close();
    // Grows the empty file to one byte past the limit without writing the contents out.
    std::filesystem::resize_file(big, app::kMaxScriptBytes + 1);

    std::string text;
    EXPECT_FALSE(app::readScriptFile(good.string(), text));
    EXPECT_EQ(text, "frames 1\n");
    struct Case {
        std::filesystem::path path;
        const char* reason;
    };
    // Each path fails for a different reason, and the message must give both the path and that
    // reason, so that a user can tell which file was refused and why.
    for (const Case& c : {Case{dir.path(), "it is a directory"}, Case{fifo, "it is not a regular file"},
                          Case{dir.path() / "missing.hunt", "No such file or directory"},
                          Case{big, "too large for a script"}}) {
        SCOPED_TRACE(c.path.string());
#if defined(__EMSCRIPTEN__)
        // Node's file calls, under the web build's, see a FIFO as a plain file; a page has none.
        if (c.path == fifo) continue;
#endif
        const auto error = app::readScriptFile(c.path.string(), text);
        ASSERT_TRUE(error);
        EXPECT_NE(error->find("script '" + c.path.string() + "'"), std::string::npos) << *error;
        EXPECT_NE(error->find(c.reason), std::string::npos) << *error;
    }
}

}  // namespace
}  // namespace hunt::test
