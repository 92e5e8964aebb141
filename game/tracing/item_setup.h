#pragma once
// Getting a tracing level ready: the scene dressed for the current catalogue (background,
// clouds, foreground, which home button), the timed or untimed setting applied, and the
// selected item built under the item parent with its picture, its place in the catalogue
// and its spoken name.
namespace scrivlet {

class GameManager;

class ItemSetup {
 public:
  explicit ItemSetup(GameManager& level) : level_(level) {}

  // Before the level's first frame: dresses the scene and builds the first item.
  void Init();
  void SetTimedSettings();
  void ChangeTimedMode();
  void SetShapeOrderColor();
  // Replaces the item on screen with the selected entry of the current catalogue.
  void CreateShape();
  void Spell();
  void HideTimerPanel();

 private:
  void DressScene();
  GameManager& level_;
};

}  // namespace scrivlet
