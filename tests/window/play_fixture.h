#pragma once
// The window's end-to-end fixture: runs `hunt play --script` on a virtual display with a script written by
// the test, in a fresh data directory, and reads back what it printed and the screenshots it took.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/hunt_process.h"
#include "support/world.h"

namespace hunt::test {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool empty() const { return rgba.empty(); }
    Rgb at(int x, int y) const;
};

// Where `where NAME` said the object is, in window pixels.
struct WhereRect {
    int x = 0, y = 0, width = 0, height = 0;
    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
    // A point inside, left of the middle, where a button's label does not reach.
    int insideX() const { return x + width / 8; }
};

class PlayWindow : public ::testing::Test {
  protected:
    TempDir dir;
    int width = 640;  // pixels: small, so a software renderer on a small machine keeps up
    int height = 360;

    void SetUp() override;
    // Runs the script (lines joined by newlines) in the window; `env` goes before the command line
    // ("NAME=value ..."), `options` after `play` ("--realtime" plays at the wall clock's pace).
    HuntRun play(const std::string& script, const std::string& options = "", const std::string& env = "");
    // The same with a script file of the repository's.
    HuntRun playFile(const std::filesystem::path& script, const std::string& options = "",
                     const std::string& env = "");
    std::filesystem::path file(const std::string& name) const { return dir.path() / name; }
    Picture picture(const std::string& name) const;
    // The rectangle the run reported for NAME (its last `where NAME` line).
    static WhereRect where(const std::string& out, const std::string& name);
};

// The display's own libraries (Mesa, X, D-Bus) keep memory until their process ends, some in drivers
// unloaded before the leak checker looks, so the sanitizer build's hunt processes of these tests check
// everything but leaks; the game's code is leak-checked by the headless tests.
// The software renderer draws on two threads: the tests' small windows need no more, and the other tests
// running beside them keep their share of the machine.
inline constexpr const char* kDisplayEnv = "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 LP_NUM_THREADS=2";

// The script lines that accept the privacy panel of a first launch and wait for the main menu, and for the
// start-up app-open ad over it to close.
inline constexpr const char* kToMenu = "frames 2\npress PrivacyAcceptButton\nwait 6.5\n";
// From the menu into the Meadow, past the briefing.
inline constexpr const char* kToMeadow =
    "press Mode1Level1Button\nwait 9\npress BriefingOkButton\nframes 30\n";

}  // namespace hunt::test
