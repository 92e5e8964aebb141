#pragma once
// The controller of the tracing scene, and the component the scene and its buttons bind
// to. It holds what the scene configures and the state of the level its parts share (the
// item on screen, the stroke under the finger, whether the level runs), and hands the work
// to three parts: ItemSetup dresses the scene and builds the item, TracingSession turns
// the finger into filled and completed strokes, and ResultFlow saves a finished item, shows
// the win dialog and moves on by itself five seconds (real time) later.
#include <string>
#include <vector>

#include "engine/anim/particle_emitter.h"
#include "engine/physics/physics2d.h"
#include "engine/render/graphic.h"
#include "engine/scene/component.h"
#include "engine/ui/button.h"
#include "game/core/dialog.h"
#include "game/core/shapes_manager.h"
#include "game/rating/win_dialog.h"
#include "game/tracing/compound_shape.h"
#include "game/tracing/item_setup.h"
#include "game/tracing/pencil.h"
#include "game/tracing/result_flow.h"
#include "game/tracing/tracing_path.h"
#include "game/tracing/tracing_session.h"

namespace scrivlet {

class Shape;

enum class BackgroundCloudOrientation { None = 0, Side = 1, Down = 2 };
SCRIVLET_ENUM(BackgroundCloudOrientation, {"None", 0}, {"Side", 1}, {"Down", 2})

struct BackroundImage {
  std::string name;
  engine::Asset<engine::Sprite> backgroundImage, cloudImage, foregroundImage;
  BackgroundCloudOrientation cloudOrientation = BackgroundCloudOrientation::None;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("backgroundImage", backgroundImage);
    v("cloudImage", cloudImage);
    v("foregroundImage", foregroundImage);
    v("cloudOrientation", cloudOrientation);
  }
};

class GameManager : public engine::Component {
 public:
  static inline GameManager* instance = nullptr;

  // Configured.
  engine::Ref<engine::Text> changeGameModeText;
  std::vector<BackroundImage> backgroundImages;
  engine::Ref<engine::Image> backgroundImage;
  std::vector<engine::Ref<engine::Image>> cloudImages;
  engine::Ref<engine::Image> foregroundImage;
  engine::Ref<engine::SceneObject> sideClouds, downClouds;
  engine::Ref<engine::SceneObject> cornerHome, sideHome;
  engine::Ref<engine::Image> timedModeButton;
  std::vector<engine::Asset<engine::Sprite>> timedModeImages;
  bool isRunning = true;
  engine::Ref<engine::Button> playAudioButton;
  bool hideShapeImageOnComplete = false;
  bool animateNumbersOnStart = true;
  bool quarterRestriction = true;
  engine::Ref<engine::SceneObject> lineTemplate;
  engine::Ref<Dialog> resetConfirmDialog;
  engine::Ref<engine::Transform> nextButton, previousButton;
  engine::Ref<Pencil> currentPencil;
  engine::Ref<engine::Text> shapeOrder;
  engine::Ref<engine::Text> writeText;
  engine::Ref<engine::Transform> shapeParent;
  engine::Ref<engine::Transform> sentenceparent;
  engine::Ref<engine::Transform> hand;
  engine::Ref<engine::SceneObject> winEffect;
  engine::Ref<engine::Transform> timerPanel;
  engine::Ref<WinDialog> winDialog;
  engine::Ref<engine::Image> shapePicture;
  engine::Ref<engine::ParticleEmitter> handSparkles;

  // The level's shared state.
  engine::Ref<TracingPath> selectedTracingPath;
  engine::Ref<Shape> shape;
  engine::Ref<CompoundShape> compoundShape;

  template <class V>
  void Fields(V& v) {
    v("changeGameModeText", changeGameModeText);
    v("backgroundImages", backgroundImages);
    v("backgroundImage", backgroundImage);
    v("cloudImages", cloudImages);
    v("foregroundImage", foregroundImage);
    v("sideClouds", sideClouds);
    v("downClouds", downClouds);
    v("cornerHome", cornerHome);
    v("sideHome", sideHome);
    v("timedModeButton", timedModeButton);
    v("timedModeImages", timedModeImages);
    v("isRunning", isRunning);
    v("playAudioButton", playAudioButton);
    v("hideShapeImageOnComplete", hideShapeImageOnComplete);
    v("animateNumbersOnStart", animateNumbersOnStart);
    v("quarterRestriction", quarterRestriction);
    v("lineTemplate", lineTemplate);
    v("resetConfirmDialog", resetConfirmDialog);
    v("nextButton", nextButton);
    v("previousButton", previousButton);
    v("currentPencil", currentPencil);
    v("shapeOrder", shapeOrder);
    v("writeText", writeText);
    v("shapeParent", shapeParent);
    v("sentenceparent", sentenceparent);
    v("hand", hand);
    v("winEffect", winEffect);
    v("timerPanel", timerPanel);
    v("winDialog", winDialog);
    v("shapePicture", shapePicture);
    v("handSparkles", handSparkles);
  }

  void Awake() override;
  void Start() override { Init(); }
  void Update() override {
    if (isRunning) HandleInput();
  }
  void OnDestroy() override;

  // Timed play (the level clock runs and rates the item).
  static bool Timed();
  // The colour of the current pencil (white without one).
  engine::Color PencilColor() const;

  // Setting up the level and its item.
  void Init() {
    session_.MeasureHand();
    setup_.Init();
  }
  void SetTimedSettings() { setup_.SetTimedSettings(); }
  void ChangeTimedMode() { setup_.ChangeTimedMode(); }
  void SetShapeOrderColor() { setup_.SetShapeOrderColor(); }
  void CreateShape() { setup_.CreateShape(); }
  void Spell() { setup_.Spell(); }
  void HideTimerPanel() { setup_.HideTimerPanel(); }

  // Tracing.
  void HandleInput() { session_.HandleInput(); }
  void OnPointHitCollider(const engine::RaycastHit2D& hit) { session_.OnPointHitCollider(hit); }
  engine::Vec3 GetCurrentPlatformClickPosition() const { return session_.GetCurrentPlatformClickPosition(); }
  void DrawHand(engine::Vec3 position) { session_.DrawHand(position); }
  void ShowUserTouchHand() { session_.ShowUserTouchHand(); }
  void HideUserTouchHand() { session_.HideUserTouchHand(); }
  void SetHandDefaultSize() { session_.SetHandDefaultSize(); }
  void SetHandClickSize() { session_.SetHandClickSize(); }
  void TracePath() { session_.TracePath(); }
  void RadialFill() { session_.RadialFill(); }
  void LinearFill() { session_.LinearFill(); }
  void PointFill() { session_.PointFill(); }
  void DrawLine() { session_.DrawLine(); }
  void CheckPathComplete() { session_.CheckPathComplete(); }
  bool CheckShapeComplete() const { return session_.CheckShapeComplete(); }
  void ResetPath() { session_.ResetPath(); }
  void ReleasePath() { session_.ReleasePath(); }
  void ResetTargetQuarter() { session_.ResetTargetQuarter(); }
  // The guiding hand: scheduled after `delay` seconds for the current stroke of `item`.
  void StartAutoTracing(Shape* item, float delay) { session_.StartAutoTracing(item, delay); }
  void DisableHandTracing() { session_.DisableHandTracing(); }

  // The result and what follows it.
  void OnShapeComplete() { result_.OnShapeComplete(); }
  void SaveShapesData(const std::vector<Shape*>& shapes) { result_.SaveShapesData(shapes); }
  void ResetShape() { result_.ResetShape(); }
  void NextShape() { result_.NextShape(); }
  void PreviousShape() { result_.PreviousShape(); }
  // Stops a pending automatic move to the next item.
  void StopAutoNext() { result_.StopAutoNext(); }

  // Pausing: the timer follows, except when a caller freezes only the input.
  void Pause();
  void Resume();
  void DisableGameManager() { isRunning = false; }
  void EnableGameManager() { isRunning = true; }

  const TracingSession& session() const { return session_; }

 private:
  ItemSetup setup_{*this};
  TracingSession session_{*this};
  ResultFlow result_{*this};
};

}  // namespace scrivlet
