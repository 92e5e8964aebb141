#pragma once
// Placement in the hierarchy. A Transform is the first component of every scene object;
// a RectTransform (UI) places its object relative to the parent's rectangle through
// anchors, pivot, anchored position and size delta.
#include <array>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class RectTransform;

class Transform : public Component {
 public:
  // Hierarchy, through the owning object.
  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  Transform* Find(std::string_view path) const;

  // Local placement.
  virtual Vec3 localPosition() const { return localPosition_; }
  virtual void SetLocalPosition(const Vec3& p);
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q);
  Vec3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s);

  // World placement.
  Vec3 position() const;
  void SetPosition(const Vec3& p);
  Quat rotation() const;
  void SetRotation(const Quat& q);
  Vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerDegrees(degrees)); }
  // The world scale, ignoring any skew a rotated parent may introduce.
  Vec3 lossyScale() const;

  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const;
  Vec3 InverseTransformDirection(const Vec3& d) const;
  void Translate(const Vec3& delta) { SetPosition(position() + delta); }

  // Raised each time the world placement of this transform may have changed; lets the
  // physics and render layers skip work for still objects.
  unsigned version() const { return version_; }

  template <class V>
  void Fields(V& v) {}

 protected:
  friend class SceneObject;
  // Everything below depends on this transform's matrix: recompute on next use.
  void Invalidate();
  Mat4 LocalMatrix() const;

  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};

 private:
  mutable Mat4 world_{1.0f};
  mutable bool worldDirty_ = true;
  unsigned version_ = 0;
};

class RectTransform : public Transform {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);
  // The offsets of the lower-left and upper-right corners from their anchors.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  enum class Axis { Horizontal = 0, Vertical = 1 };
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in local space (relative to the pivot).
  Rect rect() const;
  // World corners: lower-left, upper-left, upper-right, lower-right.
  std::array<Vec3, 4> GetWorldCorners() const;

  Vec3 localPosition() const override;
  void SetLocalPosition(const Vec3& p) override;

  template <class V>
  void Fields(V& v) {}

 private:
  // The parent's rect (zero-sized at the parent's origin when the parent is not a rect).
  Rect ParentRect() const;
  Vec2 AnchorReference(const Rect& parentRect) const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{0, 0};
  Vec2 sizeDelta_{100, 100};
};

}  // namespace engine
