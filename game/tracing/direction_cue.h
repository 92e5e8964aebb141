#pragma once
// Shows which way a stroke goes: a short comet of dots leaves the start marker and runs
// along the first part of the stroke, a few beats in a row, while the marker pulses with
// each beat. On closed shapes (O, 0, the circle, the bowls of a, d, g, q) the start number
// and the finish ring sit side by side, and only this says which way round to go.
//
// The tracing session plays it when its stroke becomes the one to trace, after an attempt
// starts over and once after a few idle seconds. Then it rests: its dots are switched off
// and nothing of it is drawn or moves, so a still screen stays still.
#include <vector>

#include "engine/routine/scheduler.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace scrivlet {

class TracingPath;

class DirectionCue : public engine::Component {
 public:
  engine::Ref<TracingPath> path;
  std::vector<engine::Ref<engine::Transform>> dots;  // the head first
  int beats = 3;
  float beatSeconds = 1.0f;

  template <class V>
  void Fields(V& v) {
    v("path", path);
    v("dots", dots);
    v("beats", beats);
    v("beatSeconds", beatSeconds);
  }

  void Awake() override { HideDots(); }
  void OnDisable() override { Stop(); }

  // Starts over after `delay` seconds (game time).
  void Play(float delay);
  void Stop();
  bool playing() const { return playing_; }
  // How long a play lasts once its delay is over.
  float duration() const { return static_cast<float>(beats) * beatSeconds; }

  // One frame of the beat: the head `travelled` (0..1) of the way it runs.
  void Pose(float travelled);
  void HideDots();
  // Restarts the start marker's pulse, in time with the beat.
  void PulseMarker();
  void Finished() { playing_ = false; }

 private:
  engine::RoutineHandle routine_{};
  bool playing_ = false;
};

}  // namespace scrivlet
