// The snapping carousel on a real scroll view: item positions, the nearest item, the
// delayed snap and its glide, clicks, selection events, effects and page indicators.
#include <cmath>
#include <vector>

#include "album_test_support.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "game/menus/scroll_snap_item_click.h"
#include "game/menus/scroll_snap_local.h"

using namespace albumtest;
using scrivlet::ScrollSnapItemClick;
using scrivlet::ScrollSnapLocal;

namespace {

// A 1600-unit viewport on a 1920 × 1080 canvas (960 × 540 pixels, half a pixel per unit)
// with `n` 400-unit items 500 apart; the padding centres the first item at position 0
// and the last at 1.
Json CarouselScene(int n) {
  // Width plus spacing gives the 500 pitch. With five items the content is 600 + 5 × 400 + 4 × 100
  // + 600 = 3600 units wide, so 2000 units scroll past the 1600 of the view and one item is 500 /
  // 2000 = 0.25 of the position.
  Json items = Json::array();
  for (int i = 0; i < n; ++i)
    items.push_back({{"name", "Item" + std::to_string(i)},
                     {"rect", {{"sizeDelta", {400, 400}}}},
                     {"components", {{{"type", "Image"}}}}});
  // Inertia is off, so after a release only the snap moves the content. ScrollSnapLocal has to
  // stay third in the carousel's component list, because Build patches it by that index.
  Json scene = Json::parse(R"({"objects": [
    {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Camera", "orthographicSize": 5.4}]},
    {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [
      {"name": "Carousel", "rect": {"sizeDelta": [1600, 600]},
       "components": [
         {"type": "Image", "color": [1, 1, 1, 0]},
         {"type": "ScrollRect", "content": "Canvas/Carousel/Content", "vertical": false, "inertia": false},
         {"type": "ScrollSnapLocal", "indicatorTemplate": {"template": "TestDot"},
          "indicatorSpawnPoint": "Canvas/Dots"}],
       "children": [
         {"name": "Content", "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                                      "sizeDelta": [0, 400]},
          "components": [
            {"type": "HorizontalLayoutGroup", "spacing": 100, "childForceExpandWidth": false,
             "childForceExpandHeight": false, "childAlignment": "MiddleLeft",
             "padding": {"left": 600, "right": 600}},
            {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}],
          "children": []}]},
      {"name": "Dots", "rect": {"anchoredPosition": [0, -450], "sizeDelta": [600, 40]},
       "components": [{"type": "HorizontalLayoutGroup", "spacing": 10, "childForceExpandWidth": false}]}]}]})");
  // Canvas, Carousel, Content: the path goes by index, so a reordering of the objects above has to
  // be followed here.
  scene["objects"][1]["children"][0]["children"][0]["children"] = items;
  return scene;
}

class Carousel : public EngineTest {
 protected:
  // Entries of `snapFields` are written over the ScrollSnapLocal JSON before the scene loads, so
  // the component has them from the start. The dot template is registered first, since the scene
  // refers to it by name. `snapper` is null until this has run.
  void Build(int n, const Json& snapFields = Json::object()) {
    Templates::FromJson("TestDot", Json::parse(R"({"name": "Dot", "rect": {"sizeDelta": [40, 40]},
        "components": [{"type": "Image"}]})"), "dot");
    Json scene = CarouselScene(n);
    Json& snap = scene["objects"][1]["children"][0]["components"][2];
    for (auto it = snapFields.begin(); it != snapFields.end(); ++it) snap[it.key()] = it.value();
    // The loader holds its own copy of the JSON, because the registered function can be called
    // after this local is gone.
    SceneManager::RegisterScene("Carousel", [scene](Scene& s) { LoadSceneJson(s, scene, "carousel"); });
    SceneManager::LoadScene("Carousel");
    Frames(2);
    snapper = SceneManager::FindObjectOfType<ScrollSnapLocal>();
    ASSERT_NE(snapper, nullptr);
  }
  SceneObject* item(int i) const { return snapper->Items()[static_cast<size_t>(i)]->gameObject(); }
  float pos() const { return snapper->ScrollPosition(); }
  // Pixels the finger moves to shift the carousel by one item (500 units at 0.5 px each).
  static constexpr float kItemPixels = 250;
  Vec2 centre() const { return {480, 270}; }

  ScrollSnapLocal* snapper = nullptr;
};

// With fewer than two items there is no gap to measure, so the spacing is 1; otherwise it is 1 /
// (n - 1), which is 0.25 for five. An empty carousel must still count as set up.
TEST_F(Carousel, ItemsAreEvenlySpacedFromZeroToOne) {
  struct Case {
    int n;
    float spacing;
    std::vector<float> positions;
  };
  for (const Case& c : {Case{0, 1, {}}, Case{1, 1, {0}}, Case{2, 1, {0, 1}}, Case{5, 0.25f, {0, 0.25f, 0.5f, 0.75f, 1}}}) {
    Build(c.n);
    SCOPED_TRACE(c.n);
    EXPECT_TRUE(snapper->isSetUp);
    EXPECT_EQ(snapper->itemCount(), c.n);
    EXPECT_FLOAT_EQ(snapper->spacing(), c.spacing);
    for (int i = 0; i < c.n; ++i) {
      EXPECT_FLOAT_EQ(snapper->GetScrollPositionOfItem(i), c.positions[static_cast<size_t>(i)]);
      // Laid out so that an item's position centres it in the view.
      snapper->ScrollToItem(i);
      Frames(1);
      EXPECT_NEAR(ScreenOf(item(i)).x, 480, 0.5f) << "item " << i;
    }
    EXPECT_EQ(SceneManager::Find("Dots")->childCount(), c.n) << "one page indicator per item";
    EXPECT_EQ(snapper->GetComponent<ScrollRect>()->movementType, MovementType::Unrestricted);
    // The next count is built on a fresh engine, not on top of the last scene.
    StartEngine(960, 540);
  }
}

// NearestIndexFor is static and gets all it needs as arguments, so no engine is started. Five
// items are 0.25 apart, so a nearest item exists from -0.125 to 1.125, and 1.13 gives -1. The
// midpoint 0.375 is exact in binary floats, so it is a true tie between 0.25 and 0.5.
TEST(CarouselNearest, LowestIndexWithinHalfASpacing) {
  struct Case {
    int n;
    float scroll;
    int nearest;
  };
  const Case cases[] = {
      {1, 0.7f, 0},    // one item is always the nearest
      {2, 0.5f, 0},    // at the midpoint the lower index wins
      {2, 0.51f, 1},   //
      {5, 0.375f, 1},  // midpoint of items 1 and 2
      {5, 0.376f, 2},  //
      {5, 1.0f, 4},    //
      {5, -0.2f, -1},  // dragged past the start
      {5, 1.13f, -1},  // and past the end
  };
  for (const Case& c : cases) {
    std::vector<float> posses;
    float d = c.n < 2 ? 1.0f : 1.0f / static_cast<float>(c.n - 1);
    for (int i = 0; i < c.n; ++i) posses.push_back(d * static_cast<float>(i));
    EXPECT_EQ(ScrollSnapLocal::NearestIndexFor(c.scroll, posses, d), c.nearest) << c.n << " items at " << c.scroll;
  }
}

// ScrollTo with no finger down counts as a release. 0.13 is just past the midpoint 0.125, so it
// goes on to 0.25; 0.5008 is only 0.0008 from item 2, so it stays where it is, and equal numbers
// in a case mean that no snap may start.
TEST_F(Carousel, ReleasedBetweenItemsItSnapsToTheNearest) {
  struct Case {
    int n;
    float release;
    float restsAt;
  };
  const Case cases[] = {
      {2, 0.5f, 0},        // the midpoint goes to the lower item
      {2, 0.6f, 1},        //
      {5, 0.375f, 0.25f},  //
      {5, 0.13f, 0.25f},   //
      {5, 0.9f, 1},        //
      {5, 0.5008f, 0.5008f},  // within 0.001 of an item: it counts as resting there
  };
  for (const Case& c : cases) {
    Build(c.n);
    SCOPED_TRACE(::testing::Message() << c.n << " items released at " << c.release);
    snapper->ScrollTo(c.release);
    Frames(1);
    bool snaps = c.release != c.restsAt;
    EXPECT_EQ(snapper->snapping(), snaps);
    Run(1);
    EXPECT_NEAR(pos(), c.restsAt, 1e-4f);
    EXPECT_FALSE(snapper->snapping());
    EXPECT_FALSE(snapper->smoothScrolling());
    StartEngine(960, 540);
  }
}

// At time scale 0 scaled time stands still, so a wait or glide timed by it would not end. 0.33 is
// 0.08 from item 1 and 0.17 from item 2, so the glide goes down to 0.25.
TEST_F(Carousel, TheSnapWaitsThenGlidesOnRealTimeEvenWhenTheGameIsPaused) {
  Build(5);
  Time::timeScale = 0;
  snapper->ScrollTo(0.33f);
  Frames(1);  // the release is seen: the snap waits 0.15 s of real time
  std::vector<float> trace;
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    // Entry i is read i + 1 frames after the release was seen: entry 7 at 0.13 s, still waiting;
    // entry 12 at 0.22 s, gliding; entry 26 at 0.45 s, at rest.
    trace.push_back(pos());
  }
  // Still during the wait (frames up to 0.13 s), gliding after it, on the item by
  // 0.15 + 0.25 s, and still from then on.
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(trace[static_cast<size_t>(i)], 0.33f, 1e-4f) << "frame " << i;
  EXPECT_LT(trace[12], 0.33f - 1e-3f);
  EXPECT_GT(trace[12], 0.25f + 1e-3f) << "part way";
  for (size_t i = 1; i < trace.size(); ++i) EXPECT_LE(trace[i], trace[i - 1] + 1e-5f) << "never turning back";
  for (size_t i = 26; i < trace.size(); ++i) EXPECT_NEAR(trace[i], 0.25f, 1e-4f) << "frame " << i;
  EXPECT_EQ(snapper->NearestItemIndex(), 1);
}

TEST_F(Carousel, DraggedPastAnEndItKeepsTheLastNearestAndSnapsBack) {
  Build(5);
  // Drag right: the content moves right, the position goes below 0.
  DragHeld(centre(), centre() + Vec2(kItemPixels * 1.2f, 0), 6);
  // The finger moved 300 pixels, which is 600 units or 0.3 of the position. More than 0.125
  // outside the range NearestIndexFor finds no item, so the index 0 below is the one kept from
  // before.
  EXPECT_LT(pos(), -0.125f) << "well past the first item";
  EXPECT_EQ(snapper->NearestItemIndex(), 0);
  Run(0.5f);
  EXPECT_LT(pos(), -0.125f) << "no snap while the finger is down";
  Up(centre() + Vec2(kItemPixels * 1.2f, 0));
  Run(0.6f);
  EXPECT_NEAR(pos(), 0, 1e-4f);

  // The same past the far end, after going through every item.
  snapper->ScrollToItem(4);
  // This frame makes item 4 the nearest before the drag leaves the range, where the last nearest
  // is the one kept.
  Frames(1);
  DragHeld(centre(), centre() - Vec2(kItemPixels * 0.8f, 0), 4);
  EXPECT_GT(pos(), 1.125f);
  EXPECT_EQ(snapper->NearestItemIndex(), 4);
  Up(centre() - Vec2(kItemPixels * 0.8f, 0));
  Run(0.6f);
  EXPECT_NEAR(pos(), 1, 1e-4f);
}

// A change of selection raises one select for the new item, then a deselect for every other item
// in index order, whether it had been selected or not. Ten steps of about 51 pixels are well below
// the 250 of one item, so the drag passes item 1 instead of jumping over it, and two full rounds
// are raised.
TEST_F(Carousel, TheSelectionFollowsTheDragAndRaisesEventsInOrder) {
  Build(5);
  std::vector<std::string> events;
  snapper->OnItemSelected.AddListener([&](RectTransform* r, int i) {
    events.push_back("select " + std::to_string(i) + " " + r->gameObject()->name);
  });
  snapper->OnItemDeSelected.AddListener([&](RectTransform*, int i) { events.push_back("deselect " + std::to_string(i)); });
  Run(0.5f);
  EXPECT_TRUE(events.empty()) << "item 0 starts selected: nothing is raised";

  // Two items to the left, finger still down: item 2 is already the selected one.
  DragHeld(centre(), centre() - Vec2(kItemPixels * 2 + 12, 0), 10);
  EXPECT_EQ(snapper->SelectedItemIndex(), 2);
  std::vector<std::string> expected = {"select 1 Item1", "deselect 0", "deselect 2", "deselect 3", "deselect 4",
                                       "select 2 Item2", "deselect 0", "deselect 1", "deselect 3", "deselect 4"};
  EXPECT_EQ(events, expected);
  Up(centre() - Vec2(kItemPixels * 2 + 12, 0));
  Run(0.6f);
  EXPECT_NEAR(pos(), 0.5f, 1e-4f);
}

TEST_F(Carousel, PressingTheFingerStopsAGlide) {
  Build(5);
  snapper->SmoothScrollToItem(4);
  // Five frames are about 0.08 s, so the glide is still under way; without that the press would
  // have nothing to stop.
  Frames(5);
  ASSERT_TRUE(snapper->smoothScrolling());
  Down(centre());
  float held = pos();
  EXPECT_FALSE(snapper->smoothScrolling());
  Run(0.5f);
  EXPECT_FLOAT_EQ(pos(), held) << "the finger holds it where it was";
  Up(centre());
  Run(0.6f);
  // Where it rests depends on how far the glide had got, so the expected position is looked up.
  EXPECT_NEAR(pos(), snapper->GetScrollPositionOfItem(snapper->NearestItemIndex()), 1e-4f);
}

TEST_F(Carousel, AClickIsReportedFirstThenGlidesToTheItem) {
  Build(5);
  std::vector<std::string> seen;
  // The listener notes the position at the moment it is called, which shows whether the report or
  // the move came first.
  snapper->OnItemClicked.AddListener([&](int i, RectTransform* r) {
    seen.push_back(std::to_string(i) + " " + r->gameObject()->name + " at " + std::to_string(pos()));
  });
  int extra = 0;
  int id = snapper->AddItemClickListener(1, [&] { ++extra; });
  EXPECT_NE(id, 0);
  EXPECT_EQ(snapper->AddItemClickListener(5, [&] { ++extra; }), 0) << "out of range: ignored";

  // Item 1 lies 250 pixels right of the centre, at x = 730, inside the view that ends at 880, so
  // it can be tapped.
  Tap(ScreenOf(item(1)));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "1 Item1 at 0.000000") << "reported before the carousel moves";
  EXPECT_EQ(extra, 1);
  // The glide after a click takes 0.35 s: half way through it must lie between the two items, and
  // after the other half, with two frames to spare, on item 1.
  Run(0.35f / 2);
  EXPECT_GT(pos(), 0.01f);
  EXPECT_LT(pos(), 0.24f);
  Run(0.35f / 2 + 2 * kStep);
  EXPECT_NEAR(pos(), 0.25f, 1e-4f);

  snapper->RemoveItemClickListener(1, id);
  snapper->autoScrollToClickedItem = false;
  Tap(ScreenOf(item(2)));
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(extra, 1) << "the removed listener is not called";
  Run(0.5f);
  EXPECT_NEAR(pos(), 0.25f, 1e-4f) << "without auto-scroll a click does not move it";
}

TEST_F(Carousel, IndicatorsBrightenTheNearestItemOnly) {
  Build(5);
  snapper->ScrollToItem(2);
  Run(1);
  ASSERT_EQ(snapper->indicators.size(), 5u);
  const float expected[] = {0.5f, 0.5f, 1, 0.5f, 0.5f};
  for (int i = 0; i < 5; ++i) {
    Image* dot = snapper->indicators[static_cast<size_t>(i)].Get();
    ASSERT_NE(dot, nullptr);
    EXPECT_NEAR(dot->color.a, expected[i], 1e-3f) << "indicator " << i;
    EXPECT_EQ(Vec3(dot->color.r, dot->color.g, dot->color.b), Vec3(1, 1, 1)) << "only the alpha changes";
  }
  // Arrived, not just close: a carousel at rest changes nothing and is not redrawn.
  EXPECT_EQ(snapper->indicators[2]->color.a, 1.0f);
  EXPECT_EQ(snapper->indicators[0]->color.a, 0.5f);
  // Ten more frames must not raise the count; an alpha that only crept towards its target would.
  long drawn = Engine::drawnFrames();
  Frames(10);
  EXPECT_EQ(Engine::drawnFrames(), drawn);
}

TEST_F(Carousel, EffectsFollowTheDistanceFromTheScrollPosition) {
  Build(5, Json::parse(R"({"effects": [
      {"kind": "Fade", "reach": 1, "centreValue": 1, "edgeValue": 0.4},
      {"kind": "Scale", "reach": 2, "centreValue": 1, "edgeValue": 0.6}]})"));
  snapper->ScrollToItem(1);
  Frames(1);
  struct Case {
    int item;
    float alpha, scale;
  };
  // Item 0 is one spacing away: full fade, half the scale's reach.
  for (const Case& c : {Case{1, 1, 1}, Case{0, 0.4f, 0.8f}, Case{2, 0.4f, 0.8f}, Case{3, 0.4f, 0.6f}, Case{4, 0.4f, 0.6f}}) {
    auto* group = item(c.item)->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_NEAR(group->alpha, c.alpha, 1e-4f) << "item " << c.item;
    EXPECT_NEAR(item(c.item)->transform()->localScale().x, c.scale, 1e-4f) << "item " << c.item;
  }
  // Position 1 is 0.75 from the scroll position 0.25, three spacings against a reach of two, so
  // 1.5 is cut to 1.
  EXPECT_FLOAT_EQ(snapper->GetEffectDisplacementBasedOnPos(1.0f, snapper->effects[1]), 1.0f) << "clamped";
}

// Build sets no album flag, so the carousel scales its items itself: 1 for the nearest, 0.8 for
// the others. The exact comparison for item 2 matters, as a scale still creeping towards 1 would
// cause redraws.
TEST_F(Carousel, OutsideTheAlbumTheNearestItemGrows) {
  Build(3);
  EXPECT_FALSE(snapper->isAlbum);
  Run(1);
  EXPECT_NEAR(item(0)->transform()->localScale().x, 1, 1e-3f);
  EXPECT_NEAR(item(1)->transform()->localScale().x, 0.8f, 1e-3f);
  snapper->ScrollToItem(2);
  Run(1);
  EXPECT_NEAR(item(0)->transform()->localScale().x, 0.8f, 1e-3f);
  EXPECT_EQ(item(2)->transform()->localScale(), Vec3(1, 1, 1)) << "arrived, so it stops changing";
  long drawn = Engine::drawnFrames();
  Frames(10);
  EXPECT_EQ(Engine::drawnFrames(), drawn);
}

TEST_F(Carousel, SettingUpAgainTakesTheNewItems) {
  Build(2);
  RectTransform* content = snapper->Content();
  // The copies are made from an item that has already been set up and can bring its click receiver
  // along. The second Setup must still leave one on each item.
  for (int i = 0; i < 3; ++i) Instantiate(item(0), content->gameObject());
  snapper->Setup();
  Frames(1);
  EXPECT_EQ(snapper->itemCount(), 5);
  EXPECT_FLOAT_EQ(snapper->spacing(), 0.25f);
  EXPECT_EQ(snapper->indicators.size(), 5u);
  EXPECT_EQ(SceneManager::Find("Dots")->childCount(), 5) << "the old indicators are gone";
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(item(i)->GetComponents<ScrollSnapItemClick>().size(), 1u) << "one click receiver on item " << i;
  int clicked = -1;
  snapper->OnItemClicked.AddListener([&](int i, RectTransform*) { clicked = i; });
  Tap(ScreenOf(item(1)));
  EXPECT_EQ(clicked, 1);
}

TEST_F(Carousel, NoItemsNoWork) {
  Build(0);
  // The capture starts after Build, so it holds only what the calls below log. With no items even
  // index 0 is out of range, and each call has to return quietly.
  LogCapture log;
  snapper->ScrollToItem(0);
  snapper->SmoothScrollToNextItem();
  snapper->RemoveItemClickListener(0, 1);
  Run(0.5f);
  EXPECT_FALSE(snapper->HasItem());
  EXPECT_FALSE(snapper->smoothScrolling());
  EXPECT_EQ(snapper->NearestItem(), nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
