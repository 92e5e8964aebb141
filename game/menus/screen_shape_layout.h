#pragma once
// One screen, two arrangements. The scene file holds the landscape one; this component
// holds what differs on a screen taller than wide (a phone held upright) and switches
// between the two whenever the screen's shape changes.
//
// In portrait the canvas scales a portrait reference resolution (1080 x 1920 by default)
// so that it always fits, and the camera may be widened to match (so world objects keep
// their size next to the UI). Each entry moves, resizes or rescales one object; an entry
// names only what differs, the rest keeps its landscape value. Objects listed in
// `portraitOnly` / `landscapeOnly` are switched on in that shape only (a portrait variant
// of a panel).
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/scene/component.h"

namespace scrivlet {

struct PortraitPlacement {
  static constexpr float kUnset = -1e30f;
  engine::Ref<engine::SceneObject> target;
  engine::Vec2 anchorMin{kUnset, kUnset};
  engine::Vec2 anchorMax{kUnset, kUnset};
  engine::Vec2 pivot{kUnset, kUnset};
  engine::Vec2 anchoredPosition{kUnset, kUnset};
  engine::Vec2 sizeDelta{kUnset, kUnset};
  engine::Vec3 scale{kUnset, kUnset, kUnset};

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
    v("scale", scale);
  }
};

class ScreenShapeLayout : public engine::Component {
 public:
  engine::Ref<engine::Canvas> canvas;  // default: the canvas on this object
  engine::Vec2 portraitReferenceResolution{1080, 1920};
  engine::Ref<engine::Camera> camera;    // only changed when given
  float portraitCameraMinAspect = 1.0f;  // with a 1080-wide canvas: the landscape units per world unit
  std::vector<PortraitPlacement> placements;
  std::vector<engine::Ref<engine::SceneObject>> portraitOnly;
  std::vector<engine::Ref<engine::SceneObject>> landscapeOnly;

  template <class V>
  void Fields(V& v) {
    v("canvas", canvas);
    v("portraitReferenceResolution", portraitReferenceResolution);
    v("camera", camera);
    v("portraitCameraMinAspect", portraitCameraMinAspect);
    v("placements", placements);
    v("portraitOnly", portraitOnly);
    v("landscapeOnly", landscapeOnly);
  }

  static bool ScreenIsPortrait();

  // Applied at creation, so every other component starts in the arrangement it will be
  // shown in, and again whenever the screen turns.
  void Awake() override;
  void Update() override;
  bool portrait() const { return portrait_; }

 private:
  struct Landscape {
    engine::Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    engine::Vec3 scale;
  };
  void Apply(bool portrait);

  bool captured_ = false;
  bool portrait_ = false;
  engine::Vec2 landscapeReference_{1920, 1080};
  bool landscapeExpand_ = false;
  float landscapeMatch_ = 1.0f;
  float landscapeMinAspect_ = 0;
  std::vector<Landscape> landscape_;
};

}  // namespace scrivlet
