// The physics world as the game uses it: ray queries nearest first on layer masks, line tests, sphere casts,
// trigger contacts and the per-pair collision switch-off, with bodies kept in step with their transforms.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "support/world.h"

namespace hunt {
namespace {

class TriggerRecorder : public Component {
  public:
    std::vector<std::string> entered;

  protected:
    void onTriggerEnter(Collider& other) override { entered.push_back(other.gameObject().name()); }
};

class PhysicsTest : public ::testing::Test {
  protected:
    Collider& box(const std::string& name, Vec3 position, Vec3 size = Vec3{1.f}, int layer = 0,
                  Transform* parent = nullptr) {
        GameObject& o = w.object(name, parent);
        o.setLayer(layer);
        o.transform().setPosition(position);
        Collider& c = o.addComponent<Collider>();
        c.size = size;
        return c;
    }
    Collider& sphere(const std::string& name, Vec3 position, float radius, int layer = 0) {
        GameObject& o = w.object(name);
        o.setLayer(layer);
        o.transform().setPosition(position);
        Collider& c = o.addComponent<Collider>();
        c.shape = Collider::Shape::Sphere;
        c.radius = radius;
        return c;
    }
    std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits)
            out.push_back(h.gameObject() ? h.gameObject()->name() : "<gone>");
        return out;
    }
    PhysicsWorld& physics() { return w.engine().physics(); }

    test::World w;
};

using Names = std::vector<std::string>;

TEST_F(PhysicsTest, RayReportsEveryHitOnTheMaskNearestFirst) {
    // Created out of distance order, so the order of the hits is the query's doing.
    box("far", {0.f, 0.f, 15.f});
    box("near", {0.f, 0.f, 5.f});
    sphere("ball", {0.f, 0.f, 20.f}, 0.5f, 9);
    box("middle", {0.f, 0.f, 10.f}, Vec3{1.f}, 8);
    box("ignored", {0.f, 0.f, 12.f}, Vec3{1.f}, kIgnoreRaycastLayer);
    box("aside", {3.f, 0.f, 8.f});

    struct Case {
        const char* name;
        LayerMask mask;
        float maxDistance;
        Names expected;
    };
    const std::vector<Case> cases = {
        {"default layers", kDefaultRaycastLayers, 100.f, {"near", "middle", "far", "ball"}},
        {"every layer", kAllLayers, 100.f, {"near", "middle", "ignored", "far", "ball"}},
        {"layers 8 and 9", layerBit(8) | layerBit(9), 100.f, {"middle", "ball"}},
        {"layer 0 only", layerBit(0), 100.f, {"near", "far"}},
        {"empty mask", 0, 100.f, {}},
        {"cut short", kDefaultRaycastLayers, 12.f, {"near", "middle"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(names(physics().raycastAll(Vec3{0.f}, kForward, c.maxDistance, c.mask)), c.expected);
    }

    const auto hits = physics().raycastAll(Vec3{0.f}, Vec3{0.f, 0.f, 2.f}, 100.f);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_NEAR(hits[0].distance, 4.5f, 0.05f);
    EXPECT_NEAR(hits[0].point.z, 4.5f, 0.05f);
    EXPECT_NEAR(hits[0].normal.z, -1.f, 1e-3f);
    EXPECT_NEAR(hits[3].distance, 19.5f, 0.05f);
    EXPECT_EQ(hits[1].collider->gameObject().layer(), 8);

    const auto nearest = physics().raycast(Vec3{0.f}, kForward, 100.f, layerBit(8));
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->gameObject()->name(), "middle");
}

TEST_F(PhysicsTest, RayFromInsideTheCastersBodyReportsTheOwnCollidersItPassesThrough) {
    // An NPC's eye sits inside its own capsule; its rifle (a child collider) sticks out in front of it.
    GameObject& npc = w.object("npc");
    Collider& capsule = npc.addComponent<Collider>();
    capsule.shape = Collider::Shape::Capsule;
    capsule.center = Vec3{0.f, 1.f, 0.f};
    capsule.radius = 0.4f;
    capsule.height = 2.f;
    box("rifle", {0.f, 1.6f, 0.8f}, Vec3{0.1f, 0.1f, 0.6f}, 0, &npc.transform());
    box("wall", {0.f, 1.f, 6.f}, Vec3{4.f, 4.f, 0.5f});
    const Vec3 eye{0.f, 1.6f, 0.f};
    EXPECT_EQ(names(physics().raycastAll(eye, kForward, 20.f)), (Names{"rifle", "wall"}));

    // From outside, the same capsule is a hit like any other.
    EXPECT_EQ(names(physics().raycastAll(eye + Vec3{0.f, 0.f, -5.f}, kForward, 20.f)),
              (Names{"npc", "rifle", "wall"}));
}

TEST_F(PhysicsTest, QueriesFollowTransformsAndForgetDestroyedColliders) {
    Collider& c = box("crate", {0.f, 0.f, 5.f});
    EXPECT_TRUE(physics().linecast(Vec3{0.f}, Vec3{0.f, 0.f, 10.f}));
    c.transform().setPosition(Vec3{10.f, 0.f, 5.f});  // no frame in between
    EXPECT_FALSE(physics().linecast(Vec3{0.f}, Vec3{0.f, 0.f, 10.f}));
    EXPECT_TRUE(physics().linecast(Vec3{10.f, 0.f, 0.f}, Vec3{10.f, 0.f, 10.f}));

    // A hit kept across the collider's destruction reads as empty.
    auto hit = physics().raycast(Vec3{10.f, 0.f, 0.f}, kForward, 10.f);
    ASSERT_TRUE(hit);
    w.engine().destroy(c.gameObject());
    w.frames(1);
    EXPECT_EQ(hit->gameObject(), nullptr);
    EXPECT_FALSE(physics().linecast(Vec3{10.f, 0.f, 0.f}, Vec3{10.f, 0.f, 10.f}));
    EXPECT_EQ(physics().bodyCount(), 0u);
}

TEST_F(PhysicsTest, TriggersAreSkippedByQueriesUnlessAsked) {
    Collider& zone = box("zone", {0.f, 0.f, 5.f}, Vec3{4.f});
    zone.isTrigger = true;
    box("wall", {0.f, 0.f, 10.f});
    EXPECT_EQ(names(physics().raycastAll(Vec3{0.f}, kForward, 20.f)), (Names{"wall"}));
    EXPECT_EQ(
        names(physics().raycastAll(Vec3{0.f}, kForward, 20.f, kDefaultRaycastLayers, QueryTriggers::Collide)),
        (Names{"zone", "wall"}));
    EXPECT_EQ(physics().sphereCast(Vec3{0.f}, 0.5f, kForward, 20.f)->gameObject()->name(), "wall");
}

TEST_F(PhysicsTest, LineTestAndSphereCast) {
    box("post", {0.8f, 0.f, 10.f}, Vec3{0.5f, 4.f, 0.5f});
    box("back", {0.f, 0.f, 30.f}, Vec3{10.f, 4.f, 1.f}, 5);
    // A thin ray slips past the post; a sphere of 0.6 m catches its edge.
    EXPECT_FALSE(physics().linecast(Vec3{0.f}, Vec3{0.f, 0.f, 20.f}));
    const auto touch = physics().sphereCast(Vec3{0.f}, 0.6f, kForward, 20.f);
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch->gameObject()->name(), "post");
    EXPECT_GT(touch->distance, 9.f);
    EXPECT_LT(touch->distance, 10.f);
    // Too short, or masked off.
    EXPECT_FALSE(physics().sphereCast(Vec3{0.f}, 0.6f, kForward, 5.f));
    const auto masked = physics().sphereCast(Vec3{0.f}, 0.6f, kForward, 50.f, layerBit(5));
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->gameObject()->name(), "back");
    EXPECT_NEAR(masked->distance, 28.9f, 0.1f);
    // A line through the back wall names it; a line that ends short does not.
    EXPECT_EQ(physics().linecast(Vec3{0.f}, Vec3{0.f, 0.f, 40.f}, layerBit(5))->gameObject()->name(), "back");
    EXPECT_FALSE(physics().linecast(Vec3{0.f}, Vec3{0.f, 0.f, 29.f}, layerBit(5)));
    // A sphere that starts overlapping the post does not report it.
    const auto fromInside = physics().sphereCast(Vec3{0.8f, 0.f, 10.f}, 0.3f, kForward, 50.f);
    ASSERT_TRUE(fromInside);
    EXPECT_EQ(fromInside->gameObject()->name(), "back");
}

TEST_F(PhysicsTest, TriggerEntryIsRaisedOncePerEntry) {
    Collider& zone = box("zone", {0.f, 0.f, 0.f}, Vec3{2.f});
    zone.isTrigger = true;
    auto& onZone = zone.gameObject().addComponent<TriggerRecorder>();
    // A kinematic walker moved only by its transform, as agents move prey.
    Collider& walker = box("walker", {-5.f, 0.f, 0.f}, Vec3{0.5f});
    walker.gameObject().addComponent<Rigidbody>().isKinematic = true;
    auto& onWalker = walker.gameObject().addComponent<TriggerRecorder>();
    Collider& wall = box("static wall", {0.f, 0.f, 0.8f}, Vec3{4.f, 1.f, 0.2f});  // already inside at start
    (void)wall;

    w.frames(1);
    EXPECT_EQ(onZone.entered, (Names{"static wall"}));
    onZone.entered.clear();

    auto walkTo = [&](float x) {
        walker.transform().setPosition(Vec3{x, 0.f, 0.f});
        w.frames(1);
    };
    for (float x = -5.f; x <= 0.f; x += 0.5f)
        walkTo(x);
    w.frames(30);  // standing inside
    EXPECT_EQ(onZone.entered, (Names{"walker"}));
    EXPECT_EQ(onWalker.entered, (Names{"zone"}));

    walkTo(5.f);
    walkTo(0.5f);
    walkTo(0.f);
    EXPECT_EQ(onZone.entered, (Names{"walker", "walker"}));

    // Leaving by being switched off counts as leaving.
    walker.gameObject().setActive(false);
    w.frames(1);
    walker.gameObject().setActive(true);
    w.frames(1);
    EXPECT_EQ(onZone.entered.size(), 3u);

    // Frozen time: nothing is raised until time runs again.
    walkTo(5.f);
    w.time().timeScale = 0.f;
    walkTo(0.f);
    w.frames(10);
    EXPECT_EQ(onZone.entered.size(), 3u);
    w.time().timeScale = 1.f;
    w.frames(1);
    EXPECT_EQ(onZone.entered.size(), 4u);

    // A switched-off pair raises nothing.
    walkTo(5.f);
    physics().ignoreCollision(zone, walker);
    walkTo(0.f);
    EXPECT_EQ(onZone.entered.size(), 4u);
    EXPECT_TRUE(physics().collisionIgnored(walker, zone));
}

TEST_F(PhysicsTest, DynamicBodiesFallAndRestUnlessTheirCollisionIsSwitchedOff) {
    box("floor", {0.f, -0.5f, 0.f}, Vec3{20.f, 1.f, 20.f});
    Collider& plank = box("plank", {0.f, 2.f, 0.f}, Vec3{4.f, 0.2f, 4.f});
    auto dropBall = [&](const std::string& name, float x) -> Collider& {
        Collider& ball = sphere(name, {x, 5.f, 0.f}, 0.25f);
        ball.gameObject().addComponent<Rigidbody>();
        return ball;
    };
    plank.transform().setPosition(Vec3{0.f, 2.f, 0.f});
    Collider& resting = dropBall("resting", -1.f);
    Collider& falling = dropBall("falling", 1.f);
    physics().ignoreCollision(falling, plank);
    // A kinematic body stays where its transform says, gravity or not.
    Collider& lift = box("lift", {5.f, 3.f, 0.f});
    lift.gameObject().addComponent<Rigidbody>().isKinematic = true;

    w.seconds(3.0);
    EXPECT_NEAR(resting.transform().position().y, 2.1f + 0.25f, 0.06f);  // on the plank
    EXPECT_NEAR(falling.transform().position().y, 0.25f, 0.06f);         // through it, onto the floor
    EXPECT_FLOAT_EQ(lift.transform().position().y, 3.f);

    // Switched on again, and made kinematic at run time: the ball stays put in the air.
    physics().ignoreCollision(falling, plank, false);
    falling.transform().setPosition(Vec3{1.f, 5.f, 0.f});
    falling.getComponent<Rigidbody>()->setVelocity(Vec3{0.f});
    w.seconds(2.0);
    EXPECT_NEAR(falling.transform().position().y, 2.35f, 0.06f);
    falling.getComponent<Rigidbody>()->isKinematic = true;
    falling.transform().setPosition(Vec3{1.f, 8.f, 0.f});
    w.seconds(1.0);
    EXPECT_FLOAT_EQ(falling.transform().position().y, 8.f);

    // A kinematic trigger turned into a solid dynamic body (an arrow dropping out of a corpse) falls and
    // lands on the floor.
    lift.isTrigger = true;
    w.frames(1);
    lift.isTrigger = false;
    lift.getComponent<Rigidbody>()->isKinematic = false;
    w.seconds(3.0);
    EXPECT_NEAR(lift.transform().position().y, 0.5f, 0.06f);
}

TEST_F(PhysicsTest, QueriesFollowEveryWayABodysTransformMoves) {
    GameObject& cart = w.object("cart");
    Collider& crate = box("crate", {0.f, 0.f, 5.f}, Vec3{1.f}, 0, &cart.transform());
    const auto hitsCrate = [&](Vec3 from) { return physics().linecast(from, from + Vec3{0.f, 0.f, 10.f}); };
    ASSERT_TRUE(hitsCrate(Vec3{0.f}));
    struct Move {
        const char* name;
        std::function<void()> move;
        Vec3 rayFrom;  // a ray along +z that meets the crate only where the move put it
    };
    const std::vector<Move> moves = {
        {"the parent moves",
         [&] {
             cart.transform().setPosition(Vec3{10.f, 0.f, 0.f});
         },
         {10.f, 0.f, 0.f}},
        {"the parent turns",
         [&] {
             cart.transform().setEulerAngles(Vec3{0.f, 90.f, 0.f});
         },
         {15.f, 0.f, -5.f}},
        {"it leaves the parent", [&] { crate.transform().setParent(nullptr); }, {15.f, 0.f, -5.f}},
        {"it moves itself",
         [&] {
             crate.transform().setLocalPosition(Vec3{-3.f, 0.f, 2.f});
         },
         {-3.f, 0.f, -5.f}},
    };
    Vec3 before{0.f};
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        m.move();
        EXPECT_TRUE(hitsCrate(m.rayFrom));
        if (m.rayFrom != before) {
            EXPECT_FALSE(hitsCrate(before));
        }
        before = m.rayFrom;
    }
}

TEST_F(PhysicsTest, SwitchedOffPairsLastThroughDisablingAndGoWithTheCollider) {
    box("floor", {0.f, -0.5f, 0.f}, Vec3{20.f, 1.f, 20.f});
    Collider& plank = box("plank", {0.f, 2.f, 0.f}, Vec3{4.f, 0.2f, 4.f});
    Collider& ball = sphere("ball", {0.f, 5.f, 0.f}, 0.25f);
    ball.gameObject().addComponent<Rigidbody>();
    physics().ignoreCollision(ball, plank);
    plank.gameObject().setActive(false);
    w.frames(1);
    plank.gameObject().setActive(true);
    EXPECT_TRUE(physics().collisionIgnored(plank, ball));
    w.seconds(3.0);
    EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.06f);  // through the plank, onto the floor

    // Destroyed, the plank takes the pair with it: a new plank in its place holds the ball.
    w.engine().destroy(plank.gameObject());
    w.frames(1);
    Collider& newPlank = box("new plank", {0.f, 2.f, 0.f}, Vec3{4.f, 0.2f, 4.f});
    EXPECT_FALSE(physics().collisionIgnored(newPlank, ball));
    ball.transform().setPosition(Vec3{0.f, 5.f, 0.f});
    ball.getComponent<Rigidbody>()->setVelocity(Vec3{0.f});
    w.seconds(2.0);
    EXPECT_NEAR(ball.transform().position().y, 2.35f, 0.06f);
}

}  // namespace
}  // namespace hunt
