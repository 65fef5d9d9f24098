#include "window/figures.h"

#include <gtest/gtest.h>

namespace hunt::window {
namespace {

TEST(FiguresTest, Placeholder) {
    SUCCEED();
}

}  // namespace
}  // namespace hunt::window
