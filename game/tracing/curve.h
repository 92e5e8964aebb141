#pragma once
// The guide of one stroke: its checkpoint objects in stroke order, their smoothed
// positions (the path the guiding hand follows) and their centroid (the pivot of radial
// filling).
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "game/core/bezier.h"

namespace scrivlet {

class Curve : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Transform>> points;
  std::vector<engine::Vec3> bezierPoints;
  float smoothness = 0.3f;
  float pointColliderRadius = 1.0f;
  engine::Vec3 centroid{0};
  bool initialized = false;

  template <class V>
  void Fields(V& v) {
    v("points", points);
    v("smoothness", smoothness);
    v("pointColliderRadius", pointColliderRadius);
  }

  static Bezier& bezier();

  void Awake() override { DisablePoints(); }
  void Start() override { InitPoints(); }

  void InitPoints();
  void Init();
  void ReInit() {
    initialized = false;
    Init();
  }
  bool IsIinitialized() const { return initialized; }
  void CalculateBezierPoints();
  const std::vector<engine::Vec3>& GetBezierPoints() const { return bezierPoints; }
  int GetBezierPointsCount() const { return static_cast<int>(bezierPoints.size()); }
  engine::Transform* GetFirstPoint() const;
  engine::Transform* GetLastPoint() const;
  void DisablePoints();
  void SetPointActiveValue(bool value, int pointIndex);
  // The radius of a checkpoint's collider in world units.
  float WorldPointRadius() const;
  int pointCount() const { return static_cast<int>(points.size()); }
};

}  // namespace scrivlet
