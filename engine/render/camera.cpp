/*
 * Picks the main camera from the scene and converts between screen pixels and world units. Both
 * conversions start from the lower-left corner of ViewRect and use one scale, unitsPerPixel, so
 * each undoes the other. The view is computed from the current Screen size and the camera's fields
 * on each call, and nothing is cached.
 */
#include "engine/render/camera.h"

#include "engine/core/screen.h"
#include "engine/scene/scene.h"

namespace engine {

Camera* Camera::main() {
  Camera* any = nullptr;
  Camera* tagged = nullptr;
  SceneManager::ForEachObject(false, [&](SceneObject* o) {
    for (auto& component : o->components()) {
      auto* c = dynamic_cast<Camera*>(component.get());
      if (!c || !c->enabled() || c->IsDestroying()) continue;
      if (!any) any = c;
      if (o->tag == "MainCamera") {
        tagged = c;
        return false;
      }
    }
    return true;
  });
  return tagged ? tagged : any;
}

float Camera::aspect() const {
  return Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height) : 1.0f;
}

float Camera::viewHeight() const {
  float h = orthographicSize * 2.0f;
  float a = aspect();
  // With orthographicSize 5, minAspect 1.6 and an aspect of 0.8, the height grows from 10 to 20,
  // so the width stays 16, as it is at 1.6.
  return minAspect > 0 && a > 0 && a < minAspect ? h * minAspect / a : h;
}

float Camera::unitsPerPixel() const {
  return Screen::height > 0 ? viewHeight() / static_cast<float>(Screen::height) : 1.0f;
}

Rect Camera::ViewRect() const {
  Vec3 c = transform()->position();
  float w = viewWidth(), h = viewHeight();
  return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
  Rect v = ViewRect();
  float upp = unitsPerPixel();
  return {v.x + s.x * upp, v.y + s.y * upp, transform()->position().z + s.z};
}

Vec3 Camera::ScreenCentreOf(const SceneObject* o) const {
  Vec3 w = o->transform()->position();
  if (const RectTransform* r = o->rectTransform()) {
    // Corners 0 and 2 are opposite, so their mean is the centre wherever the pivot lies.
    auto c = r->GetWorldCorners();
    w = (c[0] + c[2]) * 0.5f;
  }
  return WorldToScreenPoint(w);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& w) const {
  Rect v = ViewRect();
  float upp = unitsPerPixel();
  return {(w.x - v.x) / upp, (w.y - v.y) / upp, w.z - transform()->position().z};
}

}  // namespace engine
