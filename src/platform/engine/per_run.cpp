#include "platform/engine/per_run.h"

#include <atomic>

namespace hunt {

namespace {
// Atomic because a window test may make its engine on another thread than the one that reads a value.
std::atomic<std::uint64_t> runs{0};
}  // namespace

std::uint64_t currentRun() {
    return runs.load(std::memory_order_acquire);
}

void beginRun() {
    runs.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace hunt
