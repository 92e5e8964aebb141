#pragma once
// The tracing screen's two layouts: normal, and full screen (the side panels hidden, the
// item centred). The choice lasts for the whole run, so the next tracing level keeps it.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/transform.h"

namespace scrivlet {

class FullScreenGameMode : public engine::Component {
 public:
  static inline bool fullScreenEnabled = false;

  std::vector<engine::Ref<engine::Transform>> objectsActive;     // shown only in full screen
  std::vector<engine::Ref<engine::Transform>> objectsNotActive;  // shown only in the normal layout
  std::vector<engine::Ref<engine::Transform>> objectsCentered;   // moved to x = 0 in full screen
  std::vector<float> objectsInitialXPosition;
  engine::Event onFullModeEnabled, onFullModeDisabled, OnStartEndCallBack;

  template <class V>
  void Fields(V& v) {
    v("objectsActive", objectsActive);
    v("objectsNotActive", objectsNotActive);
    v("objectsCentered", objectsCentered);
    v("onFullModeEnabled", onFullModeEnabled);
    v("onFullModeDisabled", onFullModeDisabled);
    v("OnStartEndCallBack", OnStartEndCallBack);
  }

  void Start() override;
  void ToggleFullScreenMode();
  void ApplyObjectsStatus();
  void AppObjectsCenteredStatus();
};

}  // namespace scrivlet
