// Bad input to the hunt command, end to end through the binary: bad options and bad script values. Each
// gets its own clear message on standard error and the usage exit code, nothing is played, and neither the
// store given with --data-dir nor the user's own data directory is touched.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/engine/prefs_store.h"
#include "support/hunt_process.h"
#include "support/world.h"

namespace hunt::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a store that vanished differs from the
// saved bytes and fails the comparison instead of throwing.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that itself contains the
    // searched text is not expanded again. The searched text must not be empty, since an empty
    // string is found at every position and the loop would not end.
    for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// A scratch directory with a saved store in data/, a script file, a pipe, and an empty home data directory
// that the runs see as the user's own.
class BadInput : public ::testing::Test {
  protected:
    // Declared first because the paths below are built from it, and members are initialised in the
    // order of their declaration. It is also destroyed last, after the environment override.
    TempDir scratch;
    fs::path data = scratch.path() / "data";
    fs::path home = scratch.path() / "home";
    fs::path script = scratch.path() / "bad.hunt";
    fs::path fifo = scratch.path() / "pipe";
    // Optional so that SetUp can fill it once the home directory exists.
    std::optional<ScopedEnv> homeEnv;  // the user's own data folder, pointed at a scratch one
    std::string storeBytes;
    fs::file_time_type storeTime;

    void SetUp() override {
        fs::create_directories(data);
        fs::create_directories(home);
        {
            // The inner scope closes the store before its bytes and time are recorded, so nothing
            // it does on destruction can come after the baseline.
            PrefsStore saved(data / "prefs.json");
            saved.setInt("TotalCash", 2500);
            ASSERT_TRUE(saved.flush());
        }
        storeBytes = readFile(data / "prefs.json");
        storeTime = fs::last_write_time(data / "prefs.json");
        // Opening a pipe for reading normally blocks until something opens it for writing, and
        // nothing here does. The command has to notice what it was given and refuse it, or the
        // test would hang.
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        homeEnv.emplace("XDG_DATA_HOME", home.string());
    }

    struct Run {
        int code;
        std::string out;
        std::string err;
    };
    // The arguments are a copy because the placeholders are filled in place. Each path is wrapped
    // in single quotes so the shell keeps it as one word; "{scratch}/missing.hunt" becomes a
    // quoted part and a bare part, which the shell joins again.
    Run hunt(std::string args) {
        replaceAll(args, "{data}", "'" + data.string() + "'");
        replaceAll(args, "{script}", "'" + script.string() + "'");
        replaceAll(args, "{scratch}", "'" + scratch.path().string() + "'");
        replaceAll(args, "{fifo}", "'" + fifo.string() + "'");
        // Kept beside data/ and not inside it, since expectNothingTouched counts the entries
        // there. Each run overwrites the file, so it is read back before returning.
        const fs::path errFile = scratch.path() / "stderr.txt";
        const HuntRun r = runHunt(args + " 2>'" + errFile.string() + "'");
        return {r.code, r.out, readFile(errFile)};
    }
    // Comparing the time as well as the bytes also catches a store that was rewritten with the
    // same content. The one entry allowed in data/ is prefs.json itself.
    void expectNothingTouched() {
        EXPECT_EQ(readFile(data / "prefs.json"), storeBytes);
        EXPECT_EQ(fs::last_write_time(data / "prefs.json"), storeTime);
        EXPECT_EQ(std::distance(fs::directory_iterator(data), {}), 1);  // no temp file, nothing kept aside
        EXPECT_TRUE(fs::is_empty(home));
    }
};

// The two tests use this differently. For bad options, args is the whole command line and message
// may hold placeholders; for bad script values, args is a single script line and message is what
// follows the file name and line number.
struct Case {
    const char* args;
    const char* message;  // on standard error, after "hunt: "
};

TEST_F(BadInput, BadOptionsAreRefusedReadablyBeforeTheGameStarts) {
    const Case cases[] = {
        {"--data-dir {data} --seed '' demo",
         "--seed: expected a whole number from 0 to 4294967295, got nothing"},
        {"--data-dir {data} --seed abc demo",
         "--seed: expected a whole number from 0 to 4294967295, got 'abc'"},
        {"--data-dir {data} --seed -1 demo",
         "--seed: expected a whole number from 0 to 4294967295, got '-1'"},
        {"--data-dir {data} --seed 4294967296 demo",
         "--seed: expected a whole number from 0 to 4294967295, got '4294967296'"},
        {"--data-dir '' demo", "--data-dir: expected a directory, got nothing"},
        {"--data-dir {data} --device-ram 0 demo",
         "--device-ram: expected a whole number from 1 to 1048576, got '0'"},
        {"--data-dir {data} --device-ram 4096MB demo",
         "--device-ram: expected a whole number from 1 to 1048576, got '4096MB'"},
        {"--data-dir {data} --ads-test-mode maybe demo",
         "--ads-test-mode: expected yes or no (also true/false, on/off, 1/0), got 'maybe'"},
        {"--data-dir {data} --realtime=maybe demo", "--realtime: takes no value, got 'maybe'"},
        // A number is no more a flag's value than a word, though the option library would read it as yes.
        {"--data-dir {data} --realtime=3 demo", "--realtime: takes no value, got '3'"},
        {"--data-dir {data} --pause-behind-ads=0 demo", "--pause-behind-ads: takes no value, got '0'"},
        {"--data-dir {data} play --fullscreen=2", "--fullscreen: takes no value, got '2'"},
        {"--data-dir {data} --bogus demo", "'--bogus': not an option or argument hunt takes"},
        {"--fresh --data-dir {data} demo", "--data-dir: not with --fresh"},
        {"--data-dir {data} run", "SCRIPT: expected one, got none"},
        {"--data-dir {data} demo --seed", "--seed: expected a value (N), got none"},
        {"--data-dir {data} --seed 1 --seed 2 demo", "--seed: given 2 times, expected once"},
        {"--data-dir {data} run {scratch}", "cannot run script '{scratch}': it is a directory"},
        {"--data-dir {data} run {fifo}", "cannot run script '{fifo}': it is not a regular file"},
        {"--data-dir {data} run /dev/null", "cannot run script '/dev/null': it is not a regular file"},
        {"--data-dir {data} run {scratch}/missing.hunt",
         "cannot open script '{scratch}/missing.hunt': No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Run r = hunt(c.args);
        std::string message = c.message;
        replaceAll(message, "{scratch}", scratch.path().string());
        replaceAll(message, "{fifo}", fifo.string());
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("hunt: " + message, 0), 0u) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // one line
        expectNothingTouched();
    }
}

TEST_F(BadInput, ScriptNumbersPastWhatTheirCommandTakesStopTheScriptBeforeItRuns) {
    // Numbers outside a command's limits are answered with the range, while nan and inf are told
    // only that a number is needed. 3000000000 does not fit a signed 32-bit integer (at most
    // 2147483647) and 1e39 does not fit a 32-bit float (about 3.4e38), so the refusal has to come
    // before any such narrowing.
    const Case cases[] = {
        {"weapon 3000000000", "'weapon' needs a whole number from 1 to 1000, got '3000000000'"},
        {"frames 1e10", "'frames' needs a whole number from 0 to 216000, got '1e10'"},
        {"wait 1e300", "'wait' needs a number of seconds from 0 to 3600, got '1e300'"},
        {"walk 1e300", "'walk' needs a number of seconds from 0 to 3600, got '1e300'"},
        {"look 1e39 0",
         "'look' needs two numbers, the first from -3600 to 3600 and the second from -90 to 90, got '1e39 "
         "0'"},
        {"look 0 nan", "'look' needs two numbers, got '0 nan'"},
        {"hp 1e39", "'hp' needs a number from -1000000 to 1000000, got '1e39'"},
        {"hp inf", "'hp' needs a number, got 'inf'"},
        {"move 2 0", "'move' needs two numbers from -1 to 1, got '2 0'"},
        {"slide MusicSlider 1e39",
         "'slide' needs a number from -1000000 to 1000000 after the name, got 'MusicSlider 1e39'"},
        {"teleport 1e39 0", "'teleport' needs two numbers from -1000000 to 1000000, got '1e39 0'"},
        {"clock 1e300", "'clock' needs a number of seconds from 0 to 31622400, got '1e300'"},
        {"banner-show 3000000000", "'banner-show' needs a whole number from 0 to 1000000, got '3000000000'"},
        {"zoom -1e39", "'zoom' needs a number from -1000000 to 1000000, got '-1e39'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        std::ofstream(script) << "frames 2\nframes 1\n" << c.args << "\nframes 1\n";
        const Run r = hunt("--data-dir {data} run {script}");
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");  // refused whole: not a frame ran
        EXPECT_EQ(r.err, "hunt: " + script.string() + ":3: " + c.message + "\n");
        expectNothingTouched();
    }
}

}  // namespace
}  // namespace hunt::test
