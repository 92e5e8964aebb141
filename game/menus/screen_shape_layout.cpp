/*
 * Keeps two arrangements of one screen and switches between them when the screen turns. At
 * creation it records the landscape values of the canvas, camera and listed objects, then applies
 * the current shape; later frames only compare shapes. Recording has to come before the first
 * apply, because portrait values overwrite the live ones and the way back relies on the record.
 */
#include "game/menus/screen_shape_layout.h"

#include "engine/core/screen.h"
#include "engine/scene/scene_object.h"

namespace scrivlet {

using namespace engine;

namespace {
// The exact comparison works because the marker is assigned as a constant and never calculated.
bool Set(float x) { return x != PortraitPlacement::kUnset; }
// Each component is chosen separately: portrait (unset, 200) over landscape (50, 80) gives (50,
// 200).
Vec2 Pick(Vec2 portrait, Vec2 landscape) {
  return {Set(portrait.x) ? portrait.x : landscape.x, Set(portrait.y) ? portrait.y : landscape.y};
}
Vec3 Pick(Vec3 portrait, Vec3 landscape) {
  return {Set(portrait.x) ? portrait.x : landscape.x, Set(portrait.y) ? portrait.y : landscape.y,
          Set(portrait.z) ? portrait.z : landscape.z};
}
}  // namespace

// A square screen counts as landscape.
bool ScreenShapeLayout::ScreenIsPortrait() { return Screen::height > Screen::width; }

void ScreenShapeLayout::Awake() {
  if (!canvas) canvas = Ref<Canvas>(gameObject()->GetComponent<Canvas>());
  if (Canvas* c = canvas.Get()) {
    landscapeReference_ = c->referenceResolution;
    landscapeExpand_ = c->expand;
    landscapeMatch_ = c->matchWidthOrHeight;
  }
  if (Camera* cam = camera.Get()) landscapeMinAspect_ = cam->minAspect;
  landscape_.clear();
  for (const PortraitPlacement& p : placements) {
    Landscape l{};
    if (SceneObject* o = p.target.Get()) {
      if (RectTransform* rt = o->rectTransform())
        l = {rt->anchorMin(), rt->anchorMax(), rt->pivot(), rt->anchoredPosition(), rt->sizeDelta(), rt->localScale()};
      else
        l.scale = o->transform()->localScale();
    }
    // An entry is stored even when the target is missing, so that index i means the same object in
    // both lists.
    landscape_.push_back(l);
  }
  captured_ = true;
  Apply(ScreenIsPortrait());
}

void ScreenShapeLayout::Update() {
  // Without a finished capture there are no landscape values to return to, so nothing is switched.
  if (captured_ && ScreenIsPortrait() != portrait_) Apply(ScreenIsPortrait());
}

void ScreenShapeLayout::Apply(bool portrait) {
  portrait_ = portrait;
  if (Canvas* c = canvas.Get()) {
    c->referenceResolution = portrait ? portraitReferenceResolution : landscapeReference_;
    // Expanding fits the whole reference on screen; in landscape the authored scaler stays.
    c->expand = portrait ? true : landscapeExpand_;
    c->matchWidthOrHeight = landscapeMatch_;
  }
  if (Camera* cam = camera.Get()) cam->minAspect = portrait ? portraitCameraMinAspect : landscapeMinAspect_;
  for (size_t i = 0; i < placements.size(); ++i) {
    const PortraitPlacement& p = placements[i];
    SceneObject* o = p.target.Get();
    if (!o) continue;
    // Relies on the placements list keeping the length and order it had at capture.
    const Landscape& l = landscape_[i];
    if (RectTransform* rt = o->rectTransform()) {
      Vec2 aMin = portrait ? Pick(p.anchorMin, l.anchorMin) : l.anchorMin;
      Vec2 aMax = portrait ? Pick(p.anchorMax, l.anchorMax) : l.anchorMax;
      // Here and below, a setter is called only when the value differs, so an object already in
      // place is not touched.
      if (rt->anchorMin() != aMin || rt->anchorMax() != aMax) rt->SetAnchors(aMin, aMax);
      Vec2 pivot = portrait ? Pick(p.pivot, l.pivot) : l.pivot;
      if (rt->pivot() != pivot) rt->SetPivot(pivot);
      Vec2 size = portrait ? Pick(p.sizeDelta, l.sizeDelta) : l.sizeDelta;
      if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
      Vec2 pos = portrait ? Pick(p.anchoredPosition, l.anchoredPosition) : l.anchoredPosition;
      if (rt->anchoredPosition() != pos) rt->SetAnchoredPosition(pos);
    }
    // Scale is the one value that also applies to objects without a rect transform; their other
    // entries are ignored.
    Vec3 scale = portrait ? Pick(p.scale, l.scale) : l.scale;
    if (o->transform()->localScale() != scale) o->transform()->SetLocalScale(scale);
  }
  for (auto& r : portraitOnly)
    if (SceneObject* o = r.Get()) o->SetActive(portrait);
  for (auto& r : landscapeOnly)
    if (SceneObject* o = r.Get()) o->SetActive(!portrait);
}

}  // namespace scrivlet
