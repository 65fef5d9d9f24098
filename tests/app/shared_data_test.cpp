// What the data directory and the command's outputs meet from outside: a second Hunt on the same directory,
// runs killed mid-way, a consent file that is a pipe or a device, a planted link, a full disk, a pipe that
// nothing reads, a store filled with other keys, a recording asked to go over its own script. Each is the
// hunt command as a user runs it, and each failed before it was mended.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/prefs_format.h"
#include "platform/engine/prefs_store.h"
#include "support/hunt_process.h"
#include "support/recorded_session.h"
#include "support/world.h"

namespace hunt::test {
namespace {

namespace fs = std::filesystem;

// From a first launch into the Meadow, and its three deer killed: a win of 500 cash, saved 2 s later.
constexpr const char* kWinTheMeadow =
    "frames 1\npress PrivacyAcceptButton\nwait 6.1\npress Mode1Level1Button\nwait 6.1\npress "
    "BriefingOkButton\n"
    "kill Deer 1\nkill Deer 2\nkill Deer 3\nwait 2.5\n";

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

class SharedData : public ::testing::Test {
  protected:
    TempDir dir;
    fs::path data = dir.path() / "data";

    fs::path script(const std::string& name, const std::string& text) const {
        const fs::path path = dir.path() / name;
        std::ofstream(path) << text;
        return path;
    }
    // `args` names the files it uses quoted; a run that hangs is stopped after `seconds`.
    Outcome hunt(const std::string& args, int seconds = 120) const {
        const fs::path errFile = dir.path() / "stderr.txt";
        const HuntRun r = runHuntWrapped("timeout -s KILL " + std::to_string(seconds),
                                         args + " 2>'" + errFile.string() + "'");
        return {r.code, r.out, fileBytes(errFile)};
    }
    std::string q(const fs::path& p) const { return "'" + p.string() + "'"; }
};

// Listings enough to fill a pipe: a Hunt that prints them to a reader who has stopped reading stays at it,
// alive, however fast its frames run.
std::string filling() {
    std::string lines;
    for (int i = 0; i < 5000; ++i)
        lines += "ui\n";
    return lines;
}

// A Hunt running a script in the background, its output read line by line as it comes.
class Background {
  public:
    explicit Background(const std::string& args) {
        pipe_ = ::popen(("echo $$; exec '" + std::string(HUNT_BINARY) + "' " + args).c_str(), "r");
        if (pipe_) pid_ = std::stoi(line());
    }
    ~Background() {
        if (pid_ > 0) ::kill(pid_, SIGKILL);
        if (pipe_) ::pclose(pipe_);
    }
    std::string line() {
        std::string text;
        for (int c; pipe_ && (c = std::fgetc(pipe_)) != EOF && c != '\n';)
            text += static_cast<char>(c);
        return text;
    }
    // Reads until a line holds `words`; false at the end of the output.
    bool waitFor(const std::string& words) {
        while (pipe_ && !std::feof(pipe_)) {
            if (line().find(words) != std::string::npos) return true;
        }
        return false;
    }
    void kill() {
        ::kill(pid_, SIGKILL);
        ::pclose(pipe_);
        pipe_ = nullptr;
        pid_ = -1;
    }

  private:
    std::FILE* pipe_ = nullptr;
    int pid_ = -1;
};

// Decided: one Hunt at a time on a data directory. The second is refused at once and says why; the first
// keeps its win, and once it has gone the directory is free again.
TEST_F(SharedData, ASecondHuntOnADataDirectoryInUseIsRefusedAndTheFirstKeepsItsWin) {
    const fs::path hold = script("hold.hunt", std::string(kWinTheMeadow) + "store\n" + filling());
    Background first("--data-dir " + q(data) + " run " + q(hold) + " 2>/dev/null");
    ASSERT_TRUE(first.waitFor("key \"TotalCash\" int 500"));

    const fs::path setting = script("setting.hunt", "frames 1\npress PrivacyAcceptButton\nwait 5.1\n");
    for (const std::string& command : {"run " + q(setting), std::string("demo")}) {
        SCOPED_TRACE(command);
        const auto started = std::chrono::steady_clock::now();
        const Outcome second = hunt("--data-dir " + q(data) + " " + command);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
        EXPECT_EQ(second.code, 1);
        EXPECT_EQ(second.out, "");
        EXPECT_EQ(second.err, "hunt: the data directory '" + data.string() +
                                  "' is in use by another Hunt; close that one first, or play this one with "
                                  "another --data-dir (or --fresh)\n");
    }
    first.kill();  // as a phone kills a game: the win was saved when it came

    const Outcome after = hunt("--data-dir " + q(data) + " run " + q(script("after.hunt", "store\n")));
    ASSERT_EQ(after.code, 0) << after.err;
    EXPECT_NE(after.out.find("key \"TotalCash\" int 500"), std::string::npos) << after.out;
    EXPECT_NE(after.out.find("key \"level0\" int 1"), std::string::npos) << after.out;
}

// Killed --fresh runs leave their directories; the next --fresh run removes them, but never the directory
// of a run still going.
TEST_F(SharedData, TheNextFreshRunRemovesWhatKilledOnesLeftButNotALiveOnesDirectory) {
    const fs::path tmp = dir.path() / "tmp";
    fs::create_directories(tmp);
    const ScopedEnv tmpEnv("TMPDIR", tmp.string());
    const fs::path crash = script("crash.hunt", "frames 2\ncrash\n");
    for (int i = 0; i < 3; ++i) {
        const Outcome killed = hunt("--fresh run " + q(crash));
        EXPECT_NE(killed.code, 0);
        EXPECT_EQ(std::distance(fs::directory_iterator(tmp), {}), 1) << "only the last killed run's";
    }

    Background live("--fresh run " + q(script("hold.hunt", "frames 1\nstore\n" + filling())) +
                    " 2>/dev/null");
    ASSERT_TRUE(live.waitFor("store file"));
    const Outcome next = hunt("--fresh run " + q(script("one.hunt", "frames 1\n")));
    ASSERT_EQ(next.code, 0) << next.err;
    ASSERT_EQ(std::distance(fs::directory_iterator(tmp), {}), 1) << "the live run's directory stays";
    EXPECT_EQ(fs::directory_iterator(tmp)->path().filename().string().rfind("hunt-fresh-", 0), 0u);

    live.kill();
    ASSERT_EQ(hunt("--fresh run " + q(script("one.hunt", "frames 1\n"))).code, 0);
    EXPECT_TRUE(fs::is_empty(tmp));
}

// The consent decision is read as the store reads its file: nothing planted there hangs the start or fills
// the memory; it is a warning, and the form is asked again.
TEST_F(SharedData, AConsentFileThatIsNoDecisionIsAWarningAndTheFormIsAskedAgain) {
    const fs::path consent = data / "consent.json";
    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a pipe that nobody writes", [&] { ASSERT_EQ(::mkfifo(consent.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", consent); }},
        {"a link to /dev/urandom", [&] { fs::create_symlink("/dev/urandom", consent); }},
        {"a directory", [&] { fs::create_directories(consent); }},
        {"a file of 8 MB", [&] { std::ofstream(consent) << std::string(8 << 20, '{'); }},
        {"not JSON", [&] { std::ofstream(consent) << "Obtained"; }},
    };
    const fs::path answer = script("answer.hunt", "wait 4\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        fs::create_directories(data);
        c.plant();
        const auto started = std::chrono::steady_clock::now();
        const Outcome r = hunt("--data-dir " + q(data) + " --consent required run " + q(answer), 60);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(40));
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find("warning Consent SDK: the stored consent decision in '" + consent.string() +
                             "' cannot be read"),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("info Google Mobile Ads consent updated."), std::string::npos) << r.out;
    }
    // The answer replaced what was there (the last case's file), as a plain file of its own.
    EXPECT_FALSE(fs::is_symlink(consent));
    EXPECT_EQ(fileBytes(consent), "{\"consentStatus\":\"Obtained\"}\n");
}

// Every file the game writes goes through one helper, which never follows a link planted at its temporary
// name: the consent decision as much as the store.
TEST_F(SharedData, ALinkPlantedAtATemporaryNameIsNotFollowed) {
    const fs::path victim = dir.path() / "victim.txt";
    const fs::path answer = script("answer.hunt", "wait 4\n");
    for (const char* temp : {"consent.json.tmp", "prefs.json.tmp"}) {
        SCOPED_TRACE(temp);
        fs::remove_all(data);
        fs::create_directories(data);
        std::ofstream(victim) << "the user's own words\n";
        fs::create_symlink(victim, data / temp);
        const Outcome r = hunt("--data-dir " + q(data) + " --consent required run " + q(answer));
        EXPECT_EQ(fileBytes(victim), "the user's own words\n");
        for (const char* file : {"consent.json", "prefs.json"})
            EXPECT_FALSE(fs::is_symlink(data / file)) << file;
        EXPECT_TRUE(fs::is_symlink(data / temp));
        EXPECT_NE(r.out.find("Too many levels of symbolic links"), std::string::npos) << r.out;
    }
}

// A run whose analytics events could not be written says so and fails; an output that nothing reads is
// refused at once instead of hanging the start, as is a recording there.
TEST_F(SharedData, OutputsThatCannotBeWrittenAreFailuresAndAPipeWithNoReaderIsRefused) {
    const Outcome full = hunt("--fresh --analytics-out /dev/full run " + q(script("ads.hunt", "wait 8\n")));
    EXPECT_EQ(full.code, 1);
    EXPECT_NE(full.err.find("hunt: --analytics-out '/dev/full': "), std::string::npos) << full.err;
    EXPECT_NE(full.err.find(" could not be written (No space left on device)\n"), std::string::npos)
        << full.err;
    EXPECT_NE(full.out.find("error Analytics: the events could not be written to '/dev/full'"),
              std::string::npos);

    const fs::path fifo = dir.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path one = script("one.hunt", "frames 1\n");
    const Outcome analytics = hunt("--fresh --analytics-out " + q(fifo) + " run " + q(one), 30);
    EXPECT_EQ(analytics.code, 2);
    EXPECT_EQ(analytics.err, "hunt: --analytics-out '" + fifo.string() +
                                 "': cannot write the events there: it is a pipe that nothing reads\n");
    const Outcome record = hunt("--fresh --record " + q(fifo) + " run " + q(one), 30);
    EXPECT_EQ(record.code, 2);
    EXPECT_EQ(record.err, "hunt: --record '" + fifo.string() +
                              "': cannot write the recording there: it is a pipe that "
                              "nothing reads\n");
}

// --record starts its file empty, so it opens it only once the script is accepted, and never over a file the
// run reads.
TEST_F(SharedData, ARecordingNeverEmptiesTheScriptItRecordsNorAFileBeforeTheScriptIsAccepted) {
    const std::string bad = "frames 1\nnonsense here\n" + std::string(1000, '#') + "\n";
    const fs::path script1 = script("bad.hunt", bad);
    const Outcome over = hunt("--fresh run " + q(script1) + " --record " + q(script1));
    EXPECT_EQ(over.code, 2);
    EXPECT_EQ(over.err, "hunt: --record: '" + script1.string() +
                            "' is the script this run reads; record to another file\n");
    EXPECT_EQ(fileBytes(script1), bad);

    const fs::path kept = script("kept.hunt", "the user's own file\n");
    const Outcome refused = hunt("--fresh run " + q(script1) + " --record " + q(kept));
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find(":2: unknown command 'nonsense'"), std::string::npos) << refused.err;
    EXPECT_EQ(fileBytes(kept), "the user's own file\n");
}

// A store holding nearly all the keys a file may, none of them the game's: the game's own keys keep their
// room and the win is saved; past every bound, the value the store could not keep is a failed save, shown
// and reported.
TEST_F(SharedData, AStoreFullOfOtherKeysStillTakesAWinOrSaysPlainlyThatItCouldNot) {
    const fs::path win = script("win.hunt", std::string(kWinTheMeadow) + "ui\n");
    for (const std::size_t junk : {prefs_format::kMaxKeys - 2, prefs_format::kMaxFileKeys}) {
        SCOPED_TRACE(junk);
        fs::remove_all(data);
        {
            prefs_format::Values values;
            for (std::size_t i = 0; i < junk; ++i)
                values.emplace("junk" + std::to_string(i), 1);
            fs::create_directories(data);
            std::ofstream(data / "prefs.json") << prefs_format::serialise(values);
        }
        const Outcome r = hunt("--data-dir " + q(data) + " run " + q(win));
        const PrefsStore after(data / "prefs.json");
        if (junk < prefs_format::kMaxKeys) {
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(after.getInt("TotalCash"), 500);
            EXPECT_EQ(after.getInt("level0"), 1);
            EXPECT_EQ(r.out.find("Progress not saved"), std::string::npos);
        } else {
            EXPECT_EQ(r.code, 1);
            EXPECT_NE(r.out.find("text AlertTitle \"Progress not saved\""), std::string::npos) << r.out;
            EXPECT_NE(r.err.find("was not stored; this run's progress was not saved\n"), std::string::npos)
                << r.err;
        }
    }
}

// A script's text reaches the terminal only made safe, and a file with a carriage return alone at each line's
// end (an old editor's) plays its lines instead of being one comment that plays nothing.
TEST_F(SharedData, ScriptTextIsShownSafelyAndCarriageReturnsAloneEndLines) {
    const fs::path hostile = script(
        "hostile.hunt", std::string("frames 1\n\x1b[2J\x1b]0;owned\x07") + std::string(1, '\0') + " x\n");
    const Outcome refused = hunt("--fresh run " + q(hostile));
    EXPECT_EQ(refused.code, 2);
    EXPECT_EQ(refused.err, "hunt: " + hostile.string() +
                               ":2: unknown command '?[2J?]0;owned?"
                               "?'\n");

    const fs::path recording = dir.path() / "session.hunt";
    ASSERT_EQ(
        hunt("--fresh --record " + q(recording) + " run " + q(script("s.hunt", "frames 2\nstore\n"))).code,
        0);
    std::string text = fileBytes(recording);
    for (char& c : text)
        if (c == '\n') c = '\r';
    std::ofstream(recording, std::ios::trunc) << text;
    const Outcome replay = hunt("run " + q(recording));
    EXPECT_EQ(replay.code, 0) << replay.err;
    EXPECT_NE(replay.out.find(" store start nothing saved yet\n"), std::string::npos) << replay.out;
}

// A long recording, a line a frame, replays in about the memory of its text: its lines are checked whole
// first, then read again one at a time as they play, never held all at once.
TEST_F(SharedData, ALongRecordingIsCheckedAndReplayedInAboutTheMemoryOfItsText) {
    const fs::path recording = dir.path() / "long.hunt";
    ASSERT_EQ(hunt("--fresh --record " + q(recording) + " run " + q(script("s.hunt", "frames 1\n"))).code, 0);
    std::string text = fileBytes(recording);
    text.resize(text.find("\nf\n") + 1);
    const std::size_t frames = (8u << 20) / 2;
    text.reserve(text.size() + 2 * frames);
    for (std::size_t i = 0; i < frames; ++i)
        text += "f\n";
    std::ofstream(recording, std::ios::trunc) << text;
    const fs::path peak = dir.path() / "peak.txt";
    const fs::path out = dir.path() / "out.txt";
    // At the 1 s mark the replay stops: what is measured is the check of every line and the start of the run.
    const std::string command =
        "'" + std::string(HUNT_BINARY) + "' run " + q(recording) + " --until 1 >" + q(out) + " 2>&1";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int status = std::system(command.c_str());
        rusage usage{};
        ::getrusage(RUSAGE_CHILDREN, &usage);
        std::ofstream(peak) << (status == 0 ? usage.ru_maxrss : -1L);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const long kilobytes = std::stol(fileBytes(peak));
    ASSERT_GT(kilobytes, 0) << fileBytes(out);
    EXPECT_NE(fileBytes(out).find(" until stopped at 1.000 s\n"), std::string::npos) << fileBytes(out);
    // Holding the 4 million parsed lines took about 750 MB under the sanitizers; the text is 8 MB.
    EXPECT_LT(kilobytes, 350 * 1024);
}

}  // namespace
}  // namespace hunt::test
