// The recorder's own bound: it never writes a recording its replay would refuse.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/recording.h"
#include "app/session_recorder.h"
#include "support/recorded_session.h"
#include "support/world.h"

namespace hunt::test {
namespace {

TEST(SessionRecorderBound, ARecordingEndsAtTheMostAReplayReadsWholeLinesOnlyAndTheRunIsToldSo) {
    TempDir dir;
    World world;
    const std::string path = (dir.path() / "long.hunt").string();
    app::RecordingHeader header;
    header.version = std::string(app::huntVersion());
    std::string error;
    auto recorder = app::SessionRecorder::open(path, header, error);
    ASSERT_TRUE(recorder) << error;
    recorder->attach(world.engine());
    CaptureLogSink log;
    ScopedLogSink scoped(log);
    // A command written as it stands, a megabyte a line: seventeen of them pass the bound.
    const app::ScriptCommand listing{1, "find", std::string(1 << 20, 'x')};
    for (int i = 0; i < 17; ++i) {
        recorder->commandStarting(listing, app::ScriptArg::Name);
        recorder->commandEnded(listing);
    }
    const auto why = recorder->finish();
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("the recording reached 16 MB, the most a replay reads"), std::string::npos) << *why;
    EXPECT_TRUE(log.contains("Recording: the recording reached 16 MB")) << "said once in the log too";
    const std::string text = fileBytes(path);
    EXPECT_LE(text.size(), app::kMaxScriptBytes);
    EXPECT_EQ(text.back(), '\n');
    std::string read;
    EXPECT_FALSE(app::readScriptFile(path, read));
}

}  // namespace
}  // namespace hunt::test
