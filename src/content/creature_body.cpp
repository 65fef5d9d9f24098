/*
 * Gives a creature its two strike zones, a capsule on its own object and a head sphere on a child
 * that moves with it.
 */
#include "content/creature_body.h"

#include "platform/kit.h"

namespace hunt::content {

Collider& creatureBody(Builder& b, GameObject& creature, const CreatureShape& shape) {
    creature.setLayer(kCreatureLayer);
    Collider& body = creature.addComponent<Collider>();
    body.shape = Collider::Shape::Capsule;
    body.radius = shape.radius;
    body.height = shape.height;
    // Half the height up, so the capsule stands on the creature's origin: height 1.2 spans 0 to
    // 1.2.
    body.center = Vec3{0.f, shape.height * 0.5f, 0.f};
    GameObject& head = b.object(creature.name() + " Head", &creature.transform(), shape.head);
    head.setLayer(kCreatureLayer);
    Collider& skull = head.addComponent<Collider>();
    skull.shape = Collider::Shape::Sphere;
    skull.radius = shape.headRadius;
    HitBox& box = head.addComponent<HitBox>();
    box.part = "head";
    box.damageMultiplier = kHeadShotMultiplier;
    return body;
}

}  // namespace hunt::content
