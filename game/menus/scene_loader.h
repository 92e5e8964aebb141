#pragma once
// Changes scenes behind a full-screen overlay: the overlay fades in, the scene loads, the
// overlay fades out, and touches are blocked while it fades. Persistent: the first one
// lives for the process, a later duplicate destroys itself. The overlay is this object
// (a canvas with a panel group and a full-screen image); it is switched off whenever no
// scene change is in progress.
#include <string>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"

namespace scrivlet {

enum class FadeType { FADE_IN = 0, FADE_OUT = 1 };
SCRIVLET_ENUM(FadeType, {"FADE_IN", 0}, {"FADE_OUT", 1})

class SceneLoader : public engine::Component {
 public:
  static inline SceneLoader* instance = nullptr;

  // Fade steps: the overlay's alpha moves by kFadeStep every kFadeStepSeconds of real
  // time, so a fade takes about 0.3 s and runs while the game clock is paused.
  static constexpr float kFadeStepSeconds = 0.03f;
  static constexpr float kFadeStep = 0.1f;

  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::SceneObject> loadingImage;

  template <class V>
  void Fields(V& v) {
    v("canvasGroup", canvasGroup);
    v("loadingImage", loadingImage);
  }

  void Awake() override;
  void OnDestroy() override;

  // The scene change as a routine; the caller decides who owns it (a screen's UIEvents:
  // the routine ends when the new scene replaces that screen).
  engine::Routine LoadScene(std::string sceneName);
  void OnSceneLoaded();
  engine::Routine CanvasFade(FadeType fadeType);

  // Starts a faded scene change owned by `owner`. Without a live loader (a test scene, a
  // broken start) the scene is loaded directly. A scene that doesn't exist (an activity
  // not built yet) is refused with a warning and nothing changes on screen.
  static void Load(engine::Component* owner, const std::string& sceneName);

  // A scene change is under way (from its start until the overlay has faded out); taps
  // that would start another one meanwhile are ignored.
  bool changing = false;

 private:
  int loadedListener_ = 0;
  bool registered_ = false;
};

}  // namespace scrivlet
