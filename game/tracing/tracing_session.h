#pragma once
// The tracing itself, frame by frame while the level runs: where the finger is, which
// stroke it took up and whether it passes that stroke's checkpoints in order, the stroke's
// fill rule (radial, linear or point fill of its image, or a drawn line), and the
// completion of a stroke and of the whole item. It also moves the touch hand under the
// finger and lights the numbers of the stroke to trace next.
#include "engine/core/math.h"
#include <vector>

#include "engine/physics/physics2d.h"
#include "game/tracing/tracing_finger.h"

namespace scrivlet {

class GameManager;
class Shape;
class TracingPath;

class TracingSession {
 public:
  explicit TracingSession(GameManager& level) : level_(level) {}

  // The touch hand's two sizes, from its authored scale.
  void MeasureHand();

  void HandleInput();
  void OnPointHitCollider(const engine::RaycastHit2D& hit);
  // `pointer`: where the finger met the checkpoint (world space).
  void OnPointHitCollider(const engine::RaycastHit2D& hit, engine::Vec2 pointer);
  // The followed finger in world space (z 0), as this frame's input left it.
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

  void ResetPath();
  void ReleasePath();
  void ResetTargetQuarter() { targetQuarter_ = 90; }
  // How far the stroke under the finger is filled, as the fill rule last found it.
  float fillAmount() const { return fillAmount_; }

  // The guiding hand: scheduled after `delay` seconds for the current stroke of `item`.
  void StartAutoTracing(Shape* item, float delay);
  void DisableHandTracing();

  // Shows the way of the stroke to trace next (after `delay` seconds) and stops every
  // other stroke's cue. Played when a stroke becomes current, after a start over, and
  // once more after kIdleSeconds without a finger.
  void CueCurrentStroke(float delay);
  void StopCues();
  static constexpr float kIdleSeconds = 5;

 private:
  static engine::Vec3 ToWorld(engine::Vec2 screen);
  // The way the finger went since the last frame, from `from` to `to` (world space),
  // followed in steps finer than a checkpoint so that a fast finger steps over none.
  void FollowFinger(engine::Vec2 from, engine::Vec2 to, bool down);
  void PassCheckpoints(TracingPath* path, engine::Vec2 p);
  bool OnStroke(TracingPath* path, engine::Vec2 p);
  // The finger left the stroke being traced: the try-again sound and a fresh start.
  void LeaveStroke();

  GameManager& level_;
  TracingFinger finger_;
  engine::Vec2 lastFinger_{0, 0};
  // When the idle reminder is due (game time), and whether it has been given.
  double idleAt_ = 0;
  bool idleCued_ = true;
  engine::Ref<TracingPath> ownCollidersOf_;
  std::vector<engine::Ref<engine::Collider2D>> ownColliders_;
  // The finger in world space, and the working values of the stroke's fill rule (the
  // radial rule carries its quarter from frame to frame).
  engine::Vec3 clickPostion_{0};
  engine::Vec2 direction_{0};
  float angle_ = 0, angleOffset_ = 0, fillAmount_ = 0, clockWiseSign_ = 0;
  float targetQuarter_ = 90;
  engine::Vec3 cursorDefaultSize_{1}, cursorClickSize_{1};
  engine::RaycastHit2D hit2d_;
};

}  // namespace scrivlet
