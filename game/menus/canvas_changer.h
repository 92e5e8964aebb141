#pragma once
// The panels of the main menu: the activities, and the categories of each activity. One
// panel is shown at a time, faded in while the others fade out. The first main menu of a
// run shows the activities; coming back later reopens the categories of the activity last
// played.
#include "engine/scene/component.h"
#include "engine/ui/canvas_group.h"

namespace scrivlet {

class CanvasChanger : public engine::Component {
 public:
  static constexpr float kFadeSeconds = 0.5f;
  static inline bool started = false;

  engine::Ref<engine::CanvasGroup> canvasTracing, canvasTracingWord, canvasActivities, canvasFollowTheLineCategory,
      canvasLetterConnectCategory, canvasMatchItCategory;

  template <class V>
  void Fields(V& v) {
    v("canvasTracing", canvasTracing);
    v("canvasTracingWord", canvasTracingWord);
    v("canvasActivities", canvasActivities);
    v("canvasFollowTheLineCategory", canvasFollowTheLineCategory);
    v("canvasLetterConnectCategory", canvasLetterConnectCategory);
    v("canvasMatchItCategory", canvasMatchItCategory);
  }

  void Start() override;
  void ActivateOnly(engine::CanvasGroup* target, bool buttonClick);
  static void SetCanvasState(engine::CanvasGroup* canvas, bool active, float targetAlpha, float duration);

  void CanvasChangeToTracing() { ActivateOnly(canvasTracing.Get(), true); }
  void CanvasChangeToTracingWord() { ActivateOnly(canvasTracingWord.Get(), true); }
  void CanvasChangeToActivities() { ActivateOnly(canvasActivities.Get(), true); }
  void CanvasChangeToFollowTheLineCategory() { ActivateOnly(canvasFollowTheLineCategory.Get(), true); }
  void CanvasChangeToLetterConnectCategory() { ActivateOnly(canvasLetterConnectCategory.Get(), true); }
  void CanvasChangeToMatchItCategory() { ActivateOnly(canvasMatchItCategory.Get(), true); }
};

}  // namespace scrivlet
