#pragma once
// Position and rotation of a scene object, local to its parent, with ordered children.
//
// World values are computed from the parent chain on every read: scenes are small and this keeps
// re-parenting and moving a parent trivially correct. Scale is not modelled; nothing in the game uses it.
// Every change of any transform bumps one process-wide counter, so systems that mirror poses (physics,
// navigation) can skip their sync when nothing moved.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace hunt {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p) {
        localPosition_ = p;
        ++changes_;
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        ++changes_;
    }
    Vec3 localEulerAngles() const { return hunt::eulerAngles(localRotation_); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(euler(e)); }

    Vec3 position() const;
    void setPosition(const Vec3& worldPosition);
    Quat rotation() const;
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

  private:
    friend class Engine;
    void detachFromParent();

    GameObject& owner_;
    Vec3 localPosition_{0.f};
    Quat localRotation_{1.f, 0.f, 0.f, 0.f};
    Transform* parent_ = nullptr;  // owned by the engine; a parent outlives its children
    std::vector<Transform*> children_;
    static inline std::uint64_t changes_ = 0;
};

}  // namespace hunt
