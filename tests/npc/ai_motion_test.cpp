/*
 * Checks what movement does to an NPC's feet and model, and what its debug drawing shows. The step
 * interval is the link between travel and looks: at zero the feet are silent and the model keeps
 * its idle yaw, above zero steps play and the model swings to its moving yaw. The first test sets
 * the interval by hand with just the two sequences that read it running, and the second lets
 * patrol and follow orders set it. The gizmo test freezes the NPC, fills in what it perceives and
 * reads back the collected shapes.
 */
#include "npc/npc_world.h"

namespace hunt::test {
namespace {

TEST_F(NpcTest, FeetAreSilentAndTheModelHoldsIdleYawUntilTheNpcMoves) {
    GameObject* model = nullptr;
    AI& ai = npc("Guard", Vec3{0.f, 0.f, 0.f}, [&](AI& a) {
        // The model hangs under the NPC as a child, so it can be yawed without turning the NPC,
        // whose own facing is what sight and aim go by.
        model = &w->object("Model", &a.transform());
        a.objectWithAnims = Ref<GameObject>(*model);
        a.tuning.movingYaw = 30.f;
        a.tuning.footSteps = {AudioClip{"step", 0.2f}};
        a.tuning.standWatch = true;
    });
    w->seconds(1.0);
    // The watch loop has to stop first, or its orders could overwrite the interval set by hand
    // below.
    ai.stopAllCoroutines();
    ai.startCoroutine(ai.PlayFootSteps());
    ai.startCoroutine(ai.UpdateModelYaw());
    ai.stepInterval = 0.f;
    w->seconds(1.0);
    // Taken as a baseline, so the later count measures steps made after the interval is set.
    const std::size_t before = ai.footstepsFx->played().size();
    EXPECT_EQ(model->transform().localEulerAngles().y, 0.f);

    ai.stepInterval = 0.5f;
    // 30 degrees at 180 per second take 1/6 s, which is 10 frames of 1/60 s. This runs nine of
    // them, for about 27 degrees, and the single frame below completes the turn.
    w->seconds(1.0 / 6.0 - 1.0 / 60.0);
    EXPECT_LT(ai.yawAmt, 30.f);
    w->frames(1);
    EXPECT_FLOAT_EQ(ai.yawAmt, 30.f) << "180 degrees per second";
    w->seconds(1.0);
    EXPECT_GE(ai.footstepsFx->played().size(), before + 2);
    EXPECT_EQ(ai.transform().localEulerAngles().y, 0.f) << "only the model is yawed";
}

// The step interval comes from the travel orders themselves, in the same frame as each new path is asked
// for and before the crowd has planned it.
TEST_F(NpcTest, AWalkingPatrolAndARunningFollowerStepAndYawTheirModelsThroughTheirOwnOrders) {
    // The two step times differ, so the interval found on the NPC tells whether its order was to
    // walk or to run.
    struct Case {
        const char* name;
        bool follower;
        float interval;  // the one its speed calls for
    } cases[] = {{"walking patrol", false, 0.7f}, {"running follower", true, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        PatrolRoute& route = w->object("Route").addComponent<PatrolRoute>();
        for (Vec3 p : {Vec3{6.f, 0.f, 0.f}, Vec3{6.f, 0.f, 10.f}}) {
            GameObject& wp = w->object("WP");
            wp.transform().setPosition(p);
            route.waypoints.emplace_back(wp);
        }
        GameObject* model = nullptr;
        AI& ai = npc("Walker", Vec3{0.f, 0.f, 10.f}, [&](AI& a) {
            model = &w->object("Model", &a.transform());
            a.objectWithAnims = Ref<GameObject>(*model);
            a.tuning.movingYaw = 30.f;
            a.tuning.footSteps = {AudioClip{"step", 0.2f}};
            a.tuning.walkStepTime = 0.7f;
            a.tuning.runStepTime = 0.4f;
            // At 1.5 units per second the walker can cover at most 3.75 in the 2.5 s, enough for
            // the 2 asked for below.
            a.tuning.walkSpeed = 1.5f;
            if (c.follower) {
                a.followPlayer = true;
                a.tuning.standWatch = true;
            } else {
                a.tuning.patrolRoute = Ref<PatrolRoute>(route);
            }
        });
        const Vec3 from = ai.transform().position();
        w->seconds(2.5);
        EXPECT_GT(glm::distance(ai.transform().position(), from), 2.f) << "it moves";
        EXPECT_FLOAT_EQ(ai.stepInterval, c.interval);
        // Even at the slower 0.7 s, three whole intervals (2.1 s) fit into the 2.5 s.
        EXPECT_GE(ai.footstepsFx->played().size(), 3u);
        EXPECT_FLOAT_EQ(ai.yawAmt, 30.f);
        EXPECT_NEAR(model->transform().localEulerAngles().y, 30.f, 0.01f);
    }
}

TEST_F(NpcTest, PerceptionGizmosAreDrawnOnlyWhenSwitchedOnAndTheSightLineTurnsRedWhenBlocked) {
    AI& ai = npc("Guard", Vec3{0.f, 0.f, 0.f}, [](AI& a) {
        a.tuning.standWatch = true;
        a.tuning.eyeHeight = 1.5f;
    });
    w->seconds(0.5);
    // With its sequences stopped, the NPC does not replace the target and the last seen position
    // set by hand here.
    ai.stopAllCoroutines();
    ai.lastVisibleTargetPosition = Vec3{0.f, 1.5f, 10.f};
    ai.target = Ref<GameObject>(*player);
    DebugDraw draw;
    draw.collect(w->engine());
    EXPECT_TRUE(draw.spheres().empty() && draw.lines().empty()) << "gizmos off by default";

    ai.tuning.drawDebugGizmos = true;
    // Each collect starts from empty lists; otherwise the shapes gathered here would still be
    // there in the last check.
    draw.collect(w->engine());
    ASSERT_EQ(draw.spheres().size(), 6u);
    ASSERT_EQ(draw.lines().size(), 2u);
    const Color yellow{1.f, 0.92156863f, 0.015686275f, 1.f};
    EXPECT_EQ(draw.spheres()[0].color, yellow);
    EXPECT_EQ(draw.spheres()[0].radius, 0.2f);
    EXPECT_EQ(draw.lines()[0].color, (Color{0.f, 1.f, 0.f, 1.f})) << "a clear line";
    EXPECT_EQ(draw.lines()[1].color, yellow) << "to the target";
    const float agentRadius = ai.getComponent<NavMeshAgent>()->radius;
    EXPECT_NEAR(draw.spheres()[4].centre.x, -agentRadius, 1e-4f) << "the NPC's left";
    EXPECT_NEAR(draw.spheres()[5].centre.x, agentRadius, 1e-4f);

    GameObject& wall = w->object("Wall");
    // Centred at height 1 and 3 tall, the wall spans -0.5 to 2.5 and so cuts the line that runs at
    // height 1.5 to z 10.
    wall.transform().setPosition(Vec3{0.f, 1.f, 5.f});
    wall.addComponent<Collider>().size = Vec3{4.f, 3.f, 0.2f};
    w->frames(1);
    draw.collect(w->engine());
    EXPECT_EQ(draw.lines()[0].color, (Color{1.f, 0.f, 0.f, 1.f}));
    ai.gameObject().setActive(false);
    draw.collect(w->engine());
    EXPECT_TRUE(draw.spheres().empty()) << "an inactive NPC draws nothing";
}

}  // namespace
}  // namespace hunt::test
