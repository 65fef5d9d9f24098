/*
 * Polls the creature's hit points from update() and, once they are gone, hands the rest to a
 * single coroutine that waits, detaches what must outlive the body and destroys the object.
 */
#include "npc/remove_body.h"

namespace hunt {

namespace {

void collectArrows(Transform& t, std::vector<StuckArrow*>& out) {
    for (Transform* child : t.children()) {
        for (StuckArrow* a : child->gameObject().getComponents<StuckArrow>())
            out.push_back(a);
        collectArrows(*child, out);
    }
}

}  // namespace

void RemoveBody::awake() {
    creatureHealth = Ref<CreatureHealth>(getComponent<CreatureHealth>());
    if (!creatureHealth) Log::error(gameObject().name() + " has no CreatureHealth component.");
}

void RemoveBody::update() {
    if (removing_ || !creatureHealth || creatureHealth->hitPoints > 0.f) return;
    // Set before the coroutine starts, so later updates during the wait do not start a second one.
    removing_ = true;
    startCoroutine(RemoveBodyAfterDelay());
}

Coroutine RemoveBody::RemoveBodyAfterDelay() {
    co_await WaitForSeconds{bodyStayTime};
    if (GameObject* gun = GunPickup.get()) gun->transform().setParent(nullptr, true);
    std::vector<StuckArrow*> arrows;
    // Listed first and detached afterwards, because setParent alters the child lists that the
    // recursion walks.
    collectArrows(transform(), arrows);
    for (StuckArrow* arrow : arrows) {
        arrow->transform().setParent(nullptr, true);
        if (Rigidbody* body = arrow->rigidbody.get()) body->isKinematic = false;
        if (Collider* box = arrow->boxCollider.get()) box->isTrigger = false;
        arrow->gameObject().setTag("Usable");
        arrow->falling = true;
    }
    // Must come last: whatever is still a child goes with the body.
    engine().destroy(gameObject());
}

}  // namespace hunt
