// The store as a player and a maintainer meet it through the hunt command: progress that survives the game
// being killed, a run that could not save, and odd store files, each with its message, its exit code and
// the user's data left as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/prefs_store.h"
#include "support/hunt_process.h"
#include "support/world.h"

namespace hunt {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string quote(const fs::path& path) {
    return "'" + path.string() + "'";
}

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// `prefix` goes before the binary on the shell line (another user, say); standard error is read apart.
Outcome hunt(const test::TempDir& scratch, const std::string& args, const std::string& script,
             const std::string& prefix = "") {
    const fs::path scriptFile = scratch.path() / "script.hunt";
    const fs::path errFile = scratch.path() / "stderr.txt";
    writeBytes(scriptFile, script);
    const std::string command = args + " run " + quote(scriptFile) + " 2>" + quote(errFile);
    const test::HuntRun r = prefix.empty() ? test::runHunt(command) : test::runHuntWrapped(prefix, command);
    return {r.code, r.out, readBytes(errFile)};
}

bool killed(int code) {
    // The shell reports a child killed by SIGKILL as 128 + 9, unless it handed its own place to the child.
    return code == 137 || code == -1;
}

constexpr const char* kToTheMenu =
    "frames 1\n"
    "press PrivacyAcceptButton\n"
    "wait 6.1\n";

TEST(StoreEndToEnd, ProgressSurvivesTheGameBeingKilled) {
    struct Case {
        const char* name;
        std::string script;
        const char* cash;
        bool level2Open;
    };
    const std::string win = std::string(kToTheMenu) +
                            "press Mode1Level1Button\n"
                            "wait 3.1\n"
                            "wait 3\n"
                            "press BriefingOkButton\n"
                            "kill Deer 1\n"
                            "kill Deer 2\n"
                            "kill Deer 3\n"
                            "wait 2.5\n";
    // The start-up app-open ad has to close before the menu's video can show.
    const std::string video = std::string(kToTheMenu) +
                              "wait 6\n"
                              "press RewardVideoButton\n"
                              "wait 6\n";
    const Case cases[] = {
        {"a won level, then the background", win + "background\ncrash\n", "500", true},
        {"a won level, killed in the level", win + "crash\n", "500", true},
        {"the menu's rewarded video, then the background", video + "background\ncrash\n", "1000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string dataDir = "--data-dir " + quote(dir.path());
        const Outcome first = hunt(dir, dataDir, c.script);
        ASSERT_TRUE(killed(first.code)) << first.code << first.err;

        const Outcome next = hunt(dir, dataDir, "frames 1\nwait 6.1\nui\nstore\n");
        ASSERT_EQ(next.code, 0) << next.err;
        EXPECT_NE(next.out.find(" ui     text MenuCashText \"" + std::string(c.cash) + "\"\n"),
                  std::string::npos)
            << next.out;
        EXPECT_EQ(next.out.find(" ui     button Mode1Level2Button\n") != std::string::npos, c.level2Open)
            << next.out;
        EXPECT_NE(next.out.find(" store start read "), std::string::npos) << next.out;
    }
}

TEST(StoreEndToEnd, TheExamplesShowProgressSurvivingAKill) {
    test::TempDir dir;
    const std::string dataDir = "--data-dir " + quote(dir.path()) + " run '" HUNT_EXAMPLES_DIR "/";
    const test::HuntRun killedRun = test::runHunt(dataDir + "killed.hunt' 2>&1");
    EXPECT_TRUE(killed(killedRun.code)) << killedRun.out;
    EXPECT_NE(killedRun.out.find(" store key \"TotalCash\" int 500\n"), std::string::npos) << killedRun.out;
    const test::HuntRun next = test::runHunt(dataDir + "after-kill.hunt' 2>&1");
    EXPECT_EQ(next.code, 0) << next.out;
    EXPECT_NE(next.out.find(" ui     text MenuCashText \"500\"\n"), std::string::npos) << next.out;
    EXPECT_NE(next.out.find(" ui     button Mode1Level2Button\n"), std::string::npos) << next.out;
}

TEST(StoreEndToEnd, ARunThatCouldNotSaveSaysSoAndExitsOne) {
    test::TempDir dir;
    const std::string expected =
        "hunt: could not save \"/proc/nope/prefs.json\": creating the folder \"/proc/nope\" failed (No such "
        "file "
        "or directory); this run's progress was not saved\n";
    const Outcome scripted = hunt(dir, "--data-dir /proc/nope", std::string(kToTheMenu) + "store\n");
    EXPECT_EQ(scripted.code, 1);
    EXPECT_NE(scripted.err.find(expected), std::string::npos) << scripted.err;
    EXPECT_NE(scripted.out.find(" store save failed: could not save"), std::string::npos) << scripted.out;

    // The demo plays on, as a game does on a phone that cannot save, and fails at the end.
    const fs::path errFile = dir.path() / "demo-stderr.txt";
    const test::HuntRun demo = test::runHunt("--data-dir /proc/nope 2>" + quote(errFile));
    EXPECT_EQ(demo.code, 1);
    EXPECT_NE(readBytes(errFile).find(expected), std::string::npos) << readBytes(errFile);
    EXPECT_NE(demo.out.find("demo over"), std::string::npos);
}

// Odd store files: each row names what is at the store's path, what the run must say about it (in the
// store listing, and on standard error for a run that could not save), its exit code, and how the user's
// data must look afterwards. The script accepts the privacy panel, so every run tries to save.
TEST(StoreEndToEnd, OddStoreFilesEachGetTheirMessageTheirExitCodeAndAreLeftAsTheyWere) {
    const auto keys = [](int count) {
        std::string text = R"({"version": 1, "values": {)";
        for (int i = 0; i < count; ++i)
            text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\": {\"int\": 1}";
        return text + "}}";
    };
    struct Case {
        const char* name;
        // Makes the path hold the odd thing; returns what must still be there afterwards.
        std::function<std::string(const fs::path& file)> place;
        std::string said;  // in the `store` listing at start
        int code;
        std::string err;  // standard error, empty for none
        // Where the user's data is to be found afterwards; empty: nowhere but the new store.
        std::function<std::string(const fs::path& file)> afterwards;
        bool asAnotherUser = false;
        std::size_t warnings = 1;  // the store's warnings in the run's output
    };
    const auto keptAside = [](const fs::path& file) {
        fs::path aside = file;
        aside += ".unreadable-1";
        return readBytes(aside);
    };
    const auto placeBytes = [](std::string bytes) {
        return [bytes](const fs::path& file) {
            writeBytes(file, bytes);
            return bytes;
        };
    };
    const auto asideRow = [&](const char* name, std::string bytes, std::string reason) {
        return Case{
            name,
            placeBytes(std::move(bytes)),
            "start kept the unreadable file as \"{FILE}.unreadable-1\" and started empty (" + reason + ")",
            0,
            "",
            keptAside};
    };
    const std::string refusedError =
        "hunt: could not save \"{FILE}\": saving is off for this run so as not to replace data still there (";
    const std::vector<Case> cases = {
        asideRow("nested", std::string(1024 * 1024, '['), "not a JSON object"),
        asideRow("nested inside the store",
                 R"({"version": 1, "values": {}, "x": )" + std::string(100000, '['),
                 "nested deeper than 16 levels"),
        asideRow("many keys", keys(prefs_format::kMaxFileKeys + 1), "more than 101024 keys"),
        asideRow("truncated", R"({"version": 1, "values": {"TotalCash": {"int": 5)",
                 "not valid JSON (at byte 49)"),
        asideRow("binary",
                 std::string("\x7f"
                             "ELF\x02\x01\x01\0\0\0\xff\xfe",
                             12),
                 "not valid JSON (at byte 1)"),
        asideRow("wrong types", R"({"version": 1, "values": {"TotalCash": {"int": "500"}}})",
                 R"(the value of "TotalCash" is not one of {"int": ...}, {"float": ...}, {"string": ...})"),
        {"huge",
         [](const fs::path& file) {
             writeBytes(file, "{}");
             fs::resize_file(file, prefs_format::kMaxFileBytes + 1);
             return std::to_string(prefs_format::kMaxFileBytes + 1);
         },
         "start kept the unreadable file as \"{FILE}.unreadable-1\" and started empty (larger than any store "
         "this game writes)",
         0, "",
         [](const fs::path& file) {
             fs::path aside = file;
             aside += ".unreadable-1";
             return std::to_string(fs::file_size(aside));
         }},
        {"duplicate keys",
         placeBytes(R"({"version": 1, "values": {"TotalCash": {"int": 500}, "TotalCash": {"int": 900}}})"),
         "start read 1 key, the last of each key named twice", 0, "",
         [](const fs::path& file) {
             return R"({"version": 1, "values": {"TotalCash": {"int": 500}, "TotalCash": {"int": 900}}})" +
                    std::string(PrefsStore(file).getInt("TotalCash") == 900 ? "" : " (lost)");
         }},
        {"a directory",
         [](const fs::path& file) {
             fs::create_directory(file);
             writeBytes(file / "keep", "user data");
             return std::string("user data");
         },
         "start left the file in place and started empty; saving is off for this run (the path is not a "
         "regular "
         "file)",
         1, refusedError + "the path is not a regular file); this run's progress was not saved\n",
         [](const fs::path& file) { return readBytes(file / "keep"); }},
        {"a symlink",
         [](const fs::path& file) {
             fs::create_directory(file.parent_path() / "saves");
             PrefsStore saved(file.parent_path() / "saves" / "prefs.json");
             saved.setInt("TotalCash", 700);
             saved.flush();
             fs::create_symlink("saves/prefs.json", file);
             return std::string("700 through the link");
         },
         "start read 1 key", 0, "",
         [](const fs::path& file) {
             return std::to_string(
                        PrefsStore(file.parent_path() / "saves" / "prefs.json").getInt("TotalCash")) +
                    (fs::is_symlink(file) ? " through the link" : " but the link is gone");
         },
         false, 0},
        {"unreadable",
         [](const fs::path& file) {
             writeBytes(file, R"({"version": 1, "values": {"TotalCash": {"int": 500}}})");
             fs::permissions(file, fs::perms::none);
             return std::string("500");
         },
         "start left the file in place and started empty; saving is off for this run (it could not be opened "
         "(Permission denied))",
         1, refusedError + "it could not be opened (Permission denied)); this run's progress was not saved\n",
         [](const fs::path& file) {
             fs::permissions(file, fs::perms::owner_read);
             return std::to_string(PrefsStore(file).getInt("TotalCash"));
         },
         true},
    };
    const bool root = ::geteuid() == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path file = dir.path() / "prefs.json";
        const std::string before = c.place(file);
        const auto withFile = [&](std::string text) {
            for (auto at = text.find("{FILE}"); at != std::string::npos; at = text.find("{FILE}"))
                text.replace(at, 6, file.string());
            return text;
        };
        // Permissions stop no one running as root: the row then runs as nobody, to whom the file is closed.
        const std::string prefix =
            c.asAnotherUser && root ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
        if (!prefix.empty()) {
            fs::permissions(dir.path(), fs::perms::all);
        }
        const Outcome r =
            hunt(dir, "--data-dir " + quote(dir.path()), std::string(kToTheMenu) + "store\n", prefix);

        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.out.find(" store " + withFile(c.said) + "\n"), std::string::npos) << r.out;
        if (c.err.empty()) {
            EXPECT_EQ(r.err.find("could not save"), std::string::npos) << r.err;
        } else {
            EXPECT_NE(r.err.find(withFile(c.err)), std::string::npos) << r.err;
        }
        // Said once: the start's warning, held until the script's output began.
        std::size_t warnings = 0;
        for (auto at = r.out.find(" warning PrefsStore: "); at != std::string::npos;
             at = r.out.find(" warning PrefsStore: ", at + 1))
            ++warnings;
        EXPECT_EQ(warnings, c.warnings) << r.out;
        EXPECT_EQ(c.afterwards(file), before);
    }
}

}  // namespace
}  // namespace hunt
