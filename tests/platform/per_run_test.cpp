// A PerRun value lasts one run, one engine: written in one, it reads as new in the next, with nobody
// resetting it; within a run it keeps what was written, whoever reads it.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/engine.h"

namespace hunt::test {
namespace {

TEST(PerRun, AValueKeepsWithinItsRunAndReadsAsNewInTheNext) {
    static PerRun<std::optional<bool>> state;
    static PerRun<std::string> text;
    {
        Engine first;
        EXPECT_FALSE(state->has_value());
        state = true;
        text = "first";
        EXPECT_EQ(state, true);
        EXPECT_EQ(text.get(), "first");
    }
    // After the engine has gone, the run it began is still the one under way.
    EXPECT_EQ(state, true);
    Engine second;
    EXPECT_FALSE(state->has_value());
    EXPECT_EQ(text.get(), "");
    state = false;
    EXPECT_EQ(state, false);
}

}  // namespace
}  // namespace hunt::test
