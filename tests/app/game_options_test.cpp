// The table of game options, held against what it drives: each option given on the command line comes back
// from the recording header it writes, and a replay refuses each of them beside a recording, through the
// hunt command.

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/game_options.h"
#include "app/recording.h"
#include "support/hunt_process.h"
#include "support/world.h"

namespace hunt::test {
namespace {

using app::GameOption;
using app::GameSettings;
using app::RecordingHeader;

// What each option is given in these tests: a value unlike its default, so that its header line shows.
const std::map<std::string, std::vector<std::string>, std::less<>> kGiven = {
    {"--seed", {"4294967295"}},
    {"--realtime", {}},
    {"--ad", {"interstitial:on-screen=20", "all@40-70:fill=0,error=network"}},
    {"--ad-schedule", {"schedule.txt"}},
    {"--consent", {"reset", "required"}},
    {"--ads-init-fails", {}},
    {"--ads-test-mode", {"no"}},
    {"--device-ram", {"512"}},
    {"--analytics-deps", {"missing"}},
    {"--ad-events-thread", {}},
    {"--pause-behind-ads", {}},
    {"--privacy-url", {"https://example.org/privacy#top"}},
    {"--store-url", {"https://example.org/\"store\""}},
    {"--developer-url", {"https://example.org/dev?x=1&y=#2"}},
    {"--open-urls", {}},
};

// The settings the command line reads from `args`.
GameSettings parse(std::vector<std::string> args) {
    GameSettings settings;
    CLI::App cli;
    app::addGameOptions(cli, settings);
    // CLI11 takes the first argument as the program's name, so without this one the first flag
    // would be swallowed.
    args.insert(args.begin(), "hunt");
    // The pointers lead into the strings of args, so they are gathered after the insert, which may
    // move those strings, and args must stay untouched until the parse is done.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    cli.parse(static_cast<int>(argv.size()), argv.data());
    return settings;
}

std::string header(const GameSettings& settings) {
    RecordingHeader h;
    // Assigns only the settings part of the header; its other fields keep their defaults, so
    // headers written here differ through their settings alone.
    static_cast<GameSettings&>(h) = settings;
    // The services put the schedule's text where its file's name was.
    if (!h.ads.adSchedule.empty())
        h.ads.adScheduleText = "rewarded:lifetime=90  # short\n\nbanner@10-:fill=0\n";
    h.version = std::string(app::huntVersion());
    return app::writeRecordingHeader(h);
}

TEST(GameOptions, EachOptionGivenOnTheCommandLineComesBackFromTheHeaderItWrites) {
    // The header of untouched settings is the yardstick: a recordable option must change it, an
    // unrecordable one must not.
    const std::string plain = header(GameSettings{});
    for (const GameOption& option : app::gameOptions()) {
        const std::string flag(option.flag);
        SCOPED_TRACE(flag);
        const auto given = kGiven.find(flag);
        ASSERT_NE(given, kGiven.end()) << "a new game option wants its value in kGiven";
        std::vector<std::string> args;
        // An empty list in kGiven means a bare flag; otherwise the flag is repeated before each
        // value, as in --consent reset --consent required.
        if (given->second.empty()) args.push_back(flag);
        for (const std::string& value : given->second) {
            args.push_back(flag);
            args.push_back(value);
        }
        const std::string written = header(parse(args));
        if (!option.unrecordable.empty()) {
            EXPECT_EQ(written, plain) << "a recording cannot hold it, and its header does not say it";
            EXPECT_TRUE(option.word.empty());
            continue;
        }
        EXPECT_NE(written, plain) << "the header does not carry the option";
        // The newline in front ties the word to the start of a line, and the newline or space
        // behind it ends it, so a longer word with the same beginning does not count.
        EXPECT_NE(written.find("\n" + std::string(option.word) + (option.valueName.empty() ? "\n" : " ")),
                  std::string::npos)
            << written;
        std::string script = written + "f\n";
        bool recording = false;
        RecordingHeader back;
        const auto refused = app::readRecordingHeader(script, recording, back);
        ASSERT_FALSE(refused) << refused->line << ": " << refused->message << "\n" << written;
        EXPECT_TRUE(recording);
        // Settings are compared through their written text. header() fills in the version itself,
        // so a version read back wrongly would not show here.
        EXPECT_EQ(header(back), written) << "what the header says is what the replay runs with";
    }
}

TEST(GameOptions, EveryHeaderWordIsAGameOptionsOrTheHeadersOwn) {
    // Starting with a word also keeps words.back() valid on the first pass of the loop.
    std::vector<std::string> words{"recording"};
    // Options that share a word add it once, but only as neighbours in the table; the same word
    // further down would be listed twice and fail the comparison, which also checks the order.
    for (const GameOption& option : app::gameOptions())
        if (!option.word.empty() && words.back() != option.word) words.emplace_back(option.word);
    words.insert(words.end(), {"store-at-start", "stored-consent"});
    EXPECT_EQ(app::headerWords(), words);
}

TEST(GameOptions, AReplayRefusesEachOfThemBesideARecordingBeforeAnythingPlays) {
    TempDir dir;
    const std::string recording = (dir.path() / "session.hunt").string();
    const HuntRun made = runHunt("--fresh --record '" + recording + "' demo >/dev/null 2>&1");
    ASSERT_EQ(made.code, 0);
    for (const GameOption& option : app::gameOptions()) {
        const std::string flag(option.flag);
        SCOPED_TRACE(flag);
        std::string given = flag;
        const auto values = kGiven.find(flag);
        ASSERT_NE(values, kGiven.end());
        // One value is enough for the option to count as given, so --ad passes only its first. The
        // quotes keep the shell from acting on characters such as # and &.
        if (!values->second.empty()) given += " '" + values->second.front() + "'";
        const HuntRun r = runHunt(given + " run '" + recording + "' 2>&1");
        EXPECT_EQ(r.code, 2) << r.out;
        // Both streams are merged and compared whole, so a single line of play ahead of the
        // refusal would fail this.
        EXPECT_EQ(r.out, "hunt: " + flag + ": '" + recording +
                             "' is a recording, whose header sets the game's options; replay it without " +
                             flag + "\n");
    }
}

}  // namespace
}  // namespace hunt::test
