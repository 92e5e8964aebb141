#pragma once
// The controller of the tracing scene: builds the selected item, reads the finger every
// frame, decides which stroke it is on and whether it follows the checkpoints, runs the
// stroke's fill rule, completes strokes and items, rates and stores the result, shows the
// win dialog and moves on by itself five seconds (real time) later.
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
#include "game/tracing/pencil.h"
#include "game/tracing/tracing_path.h"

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

  // Session state.
  engine::Ref<TracingPath> selectedTracingPath;
  engine::Ref<Shape> shape;
  engine::Ref<CompoundShape> compoundShape;
  engine::Vec3 clickPostion{0};
  engine::Vec2 direction{0};
  float angle = 0, angleOffset = 0, fillAmount = 0, clockWiseSign = 0;
  float targetQuarter = 90;
  engine::Vec3 cursorDefaultSize{1}, cursorClickSize{1};
  engine::RaycastHit2D hit2d;
  engine::RoutineHandle autoNext;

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

  void Init();
  void SetTimedSettings();
  void ChangeTimedMode();
  void SetShapeOrderColor();
  void CreateShape();
  void HandleInput();
  void OnPointHitCollider(const engine::RaycastHit2D& hit);
  engine::Vec3 GetCurrentPlatformClickPosition() const;
  void DrawHand(engine::Vec3 position);
  void ShowUserTouchHand();
  void HideUserTouchHand();
  void SetHandDefaultSize();
  void SetHandClickSize();
  void TracePath();
  void RadialFill();
  void LinearFill();
  void PointFill();
  void DrawLine();
  void CheckPathComplete();
  bool CheckShapeComplete() const;
  void OnShapeComplete();
  void SaveShapesData(const std::vector<Shape*>& shapes);
  void ResetPath();
  void ReleasePath();
  void ResetTargetQuarter() { targetQuarter = 90; }
  void ResetShape();
  void NextShape();
  void PreviousShape();
  void Spell();
  void HideTimerPanel();
  void Pause();
  void Resume();
  void DisableGameManager() { isRunning = false; }
  void EnableGameManager() { isRunning = true; }
  // The guiding hand: scheduled after `delay` seconds for the current stroke of `item`.
  void StartAutoTracing(Shape* item, float delay);
  void DisableHandTracing();
  // Stops a pending automatic move to the next item.
  void StopAutoNext();

 private:
  bool fingerWasDown_ = false;
};

}  // namespace scrivlet
