#pragma once
// What the scene objects and the engine's own components (colliders, bodies, agents) and systems (physics,
// navigation) ask of the engine that owns them. The engine implements it; the pieces below the engine know
// it only through this, so their includes point down and never back up to engine.h.

#include <vector>

namespace hunt {

class AgentCrowd;
class BodyRegistry;
class Collider;
class ColliderRegistry;
class Component;
class Engine;
class GameObject;
class Scheduler;

class SceneHost {
  public:
    // The engine itself, for the game's components (Component::engine()).
    virtual Engine& engine() = 0;
    virtual Scheduler& scheduler() = 0;
    // The physics world's faces toward colliders and rigidbodies, and the navigation's toward agents.
    virtual ColliderRegistry& colliders() = 0;
    virtual BodyRegistry& bodies() = 0;
    virtual AgentCrowd& crowd() = 0;

    // A component was added to an object (GameObject::addComponent).
    virtual void registerComponent(Component& component) = 0;
    // Activity or enabled state changed somewhere in the hierarchy.
    virtual void refreshActivity(GameObject& object) = 0;
    virtual void refreshComponent(Component& component) = 0;
    virtual void raiseTriggerEnter(GameObject& trigger, Collider& other) = 0;
    // Every live object, in creation order, including inactive ones.
    virtual std::vector<GameObject*> allObjects() const = 0;

  protected:
    ~SceneHost() = default;
};

}  // namespace hunt
