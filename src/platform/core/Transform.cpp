/*
 * Keeps a tree of objects in which the local position, rotation and scale are the source and the
 * world values are a cache. Changes write local values, raise the versions and mark the subtree
 * dirty; readers refresh the cache through the parents first. Setters that take world values
 * convert them into the parent's space. Edits to the tree keep the parent link and the parent's
 * child list in agreement.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"

namespace hf {

void Transform::MarkDirty() {
    // Always walk the whole subtree: caches compare versions, so every move must bump them.
    dirty_ = true;
    ++version_;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::UpdateWorld() const {
    // A clean node returns without asking its parents, which holds only because MarkDirty flags
    // every descendant of a moved node.
    if (!dirty_) return;
    if (parent_) {
        parent_->UpdateWorld();
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = parent_->worldScale_ * localScale_;
        // Scale, then rotate, then shift: an unrotated parent at x = 10 with scale 2 puts a child
        // with local x = 1 at world x = 12.
        worldPosition_ = parent_->worldPosition_ +
                         parent_->worldRotation_ * (parent_->worldScale_ * localPosition_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    ++localVersion_;
    MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    ++localVersion_;
    MarkDirty();
}

Vec3 Transform::position() const {
    UpdateWorld();
    return worldPosition_;
}
Quat Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}
Vec3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}

namespace {
// An axis with zero scale gives 0 rather than infinity or NaN: (4, 6, 5) by (2, 3, 0) is (2, 2,
// 0).
Vec3 SafeDivide(const Vec3& a, const Vec3& b) {
    return {b.x != 0 ? a.x / b.x : 0.0f, b.y != 0 ? a.y / b.y : 0.0f, b.z != 0 ? a.z / b.z : 0.0f};
}
}  // namespace

// Undoes the steps of UpdateWorld in reverse order. Needs a parent, as parent_ is not tested here.
void Transform::SetPositionUnderParent(const Vec3& p) {
    parent_->UpdateWorld();
    SetLocalPosition(
        SafeDivide(glm::inverse(parent_->worldRotation_) * (p - parent_->worldPosition_),
                   parent_->worldScale_));
}

void Transform::SetRotation(const Quat& q) {
    if (parent_) {
        SetLocalRotation(glm::inverse(parent_->rotation()) * q);
    } else {
        SetLocalRotation(q);
    }
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetRotation(q);
    SetPosition(p);
}

void Transform::Translate(const Vec3& delta, Space space) {
    // In Self space the delta is turned but not scaled, so its length stays in world units.
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    const Quat r = math::Euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes, on the left about the
        // world's.
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * rotation());
    }
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    const Vec3 dir = worldPoint - position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    UpdateWorld();
    return worldPosition_ + worldRotation_ * (worldScale_ * local);
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    UpdateWorld();
    return SafeDivide(glm::inverse(worldRotation_) * (world - worldPosition_), worldScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
    UpdateWorld();
    glm::mat4 m = glm::mat4_cast(worldRotation_);
    m[0] *= worldScale_.x;
    m[1] *= worldScale_.y;
    m[2] *= worldScale_.z;
    m[3] = glm::vec4(worldPosition_, 1.0f);
    return m;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    // The walk starts at this node, so a transform counts as its own child and SetParent also
    // refuses itself.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) return true;
    }
    return false;
}

// Leaves the world cache unmarked; the caller must call MarkDirty once the new link is set.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    ++parent_->hierarchyVersion_;
    ++GameObject::structureEpoch_;
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // The pose and active state must be read before the links change, while they still follow from
    // the old parent.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    const bool wasActive = gameObject->activeInHierarchy();
    DetachFromParent();
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        ++newParent->hierarchyVersion_;
    }
    ++GameObject::structureEpoch_;
    if (worldPositionStays) {
        if (newParent) {
            newParent->UpdateWorld();
            // Fields are written directly, so the whole move costs one version step and one
            // subtree walk.
            localRotation_ = glm::normalize(glm::inverse(newParent->worldRotation_) * wr);
            localScale_ = SafeDivide(ws, newParent->worldScale_);
            localPosition_ = SafeDivide(
                glm::inverse(newParent->worldRotation_) * (wp - newParent->worldPosition_),
                newParent->worldScale_);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Needed even when the local values are kept, since the new parent changes the world pose.
    ++localVersion_;
    MarkDirty();
    gameObject->OnParentChanged(wasActive);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return gameObject->RootSiblingIndex();
    const auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        gameObject->SetRootSiblingIndex(index);
        return;
    }
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // The index counts the list without this node: in A, B, C, moving A to 1 gives B, A, C.
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(sib.size())));
    sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(at), this);
    ++parent_->hierarchyVersion_;
}

void Transform::SetAsLastSibling() {
    // Under a parent, the clamp in SetSiblingIndex brings this down to the end of the list.
    SetSiblingIndex(1 << 30);
}

// An empty path gives this transform. Among siblings of the same name only the first is searched,
// with no return to the others.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->gameObject->name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// Starts with the root's own name, whereas Find starts at the children of the transform it is
// called on.
std::string Transform::Path() const {
    std::string p = gameObject->name;
    for (const Transform* t = parent_; t; t = t->parent_)
        p.insert(0, "/").insert(0, t->gameObject->name);
    return p;
}

}  // namespace hf
