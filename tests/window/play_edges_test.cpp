// `hunt play`'s edges as a user meets them: a run cut short on purpose by --frames, and a machine without
// sound, each said once in the game's own voice.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "window/play_fixture.h"

namespace hunt::test {
namespace {

struct Streams {
    int code;
    std::string out;
    std::vector<std::string> errLines;
};

class PlayEdgesTest : public PlayWindow {
  protected:
    // `hunt play` with these options (and the environment before it), its two streams apart.
    Streams hunt(const std::string& env, const std::string& options) {
        const std::string err = file("stderr.txt").string();
        const HuntRun run = runHuntWrapped(
            "cd '" + dir.path().string() + "' && env " + kDisplayEnv + " " + env,
            "--data-dir '" + (dir.path() / "data").string() + "' play --width " + std::to_string(width) +
                " --height " + std::to_string(height) + " " + options + " 2>'" + err + "'");
        Streams s{run.code, run.out, {}};
        std::ifstream in(err);
        for (std::string line; std::getline(in, line);)
            s.errLines.push_back(line);
        return s;
    }
};

TEST_F(PlayEdgesTest, FramesEndTheAutopilotsRunOnPurposeAndTheRunSucceeds) {
    // The README's frame-rate measure, shorter.
    const Streams s = hunt("SDL_AUDIODRIVER=dummy", "--autopilot --frames 40 --report-fps");
    EXPECT_EQ(s.code, 0) << s.out;
    EXPECT_NE(s.out.find("demo stopped: --frames: 40 frames played\n"), std::string::npos) << s.out;
    EXPECT_EQ(s.out.find("demo failed"), std::string::npos) << s.out;
    EXPECT_NE(s.out.find("play: all scenes: 40 frames"), std::string::npos) << s.out;
    EXPECT_TRUE(s.errLines.empty()) << s.errLines.front();
}

TEST_F(PlayEdgesTest, FpsCountsTheFramesSinceTheLastFps) {
    {
        std::ofstream script(file("stretch.hunt"));
        script << "frames 12\nfps\nframes 5\nfps\nfps\n";
    }
    const Streams s =
        hunt("SDL_AUDIODRIVER=dummy", "--report-fps --script '" + file("stretch.hunt").string() + "'");
    EXPECT_EQ(s.code, 0) << s.out;
    const std::size_t first = s.out.find(" fps 12 frames, ");
    const std::size_t second = s.out.find(" fps 5 frames, ", first);
    const std::size_t third = s.out.find(" fps 0 frames, 0.0 fps", second);
    EXPECT_NE(first, std::string::npos) << s.out;
    EXPECT_NE(second, std::string::npos) << s.out;
    EXPECT_NE(third, std::string::npos) << s.out;
}

TEST_F(PlayEdgesTest, NoSoundIsOneLineOfOursAndTheGamePlaysSilent) {
    // A card that is not there: ALSA's library would say so in lines of its own on standard error. Where
    // SDL has no ALSA at all, its refusal is said the same way.
    const Streams s = hunt("SDL_AUDIODRIVER=alsa AUDIODEV=hw:97,0", "--autopilot --frames 5");
    EXPECT_EQ(s.code, 0) << s.out;
    ASSERT_EQ(s.errLines.size(), 1u) << [&] {
        std::ostringstream all;
        for (const std::string& line : s.errLines)
            all << line << "\n";
        return all.str();
    }();
    EXPECT_EQ(s.errLines[0].rfind("hunt: no sound (", 0), 0u) << s.errLines[0];
    EXPECT_NE(s.errLines[0].find("); the game plays silent"), std::string::npos) << s.errLines[0];
}

}  // namespace
}  // namespace hunt::test
