// The engine's rotation conventions and the transform hierarchy.
#include <gtest/gtest.h>

#include "support/world.h"

namespace hunt {
namespace {

// Checks the rotation helpers and the Transform parent links against poses worked out by hand.
// Rotations are mostly compared by where they send the forward and up vectors, since a quaternion
// and its negation are the same rotation and two such directions fix it fully. The yaw shortcuts
// are the exception: they are held to identical bits. expectNear compares component by component,
// so a failure shows which axis is off.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerConventions) {
    struct Case {
        const char* name;
        Vec3 euler;  // pitch, yaw, roll
        Vec3 forward;
        Vec3 up;
    };
    // In the last case, roll 90 first takes up from +Y to -X, then yaw 90 takes -X to +Z, hence up
    // {0, 0, 1}. With yaw applied first the result would differ.
    const Case cases[] = {
        {"identity", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {"positive yaw turns forward toward +X", {0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
        {"positive pitch tips forward down", {90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {"roll leaves forward alone", {0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
        {"roll applies before pitch and yaw", {0, 90, 90}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Quat q = euler(c.euler);
        expectNear(q * kForward, c.forward);
        expectNear(q * kUp, c.up);
    }
}

TEST(Math, EulerAnglesInvertEulerAndLookRotationHasYawAtan2) {
    const Vec3 angles[] = {{10, 20, 30}, {350, 200, 5}, {45, 0, 0}, {0, 270, 0}};
    for (const Vec3& a : angles) {
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y << "," << a.z);
        const Quat q = euler(a);
        // The recovered angles are not compared with the originals, because different triples can
        // describe one rotation; only the rotation has to survive.
        const Quat back = euler(eulerAngles(q));
        expectNear(back * kForward, q * kForward);
        expectNear(back * kUp, q * kUp);
    }
    // Yaw is measured from +Z toward +X, so the arguments are atan2(x, z), not the usual atan2(y,
    // x).
    const Vec3 dir{3.f, 0.f, -4.f};
    EXPECT_NEAR(eulerAngles(lookRotation(dir)).y, glm::degrees(std::atan2(3.f, -4.f)), 1e-3f);  // 143.13
    expectNear(lookRotation(dir) * kForward, glm::normalize(dir));
}

// The shortcuts that turning objects take every frame must give the very bits of the long way: a replay, a
// recorded demo and every run of a seed depend on it.
TEST(Math, TheYawShortcutsGiveTheBitsOfTheLongWay) {
    Random random(7);
    for (int i = 0; i < 20000; ++i) {
        const float yaw = random.Range(-720.f, 720.f);
        // The rightmost factor acts first: roll, then pitch, then yaw.
        const Quat longWay = angleAxis(yaw, kUp) * angleAxis(0.f, kRight) * angleAxis(0.f, kForward);
        ASSERT_TRUE(sameBits(euler(0.f, yaw, 0.f), longWay)) << yaw;
        // Any rotation, steep ones too (the straight-up-or-down branch).
        const Quat q = glm::normalize(Quat(random.Range(-1.f, 1.f), random.Range(-1.f, 1.f),
                                           random.Range(-1.f, 1.f), random.Range(-1.f, 1.f)));
        const float full = eulerAngles(q).y;
        const float shortcut = eulerYaw(q);
        ASSERT_TRUE(sameBits(full, shortcut)) << full << " " << shortcut;
    }
    // At a pitch of exactly 90 or -90 degrees, yaw and roll turn about the same axis, a case
    // random samples can hardly hit.
    for (const Quat& q : {euler(90.f, 30.f, 0.f), euler(-90.f, 200.f, 10.f), identityRotation()})
        EXPECT_EQ(eulerYaw(q), eulerAngles(q).y);
    // A negative zero takes the long way, whose signed zeros differ.
    const Quat negativeZero = angleAxis(40.f, kUp) * angleAxis(-0.f, kRight) * angleAxis(-0.f, kForward);
    EXPECT_TRUE(sameBits(euler(-0.f, 40.f, -0.f), negativeZero));
}

TEST(Transform, ReparentingKeepsTheWorldPose) {
    test::World w;
    GameObject& parent = w.object("Parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(euler(0, 90, 0));
    GameObject& child = w.object("Child");
    child.transform().setPosition({10, 0, 5});

    // The world pose stays and the local one is derived: the child is {0, 0, 5} away from the
    // parent, and undoing the parent's yaw of 90 turns that into {-5, 0, 0}.
    child.transform().setParent(&parent.transform());
    expectNear(child.transform().position(), {10, 0, 5});
    expectNear(child.transform().localPosition(), {-5, 0, 0});

    parent.transform().setPosition({0, 0, 0});
    expectNear(child.transform().position(), {0, 0, 5});

    // With false the local position is kept instead, so {-5, 0, 0} now reads as the world position
    // and the child jumps there from {0, 0, 5}.
    child.transform().setParent(nullptr, false);
    expectNear(child.transform().position(), {-5, 0, 0});
    EXPECT_EQ(parent.transform().childCount(), 0u);
}

TEST(Transform, ChildrenKeepTheirOrderAndCannotFormCycles) {
    test::World w;
    GameObject& root = w.object("Root");
    GameObject& a = w.object("A", &root.transform());
    GameObject& b = w.object("B", &root.transform());
    w.object("Leaf", &b.transform());
    EXPECT_EQ(&root.transform().child(0), &a.transform());
    EXPECT_EQ(&root.transform().child(1), &b.transform());
    EXPECT_EQ(&root.transform().find("B/Leaf")->gameObject(), w.engine().find("Leaf"));

    // B is a child of Root, so this would close a loop; the call is refused with a log message and
    // Root stays without a parent.
    root.transform().setParent(&b.transform());
    EXPECT_EQ(root.transform().parent(), nullptr);
    EXPECT_TRUE(w.log().contains("descendant"));
}

}  // namespace
}  // namespace hunt
