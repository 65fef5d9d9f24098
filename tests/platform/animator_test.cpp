// The headless animator (parameters, states, transitions, normalised time) and the clip animation.

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "support/world.h"

namespace hunt::test {
namespace {

class AnimatorTest : public ::testing::Test {
  protected:
    // Must stay declared before animator, whose initialiser already uses this world.
    World w;
    Animator& animator = w.object("Animal").addComponent<Animator>();
};

TEST_F(AnimatorTest, ParametersKeepTheirTypeAndUnsetOnesReadAsZero) {
    animator.setFloat("Speed", 2.5f);
    animator.setInteger("AnimState", 3);
    animator.setBool("Dead", true);
    EXPECT_FLOAT_EQ(animator.getFloat("Speed"), 2.5f);
    EXPECT_EQ(animator.getInteger("AnimState"), 3);
    EXPECT_TRUE(animator.getBool("Dead"));
    EXPECT_EQ(animator.getInteger("Unset"), 0);
    EXPECT_FALSE(animator.getBool("Unset"));
    // Reading an unset parameter must not create it, so this comes after the two reads above.
    EXPECT_FALSE(animator.hasParameter("Unset"));
    // With no states the name is empty, yet a query for the empty name must not count as a match.
    EXPECT_FALSE(animator.currentState().isName(""));
    EXPECT_TRUE(animator.currentState().name.empty());  // no states: nothing plays
    w.frames(5);
}

TEST_F(AnimatorTest, NormalisedTimeAdvancesWithGameTimeAndExitTimeHoldsATransition) {
    animator.states = {{"Walk", 2.f, true}, {"Idle", 1.f, true}};
    // No conditions, only an exit time counted in loops of the source state: 1.5 loops of the 2 s
    // Walk is 3 s of play.
    animator.transitions = {{"Walk", "Idle", {}, true, 1.5f}};
    EXPECT_TRUE(animator.currentState().isName("Walk"));
    w.seconds(1.0);
    // One second into a 2 s state is 0.5.
    EXPECT_NEAR(animator.currentState().normalizedTime, 0.5f, 0.01f);
    w.time().timeScale = 0.f;
    w.seconds(5.0);
    EXPECT_NEAR(animator.currentState().normalizedTime, 0.5f, 0.01f);  // frozen with game time
    w.time().timeScale = 1.f;
    w.seconds(2.4);  // Walk reaches 1.5 of its loops after 2 more seconds, then Idle plays 0.4 s
    EXPECT_TRUE(animator.currentState().isName("Idle"));
    EXPECT_NEAR(animator.currentState().normalizedTime, 0.4f, 0.03f);
    // The second argument is a normalised start, so 0.25 means half a second into Walk.
    EXPECT_TRUE(animator.play("Walk", 0.25f));
    // An unknown state is refused and must leave Walk and its time alone, which the two checks
    // below confirm.
    EXPECT_FALSE(animator.play("Fly"));
    EXPECT_TRUE(animator.currentState().isName("Walk"));
    EXPECT_FLOAT_EQ(animator.currentState().normalizedTime, 0.25f);
}

// Each case sets its parameter before the first frame, and the transition is judged while that
// frame runs.
TEST_F(AnimatorTest, TransitionsFollowTheirConditionsAndConsumeTheirTriggers) {
    using M = AnimatorConditionMode;
    struct Case {
        const char* name;
        AnimatorCondition condition;
        void (*set)(Animator&);
        bool taken;
    };
    // The comparison cases pin down the edges: 0.1 is not less than 0.1, so Less is strict, and an
    // integer parameter is compared with a threshold given as a float.
    const Case cases[] = {
        {"int equals",
         {M::Equals, "AnimState", 2.f},
         [](Animator& a) { a.setInteger("AnimState", 2); },
         true},
        {"int differs",
         {M::Equals, "AnimState", 2.f},
         [](Animator& a) { a.setInteger("AnimState", 1); },
         false},
        {"not equal",
         {M::NotEqual, "AnimState", 0.f},
         [](Animator& a) { a.setInteger("AnimState", 1); },
         true},
        {"float greater", {M::Greater, "Speed", 0.1f}, [](Animator& a) { a.setFloat("Speed", 0.2f); }, true},
        {"float not less", {M::Less, "Speed", 0.1f}, [](Animator& a) { a.setFloat("Speed", 0.1f); }, false},
        {"bool if", {M::If, "Dead", 0.f}, [](Animator& a) { a.setBool("Dead", true); }, true},
        {"bool if not", {M::IfNot, "Dead", 0.f}, [](Animator& a) { a.setBool("Dead", true); }, false},
        {"trigger", {M::If, "Hit", 0.f}, [](Animator& a) { a.setTrigger("Hit"); }, true},
        {"trigger reset",
         {M::If, "Hit", 0.f},
         [](Animator& a) {
             // Lowering the trigger before any frame runs leaves nothing for the transition to
             // take.
             a.setTrigger("Hit");
             a.resetTrigger("Hit");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Animator& a = world.object("Animal").addComponent<Animator>();
        a.states = {{"Idle", 1.f, true}, {"Next", 1.f, false}};
        // An empty source name means any state. Exit time is switched off, so the 1 is not waited
        // for: after a single frame Idle has played far less than one loop, yet Next is expected.
        a.transitions = {{"", "Next", {c.condition}, false, 1.f}};
        c.set(a);
        world.frames(1);
        EXPECT_EQ(a.currentState().isName("Next"), c.taken);
        // A trigger is used up by the transition that took it, and only then.
        if (c.condition.parameter == "Hit") {
            // Both trigger cases end up false, one because the transition consumed it and the
            // other because it was reset by hand.
            EXPECT_FALSE(a.getBool("Hit"));
        }
        world.frames(1);
        EXPECT_EQ(a.currentState().isName("Next"), c.taken);  // from any state, never into itself again
    }
}

// The same 1.25 s of play over a 1 s clip gives a different answer for each mode. Loop wraps to
// 0.25, ClampForever stops at 1, and PingPong lets its time run on to 1.25 while the normalised
// time folds back to 2 - 1.25 = 0.75.
TEST(AnimationTest, ClipsFollowTheirWrapModes) {
    struct Case {
        WrapMode mode;
        bool playingAfter;
        float timeAfter;  // seconds into the 1 s clip after 1.25 s of play
        float normalized;
    };
    const Case cases[] = {
        {WrapMode::Default, false, 0.f, 0.f},  // the component's Once: stopped and rewound
        {WrapMode::Once, false, 0.f, 0.f},        {WrapMode::Loop, true, 0.25f, 0.25f},
        {WrapMode::PingPong, true, 1.25f, 0.75f},  // on its way back
        {WrapMode::ClampForever, true, 1.f, 1.f},  // holding the last frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        World w;
        Animation& animation = w.object("Sheep").addComponent<Animation>();
        // Added first but not named as the start clip, so Idle playing below shows that the clip
        // name decides and not the order of adding.
        animation.addClip("Walk", 0.5f);
        AnimationState& idle = animation.addClip("Idle", 1.f);
        idle.wrapMode = c.mode;
        animation.clip = "Idle";  // played at start
        w.frames(1);
        EXPECT_TRUE(animation.isPlaying("Idle"));
        // One frame has already run, so it is taken off to bring the total to 1.25 s.
        w.seconds(1.25 - 1.0 / 60.0);
        EXPECT_EQ(animation.isPlaying("Idle"), c.playingAfter);
        EXPECT_NEAR(idle.time, c.timeAfter, 0.02f);
        EXPECT_NEAR(idle.normalizedTime(), c.normalized, 0.02f);
        EXPECT_TRUE(animation.play("Walk"));
        // Starting Walk stops Idle, even in the modes that would otherwise keep it playing.
        EXPECT_FALSE(animation.isPlaying("Idle"));
        EXPECT_FALSE(animation.play("Run"));
        EXPECT_TRUE(animation.isPlaying("Walk"));  // an unknown clip changes nothing
    }
}

}  // namespace
}  // namespace hunt::test
