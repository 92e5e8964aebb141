// UI widgets as authored data: registered names, configured fields, event bindings, and
// copies of a template keeping their internal references.
#include "engine/scene/loader.h"
#include "engine/scene/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_components.h"
#include "ui_test_support.h"

using namespace uitest;

namespace {

// Receives the events bound in the JSON. The starting volume of -1 and the false fill differ from
// what the handlers are given below, so a binding that never fires is noticed.
struct Menu : Component {
  int opened = 0;
  float volume = -1;
  bool fill = false;
  void Open() { ++opened; }
  void SetVolume(float v) { volume = v; }
  void SetFill(bool b) { fill = b; }
};

// Prepares the name tables the loader works from. Types and handlers have to be registered before
// a scene is loaded, because the JSON refers to both by these strings alone.
class Authored : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Removes the canvas of the base fixture, so that the one brought by the scene is the only
    // canvas that takes part.
    SceneObject::DestroyImmediate(canvas);
    RegisterEngineComponents();
    RegisterUiComponents();
    ComponentRegistry::Register<HitBox>("HitBox");
    ComponentRegistry::Register<Menu>("Menu");
    ComponentRegistry::Handler("Open", &Menu::Open);
    ComponentRegistry::Handler("SetVolume", &Menu::SetVolume);
    ComponentRegistry::Handler("SetFill", &Menu::SetFill);
  }
};

TEST_F(Authored, WidgetsLoadAndCallTheirBindings) {
  // Bindings name their target as object path, colon, component type. Both toggles name the same
  // group and Line starts on, so turning Fill on must turn Line off.
  Json scene = Json::parse(R"({"objects": [
    {"name": "Canvas", "rect": {"pivot": [0, 0], "sizeDelta": [1920, 1080]},
     "components": [{"type": "Menu"}],
     "children": [
      {"name": "Play", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                "anchoredPosition": [100, 100], "sizeDelta": [200, 100]},
       "components": [{"type": "HitBox"},
                      {"type": "Button", "targetGraphic": ".",
                       "colors": {"pressedColor": [0.5, 0.5, 0.5, 1]},
                       "onClick": [{"target": "Canvas:Menu", "handler": "Open"}]}]},
      {"name": "Volume", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                  "anchoredPosition": [100, 300], "sizeDelta": [400, 40]},
       "components": [{"type": "HitBox"},
                      {"type": "Slider", "value": 0.4,
                       "onValueChanged": [{"target": "Canvas:Menu", "handler": "SetVolume"}]}]},
      {"name": "Modes", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [10, 10]}, "components": [{"type": "ToggleGroup"}],
       "children": [
        {"name": "Line", "rect": {"sizeDelta": [10, 10]},
         "components": [{"type": "Toggle", "isOn": true, "group": "Canvas/Modes"}]},
        {"name": "Fill", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                  "anchoredPosition": [700, 100], "sizeDelta": [100, 100]},
         "components": [{"type": "HitBox"},
                        {"type": "Toggle", "isOn": false, "group": "Canvas/Modes",
                         "onValueChanged": [{"target": "Canvas:Menu", "handler": "SetFill"}]}]}]}
     ]}]})");
  ASSERT_TRUE(LoadSceneJson(*SceneManager::ActiveScene(), scene, "menu.json"));
  Frame();
  SceneObject* root = SceneManager::Find("Canvas");
  ASSERT_NE(root, nullptr);
  auto* menu = root->GetComponent<Menu>();
  auto* slider = root->Find("Volume")->GetComponent<Slider>();
  EXPECT_FLOAT_EQ(slider->value(), 0.4f);

  // Play covers x 100 to 300 and y 100 to 200, so this point is inside. The pressed colour is
  // checked before the release, while the button is still held.
  Down({150, 150});
  EXPECT_EQ(root->Find("Play")->GetComponent<HitBox>()->color, Color(0.5f, 0.5f, 0.5f, 1))
      << "a reference to the object finds its tintable component";
  Up({150, 150});
  EXPECT_EQ(menu->opened, 1);
  // The slider runs from x = 100 to 500, so a tap at 400 gives (400 - 100) / 400 = 0.75. The
  // handler must receive that value and not the authored 0.4.
  Tap({400, 320});
  EXPECT_FLOAT_EQ(menu->volume, 0.75f);
  // Fill covers x 700 to 800 and y 100 to 200. One tap checks two things: the bool reaches the
  // handler, and the group switches the other toggle off.
  Tap({750, 150});
  EXPECT_TRUE(menu->fill);
  EXPECT_FALSE(root->Find("Modes/Line")->GetComponent<Toggle>()->isOn);
}

// The content reference is written relative to the template's own root, so each copy has to end up
// pointing at its own child.
TEST_F(Authored, ACopiedScrollViewScrollsItsOwnContent) {
  SceneObject* t = Templates::FromJson("List", Json::parse(R"({"name": "List",
      "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [400, 300]},
      "components": [{"type": "HitBox"},
                     {"type": "ScrollRect", "content": "./Content:RectTransform", "horizontal": false,
                      "movementType": "Clamped"}],
      "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                 "sizeDelta": [0, 900]},
                    "components": [{"type": "VerticalLayoutGroup", "spacing": 4}]}]})"),
                                       "list.json");
  ASSERT_NE(t, nullptr);
  SceneObject* a = Instantiate(t);
  SceneObject* b = Instantiate(t);
  // Moves the second copy well clear of the first, which is only 400 wide.
  b->rectTransform()->SetAnchoredPosition({1000, 0});
  Frame();
  auto* scroll = b->GetComponent<ScrollRect>();
  EXPECT_EQ(scroll->content.Get(), b->Find("Content")->rectTransform());
  EXPECT_EQ(scroll->movementType, MovementType::Clamped);
  // Position 0 is the bottom end. Content of 900 in a view of 300 leaves 600 to scroll, so the
  // top-anchored content moves up to y = 600. The first copy must stay at 0, which it would not if
  // both shared one content.
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(b->Find("Content")->rectTransform()->anchoredPosition().y, 600, 1e-3);
  EXPECT_NEAR(a->Find("Content")->rectTransform()->anchoredPosition().y, 0, 1e-3);
}

}  // namespace
