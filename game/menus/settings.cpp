/*
 * Moves the volume and tracing choices between the store, the on-screen controls and the objects
 * that use them. Refresh reads the store and passes the volumes through the same setters that the
 * sliders use, so each volume is applied, shown and written back. Controls are set without
 * notifying, so showing a value does not re-enter the change handlers.
 */
#include "game/menus/settings.h"

#include "game/core/audio_sources.h"
#include "game/core/data_manager.h"

namespace scrivlet {

using namespace engine;

void Settings::Refresh() {
  SetMusicVolume(DataManager::LoadMusicVolume(), true);
  SetSFXVolume(DataManager::LoadSFXVolume(), true);
  // Any stored value other than 0 reads as LINE. This must come before SetInitialToggleValues,
  // which shows tracingMode.
  tracingMode = DataManager::GetTracingModeValue() != 0 ? TracingMode::LINE : TracingMode::FILL;
  SetInitialToggleValues();
}

void Settings::SetMusicVolume(float volume, bool setSlider) {
  if (AudioSources::instance)
    if (AudioSource* music = AudioSources::instance->MusicAudioSource()) music->SetVolume(volume);
  if (setSlider && musicSlider) musicSlider->SetValueWithoutNotify(volume);
  DataManager::SaveMusicVolume(volume);
}

void Settings::SetSFXVolume(float volume, bool setSlider) {
  if (AudioSources::instance)
    if (AudioSource* sfx = AudioSources::instance->SFXAudioSource()) sfx->SetVolume(volume);
  if (setSlider && sfxSlider) sfxSlider->SetValueWithoutNotify(volume);
  DataManager::SaveSFXVolume(volume);
}

void Settings::OnMusicSliderChange() {
  // The slider already stands at this value, so it is not set again.
  if (musicSlider) SetMusicVolume(musicSlider->value(), false);
}

void Settings::OnSFXSliderChange() {
  if (sfxSlider) SetSFXVolume(sfxSlider->value(), false);
}

void Settings::SetInitialToggleValues() {
  if (!lineToggle || !fillToggle) return;
  lineToggle->SetIsOnWithoutNotify(tracingMode == TracingMode::LINE);
  fillToggle->SetIsOnWithoutNotify(tracingMode != TracingMode::LINE);
}

void Settings::ToggleTracinggModeChange(bool isFill) {
  tracingMode = isFill ? TracingMode::FILL : TracingMode::LINE;
  DataManager::SaveTracingModeValue(static_cast<int>(tracingMode));
  for (auto& [name, ref] : ShapesManager::shapesManagers())
    if (ShapesManager* m = ref.Get()) m->tracingMode = tracingMode;
}

}  // namespace scrivlet
