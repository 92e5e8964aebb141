#pragma once
// What follows a finished item: the result saved (stars in timed play when they are better,
// the next item unlocked, the colour each stroke was traced in), the win dialog, and the
// move to the next item five seconds (real time) later. Also the buttons that leave or
// repeat an item: next, previous and again.
#include <vector>

#include "engine/routine/scheduler.h"

namespace scrivlet {

class GameManager;
class Shape;

class ResultFlow {
 public:
  explicit ResultFlow(GameManager& level) : level_(level) {}

  void OnShapeComplete();
  void SaveShapesData(const std::vector<Shape*>& shapes);
  // Back to the start of the current item, without touching what was saved.
  void ResetShape();
  void NextShape();
  void PreviousShape();
  // Stops a pending automatic move to the next item.
  void StopAutoNext();

 private:
  GameManager& level_;
  engine::RoutineHandle autoNext_;
};

}  // namespace scrivlet
