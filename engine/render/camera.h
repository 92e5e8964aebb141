#pragma once
// The orthographic main camera. It looks along +z at the x/y plane: objects with a smaller
// z are nearer. `orthographicSize` is half the view's height in world units; the width
// follows the screen's aspect. Screen coordinates are pixels with the origin at the
// lower-left (as touches and the mouse report them).
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographicSize = 5.0f;
  Color backgroundColor{0.55f, 0.80f, 0.95f, 1.0f};
  // The narrowest view (width / height) a scene was laid out for; on a narrower screen the
  // view grows taller instead of cutting the sides (letterboxing). 0: always the fixed height.
  float minAspect = 0;

  template <class V>
  void Fields(V& v) {
    v("orthographicSize", orthographicSize);
    v("backgroundColor", backgroundColor);
    v("minAspect", minAspect);
  }

  // The first enabled camera tagged "MainCamera", else the first enabled camera.
  static Camera* main();

  float aspect() const;
  float viewHeight() const;
  float viewWidth() const { return viewHeight() * aspect(); }
  // World units per screen pixel.
  float unitsPerPixel() const;

  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // Where an object is on screen: the centre of its rect for UI objects, else its position.
  Vec3 ScreenCentreOf(const SceneObject* o) const;
  // The view rectangle in world space.
  Rect ViewRect() const;
};

}  // namespace engine
