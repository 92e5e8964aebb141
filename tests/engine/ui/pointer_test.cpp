// Pointer dispatch and the widgets it drives: buttons, toggles, sliders, the input field,
// canvas groups.
#include "engine/scene/draw_order.h"
#include "engine/scene/interfaces.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "ui_test_support.h"

using namespace uitest;

namespace {

// Put on the input field's text object, it keeps the last string the field pushed to it, so a test
// can compare what is displayed with what the field holds.
struct ShownText : Component, TextSink {
  std::string shown;
  int writes = 0;
  void SetDisplayedText(const std::string& s) override {
    shown = s;
    ++writes;
  }
};

// Counts each phase of a drag separately. On a panel behind a button it shows whether a gesture
// became a drag, and that it began and ended exactly once.
struct DragProbe : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
  int begins = 0, drags = 0, ends = 0;
  void OnBeginDrag(PointerEventData&) override { ++begins; }
  void OnDrag(PointerEventData&) override { ++drags; }
  void OnEndDrag(PointerEventData&) override { ++ends; }
};

// Fixture for tests that feed pointer, mouse and key input and then check the widget state or the
// raycast result. Rects are x, y, width, height, placed relative to the parent: a box at {10, 10}
// in a button at {100, 100} starts at (110, 110).
class Pointer : public UiTest {
 protected:
  // The HitBox makes the box a raycast target and the Button reacts to what lands on it; without a
  // target the button would get no taps.
  Button* MakeButton(const char* name, SceneObject* parent, Rect r, int* clicks) {
    SceneObject* o = MakeBox(name, parent, r);
    o->AddComponent<HitBox>();
    auto* b = o->AddComponent<Button>();
    // The lambda copies the pointer, not the count, so the caller's counter has to outlive every
    // click the button can still report.
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
};

TEST_F(Pointer, ButtonClicksOncePerTapAndOnlyWhenItShould) {
  int clicks = 0;
  Button* button = MakeButton("button", canvas, {100, 100, 200, 100}, &clicks);
  Frame();

  Tap({150, 150});
  EXPECT_EQ(clicks, 1) << "a tap";
  Down({150, 150});
  Move({155, 152});  // a wobble under the drag threshold is still a tap
  Up({155, 152});
  EXPECT_EQ(clicks, 2) << "a wobbly tap";
  Tap({50, 50});
  EXPECT_EQ(clicks, 2) << "a tap beside it";
  // The button covers x 100 to 300, so the release at x 600 is well outside it. A click needs the
  // press and the release on the same button.
  DragPath({150, 150}, {600, 150}, 5);
  EXPECT_EQ(clicks, 2) << "pressed on it, released elsewhere";
  Frame();
  EXPECT_EQ(clicks, 2) << "nothing left over";

  button->SetInteractable(false);
  Tap({150, 150});
  EXPECT_EQ(clicks, 2) << "not interactable";
  // The button's own flag goes back on first, so that the next refusal can only come from the
  // group.
  button->SetInteractable(true);

  // A panel group above it that is not interactable: still hit, but it does not react.
  auto* group = canvas->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap({150, 150});
  EXPECT_EQ(clicks, 2) << "group not interactable";
  // The state combines the button's own flag with the groups above it: the button is interactable
  // by itself here and still reports Disabled.
  EXPECT_EQ(button->currentState(), Selectable::State::Disabled);
  group->interactable = true;
  Tap({150, 150});
  EXPECT_EQ(clicks, 3);
}

TEST_F(Pointer, AnOverlayBlocksUntilItLetsRaycastsThrough) {
  int clicks = 0;
  MakeButton("button", canvas, {100, 100, 200, 100}, &clicks);
  // The scene-change overlay: full screen, above everything, fading.
  SceneObject* overlay = MakeBox("overlay", canvas, {0, 0, 1920, 1080});
  // The overlay has no click handler, yet it swallows the tap: the topmost target takes the
  // pointer whether or not anything on it reacts. Being created after the button, it is the later
  // sibling and lies on top.
  overlay->AddComponent<HitBox>();
  auto* group = overlay->AddComponent<CanvasGroup>();
  Frame();
  Tap({150, 150});
  EXPECT_EQ(clicks, 0) << "blocked by the overlay";
  EXPECT_EQ(EventSystem::Raycast({150, 150}), overlay);
  // Only the raycast flag changes. The overlay stays active and keeps its HitBox, and the button
  // below becomes the topmost target.
  group->blocksRaycasts = false;
  Tap({150, 150});
  EXPECT_EQ(clicks, 1) << "the overlay lets the pointer through";
}

TEST_F(Pointer, TopmostTargetWinsBySortingThenHierarchy) {
  SceneObject* back = MakeBox("back", canvas, {0, 0, 100, 100});
  back->AddComponent<HitBox>();
  SceneObject* front = MakeBox("front", canvas, {50, 50, 100, 100});
  front->AddComponent<HitBox>();
  SceneObject* child = MakeBox("child", back, {10, 10, 10, 10});  // under back, so behind front
  child->AddComponent<HitBox>();
  // (75, 75) lies in back (0 to 100) and in front (50 to 150), so the later sibling wins. (25, 25)
  // lies in back alone, and (15, 15) lies in both back and its child, where the child beats its
  // parent.
  EXPECT_EQ(EventSystem::Raycast({75, 75}), front);
  EXPECT_EQ(EventSystem::Raycast({25, 25}), back);
  EXPECT_EQ(EventSystem::Raycast({15, 15}), child);
  EXPECT_EQ(EventSystem::Raycast({500, 500}), nullptr);
  // The sorting order is compared before the hierarchy, so order 1 lifts back over front although
  // it is still the earlier sibling.
  back->AddComponent<SortingOverride>()->sortingOrder = 1;
  EXPECT_EQ(EventSystem::Raycast({75, 75}), back);
  // A target that is switched off, disabled or clipped away by a mask is not hit.
  front->GetComponent<HitBox>()->raycast = false;
  // Two ways of leaving the target list are mixed on purpose: front clears its raycast flag, back
  // disables the whole component. The child covers only 10 to 20, so nothing is left at (75, 75).
  back->GetComponent<HitBox>()->SetEnabled(false);
  EXPECT_EQ(EventSystem::Raycast({75, 75}), nullptr);
  SceneObject* mask = MakeBox("mask", canvas, {1000, 0, 100, 100});
  mask->AddComponent<RectMask>();
  SceneObject* inside = MakeBox("masked", mask, {50, 0, 100, 100});  // half outside the mask
  inside->AddComponent<HitBox>();
  // The masked box spans x 1050 to 1150 and the mask ends at 1100. Both points are inside the box,
  // but only 1075 is also inside the mask.
  EXPECT_EQ(EventSystem::Raycast({1075, 50}), inside);
  EXPECT_EQ(EventSystem::Raycast({1125, 50}), nullptr);
}

// The targets are kept between frames: every kind of hierarchy change must reach them.
TEST_F(Pointer, RaycastsFollowHierarchyChangesBetweenFrames) {
  SceneObject* back = MakeBox("back", canvas, {0, 0, 100, 100});
  back->AddComponent<HitBox>();
  SceneObject* front = MakeBox("front", canvas, {0, 0, 100, 100});
  front->AddComponent<HitBox>();
  SceneObject* shelf = MakeBox("shelf", canvas, {500, 500, 10, 10});
  // This frame and the first raycast let the target list be built before anything changes. Each
  // step below then calls Raycast without a frame in between, so a stale list would show at once.
  Frame();
  const Vec2 at{50, 50};
  ASSERT_EQ(EventSystem::Raycast(at), front);

  front->SetActive(false);
  EXPECT_EQ(EventSystem::Raycast(at), back) << "deactivated";
  front->SetActive(true);
  EXPECT_EQ(EventSystem::Raycast(at), front) << "active again";
  front->transform()->SetAsFirstSibling();
  EXPECT_EQ(EventSystem::Raycast(at), back) << "moved behind";
  // With false the box keeps its local placement and so travels to the shelf at (500, 500). Had it
  // stayed in place it would still win, because the shelf comes after front among the siblings.
  back->SetParent(shelf, false);
  EXPECT_EQ(EventSystem::Raycast(at), front) << "moved away with a new parent";
  // A new object without a HitBox must not disturb the result; it is adding the component that
  // makes it a target.
  SceneObject* late = MakeBox("late", canvas, {0, 0, 100, 100});
  EXPECT_EQ(EventSystem::Raycast(at), front) << "created without a target yet";
  late->AddComponent<HitBox>();
  EXPECT_EQ(EventSystem::Raycast(at), late) << "a target added";
  Frame();
  SceneManager::BeginFrame();  // inside a frame, destruction is deferred
  // The object still exists until RunEndOfFrame, so the raycast has to leave out objects marked
  // for destruction and not just those already gone.
  SceneObject::Destroy(late);
  EXPECT_EQ(EventSystem::Raycast(at), front) << "destroyed, even before the sweep";
  SceneManager::RunEndOfFrame();
  EXPECT_EQ(EventSystem::Raycast(at), front) << "and after it";
  front->rectTransform()->SetAnchoredPosition({200, 0});
  EXPECT_EQ(EventSystem::Raycast(at), nullptr) << "moved off the point";
}

TEST_F(Pointer, EventsGoToTheNearestHandlerUpTheHierarchy) {
  int clicks = 0;
  Button* button = MakeButton("button", canvas, {100, 100, 200, 100}, &clicks);
  SceneObject* icon = MakeBox("icon", button->gameObject(), {10, 10, 20, 20});
  icon->AddComponent<HitBox>();
  Frame();
  // The icon covers 110 to 130 and is the topmost target here, but it handles no click. The event
  // climbs to its parent, the button, which counts it.
  Tap({115, 115});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Pointer, ADragTakesThePointerFromTheButtonUnderIt) {
  int clicks = 0;
  SceneObject* panel = MakeBox("panel", canvas, {0, 0, 800, 600});
  panel->AddComponent<HitBox>();
  auto* probe = panel->AddComponent<DragProbe>();
  MakeButton("button", panel, {100, 100, 200, 100}, &clicks);
  Frame();
  // The button does not handle drags, so the drag goes up to the panel's probe. Once it has begun,
  // the release no longer counts as a click, even at x 250, which is still inside the button's 100
  // to 300.
  DragPath({150, 150}, {250, 150}, 4);  // ends over the button, but it was a drag
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(probe->begins, 1);
  EXPECT_EQ(probe->ends, 1);
  EXPECT_GE(probe->drags, 3);
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(probe->begins, 1) << "a tap is no drag";
}

TEST_F(Pointer, PointerOverAndPointerDownTests) {
  SceneObject* box = MakeBox("box", canvas, {0, 0, 100, 100});
  box->AddComponent<HitBox>();
  // With touch, a pointer exists only while a finger is down, so both queries are false before the
  // press and again after the release.
  Input::touchSupported = true;  // no mouse hovering
  Frame();
  EXPECT_FALSE(EventSystem::IsPointerDown());
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
  Down({50, 50});
  EXPECT_TRUE(EventSystem::IsPointerDown());
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  // The two queries are independent: the finger is still down after sliding off the box, but
  // nothing lies under it any more.
  Move({500, 500});
  EXPECT_TRUE(EventSystem::IsPointerDown());
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
  Up({500, 500});
  EXPECT_FALSE(EventSystem::IsPointerDown());
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

TEST_F(Pointer, MouseHoverHighlightsAndPressTints) {
  int clicks = 0;
  Button* b = MakeButton("button", canvas, {100, 100, 200, 100}, &clicks);
  auto* g = b->GetComponent<HitBox>();
  // The graphic's own colour is the base that each state colour multiplies: 1, 0.5, 0.5 times 0.5
  // gives 0.5, 0.25, 0.25 when highlighted. The halves and quarters are exact in floating point,
  // which is why EXPECT_EQ can compare them.
  g->color = {1, 0.5f, 0.5f, 1};
  b->colors.highlightedColor = {0.5f, 0.5f, 0.5f, 1};
  b->colors.pressedColor = {0.25f, 0.25f, 0.25f, 1};
  Frame();
  EXPECT_EQ(g->color, Color(1, 0.5f, 0.5f, 1)) << "normal keeps the graphic's own colour";
  Input::Feed::MouseMove({150, 150});
  Frame();
  EXPECT_EQ(g->color, Color(0.5f, 0.25f, 0.25f, 1)) << "highlighted";
  Input::Feed::MouseButton(0, true);
  Frame();
  EXPECT_EQ(g->color, Color(0.25f, 0.125f, 0.125f, 1)) << "pressed";
  Input::Feed::MouseButton(0, false);
  Frame();
  EXPECT_EQ(clicks, 1) << "a mouse click";
  Input::Feed::MouseMove({900, 900});
  Frame();
  EXPECT_EQ(g->color, Color(1, 0.5f, 0.5f, 1)) << "back to normal";
  // Changed while the button is in its normal state, when the shown colour is the base itself. The
  // next highlight multiplies the new base: 0, 1, 0 times 0.5 gives 0, 0.5, 0.
  g->color = {0, 1, 0, 1};  // recoloured by the game: that is its colour now
  Input::Feed::MouseMove({150, 150});
  Frame();
  EXPECT_EQ(g->color, Color(0, 0.5f, 0, 1));
}

// Three toggles at x 0, 200 and 400 share a group. The test follows the on-pattern as a string
// such as "010" and counts the notifications of each toggle.
TEST_F(Pointer, ToggleGroupKeepsExactlyOneOn) {
  SceneObject* groupObject = MakeBox("group", canvas, {0, 0, 1000, 100});
  auto* group = groupObject->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<int> changes(3, 0);
  for (int i = 0; i < 3; ++i) {
    SceneObject* o = MakeBox("toggle", groupObject, {float(i) * 200, 0, 100, 100});
    o->AddComponent<HitBox>();
    SceneObject* check = MakeBox("check", o, {25, 25, 50, 50});
    auto* t = o->AddComponent<Toggle>();
    // The check mark is a target too and lies in the middle of the toggle, so the taps below hit
    // the mark and reach the toggle through its parent.
    t->graphic = Ref<Component>(check->AddComponent<HitBox>());
    t->group = group;
    // Group and state are set as plain fields before the first frame; the group sorts them out
    // when the toggles start.
    t->isOn = false;
    t->onValueChanged.AddListener([&changes, i](bool) { ++changes[size_t(i)]; });
    toggles.push_back(t);
  }
  auto on = [&] {
    std::string s;
    for (Toggle* t : toggles) s += t->isOn ? '1' : '0';
    return s;
  };
  auto checkAlpha = [&](int i) { return toggles[size_t(i)]->graphic.As<HitBox>()->color.a; };
  Frame();
  EXPECT_EQ(on(), "100") << "none on at start: the first goes on";
  Tap({250, 50});
  EXPECT_EQ(on(), "010");
  EXPECT_EQ(checkAlpha(0), 0.0f);
  EXPECT_EQ(checkAlpha(1), 1.0f);
  Tap({250, 50});
  EXPECT_EQ(on(), "010") << "the one that is on stays on";
  // The group refuses to lose its last active toggle. Another one has to be switched on instead,
  // and that turns this one off.
  toggles[1]->SetIsOn(false);
  EXPECT_EQ(on(), "010") << "not even from code";
  toggles[2]->SetIsOn(true);
  EXPECT_EQ(on(), "001");
  // Toggle 0 went on at start and off at the first tap, toggle 1 on and then off, toggle 2 only
  // on: 2, 2, 1. The two refused attempts on toggle 1 add nothing.
  EXPECT_EQ(changes, (std::vector<int>{2, 2, 1})) << "one notification per change";

  group->allowSwitchOff = true;
  Tap({450, 50});
  EXPECT_EQ(on(), "000");
  // Out of the group, a toggle is on its own.
  toggles[0]->SetGroup(nullptr);
  // Toggle 1 is still in the group, but switching it on leaves toggle 0 alone because that one has
  // left.
  toggles[0]->SetIsOn(true);
  toggles[1]->SetIsOn(true);
  EXPECT_EQ(on(), "110");
}

TEST_F(Pointer, TwoTogglesOnAtStartLeaveOne) {
  auto* group = canvas->AddComponent<ToggleGroup>();
  std::vector<Toggle*> t;
  for (int i = 0; i < 3; ++i) {
    auto* x = MakeBox("t", canvas, {0, 0, 10, 10})->AddComponent<Toggle>();
    x->group = group;
    // Toggles 1 and 2 both claim to be on, a conflict that only field assignments before the start
    // can create. The first frame must settle it; which of the two survives is left open.
    x->isOn = i > 0;
    t.push_back(x);
  }
  Frame();
  EXPECT_EQ(group->ActiveToggles().size(), 1u);
}

TEST_F(Pointer, SliderFollowsTheFingerAndNotifies) {
  SceneObject* s = MakeBox("slider", canvas, {100, 100, 400, 40});
  s->AddComponent<HitBox>();
  // Both areas stretch over the whole slider, so values map onto the full 400 units of width. The
  // handle is 20 wide and centred on its value.
  SceneObject* fillArea = MakeRect("fill area", s, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  SceneObject* fill = MakeRect("fill", fillArea, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  SceneObject* handleArea = MakeRect("handle area", s, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  SceneObject* handle = MakeRect("handle", handleArea, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0});
  handle->AddComponent<HitBox>();
  auto* slider = s->AddComponent<Slider>();
  slider->fillRect = fill->rectTransform();
  slider->handleRect = handle->rectTransform();
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  Frame();

  Down({200, 120});  // a press on the track jumps there
  // The track runs from x 100 to 500, so a press at 200 gives (200 - 100) / 400 = 0.25.
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4);
  Move({204, 120});  // follows at once, without waiting for the drag threshold
  EXPECT_NEAR(slider->value(), 0.26f, 1e-4);
  Move({900, 120});  // beyond the end
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  Up({900, 120});
  EXPECT_NEAR(WorldRect(fill).width, 400, 1e-3);
  // One notification for the press and one for each of the two moves. The release changes no value
  // and so reports nothing.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);

  // Taking the handle off-centre does not make it jump.
  slider->SetValue(0.5f);
  // At 0.5 the handle is centred on x 300 and reaches from 290 to 310, so 305 grabs it 5 off
  // centre. That offset is kept: at 345 the centre is 340, and 240 / 400 = 0.6. Without it the
  // press alone would jump to 0.5125.
  Down({305, 120});
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  Move({345, 120});
  EXPECT_NEAR(slider->value(), 0.6f, 1e-4);
  Up({345, 120});

  // Whole numbers over a range.
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  // A third of the way along the range of 10 gives 3.3, which is rounded to 3.
  Tap({100 + 400 * 0.33f, 120});
  EXPECT_FLOAT_EQ(slider->value(), 3.0f);

  // Covers both silent cases below: the tap that is refused, and the value that does change to 7
  // but without telling the listeners.
  size_t before = seen.size();
  slider->SetInteractable(false);
  Tap({450, 120});
  EXPECT_FLOAT_EQ(slider->value(), 3.0f);
  slider->SetValueWithoutNotify(7);
  EXPECT_EQ(seen.size(), before);
}

TEST_F(Pointer, InputFieldValidatesEveryTypedCharacter) {
  SceneObject* o = MakeBox("field", canvas, {100, 100, 400, 60});
  o->AddComponent<HitBox>();
  SceneObject* textObject = MakeBox("text", o, {0, 0, 400, 60});
  auto* shown = textObject->AddComponent<ShownText>();
  SceneObject* placeholder = MakeBox("placeholder", o, {0, 0, 400, 60});
  auto* field = o->AddComponent<InputField>();
  field->textObject = textObject;
  field->placeholder = placeholder;
  field->characterLimit = 8;
  // Letters, digits and the space.
  field->onValidateInput = [](const std::string&, int, char32_t c) -> char32_t {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
    return ok ? c : 0;
  };
  std::vector<std::string> changes, ends;
  field->onValueChanged.AddListener([&](std::string s) { changes.push_back(s); });
  field->onEndEdit.AddListener([&](std::string s) { ends.push_back(s); });
  Frame();
  EXPECT_TRUE(placeholder->activeSelf());

  // Text that arrives without focus is dropped, not queued: after the tap the field starts with
  // "Abc d9", with no "ab" in front.
  Input::Feed::Text("ab");
  Frame();
  EXPECT_EQ(field->text(), "") << "not focused: typing goes nowhere";

  Tap({150, 130});
  EXPECT_TRUE(field->isFocused());
  // The literal is split after \xA9 because a hex escape takes in every hex digit that follows,
  // and the "d" would become part of it.
  Input::Feed::Text("Ab!c \xC3\xA9" "d,9");  // "!", "é" and "," are refused
  Frame();
  EXPECT_EQ(field->text(), "Abc d9");
  EXPECT_EQ(shown->shown, "Abc d9");
  EXPECT_FALSE(placeholder->activeSelf());
  // Press and release arrive within the same frame and must still delete one character.
  Input::Feed::Key(Key::Backspace, true);
  Input::Feed::Key(Key::Backspace, false);
  Frame();
  EXPECT_EQ(field->text(), "Abc d");
  Input::Feed::Text("wxyz");  // the limit of 8 keeps "wxy"
  Frame();
  EXPECT_EQ(field->text(), "Abc dwxy");
  // One entry per frame of input, not per character: the six accepted characters of the first
  // burst are reported together.
  EXPECT_EQ(changes, (std::vector<std::string>{"Abc d9", "Abc d", "Abc dwxy"}));

  Input::Feed::Key(Key::Return, true);
  Frame();
  Input::Feed::Key(Key::Return, false);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"Abc dwxy"}));

  // Focus again, then a press elsewhere ends the edit.
  Tap({150, 130});
  EXPECT_TRUE(field->isFocused());
  Tap({1500, 900});
  EXPECT_FALSE(field->isFocused());
  // Ending an edit is reported even though no text changed since the last one.
  EXPECT_EQ(ends.size(), 2u);

  field->SetText("");
  Frame();
  EXPECT_TRUE(placeholder->activeSelf());
  EXPECT_EQ(shown->shown, "");
}

TEST_F(Pointer, CanvasGroupAlphaNestsAndFadesWithAnOutQuad) {
  SceneObject* outer = MakeBox("outer", canvas, {0, 0, 10, 10});
  SceneObject* inner = MakeBox("inner", outer, {0, 0, 10, 10});
  SceneObject* leaf = MakeBox("leaf", inner, {0, 0, 10, 10});
  auto* a = outer->AddComponent<CanvasGroup>();
  auto* b = inner->AddComponent<CanvasGroup>();
  a->alpha = 0.5f;
  b->alpha = 0.5f;
  // Alphas multiply up the hierarchy: 0.5 x 0.5 = 0.25. A group that ignores its parents ends the
  // climb, which leaves its own 0.5.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.25f);
  b->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5f);
  a->blocksRaycasts = false;
  EXPECT_TRUE(CanvasGroup::AllowsRaycasts(leaf)) << "the inner group ignores its parents";
  b->ignoreParentGroups = false;
  EXPECT_FALSE(CanvasGroup::AllowsRaycasts(leaf));
  b->SetEnabled(false);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5f) << "a disabled group counts for nothing";

  // Game time paused: the fade runs on real time all the same.
  Time::timeScale = 0;
  a->alpha = 0;
  FadeCanvasGroup(a, 1.0f, 0.4f);
  // An out-quad fade follows 1 - (1 - t)². At half of the 0.4 s that is 1 - 0.25 = 0.75, where a
  // linear fade would be at 0.5.
  for (int i = 0; i < 12; ++i) Frame(0.1f / 6);  // 0.2 s: halfway
  EXPECT_NEAR(a->alpha, 0.75f, 1e-3);
  // A new fade replaces the running one.
  FadeCanvasGroup(a, 0.0f, 0.2f);
  // Half a second is enough for both fades to finish, so an old one still running would pull the
  // alpha towards 1.
  for (int i = 0; i < 30; ++i) Frame(0.1f / 6);
  EXPECT_FLOAT_EQ(a->alpha, 0.0f);
  // The fade goes on while the group's object is inactive.
  FadeCanvasGroup(a, 1.0f, 0.1f);
  outer->SetActive(false);
  for (int i = 0; i < 10; ++i) Frame(0.1f / 6);
  EXPECT_FLOAT_EQ(a->alpha, 1.0f);
  // The time scale is shared by everything that runs after this test, so it is put back. The
  // checks above are EXPECTs, which do not return early, so this line is reached even when one
  // fails.
  Time::timeScale = 1;
}

}  // namespace
