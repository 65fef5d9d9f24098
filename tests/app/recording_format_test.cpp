// The lines of a recording read back as they were written: the player's input bit for bit, and a header with
// every option it carries, '#' in its texts included.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/recording.h"
#include "platform/kit.h"

namespace hunt::app {
namespace {

// Checks that the text writers and readers of a recording are inverses where they must be, and
// pins down where they are not. Input changes go out through appendInput and come back through
// parseInput; a change taken from two hand states is checked by its exact text. A filled header
// goes through writeRecordingHeader and readRecordingHeader, which also edits the script it is
// given, so that test checks the remaining text as well as the values.
TEST(RecordingFormat, InputReadsBackBitForBit) {
    struct Case {
        const char* name;
        InputChange change;
    };
    InputChange presses;
    presses.presses = InputMap::kFire | InputMap::kToggleCamera | InputMap::kProne | InputMap::kUse;
    // Three controls are given but only sprint is held, so the trigger and the lean read as
    // releases. A control left out of holdsGiven is one the change says nothing about.
    presses.holdsGiven = HandsState::kTrigger | HandsState::kSprint | HandsState::kLeanRight;
    presses.holds = HandsState::kSprint;
    InputChange numbers;
    // Negative zero equals zero under ==, so only a comparison of bits notices a lost sign.
    numbers.move = Vec2{-0.f, 1.f};
    numbers.look = Vec2{123456.79f, -89.99999f};
    numbers.scroll = 0.1f;
    InputChange tiny;
    // The two ends of a hard range: 1e-38f is already below the smallest normal float, and
    // nextafter from zero gives the smallest float above it. Too few digits, or flushing to zero,
    // would change them.
    tiny.look = Vec2{1e-38f, std::nextafter(0.f, 1.f)};
    tiny.move = Vec2{std::nextafter(1.f, 0.f), -1.f};
    const Case cases[] = {
        {"nothing", {}}, {"presses and holds", presses}, {"numbers", numbers}, {"tiny", tiny}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string line;
        appendInput(line, c.change);
        InputChange back;
        // The reader returns an error, or nothing when the line was good, so false means success
        // here.
        ASSERT_FALSE(parseInput(line, back)) << line;
        EXPECT_EQ(back.presses, c.change.presses);
        EXPECT_EQ(back.holdsGiven, c.change.holdsGiven);
        EXPECT_EQ(back.holds, c.change.holds);
        // These three stop the test on a mismatch because the checks below dereference both sides
        // once one of them holds a value.
        ASSERT_EQ(back.move.has_value(), c.change.move.has_value());
        ASSERT_EQ(back.look.has_value(), c.change.look.has_value());
        ASSERT_EQ(back.scroll.has_value(), c.change.scroll.has_value());
        const auto same = [](const std::optional<Vec2>& a, const std::optional<Vec2>& b) {
            return !a || (sameBits(a->x, b->x) && sameBits(a->y, b->y));
        };
        EXPECT_TRUE(same(back.move, c.change.move)) << line;
        EXPECT_TRUE(same(back.look, c.change.look)) << line;
        EXPECT_TRUE(!back.scroll || sameBits(*back.scroll, *c.change.scroll)) << line;
    }
}

// A change measured between two states of the hands, applied to the first, gives the second: a press that
// holds its control says no more about the hold, and a release after it does.
TEST(RecordingFormat, AChangeSaysWhatAPressDoesNotAlreadySay) {
    HandsState before;
    before.present = true;
    HandsState clicked = before;  // pressed and let go between two frames
    clicked.presses = InputMap::kFire;
    // Fire brings the trigger hold with it, so a click already over by the frame has to add the
    // release: " fire -trigger".
    InputChange c = inputChange(before, clicked);
    std::string line;
    appendInput(line, c);
    EXPECT_EQ(line, " fire -trigger");
    HandsState held = clicked;
    held.holds = HandsState::kTrigger;
    // appendInput adds to the end of the string, so it is emptied before each further change.
    line.clear();
    appendInput(line, inputChange(before, held));
    EXPECT_EQ(line, " fire");
    HandsState used = before;
    used.presses = InputMap::kUse;
    line.clear();
    appendInput(line, inputChange(before, used));
    EXPECT_EQ(line, " use");
}

TEST(RecordingFormat, AHeaderReadsBackWhatWasWritten) {
    RecordingHeader h;
    h.version = std::string(huntVersion());
    // The largest 32-bit unsigned value, which a reader going through a signed int would not bring
    // back.
    h.seed = 4294967295u;
    h.realtime = true;
    h.ads.adSettings = {"interstitial:on-screen=20", "all@40-70:fill=0,error=network"};
    // Four lines that come back as two: the comment line and the blank one are dropped, and "  #
    // short" is cut off together with the spaces before it.
    h.ads.adScheduleText = "# a bad day\nrewarded:lifetime=90  # short\n\nbanner@10-:fill=0\n";
    h.ads.consent = {"required", "reset"};
    h.ads.initFails = true;
    h.ads.testMode = false;
    h.ads.deviceRamMB = 2048;
    h.ads.analyticsDependencies = "missing";
    h.ads.pauseBehindAds = true;
    // Here '#' is part of the address, unlike in the schedule text above, and must not start a
    // comment.
    h.pages.menuPrivacyPolicy = h.pages.splashPrivacyPolicy = "https://example.org/privacy#top";
    h.pages.storeAppDetails = "https://example.org/\"store\"";
    h.pages.developerPage = "https://example.org/dev?x=1&y=#2";
    h.storeAtStart =
        "{\"version\": 1, \"values\": {\"Name\": {\"string\": \"#1 hunter\"}, \"Volume\": {\"float\": 0.5}}}";
    h.storedConsent = "Obtained";
    // The header is realtime, so the frame line starts with its duration, as frames at the wall
    // clock's pace must.
    std::string script = writeRecordingHeader(h) + "f 16666667 m 0 1\n";
    // Counted before reading, because readRecordingHeader changes the script in place.
    const std::size_t lines = static_cast<std::size_t>(std::count(script.begin(), script.end(), '\n'));

    bool recording = false;
    RecordingHeader back;
    const auto refused = readRecordingHeader(script, recording, back);
    ASSERT_FALSE(refused) << refused->line << ": " << refused->message << "\n" << script;
    ASSERT_TRUE(recording);
    EXPECT_EQ(back.version, h.version);
    EXPECT_EQ(back.seed, h.seed);
    EXPECT_TRUE(back.realtime);
    EXPECT_EQ(back.ads.adSettings, h.ads.adSettings);
    EXPECT_EQ(back.ads.adScheduleText, "rewarded:lifetime=90\nbanner@10-:fill=0\n");
    // Of the two consent words only "required" is carried; "reset" does not come back.
    EXPECT_EQ(back.ads.consent, std::vector<std::string>{"required"});
    EXPECT_TRUE(back.ads.initFails);
    EXPECT_FALSE(back.ads.testMode);
    EXPECT_EQ(back.ads.deviceRamMB, 2048);
    EXPECT_EQ(back.ads.analyticsDependencies, "missing");
    EXPECT_TRUE(back.ads.pauseBehindAds);
    EXPECT_EQ(back.pages.menuPrivacyPolicy, h.pages.menuPrivacyPolicy);
    EXPECT_EQ(back.pages.splashPrivacyPolicy, h.pages.menuPrivacyPolicy);
    EXPECT_EQ(back.pages.storeAppDetails, h.pages.storeAppDetails);
    EXPECT_EQ(back.pages.developerPage, h.pages.developerPage);
    // The store is searched for its values instead of compared whole, so the layout around them is
    // free to differ.
    EXPECT_NE(back.storeAtStart.find("\"#1 hunter\""), std::string::npos) << back.storeAtStart;
    EXPECT_NE(back.storeAtStart.find("\"Volume\": {\"float\": 0.5}"), std::string::npos) << back.storeAtStart;
    EXPECT_EQ(back.storedConsent, h.storedConsent);
    // What is left is the input, on the line it was on.
    EXPECT_EQ(static_cast<std::size_t>(std::count(script.begin(), script.end(), '\n')), lines);
    EXPECT_EQ(script.find("seed"), std::string::npos);
    // The search starts at size - 2 to step over the final newline, and so finds the one that ends
    // the line before the last.
    EXPECT_EQ(script.substr(script.rfind('\n', script.size() - 2) + 1), "f 16666667 m 0 1\n");
}

}  // namespace
}  // namespace hunt::app
