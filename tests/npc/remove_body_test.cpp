/*
 * Checks that a dead creature's body disappears five seconds after its death, while the gun and
 * stuck arrows parented under it are released and survive. An object without CreatureHealth gets
 * one logged error and is left in place.
 */
#include "npc/remove_body.h"

#include "support/world.h"

namespace hunt::test {
namespace {

TEST(RemoveBody, TheBodyGoesFiveSecondsAfterDeathLeavingItsGunAndArrows) {
    World w;
    GameObject& body = w.object("Bandit");
    CreatureHealth& health = body.addComponent<CreatureHealth>();
    RemoveBody& remover = body.addComponent<RemoveBody>();
    GameObject& gun = w.object("Gun", &body.transform());
    remover.GunPickup = Ref<GameObject>(gun);
    GameObject& holder = w.object("Limb", &body.transform());
    // A search through active children alone would miss the arrow below this limb.
    holder.setActive(false);
    GameObject& arrowObj = w.object("Arrow", &holder.transform());
    StuckArrow& arrow = arrowObj.addComponent<StuckArrow>();
    Rigidbody& rb = arrowObj.addComponent<Rigidbody>();
    // Kinematic body and trigger collider are the stuck state, so the false readings at the end
    // show a real change.
    rb.isKinematic = true;
    Collider& box = arrowObj.addComponent<Collider>();
    box.isTrigger = true;
    arrow.rigidbody = Ref<Rigidbody>(rb);
    arrow.boxCollider = Ref<Collider>(box);
    Ref<GameObject> bodyRef(body), gunRef(gun), arrowRef(arrowObj);

    w.seconds(3.0);
    EXPECT_TRUE(bodyRef) << "alive bodies stay";
    health.Kill();
    // The two waits bracket the delay: still there at 4.9 s, gone by 5.1 s.
    w.seconds(4.9);
    EXPECT_TRUE(bodyRef);
    w.seconds(0.2);
    EXPECT_FALSE(bodyRef);
    ASSERT_TRUE(gunRef);
    EXPECT_EQ(gunRef->transform().parent(), nullptr);
    ASSERT_TRUE(arrowRef) << "an arrow on an inactive child is freed too";
    EXPECT_TRUE(arrowRef->compareTag("Usable"));
    EXPECT_FALSE(arrowRef->getComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(arrowRef->getComponent<Collider>()->isTrigger);
    EXPECT_TRUE(arrowRef->getComponent<StuckArrow>()->falling);
}

TEST(RemoveBody, WithoutHealthItLogsOnceAndNeverRemoves) {
    World w;
    GameObject& rock = w.object("Rock");
    rock.addComponent<RemoveBody>();
    Ref<GameObject> ref(rock);
    w.seconds(7.0);
    EXPECT_TRUE(ref);
    EXPECT_EQ(w.log().count(LogLevel::Error, "Rock has no CreatureHealth component."), 1);
}

}  // namespace
}  // namespace hunt::test
