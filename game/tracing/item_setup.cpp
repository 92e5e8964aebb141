/*
 * Gets a tracing level ready and swaps its items, working directly on the GameManager it is given.
 * Init applies the timed setting, dresses the scene and then has CreateShape put the first item on
 * screen. CreateShape clears what the previous item left, copies the template of the catalogue's
 * current entry and records the copy as the level's shape. The selection lives outside this class,
 * in ShapesManager, so it must be set before CreateShape runs.
 */
#include "game/tracing/item_setup.h"

#include "engine/core/log.h"
#include "engine/scene/loader.h"
#include "engine/scene/scene.h"
#include "game/core/audio_sources.h"
#include "game/core/black_area.h"
#include "game/core/data_manager.h"
#include "game/core/dialog.h"
#include "game/core/game_mode_manager.h"
#include "game/core/shapes_manager.h"
#include "game/rating/progress.h"
#include "game/rating/timer.h"
#include "game/rating/win_dialog.h"
#include "game/tracing/catalogues.h"
#include "game/tracing/compound_shape.h"
#include "game/tracing/game_manager.h"
#include "game/tracing/pencil.h"
#include "game/tracing/shape.h"

namespace scrivlet {

using namespace engine;

void ItemSetup::Init() {
  GameManager& gm = level_;
  // Stars falling off the bar stay behind the reset question.
  if (Progress::instance) Progress::instance->coveringDialog = gm.resetConfirmDialog;
  SetTimedSettings();
  DressScene();
  if (gm.handSparkles) gm.handSparkles->emitting = false;
  // With no catalogue chosen there is no item to build, so setup ends here with isRunning
  // untouched.
  if (ShapesManager::shapesManagerReference.empty()) {
    Log::Error("You have to start the game from the <b>Main</b> scene");
    return;
  }
  if (gm.currentPencil) gm.currentPencil->EnableSelection();
  bool custom = ShapesManager::shapesManagerReference == "SShapesManager";
  if (gm.cornerHome) gm.cornerHome->SetActive(!custom);
  if (gm.sideHome) gm.sideHome->SetActive(custom);
  if (gm.timedModeButton) gm.timedModeButton->gameObject()->SetActive(!custom);
  if (gm.winEffect) gm.winEffect->SetActive(false);
  gm.ResetTargetQuarter();
  SetShapeOrderColor();
  CreateShape();
}

void ItemSetup::DressScene() {
  GameManager& gm = level_;
  for (auto& b : gm.backgroundImages) {
    // The first background named after the catalogue is used; when none matches, the scene keeps
    // its authored pictures.
    if (b.name != ShapesManager::shapesManagerReference) continue;
    if (gm.backgroundImage) gm.backgroundImage->SetSprite(b.backgroundImage);
    if (b.cloudImage)
      for (auto& c : gm.cloudImages)
        if (c) c->SetSprite(b.cloudImage);
    if (gm.foregroundImage) {
      gm.foregroundImage->gameObject()->SetActive(static_cast<bool>(b.foregroundImage));
      if (b.foregroundImage) gm.foregroundImage->SetSprite(b.foregroundImage);
    }
    if (gm.sideClouds) gm.sideClouds->SetActive(b.cloudOrientation == BackgroundCloudOrientation::Side);
    if (gm.downClouds) gm.downClouds->SetActive(b.cloudOrientation == BackgroundCloudOrientation::Down);
    break;
  }
}

void ItemSetup::SetTimedSettings() {
  GameManager& gm = level_;
  bool timed = GameManager::Timed();
  if (gm.timerPanel) gm.timerPanel->gameObject()->SetActive(timed);
  if (timed) {
    if (gm.timedModeButton && !gm.timedModeImages.empty()) gm.timedModeButton->SetSprite(gm.timedModeImages[0]);
  } else {
    // The clock may still be running from timed play, which ChangeTimedMode can switch off in the
    // middle of an item.
    if (Timer::instance) Timer::instance->Stop();
    if (gm.timedModeButton && gm.timedModeImages.size() > 1) gm.timedModeButton->SetSprite(gm.timedModeImages[1]);
  }
  if (gm.changeGameModeText) gm.changeGameModeText->SetText("Change to Time Modes and reset current level?");
}

void ItemSetup::ChangeTimedMode() {
  GameModeManager::tracingInfiniteMode = !GameModeManager::tracingInfiniteMode;
  DataManager::SaveTracingInfiniteStatus(GameModeManager::tracingInfiniteMode);
  SetTimedSettings();
  // The current item starts over, so strokes traced under one setting don't count under the other.
  level_.ResetShape();
}

void ItemSetup::SetShapeOrderColor() {
  GameManager& gm = level_;
  if (gm.currentPencil && gm.shapeOrder) gm.shapeOrder->color = gm.PencilColor();
}

void ItemSetup::CreateShape() {
  GameManager& gm = level_;
  if (GameManager::Timed() && Timer::instance) Timer::instance->Reset();
  // A move still pending from the finished item would otherwise carry the child past the new one.
  gm.StopAutoNext();
  if (gm.winEffect) gm.winEffect->SetActive(false);
  if (gm.resetConfirmDialog) gm.resetConfirmDialog->Hide(true);
  if (auto* black = SceneManager::FindObjectOfType<BlackArea>(true)) black->Hide();
  if (gm.winDialog) gm.winDialog->Hide();

  // The previous item goes at once, so lookups below find only the new one.
  if (auto* old = SceneManager::FindObjectOfType<CompoundShape>()) SceneObject::DestroyImmediate(old->gameObject());
  else if (auto* oldShape = SceneManager::FindObjectOfType<Shape>()) SceneObject::DestroyImmediate(oldShape->gameObject());

  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  ShapesManager::Shape* entry = m ? m->GetCurrentShape() : nullptr;
  if (gm.sentenceparent) gm.sentenceparent->gameObject()->SetActive(false);
  if (entry && entry->templateObject && gm.shapeParent) {
    SceneObject* proto = entry->templateObject.Get();
    // A declared glyph template may still be a bare root, so it is prepared before the copy is
    // taken.
    PrepareItemTemplate(proto);
    // The copy takes the template's exact name because Shape::GetTitle cuts the title out of it.
    SceneObject* item = InstantiateAs(proto, proto->name, Vec3(0), Quat(1, 0, 0, 0), gm.shapeParent->gameObject());
    // Placed again in local terms, so the item keeps the template's offset within its new parent.
    item->transform()->SetLocalPosition(proto->transform()->localPosition());
    // The id counts from 0 and the label from 1: id 2 of 26 entries reads 3/26.
    if (gm.shapeOrder)
      gm.shapeOrder->SetText(std::to_string(ShapesManager::Shape::selectedShapeID + 1) + "/" +
                             std::to_string(m->shapes.size()));
  }
  // Cleared so that GetTitle uses the item's own name and not that of an earlier compound shape.
  gm.compoundShape = nullptr;
  gm.shape = Ref<Shape>(SceneManager::FindObjectOfType<Shape>());
  gm.StartAutoTracing(gm.shape.Get(), 0.5f);
  Spell();
  if (!gm.shape) return;
  if (gm.shapePicture && entry) {
    gm.shapePicture->SetSprite(entry->picture);
    // An entry without a picture switches the image off, and a later one with a picture switches
    // it on again.
    gm.shapePicture->SetEnabled(static_cast<bool>(entry->picture));
  }
  gm.isRunning = true;
}

void ItemSetup::Spell() {
  ShapesManager* m = ShapesManager::GetCurrentShapesManager();
  ShapesManager::Shape* entry = m ? m->GetCurrentShape() : nullptr;
  bool hasClip = entry && entry->clip;
  if (level_.playAudioButton) level_.playAudioButton->interactable = hasClip;
  if (hasClip && AudioSources::instance) AudioSources::instance->PlaySFXClip(entry->clip, false);
}

void ItemSetup::HideTimerPanel() {
  if (GameManager::Timed() && Timer::instance) Timer::instance->Stop();
  if (level_.timerPanel) level_.timerPanel->gameObject()->SetActive(false);
}

}  // namespace scrivlet
