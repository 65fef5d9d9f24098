/*
 * Moves transforms between parents, converts world poses into local ones and tells watchers when a
 * pose may have changed. World setters only compute a local value and hand it to the local
 * setters, whose change path marks the subtree dirty and then notifies; the next read recomputes
 * the pose through the parents. Each transform's watch count covers its whole subtree, so
 * attaching, detaching, watching and unwatching must all adjust the ancestors' counts.
 */
#include "platform/engine/transform.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace hunt {

// Reading the parent's pose refreshes dirty ancestors first, so a clean transform never sits under
// a dirty one, which invalidateWorld relies on to stop early.
void Transform::refreshWorld() const {
    if (parent_) {
        worldPosition_ = parent_->position() + parent_->rotation() * localPosition_;
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
}

void Transform::setPosition(const Vec3& worldPosition) {
    setLocalPosition(parent_ ? glm::inverse(parent_->rotation()) * (worldPosition - parent_->position())
                             : worldPosition);
}

void Transform::setRotation(const Quat& worldRotation) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
}

void Transform::lookAt(const Vec3& worldTarget, const Vec3& up) {
    const Vec3 d = worldTarget - position();
    // A target at the transform's own position gives no direction, so the rotation stays.
    if (glm::length(d) > 1e-6f) setRotation(lookRotation(d, up));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::detachFromParent() {
    if (!parent_) return;
    // Must run while parent_ is still set, since the count walks up from there.
    if (watchedBelow_ != 0) parent_->countWatches(-watchedBelow_);
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    changed();
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A cycle would make every walk up the parents endless; isChildOf also counts the transform
    // itself.
    if (newParent && newParent->isChildOf(*this)) {
        Log::error("Cannot make '" + owner_.name() + "' a child of its own descendant '" +
                   newParent->owner_.name() + "'");
        return;
    }
    // Read before detaching, because the local pose means another place under another parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    detachFromParent();
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        if (watchedBelow_ != 0) parent_->countWatches(watchedBelow_);
    }
    changed();
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
    }
    owner_.parentChanged();
}

Transform::~Transform() {
    // Watchers leave before their objects normally do; one that has not hears that the transform is gone.
    const auto watches = std::move(watches_);
    // Iterating the moved-out list lets a watcher call unwatch from here: it finds nothing and
    // returns.
    for (const Watch& w : watches)
        w.watcher->transformGone(w.record);
}

void Transform::watch(TransformWatcher& watcher, void* record) {
    watches_.push_back({&watcher, record});
    countWatches(1);
}

void Transform::unwatch(TransformWatcher& watcher, void* record) {
    const auto it = std::find_if(watches_.begin(), watches_.end(),
                                 [&](const Watch& w) { return w.watcher == &watcher && w.record == record; });
    if (it == watches_.end()) return;
    watches_.erase(it);
    countWatches(-1);
}

void Transform::countWatches(int delta) {
    for (Transform* t = this; t; t = t->parent_)
        t->watchedBelow_ += delta;
}

// Callbacks must not add or remove watches or children here, as that would invalidate these loops.
void Transform::tellMoved() {
    for (const Watch& w : watches_)
        w.watcher->transformMoved(w.record);
    for (Transform* child : children_)
        if (child->watchedBelow_ != 0) child->tellMoved();
}

Transform* Transform::find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_.name() != head) continue;
        if (slash == std::string_view::npos) return c;
        // Siblings may share a name: for "A/B", a first A without a B falls through to the next A.
        if (Transform* found = c->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace hunt
