/*
 * Works out how large a canvas unit is on screen and lays root canvases over the camera's view.
 * UpdateAll walks the active and persistent scenes and calls FitToCamera on the canvases it
 * reaches, which takes the factor from scaleFactor and writes the rect transform. Values are
 * compared before they are written, so an unchanged screen and camera cause no writes.
 */
#include "engine/render/canvas.h"

#include <cmath>
#include <functional>

#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"

namespace engine {

float Canvas::ScaleFactorFor(Vec2 screen, Vec2 ref, float match) {
  if (screen.x <= 0 || screen.y <= 0 || ref.x <= 0 || ref.y <= 0) return 1.0f;
  match = std::clamp(match, 0.0f, 1.0f);
  float logW = std::log2(screen.x / ref.x), logH = std::log2(screen.y / ref.y);
  // Blending logarithms gives a weighted geometric mean: with width ratio 2, height ratio 1 and
  // match 0.5 the result is 2^0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * match);
}

float Canvas::scaleFactor() const {
  if (expand && Screen::width > 0 && Screen::height > 0 && referenceResolution.x > 0 && referenceResolution.y > 0)
    return std::min(Screen::width / referenceResolution.x, Screen::height / referenceResolution.y);
  return ScaleFactorFor({static_cast<float>(Screen::width), static_cast<float>(Screen::height)},
                        referenceResolution, matchWidthOrHeight);
}

bool Canvas::isRootCanvas() const {
  for (SceneObject* p = gameObject()->parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::RootOf(const SceneObject* o) {
  Canvas* found = nullptr;
  // The walk goes on to the top, so the outermost canvas wins.
  for (const SceneObject* p = o; p; p = p->parent())
    if (Canvas* c = p->GetComponent<Canvas>()) found = c;
  return found;
}

namespace {
bool Near(const Vec3& a, const Vec3& b) {
  // The tolerance grows with the value and stays at 1e-6 near zero; an exact comparison could take
  // rounding from the parent's transform for a change in every frame.
  return std::abs(a.x - b.x) <= 1e-6f * (1 + std::abs(a.x)) && std::abs(a.y - b.y) <= 1e-6f * (1 + std::abs(a.y)) &&
         std::abs(a.z - b.z) <= 1e-6f * (1 + std::abs(a.z));
}
}  // namespace

void Canvas::FitToCamera(const Camera& camera) {
  RectTransform* rt = gameObject()->rectTransform();
  if (!rt || !isRootCanvas() || Screen::width <= 0 || Screen::height <= 0) return;
  float factor = scaleFactor();
  Vec2 size{static_cast<float>(Screen::width) / factor, static_cast<float>(Screen::height) / factor};
  // Size times this scale is screen pixels times units per pixel, so the rect covers the view
  // whatever the factor.
  float s = camera.unitsPerPixel() * factor;
  Vec3 cam = camera.transform()->position();
  if (rt->anchorMin() != Vec2(0.5f, 0.5f) || rt->anchorMax() != Vec2(0.5f, 0.5f))
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  if (rt->pivot() != Vec2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
  if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
  if (rt->rotation() != Quat(1, 0, 0, 0)) rt->SetRotation(Quat(1, 0, 0, 0));
  // The world scale, through whatever (non-canvas) parent the canvas has.
  Vec3 parentScale{1, 1, 1};
  if (Transform* p = rt->parent()) parentScale = p->lossyScale();
  Vec3 local{s / (parentScale.x != 0 ? parentScale.x : 1), s / (parentScale.y != 0 ? parentScale.y : 1),
             s / (parentScale.z != 0 ? parentScale.z : 1)};
  if (!Near(rt->localScale(), local)) rt->SetLocalScale(local);
  // The pivot is central by now, so placing it on the camera centres the whole rect.
  Vec3 target{cam.x, cam.y, 0};
  if (!Near(rt->position(), target)) rt->SetPosition(target);
}

void Canvas::UpdateAll(const Camera* camera) {
  const Camera* cam = camera ? camera : Camera::main();
  if (!cam) return;
  // Canvases sit near the roots: stop descending below the first one found.
  std::function<void(SceneObject*)> visit = [&](SceneObject* o) {
    if (!o->activeInHierarchy() || o->IsDestroying()) return;
    // A disabled canvas does not stop the walk, but canvases under it are still not roots and
    // FitToCamera leaves them alone.
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled()) {
      c->FitToCamera(*cam);
      return;
    }
    for (auto& ch : o->children()) visit(ch.get());
  };
  for (Scene* s : {SceneManager::ActiveScene(), SceneManager::PersistentScene()})
    if (s)
      for (auto& r : s->roots()) visit(r.get());
}

}  // namespace engine
