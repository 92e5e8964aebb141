// Scroll views dragged, released and settling; normalized positions and scroll bars.
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "ui_test_support.h"

using namespace uitest;

namespace {

// Fixture for vertical scrolling. Screen y grows upwards, so a finger moving up makes the
// content's y grow and shows what is further down. The travel is the content height minus 300, and
// the normalized position runs from 1 at the top to 0 at the bottom: for 900 high content it is 1
// - y / 600.
class Scrolling : public UiTest {
 protected:
  // A 400 x 300 viewport at (100, 100) with vertical content of the given height, its top
  // at the viewport's top.
  void Build(float contentHeight, MovementType type) {
    view = MakeBox("view", canvas, {100, 100, 400, 300});
    view->AddComponent<HitBox>();
    view->AddComponent<RectMask>();
    // Anchored to the viewport's top edge with the pivot at its own top, so y is 0 when the tops
    // meet and equals the distance scrolled after that.
    content = MakeRect("content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, contentHeight});
    scroll = view->AddComponent<ScrollRect>();
    scroll->content = content->rectTransform();
    scroll->horizontal = false;
    scroll->movementType = type;
    scroll->onBeginDrag.AddListener([this] { ++begins; });
    scroll->onEndDrag.AddListener([this] { ++ends; });
    Frame();
  }
  // Valid only after Build, which creates the content.
  float y() const { return content->rectTransform()->anchoredPosition().y; }

  SceneObject* view = nullptr;
  SceneObject* content = nullptr;
  ScrollRect* scroll = nullptr;
  int begins = 0, ends = 0;
};

TEST_F(Scrolling, DragMovesTheContentWithTheFinger) {
  Build(900, MovementType::Elastic);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f) << "top";
  Down({300, 150});
  Move({300, 155});
  EXPECT_EQ(begins, 0) << "under the drag threshold";
  Move({300, 170});  // the drag starts here
  EXPECT_EQ(begins, 1);
  // Distance counts from where the drag began, not from the press: 370 - 170 = 200. The 20 units
  // used up by the threshold are not made good, so the content does not jump.
  for (float f = 210; f <= 370; f += 40) Move({300, f});
  EXPECT_NEAR(y(), 200, 1e-3);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 400.0f / 600.0f, 1e-4);
  EXPECT_GT(scroll->velocity.y, 0) << "moving up";
  // Moves to the same spot are frames without motion, and they bring down the measured speed
  // before the release.
  Move({300, 370});
  Move({300, 370});
  float resting = scroll->velocity.y;
  Up({300, 370});
  EXPECT_EQ(ends, 1);
  // Released after holding still for a few frames: little speed is left.
  EXPECT_LT(resting, 40 * 60 * 0.75f);
}

TEST_F(Scrolling, ElasticOverDragPullsLessAndSpringsBack) {
  Build(900, MovementType::Elastic);
  Down({300, 250});
  Move({300, 240});
  Move({300, 220});  // drag begins at 220
  for (int i = 1; i <= 10; ++i) Move({300, 220 - 20.0f * i});
  // 200 past the top edge: the rubber band lets it go 80.5 (1 - 1 / (1 + 0.55 × 200 / 300)) × 300.
  EXPECT_NEAR(y(), -(1 - 1 / (1 + 0.55f * 200 / 300)) * 300, 1e-2);
  Up({300, 20});
  float last = y();
  int frames = 0;
  // The frame limit keeps a spring that never settles from hanging the test; the check after the
  // loop then fails instead.
  while (std::abs(y()) > 1e-3f && frames < 600) {
    Frame();
    ++frames;
    EXPECT_GE(y(), last - 1e-4) << "it eases back without turning round";
    EXPECT_LE(y(), 1e-4) << "without overshooting";
    last = y();
  }
  EXPECT_LT(frames, 60) << "back within a second (elasticity 0.1 s)";
  EXPECT_EQ(scroll->velocity, Vec2(0, 0));
  // The version shows whether the transform was written to at all, so a settled view must stop
  // updating its content, not merely look still.
  unsigned version = content->transform()->version();
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(content->transform()->version(), version) << "a settled view stays still";
}

TEST_F(Scrolling, AFlingCarriesOnSlowsDownAndStopsAtTheEnd) {
  Build(900, MovementType::Elastic);
  Down({300, 100});
  // The drag begins at the first move, so about 200 of the 600 units of travel are used at the
  // release. With this decay a fling covers roughly half its speed in units, so anything over 1000
  // gets past the remaining 400 and reaches the end.
  for (int i = 1; i <= 6; ++i) Move({300, 100.0f + 40 * i});  // 40 px a frame
  Up({300, 340});
  float v0 = scroll->velocity.y;
  EXPECT_GT(v0, 1000) << "released with speed";
  float before = y();
  Frame();
  EXPECT_GT(y(), before) << "inertia carries it on";
  EXPECT_LT(scroll->velocity.y, v0) << "and slows it down";
  // The speed keeps 0.135 of itself per second, whatever the frame rate. For one frame of 1/60 s
  // that is a factor of about 0.967.
  EXPECT_NEAR(scroll->velocity.y / v0, std::pow(0.135f, 1.0f / 60), 1e-3);
  for (int i = 0; i < 240; ++i) Frame();
  // It ran past the bottom end and sprang back onto it.
  EXPECT_NEAR(y(), 600, 1e-2);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);
  EXPECT_EQ(scroll->velocity, Vec2(0, 0));
}

TEST_F(Scrolling, InertiaDecaysToAStopInLongContent) {
  // Content this long keeps the edges out of play, so only the decay can stop the fling: even 1000
  // units a second coasts just about 500 units.
  Build(20000, MovementType::Elastic);
  DragPath({300, 100}, {300, 200}, 5);
  float v = scroll->velocity.y;
  ASSERT_GT(v, 100);
  int frames = 0;
  // Comparing with exactly 0 works because the speed is cut to zero once it is low enough; pure
  // decay would only creep towards it.
  while (scroll->velocity.y != 0 && frames < 2000) {
    float prev = scroll->velocity.y;
    Frame();
    EXPECT_LE(scroll->velocity.y, prev);
    ++frames;
  }
  // Speed falls to 1 unit/s: ln(v / 1) / ln(1 / 0.135) seconds.
  EXPECT_NEAR(frames / 60.0f, std::log(v) / std::log(1 / 0.135f), 0.1f);
  float stopped = y();
  Frame();
  EXPECT_EQ(y(), stopped);

  // StopMovement ends a fling at once.
  DragPath({300, 100}, {300, 200}, 5);
  scroll->StopMovement();
  stopped = y();
  Frame();
  EXPECT_EQ(y(), stopped);
}

TEST_F(Scrolling, ClampedAndUnrestrictedEdges) {
  Build(900, MovementType::Clamped);
  DragPath({300, 250}, {300, 50}, 10);
  EXPECT_FLOAT_EQ(y(), 0) << "clamped: never past the top";
  // Extra frames after the release show that neither leftover speed nor a spring moves clamped
  // content off its edge.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FLOAT_EQ(y(), 0);

  scroll->movementType = MovementType::Unrestricted;
  // Without inertia the release leaves no fling, so the position can be checked exactly. The view
  // ends 150 below its top position, which reads as 1 + 150 / 600 = 1.25.
  scroll->inertia = false;
  Down({300, 250});
  Move({300, 230});  // drag begins at 230
  Move({300, 80});
  EXPECT_NEAR(y(), -150, 1e-3) << "unrestricted: follows the finger past the edge";
  Up({300, 80});
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(y(), -150, 1e-3) << "and stays there";
  EXPECT_GT(scroll->verticalNormalizedPosition(), 1.0f);
}

TEST_F(Scrolling, NormalizedPositionAndScrollbar) {
  Build(900, MovementType::Elastic);
  SceneObject* barObject = MakeBox("bar", canvas, {520, 100, 20, 300});
  barObject->AddComponent<HitBox>();
  SceneObject* handle = MakeRect("handle", barObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* bar = barObject->AddComponent<Scrollbar>();
  // Bottom to top makes the bar's 1 mean the top, the same as the vertical normalized position, so
  // values pass between the two unchanged.
  bar->direction = SliderDirection::BottomToTop;
  bar->handleRect = handle->rectTransform();
  scroll->verticalScrollbar = bar;
  scroll->SetEnabled(false);  // listens to the bar from its next enable
  scroll->SetEnabled(true);
  std::vector<Vec2> seen;
  scroll->onValueChanged.AddListener([&](Vec2 p) { seen.push_back(p); });

  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(y(), 450, 1e-3);
  // The view passes its position and size on to the bar during the frame. The size is the visible
  // share, 300 / 900, so the handle is 100 high and has 200 left to travel; at 0.25 its lower edge
  // is at 100 + 50.
  Frame();
  EXPECT_NEAR(bar->value(), 0.25f, 1e-4);
  EXPECT_NEAR(bar->size(), 1.0f / 3, 1e-4);
  EXPECT_NEAR(WorldRect(handle).height, 100, 1e-3);
  EXPECT_NEAR(WorldRect(handle).y, 100 + 0.25f * 200, 1e-3);
  ASSERT_FALSE(seen.empty());
  EXPECT_NEAR(seen.back().y, 0.25f, 1e-4);

  bar->SetValue(0.5f);  // the bar moves the view
  EXPECT_NEAR(y(), 300, 1e-3);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4);
  // The view now writes its position back to the bar. The value must still be 0.5 after this round
  // trip, or the two would push each other around.
  Frame();
  EXPECT_NEAR(bar->value(), 0.5f, 1e-4);

  // Dragging the bar's handle drags the view.
  Down({530, 250});  // the handle's centre
  // At 0.5 the handle spans y 200 to 300. Moving it 40 of its 200 units of travel adds 0.2, which
  // gives 0.7.
  Move({530, 290});
  Up({530, 290});
  EXPECT_NEAR(bar->value(), 0.7f, 1e-4);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.7f, 1e-4);
}

TEST_F(Scrolling, HorizontalCarouselPositions) {
  view = MakeBox("view", canvas, {0, 0, 400, 300});
  view->AddComponent<HitBox>();
  // Anchored and pivoted at the left, 1200 wide in a 400 wide view: there are 800 units of travel,
  // and x runs from 0 down to -800 as the position goes from 0 to 1.
  content = MakeRect("content", view, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {1200, 0});
  scroll = view->AddComponent<ScrollRect>();
  scroll->content = content->rectTransform();
  scroll->vertical = false;
  scroll->movementType = MovementType::Unrestricted;
  Frame();
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
  scroll->SetHorizontalNormalizedPosition(1);
  EXPECT_NEAR(content->rectTransform()->anchoredPosition().x, -800, 1e-3);
  scroll->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->rectTransform()->anchoredPosition().x, -400, 1e-3);
  // Content narrower than the view sits at its pivot's side and reads 0.
  content->rectTransform()->SetSizeDelta({200, 0});
  content->rectTransform()->SetAnchoredPosition({0, 0});
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
}

TEST_F(Scrolling, ButtonsInTheContentClickOnTapsOnly) {
  Build(900, MovementType::Elastic);
  SceneObject* b = MakeRect("button", content, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 100});
  b->AddComponent<HitBox>();
  int clicks = 0;
  b->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  Frame();
  Tap({150, 350});
  EXPECT_EQ(clicks, 1);
  // The content follows the finger, so the button is still under it at the release; it is the
  // drag, not the place, that rules out the click.
  DragPath({150, 350}, {150, 300}, 5);
  EXPECT_EQ(clicks, 1) << "a drag scrolls, it does not click";
  EXPECT_EQ(begins, 1);
  // Scrolled out of the viewport's mask: not hit any more.
  scroll->SetVerticalNormalizedPosition(0);
  Frame();
  EXPECT_NE(EventSystem::Raycast({150, 350}), b);
}

}  // namespace
