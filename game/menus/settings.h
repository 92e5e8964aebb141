#pragma once
// The settings screen: music and effects volumes (each slider movement applies and stores
// the volume at once) and how tracing draws, filling the printed stroke or drawing a line
// along it (stored, and applied to every catalogue at once).
#include "engine/scene/component.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/core/shapes_manager.h"

namespace scrivlet {

class Settings : public engine::Component {
 public:
  engine::Ref<engine::Slider> musicSlider, sfxSlider;
  engine::Ref<engine::Toggle> lineToggle, fillToggle;
  TracingMode tracingMode = TracingMode::LINE;

  template <class V>
  void Fields(V& v) {
    v("musicSlider", musicSlider);
    v("sfxSlider", sfxSlider);
    v("lineToggle", lineToggle);
    v("fillToggle", fillToggle);
  }

  void Start() override { Refresh(); }
  // Shows the stored values (also after all progress was reset).
  void Refresh();
  void SetMusicVolume(float volume, bool setSlider);
  void SetSFXVolume(float volume, bool setSlider);
  void OnMusicSliderChange();
  void OnSFXSliderChange();
  void SetInitialToggleValues();
  void ToggleTracinggModeChange(bool isFill);
};

}  // namespace scrivlet
