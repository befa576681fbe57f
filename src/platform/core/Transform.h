#pragma once
// Position, rotation and scale of a game object, relative to its parent. World values are cached
// and recomputed lazily when the object or one of its parents moved.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace hf {

class GameObject;

enum class Space { World, Self };

class Transform {
  public:
    explicit Transform(GameObject& owner) : gameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* const gameObject;

    // Local pose (relative to the parent).
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    // Inline: tweens and physics write positions of thousands of leaf objects every frame.
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        ++localVersion_;
        if (children_.empty()) {
            dirty_ = true;
            ++version_;
        } else {
            MarkDirty();
        }
    }
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }

    // World pose.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p) {
        if (parent_) {
            SetPositionUnderParent(p);
        } else {
            SetLocalPosition(p);
        }
    }
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 up() const { return rotation() * math::kUp; }
    Vec3 right() const { return rotation() * math::kRight; }

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    // Turn +z towards a world point.
    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = math::kUp);

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const {
        return glm::inverse(rotation()) * world;
    }
    glm::mat4 localToWorldMatrix() const;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root();
    // Re-parent. worldPositionStays keeps the world pose; otherwise the local pose is kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_[static_cast<std::size_t>(i)]; }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;
    // A descendant by name path ("Panel/Button"), active or not; nullptr when absent.
    Transform* Find(std::string_view path) const;
    // The object's path from its root, "Root/Child/Leaf".
    std::string Path() const;

    // Increases whenever this transform's world pose may have changed (for caches).
    std::uint32_t version() const { return version_; }
    // Increases whenever the local pose was set (not when a parent moved): what a layout that
    // works in parent space depends on.
    std::uint32_t localVersion() const { return localVersion_; }
    // Increases whenever the children list or sibling order changed.
    std::uint32_t hierarchyVersion() const { return hierarchyVersion_; }

  private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();
    void SetPositionUnderParent(const Vec3& p);
    void UpdateWorld() const;
    void DetachFromParent();

    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint32_t hierarchyVersion_ = 0;
    std::uint32_t localVersion_ = 0;

    mutable Vec3 worldPosition_{0, 0, 0};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1, 1, 1};
    mutable bool dirty_ = false;
    mutable std::uint32_t version_ = 0;
};

}  // namespace hf
