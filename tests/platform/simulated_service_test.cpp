// What the simulated SDK services share: the attachment of the current service and the queue of callbacks
// delivered on the main thread at the frame's callback delivery.

#include "platform/sdk/simulated_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/world.h"

namespace hunt::test {
namespace {

class Probe : public AttachedService<Probe> {
  public:
    explicit Probe(Engine& engine) : AttachedService(engine) {}
    using AttachedService::queue;
};

TEST(SimulatedService, CallbacksComeDueInRealTimeInOrderAndNeverInsideADelivery) {
    World w;
    Probe probe(w.engine());
    std::vector<std::string> seen;
    probe.queue().schedule(0.5, [&] { seen.push_back("b"); });
    probe.queue().schedule(0.0, [&] {
        seen.push_back("a");
        // Queued from inside a delivery: it waits for the next one even though it is due at once.
        probe.queue().schedule(0.0, [&] { seen.push_back("a2"); });
    });
    probe.queue().schedule(0.5, [&] { seen.push_back("c"); });
    EXPECT_TRUE(seen.empty());
    w.frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a"}));
    w.frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "a2"}));
    // Neither a time scale of 0 nor a paused application stops real time.
    w.engine().time().timeScale = 0.f;
    w.engine().setApplicationPaused(true);
    w.seconds(0.5);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "a2", "b", "c"}));
    EXPECT_EQ(probe.queue().size(), 0u);
}

TEST(SimulatedService, TheLastServiceIsCurrentUntilItGoes) {
    World w;
    EXPECT_EQ(Probe::current(), nullptr);
    int delivered = 0;
    {
        Probe first(w.engine());
        {
            Probe second(w.engine());
            EXPECT_EQ(Probe::current(), &second);
            second.queue().schedule(0.0, [&] { ++delivered; });
        }
        EXPECT_EQ(Probe::current(), &first);
        // The service that went takes its queue with it; the engine no longer calls it.
        w.frames(2);
        EXPECT_EQ(delivered, 0);
    }
    EXPECT_EQ(Probe::current(), nullptr);
    EXPECT_EQ(Probe::require("Probe SDK: nothing attached."), nullptr);
    EXPECT_EQ(Probe::require("Probe SDK: nothing attached."), nullptr);
    EXPECT_EQ(w.log().count("Probe SDK: nothing attached."), 1);
}

}  // namespace
}  // namespace hunt::test
