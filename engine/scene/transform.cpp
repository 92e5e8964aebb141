/*
 * Computes local and world placement for scene objects and passes hierarchy calls on to the owning
 * SceneObject. Setters store local values and call Invalidate(), which flags the whole subtree;
 * world matrices are rebuilt only when next read, pulling in the parents' matrices on the way.
 * World setters convert into the parent's space and then go through the local setters.
 * RectTransform derives its size and local position from the parent's rectangle, so a change to a
 * parent's size also moves its descendants.
 */
#include "engine/scene/transform.h"

#include "engine/scene/scene_changes.h"
#include "engine/scene/scene_object.h"

namespace engine {

Transform* Transform::parent() const {
  SceneObject* p = gameObject()->parent();
  return p ? p->transform() : nullptr;
}
void Transform::SetParent(Transform* p, bool stays) {
  gameObject()->SetParent(p ? p->gameObject() : nullptr, stays);
}
int Transform::childCount() const { return gameObject()->childCount(); }
// The index is not checked on the way down, so it must lie in 0 to childCount() - 1.
Transform* Transform::GetChild(int i) const { return gameObject()->child(i)->transform(); }
int Transform::GetSiblingIndex() const { return gameObject()->siblingIndex(); }
void Transform::SetSiblingIndex(int i) { gameObject()->SetSiblingIndex(i); }
void Transform::SetAsLastSibling() { gameObject()->SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { gameObject()->SetSiblingIndex(0); }
Transform* Transform::Find(std::string_view path) const {
  SceneObject* o = gameObject()->Find(path);
  return o ? o->transform() : nullptr;
}

// Goes down even when already dirty, so that version() rises on every descendant at each change.
void Transform::Invalidate() {
  SceneChanges::MarkPlacement();
  worldDirty_ = true;
  ++version_;
  for (auto& child : gameObject()->children()) child->transform()->Invalidate();
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  Invalidate();
}
void Transform::SetLocalRotation(const Quat& q) {
  // Unit length keeps scale out of the rotation matrix built from this.
  localRotation_ = glm::normalize(q);
  Invalidate();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  Invalidate();
}

Mat4 Transform::LocalMatrix() const {
  // Calls the virtual localPosition(), so a RectTransform's anchors take effect here. Points are
  // scaled first, then rotated, then moved.
  Mat4 m = glm::translate(Mat4(1.0f), localPosition());
  m *= glm::mat4_cast(localRotation_);
  m = glm::scale(m, localScale_);
  return m;
}

const Mat4& Transform::localToWorldMatrix() const {
  if (worldDirty_) {
    Transform* p = parent();
    world_ = p ? p->localToWorldMatrix() * LocalMatrix() : LocalMatrix();
    worldDirty_ = false;
  }
  return world_;
}
Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }
void Transform::SetPosition(const Vec3& p) {
  Transform* par = parent();
  // With an unrotated parent at x = 10 and scale 2, world x = 14 becomes local x = 2.
  SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}
Quat Transform::rotation() const {
  Transform* p = parent();
  // Multiplies quaternions up the chain instead of reading the matrix, which also holds scale.
  return p ? p->rotation() * localRotation_ : localRotation_;
}
void Transform::SetRotation(const Quat& q) {
  Transform* p = parent();
  SetLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}
Vec3 Transform::lossyScale() const {
  Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
  return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f));
}
Vec3 Transform::TransformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
  return glm::inverse(rotation()) * d;
}

// ---- RectTransform ----

Rect RectTransform::ParentRect() const {
  Transform* p = parent();
  if (auto* r = dynamic_cast<RectTransform*>(p)) return r->rect();
  return {};
}

Vec2 RectTransform::AnchorReference(const Rect& pr) const {
  // The pivot picks a point between the anchors: anchors 0 and 1 with pivot 0.5 give the parent's
  // centre.
  Vec2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

Rect RectTransform::rect() const {
  Rect pr = ParentRect();
  // Parent width 400, anchors 0.25 and 0.75, and size delta 100 give a width of 300.
  Vec2 size = Vec2(pr.width, pr.height) * (anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec3 RectTransform::localPosition() const {
  Vec2 ref = AnchorReference(ParentRect());
  // Only z comes from the stored local position; x and y follow the anchors.
  return {ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, localPosition_.z};
}
void RectTransform::SetLocalPosition(const Vec3& p) {
  Vec2 ref = AnchorReference(ParentRect());
  anchoredPosition_ = Vec2(p.x, p.y) - ref;
  localPosition_.z = p.z;
  Invalidate();
}

void RectTransform::SetAnchorMin(Vec2 v) {
  anchorMin_ = v;
  Invalidate();
}
void RectTransform::SetAnchorMax(Vec2 v) {
  anchorMax_ = v;
  Invalidate();
}
void RectTransform::SetAnchors(Vec2 mn, Vec2 mx) {
  anchorMin_ = mn;
  anchorMax_ = mx;
  Invalidate();
}
void RectTransform::SetPivot(Vec2 v) {
  pivot_ = v;
  Invalidate();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
  anchoredPosition_ = v;
  Invalidate();
}
void RectTransform::SetSizeDelta(Vec2 v) {
  sizeDelta_ = v;
  Invalidate();
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
Vec2 RectTransform::offsetMax() const {
  return anchoredPosition_ + sizeDelta_ * (Vec2(1, 1) - pivot_);
}
void RectTransform::SetOffsetMin(Vec2 v) {
  // Moves one corner and keeps offsetMax. With position 10, size delta 100 and pivot 0.5, the
  // offsets are -40 and 60; setting the minimum to 0 gives size delta 60 and position 30, so the
  // maximum stays 60.
  Vec2 d = v - offsetMin();
  sizeDelta_ -= d;
  anchoredPosition_ += d * (Vec2(1, 1) - pivot_);
  Invalidate();
}
void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 d = v - offsetMax();
  sizeDelta_ += d;
  anchoredPosition_ += d * pivot_;
  Invalidate();
}
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  Rect pr = ParentRect();
  float parentSize = i == 0 ? pr.width : pr.height;
  // Solves the size formula of rect() for the size delta; the pivot point stays where it is.
  sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
  Invalidate();
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  Rect r = rect();
  return {TransformPoint({r.x, r.y, 0}), TransformPoint({r.x, r.yMax(), 0}),
          TransformPoint({r.xMax(), r.yMax(), 0}), TransformPoint({r.xMax(), r.y, 0})};
}

}  // namespace engine
