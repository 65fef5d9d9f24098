#pragma once
// Position and rotation of a scene object, local to its parent, with ordered children.
//
// World values are computed from the parent chain when they are read after a change (of the transform or of
// an ancestor), and kept until the next one; a write that changes nothing is no change. Scale is not
// modelled; nothing in the game uses it.
// Every change of any transform bumps one process-wide counter. Systems that mirror poses (the physics
// world's bodies, the NPC roster's grid) watch the transforms they mirror instead: a watched transform tells
// its watchers of every move in the world, by a change of its own or of an ancestor, so they bring up to date
// only what moved. A move of a subtree that nobody watches costs nothing more.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace hunt {

class GameObject;
class Transform;

// What a transform asks of the scene object it belongs to; the object implements it, so that the transform
// needs no more of the object's type than its name.
class TransformOwner {
  public:
    virtual const std::string& name() const = 0;
    // The parent changed, and the object's activity in the hierarchy may have changed with it.
    virtual void parentChanged() = 0;

  protected:
    ~TransformOwner() = default;
};

class TransformWatcher {
  public:
    // `record` is what the watcher passed to watch().
    virtual void transformMoved(void* record) = 0;
    // The transform is going away with its object while still watched.
    virtual void transformGone(void* record) = 0;

  protected:
    ~TransformWatcher() = default;
};

class Transform {
  public:
    // `owner` is `object` seen as a TransformOwner.
    Transform(GameObject& object, TransformOwner& owner) : object_(object), owner_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return object_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p) {
        if (sameBits(p, localPosition_)) return;
        localPosition_ = p;
        changed();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q) {
        const Quat n = glm::normalize(q);
        if (sameBits(n, localRotation_)) return;
        localRotation_ = n;
        changed();
    }
    Vec3 localEulerAngles() const { return hunt::eulerAngles(localRotation_); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(euler(e)); }

    Vec3 position() const {
        if (worldDirty_) refreshWorld();
        return worldPosition_;
    }
    void setPosition(const Vec3& worldPosition);
    Quat rotation() const {
        if (worldDirty_) refreshWorld();
        return worldRotation_;
    }
    void setRotation(const Quat& worldRotation);
    Vec3 eulerAngles() const { return hunt::eulerAngles(rotation()); }
    void setEulerAngles(const Vec3& e) { setRotation(euler(e)); }
    void setPositionAndRotation(const Vec3& p, const Quat& q) {
        setPosition(p);
        setRotation(q);
    }

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    Vec3 transformPoint(const Vec3& local) const { return position() + rotation() * local; }
    Vec3 inverseTransformPoint(const Vec3& world) const {
        return glm::inverse(rotation()) * (world - position());
    }
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }
    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    void lookAt(const Vec3& worldTarget, const Vec3& up = kUp);

    Transform* parent() const { return parent_; }
    Transform& root();
    // Keeps the world pose by default, as moving an object under another should not make it jump.
    void setParent(Transform* newParent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform& child(std::size_t index) const { return *children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;

    // How many transform changes the process has seen; only ever grows.
    static std::uint64_t changeCount() { return changes_; }

    // `watcher` hears of every move of this transform in the world until it unwatches the same record (or
    // the transform goes, which it hears of too). A watcher may watch one transform for several records.
    void watch(TransformWatcher& watcher, void* record);
    void unwatch(TransformWatcher& watcher, void* record);

  private:
    friend class Engine;
    struct Watch {
        TransformWatcher* watcher;
        void* record;
    };
    void detachFromParent();
    void changed() {
        ++changes_;
        invalidateWorld();
        if (watchedBelow_ != 0) tellMoved();
    }
    // A dirty transform's descendants are all dirty too (a world value is computed from a clean parent), so
    // marking stops where it meets one.
    void invalidateWorld() {
        if (worldDirty_) return;
        worldDirty_ = true;
        for (Transform* child : children_)
            child->invalidateWorld();
    }
    void refreshWorld() const;
    void tellMoved();
    void countWatches(int delta);

    GameObject& object_;
    TransformOwner& owner_;
    Vec3 localPosition_{0.f};
    Quat localRotation_{1.f, 0.f, 0.f, 0.f};
    Transform* parent_ = nullptr;  // owned by the engine; a parent outlives its children
    std::vector<Transform*> children_;
    std::vector<Watch> watches_;
    mutable Vec3 worldPosition_{0.f};
    mutable Quat worldRotation_{1.f, 0.f, 0.f, 0.f};
    mutable bool worldDirty_ = true;
    int watchedBelow_ = 0;  // watches on this transform and its descendants
    static inline std::uint64_t changes_ = 0;
};

}  // namespace hunt
