// The tracing album built from a small catalogue over a seeded store: one item per level
// with its stars, lock and a picture of its letter in the stored stroke colours; the
// tracing style redrawn on the previews; taps on unlocked and locked items; the album star display.
#include <string>
#include <vector>

#include "album_test_support.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_context.h"
#include "engine/render/render_device.h"
#include "engine/render/renderers.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/core/common_util.h"
#include "game/core/data_manager.h"
#include "game/menus/load_album_content.h"
#include "game/menus/scroll_snap_local.h"
#include "game/rating/stars_rate.h"
#include "game/tracing/curve.h"
#include "game/tracing/line.h"
#include "game/tracing/shape.h"
#include "game/tracing/tracing_path.h"

using namespace albumtest;
using namespace scrivlet;

namespace {

// The same constants seed the store and state what is expected back, so a colour can be compared
// exactly after its round trip. kGrey is the tint expected on locked items and disabled stars;
// kWhite means no tint.
const Color kRed{0.9f, 0.1f, 0.1f, 1}, kGreen{0.1f, 0.8f, 0.2f, 1}, kBlue{0.1f, 0.3f, 0.9f, 1};
const Color kGrey{0.5f, 0.5f, 0.5f, 1}, kWhite{1, 1, 1, 1};

// A vertical stroke named Path-<from>-<to> at x, in the structure the tracing components
// expect: a tagged fill image, a two-point guide curve, two number markers.
Json Stroke(int from, int to, float x) {
  // The name follows the from and to numbers because the tests look strokes up by it, and
  // SaveShapePathColor is given the same pair. Stroke(1, 2, -80) becomes "Path-1-2".
  std::string name = "Path-" + std::to_string(from) + "-" + std::to_string(to);
  // The fixed structure is parsed first, then a JSON patch adds the two parts that vary. "add"
  // creates a member that is not there yet, so neither /name nor /rect/anchoredPosition needs a
  // placeholder. The name goes into the patch text unescaped, which works because it holds only
  // letters, digits and hyphens.
  return Json::parse(R"({"rect": {"sizeDelta": [60, 260]},
    "components": [{"type": "TracingPath", "fillMethod": "Linear", "firstNumber": "./Start", "secondNumber": "./Finish"}],
    "children": [
      {"name": "Fill", "tag": "Fill", "rect": {"sizeDelta": [60, 260]},
       "components": [{"type": "Image", "imageType": "Filled", "fillMethod": "Vertical"}]},
      {"name": "Curve", "rect": {"sizeDelta": [0, 0]}, "components": [{"type": "Curve", "points": ["./P0", "./P1"]}],
       "children": [{"name": "P0", "rect": {"anchoredPosition": [0, 110], "sizeDelta": [10, 10]}},
                    {"name": "P1", "rect": {"anchoredPosition": [0, -110], "sizeDelta": [10, 10]}}]},
      {"name": "Start", "rect": {"anchoredPosition": [0, 110], "sizeDelta": [40, 40]}, "components": [{"type": "Image"}]},
      {"name": "Finish", "rect": {"anchoredPosition": [0, -110], "sizeDelta": [40, 40]}, "components": [{"type": "Image"}]}]})")
      .patch(Json::parse(R"([{"op": "add", "path": "/name", "value": ")" + name + R"("},
                             {"op": "add", "path": "/rect/anchoredPosition", "value": [)" + std::to_string(x) +
                         R"(, 0]}])"));
}

// A two-stroke letter template.
void LetterTemplate(const std::string& name) {
  // The tracingPaths entries must match the names Stroke gives the children added below. The
  // Content image is white, so a test that finds it grey knows the album tinted it.
  Json t = Json::parse(R"({"rect": {"sizeDelta": [360, 360]},
    "components": [{"type": "Shape", "tracingPaths": ["./Content/Paths/Path-1-2", "./Content/Paths/Path-2-3"]},
                   {"type": "Animator"}],
    "children": [{"name": "Content", "rect": {"sizeDelta": [360, 360]},
                  "components": [{"type": "Image", "color": [1, 1, 1, 1]}],
                  "children": [{"name": "Paths", "rect": {"sizeDelta": [360, 360]}, "children": []}]}]})");
  t["name"] = name;
  // The first index reaches Content, the second Paths. The strokes are 60 wide at x = -80 and 80,
  // so they cover -110 to -50 and 50 to 110: they do not overlap, and the centre of each can be
  // sampled for its own colour.
  t["children"][0]["children"][0]["children"] = Json::array({Stroke(1, 2, -80), Stroke(2, 3, 80)});
  Templates::FromJson(name, t, name);
}

// Fixture for the album scene. A test that needs stored progress calls SeedProgress before
// OpenAlbum, since the catalogue reads the store when it is created. The item helpers all go
// through builder, so they work only after OpenAlbum has set it, and they see whichever album
// builder points to.
class Album : public EngineTest {
 protected:
  // The catalogue "TestLetters" of `letters` entries, created (reading the store) as the
  // game's catalogues are, then the album scene loaded and built.
  void OpenAlbum(int letters, const std::string& label = "Letter", bool build = true) {
    Json shapes = Json::array();
    for (int i = 0; i < letters; ++i) {
      // One letter per entry, counted from 'A': entry 0 is "A-test", entry 1 "B-test". The
      // template is registered under that name before the catalogue is loaded, because the
      // catalogue refers to it by name.
      std::string name = std::string(1, static_cast<char>('A' + i)) + "-test";
      LetterTemplate(name);
      shapes.push_back({{"template", {{"template", name}}}, {"picture", "images/pictures/apple.png"}});
    }
    // The shapePrefix "Test" has to equal the prefix SeedProgress writes under, or the items would
    // show a fresh store. The object's name is what shapesManagerReference selects below.
    Json catalogue = {{"name", "TestLetters"},
                      {"components", Json::array({{{"type", "ShapesManager"},
                                                   {"shapePrefix", "Test"},
                                                   {"shapeLabel", label},
                                                   {"albumTitle", "images/pictures/apple.png"},
                                                   {"shapes", shapes}}})}};
    ASSERT_TRUE(LoadSceneJson(*SceneManager::ActiveScene(), {{"objects", Json::array({catalogue})}}, "catalogue"));
    Frames(1);
    ShapesManager::shapesManagerReference = "TestLetters";
    // An empty Game scene is enough here: opening a level only has to change the active scene's
    // name, and no tracing scene is built.
    SceneManager::RegisterScene("Game", [](Scene&) {});
    SceneManager::LoadScene("Album");
    Frames(1);
    builder = LoadAlbumContent::instance;
    ASSERT_NE(builder, nullptr);
    snapper = builder->scrollSnapLocal.Get();
    ASSERT_NE(snapper, nullptr);
    // With build false the call stops after the album's first frame, when builder exists but its
    // items do not. A test can then change the builder or the catalogue and run the remaining
    // three frames itself.
    if (build) Frames(3);
  }
  ShapesManager* catalogue() const { return ShapesManager::GetCurrentShapesManager(); }
  SceneObject* item(int i) const { return builder->contentTransform->gameObject()->child(i); }
  // Returns the first child of the holder, which is the copy of the letter when one was made.
  // After a visit that reuses a kept picture there is no copy, and the first child is the picture
  // itself. Null when the holder is missing or empty, as in a sentence catalogue.
  SceneObject* preview(int i) const {
    SceneObject* holder = item(i)->Find("Button/Shape");
    return holder && holder->childCount() > 0 ? holder->child(0) : nullptr;
  }
  // Finds hidden strokes too, so a test can tell a stroke that is switched off from one that does
  // not exist. Null when there is no preview or it has no such path, which includes a preview that
  // is only a kept picture.
  TracingPath* stroke(int i, const char* name) const {
    SceneObject* p = preview(i);
    SceneObject* s = p ? p->Find(std::string("Content/Paths/") + name) : nullptr;
    return s ? s->GetComponent<TracingPath>() : nullptr;
  }
  StarsRate* stars(int i) const { return item(i)->Find("Stars")->GetComponent<StarsRate>(); }
  // One character per star in display order, '*' for the lit sprite and '.' for any other, so one
  // star of three reads "*..". The tint is not part of it and is checked apart.
  std::string starSprites(int i) const {
    std::string out;
    for (auto& s : stars(i)->stars) out += s->sprite.path().find("star-on") != std::string::npos ? '*' : '.';
    return out;
  }
  // The picture a card shows of its letter.
  const Image* picture(int i) const {
    // An inactive picture counts as none, so a non-null result means the picture exists and is
    // itself switched on.
    SceneObject* p = item(i)->Find(std::string("Button/Shape/") + LoadAlbumContent::kPictureName);
    return p && p->activeSelf() ? p->GetComponent<Image>() : nullptr;
  }
  // False also when the stroke has no line at all. A test that means "there is a line, but hidden"
  // has to check p->line as well.
  static bool LineShown(TracingPath* p) { return p->line && p->line->lineRenderer && p->line->lineRenderer->enabled(); }

  // Item 0 done with 3 stars and both strokes traced, item 1 with 1 star and its first
  // stroke traced, item 2 open but not done (item 1 has stars), item 3 locked.
  static void SeedProgress(int tracingStyle) {
    DataManager::SaveShapeStars(0, StarsNumber::THREE, "Test");
    // Storing stars for item 0 is not relied on to open item 1; its lock is cleared explicitly.
    DataManager::SaveShapeLockedStatus(1, false, "Test");
    DataManager::SaveShapeStars(1, StarsNumber::ONE, "Test");
    DataManager::SaveShapePathColor(0, -1, 1, 2, kRed, "Test");
    DataManager::SaveShapePathColor(0, -1, 2, 3, kGreen, "Test");
    DataManager::SaveShapePathColor(1, -1, 1, 2, kBlue, "Test");
    // Stored as a number: 0 is FILL and 1 is LINE, as the test of the style switch confirms.
    DataManager::SaveTracingModeValue(tracingStyle);
  }

  // Both pointers belong to the album scene that OpenAlbum loaded. Loading the album again makes a
  // new builder and carousel, so a test that does so must fetch them again before using the
  // helpers.
  LoadAlbumContent* builder = nullptr;
  ScrollSnapLocal* snapper = nullptr;
};

TEST_F(Album, EveryLevelGetsAnItemWithItsStoredStarsAndLock) {
  SeedProgress(0);
  OpenAlbum(4);
  ASSERT_EQ(builder->contentTransform->gameObject()->childCount(), 4);
  EXPECT_EQ(snapper->itemCount(), 4) << "the carousel took the new items";
  struct Case {
    bool locked;
    std::string stars;
    Color starTint, artTint;
  };
  // The tint follows the lock, not the stars: items 2 and 3 both have no stars, but only the
  // locked item 3 is grey, on its stars and its letter alike.
  const Case cases[] = {{false, "***", kWhite, kWhite},
                        {false, "*..", kWhite, kWhite},
                        {false, "...", kWhite, kWhite},
                        {true, "...", kGrey, kGrey}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    EXPECT_EQ(item(i)->Find("Lock")->activeSelf(), c.locked);
    EXPECT_EQ(starSprites(i), c.stars);
    for (auto& s : stars(i)->stars) EXPECT_EQ(s->color, c.starTint);
    ASSERT_NE(preview(i), nullptr);
    EXPECT_EQ(preview(i)->Find("Content")->GetComponent<Image>()->color, c.artTint);
  }
  ASSERT_NE(builder->albumTitle, nullptr);
  EXPECT_EQ(builder->albumTitle->sprite.path(), "images/pictures/apple.png") << "the catalogue's title picture";
  EXPECT_TRUE(builder->tracingModeButton->activeSelf());
}

TEST_F(Album, PreviewsShowTracedStrokesInTheirColoursAndHideTheRest) {
  SeedProgress(0);
  OpenAlbum(4);
  struct Case {
    int item;
    const char* stroke;
    bool shown;
    Color color;
  };
  // The rows cover a level with both strokes traced, one with only the first, an open level with
  // none and a locked one. A stroke is hidden by switching off its object, so the look of a hidden
  // one is not examined.
  const Case cases[] = {{0, "Path-1-2", true, kRed},
                        {0, "Path-2-3", true, kGreen},
                        {1, "Path-1-2", true, kBlue},
                        {1, "Path-2-3", false, {}},
                        {2, "Path-1-2", false, {}},
                        {3, "Path-2-3", false, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.item << " " << c.stroke);
    TracingPath* p = stroke(c.item, c.stroke);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->gameObject()->activeSelf(), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(p->fillImage->color, c.color);
    EXPECT_FLOAT_EQ(p->fillAmountValue(), 1) << "filled: the style is FILL";
    EXPECT_FALSE(LineShown(p));
    EXPECT_FALSE(p->firstNumber->gameObject()->activeSelf());
    EXPECT_FALSE(p->secondNumber->gameObject()->activeSelf());
    EXPECT_FALSE(p->curve->gameObject()->activeSelf());
    ASSERT_NE(p->line, nullptr) << "strokes in the album get the album's line";
    EXPECT_GE(p->line->lineRenderer->positionCount(), 2) << "laid along the whole stroke";
    // The line carries the stored colour as a gradient, so it is reduced to one colour before
    // comparing. The expected alpha is 1 whatever the stored one is.
    EXPECT_EQ(CommonUtil::GradientToColor(&p->line->color), Color(c.color.r, c.color.g, c.color.b, 1));
  }
  // Only shown strokes are listed: two from item 0, one from item 1 and none from items 2 and 3.
  EXPECT_EQ(builder->spawnedTracingPaths.size(), 3u);
  Shape* shape = preview(0)->GetComponent<Shape>();
  EXPECT_FALSE(shape->enabled()) << "a picture runs no tracing logic";
  EXPECT_FALSE(shape->GetComponent<Animator>()->enabled());
}

TEST_F(Album, TheTracingStyleRedrawsThePreviewsInTheSameItems) {
  SeedProgress(1);  // LINE
  OpenAlbum(2);
  ASSERT_EQ(catalogue()->tracingMode, TracingMode::LINE);
  auto first = [this] { return stroke(0, "Path-1-2"); };
  SceneObject* firstItem = item(0);
  EXPECT_TRUE(LineShown(first()));
  EXPECT_FLOAT_EQ(first()->fillAmountValue(), 0);
  const Image* linePicture = picture(0);
  ASSERT_NE(linePicture, nullptr);
  // Kept only to compare identity: a different sprite object after the switch shows that the
  // picture was drawn again.
  const Sprite* lineSprite = linePicture->sprite.get();

  catalogue()->tracingMode = TracingMode::FILL;
  builder->ChangeTracingPreview();
  // The count is asserted before the loop because a loop over an empty list would pass without
  // checking anything. Two items give 2 + 1 traced strokes.
  ASSERT_EQ(builder->spawnedTracingPaths.size(), 3u);
  for (auto& ref : builder->spawnedTracingPaths) {
    EXPECT_FLOAT_EQ(ref->fillAmountValue(), 1);
    EXPECT_TRUE(ref->fillImage->enabled());
    EXPECT_FALSE(LineShown(ref.Get()));
  }
  ASSERT_NE(picture(0), nullptr);
  EXPECT_NE(picture(0)->sprite.get(), lineSprite) << "drawn again";
  catalogue()->tracingMode = TracingMode::LINE;
  builder->ChangeTracingPreview();
  for (auto& ref : builder->spawnedTracingPaths) {
    EXPECT_FLOAT_EQ(ref->fillAmountValue(), 0);
    EXPECT_FALSE(ref->fillImage->enabled());
    EXPECT_TRUE(LineShown(ref.Get()));
  }
  Frames(2);
  EXPECT_EQ(item(0), firstItem) << "the same items";
  EXPECT_EQ(builder->contentTransform->gameObject()->childCount(), 2);
  EXPECT_EQ(item(0)->Find("Button/Shape")->childCount(), 2) << "one copy and one picture, not more";

  // The screen's own switch: it shows the style, and a tap stores the other one for every
  // catalogue and redraws the previews in it.
  Toggle* style = builder->tracingModeButton->GetComponent<Toggle>();
  // The catalogue is back in LINE at this point, so the first tap must store 0 and the second 1.
  // Checking the stored value, the catalogue and a stroke shows that one tap reaches all three.
  ASSERT_NE(style, nullptr);
  EXPECT_FALSE(style->isOn) << "off: lines";
  Tap(ScreenOf(builder->tracingModeButton.Get()));
  EXPECT_EQ(DataManager::GetTracingModeValue(), 0);
  EXPECT_EQ(catalogue()->tracingMode, TracingMode::FILL);
  EXPECT_FLOAT_EQ(first()->fillAmountValue(), 1);
  EXPECT_FALSE(LineShown(first()));
  Tap(ScreenOf(builder->tracingModeButton.Get()));
  EXPECT_EQ(DataManager::GetTracingModeValue(), 1);
  EXPECT_TRUE(LineShown(first()));
}

// Each card shows one picture of its letter, drawn at the card's size on screen, where the
// copy of the letter was: the copy stays for its strokes' state, out of sight.
TEST_F(Album, EachPreviewIsOnePictureOfItsLetterAtTheCardsSize) {
  SeedProgress(0);  // FILL
  OpenAlbum(4);
  // World units per screen pixel, used below to turn a picture's world size into the number of
  // pixels its sprite should have.
  const float upp = Camera::main()->unitsPerPixel();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(preview(i), nullptr);
    EXPECT_FALSE(preview(i)->activeSelf());
    const Image* shown = picture(i);
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->sprite);
    // The size it has once centred: the carousel shrinks the cards beside the centre.
    auto c = shown->gameObject()->rectTransform()->GetWorldCorners();
    // Dividing by the item's own scale undoes the shrinking of side cards. For instance, with 0.01
    // units per pixel and a scale of 0.5, a picture 1 unit wide should have a sprite 1 / 0.005 =
    // 200 pixels wide. The tolerance of one pixel allows for rounding to whole pixels.
    const float k = upp * item(i)->transform()->localScale().x;
    EXPECT_NEAR(shown->sprite->rect.w, (c[2].x - c[0].x) / k, 1.0f) << "drawn at its size on screen";
    EXPECT_NEAR(shown->sprite->rect.h, (c[2].y - c[0].y) / k, 1.0f);
  }

  // What the screen shows at each stroke of the centred card: its stored colour, or the
  // card's white where the stroke was not traced.
  Engine::RequestRedraw();
  Frames(1);
  // The redraw request and the frame come first, so the pixels read back show the finished album
  // and not an earlier picture.
  PixelImage screen = RenderContext::device()->ReadPixels();
  // The hidden copy still has its place, so its stroke's centre tells where to look in the picture
  // drawn over it. Screen y runs opposite to the image's rows, hence the flip: in an image 720
  // high, y = 100 is row 619.
  auto at = [&](const char* name) {
    Vec3 p = Camera::main()->ScreenCentreOf(preview(0)->Find(std::string("Content/Paths/") + name));
    return screen.At(static_cast<int>(p.x), screen.height - 1 - static_cast<int>(p.y));
  };
  // Compares 8-bit channels with colours from 0 to 1, leaving room for rounding and blending. A
  // red of 0.9 is 229.5, so 218 to 241 pass. Alpha is ignored.
  auto near = [](Rgba8 got, const Color& want) {
    return std::abs(got.r - want.r * 255) < 12 && std::abs(got.g - want.g * 255) < 12 &&
           std::abs(got.b - want.b * 255) < 12;
  };
  EXPECT_TRUE(near(at("Path-1-2"), kRed));
  EXPECT_TRUE(near(at("Path-2-3"), kGreen));
  snapper->ScrollToItem(1);
  Run(0.5f);
  Engine::RequestRedraw();
  Frames(1);
  screen = RenderContext::device()->ReadPixels();
  // Reads the same screen variable, which now holds the second capture, but takes positions from
  // item 1. The carousel has moved, so positions found for item 0 would not do.
  auto at1 = [&](const char* name) {
    Vec3 p = Camera::main()->ScreenCentreOf(preview(1)->Find(std::string("Content/Paths/") + name));
    return screen.At(static_cast<int>(p.x), screen.height - 1 - static_cast<int>(p.y));
  };
  EXPECT_TRUE(near(at1("Path-1-2"), kBlue));
  EXPECT_TRUE(near(at1("Path-2-3"), kWhite)) << "not traced: not shown";
}

// Drawing a picture means building its letter: a later visit shows the kept one, for as
// long as it shows the level as it is.
TEST_F(Album, ALaterVisitShowsTheKeptPicturesUntilTheirLevelChanges) {
  SeedProgress(0);
  OpenAlbum(2);
  // Leaves for the empty Game scene and comes back, so the album's objects are really rebuilt. The
  // four frames match OpenAlbum's one plus three, and builder is fetched again because picture,
  // item and stroke read it.
  auto reopen = [this] {
    SceneManager::LoadScene("Game");
    Frames(1);
    SceneManager::LoadScene("Album");
    Frames(4);
    builder = LoadAlbumContent::instance;
  };
  ASSERT_NE(picture(0), nullptr);
  ASSERT_NE(picture(1), nullptr);
  const Sprite* first = picture(0)->sprite.get();
  const Sprite* second = picture(1)->sprite.get();

  reopen();
  ASSERT_NE(builder, nullptr);
  ASSERT_NE(picture(0), nullptr);
  EXPECT_EQ(picture(0)->sprite.get(), first) << "kept";
  EXPECT_EQ(item(0)->Find("Button/Shape")->childCount(), 1) << "no copy of the letter";

  // Only item 1's progress changes, so item 0 must keep its sprite while item 1 gets a new one:
  // pictures are judged level by level.
  DataManager::SaveShapePathColor(1, -1, 2, 3, kRed, "Test");  // item 1's second stroke traced
  reopen();
  EXPECT_EQ(picture(0)->sprite.get(), first);
  EXPECT_NE(picture(1)->sprite.get(), second) << "a stroke's colour changed: drawn again";
  // This lookup works because drawing the picture again built a copy of the letter; a kept picture
  // has no strokes to find.
  ASSERT_NE(stroke(1, "Path-2-3"), nullptr);
  EXPECT_TRUE(stroke(1, "Path-2-3")->gameObject()->activeSelf());
  EXPECT_EQ(stroke(1, "Path-2-3")->fillImage->color, kRed);

  // Set on the catalogue itself, which outlives the scene changes, so the next visit finds the new
  // style.
  catalogue()->tracingMode = TracingMode::LINE;
  reopen();
  EXPECT_NE(picture(0)->sprite.get(), first) << "another style: drawn again";
}

TEST_F(Album, TappingAnUnlockedItemOpensItsLevelAndALockedOneDoesNothing) {
  SeedProgress(0);
  OpenAlbum(4);
  // The locked item is brought to the centre first, so that the tap lands on it and nothing
  // happening is due to the lock, not to a missed button.
  snapper->ScrollToItem(3);
  Run(0.5f);
  Tap(ScreenOf(item(3)->Find("Button")));
  Run(0.5f);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Album") << "item 3 is locked";
  EXPECT_EQ(ShapesManager::Shape::selectedShapeID, 0);

  snapper->ScrollToItem(1);
  Run(0.5f);
  Tap(ScreenOf(item(1)->Find("Button")));
  Run(1);
  EXPECT_EQ(ShapesManager::Shape::selectedShapeID, 1) << "the item's place in the album";
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
}

TEST_F(Album, OnlyTheCentredItemLeavesIdleAndOnlyAtRest) {
  OpenAlbum(3);
  EXPECT_TRUE(snapper->isAlbum);
  ASSERT_EQ(snapper->albumAnimations.size(), 3u) << "each item's animator, once";
  // One character per animator in item order: 'i' idle, '-' not idle, '?' no animator. "-ii" means
  // that only item 0 is animating.
  auto idle = [&] {
    std::string s;
    for (auto& a : snapper->albumAnimations) s += !a ? '?' : a->GetBool("idle") ? 'i' : '-';
    return s;
  };
  Run(0.5f);
  EXPECT_EQ(idle(), "-ii");
  Vec2 at = ScreenOf(item(0));
  Down(at);
  EXPECT_EQ(idle(), "iii") << "the finger is down";
  // Dragged a little (a drag is no tap) and let go: it snaps back onto item 0.
  DragHeld(at, at + Vec2(40, 0), 4);
  Up(at + Vec2(40, 0));
  Run(0.6f);
  EXPECT_EQ(idle(), "-ii");
  snapper->SmoothScrollToItem(1);
  // Three frames are few enough to catch the carousel still moving; the half second after them
  // lets it settle on item 1.
  Frames(3);
  EXPECT_EQ(idle(), "iii") << "gliding";
  Run(0.5f);
  EXPECT_EQ(idle(), "i-i");
}

TEST_F(Album, SpecialOffsetsPlaceMatchingPreviewsFirstEntryWins) {
  // The items must not be built yet, since the offsets have to be in the list when the previews
  // are placed.
  OpenAlbum(2, "Letter", false);
  builder->specialAlbumOffsets = {
      {"OtherLetters", "A-test", {500, 500}, {2, 2, 2}},  // another catalogue
      {"TestLetters", "A-test", {10, 20}, {0.3f, 0.3f, 1}},
      {"TestLetters", "A-test", {99, 99}, {0.9f, 0.9f, 1}},
  };
  Frames(3);
  RectTransform* a = item(0)->Find("Button/Shape")->rectTransform();
  RectTransform* b = item(1)->Find("Button/Shape")->rectTransform();
  EXPECT_EQ(a->anchoredPosition(), Vec2(10, 20));
  // The centred item's animation pulses its preview a little around the given scale.
  EXPECT_NEAR(a->localScale().x, 0.3f, 0.3f * 0.07f);
  // Item 1 is not centred, so no pulse disturbs its scale and the tolerance can be tight. For item
  // 0 the allowance is 0.3 * 0.07 = 0.021, far from the 0.9 of the losing entry.
  EXPECT_NEAR(b->localScale().x, 0.42f, 1e-4f) << "the template's scale";
  EXPECT_NE(b->anchoredPosition(), Vec2(10, 20)) << "B-test keeps the template's placement";
  EXPECT_TRUE(builder->hasSpecialOffset(catalogue()->shapes[0]));
  EXPECT_FALSE(builder->hasSpecialOffset(catalogue()->shapes[1]));
}

TEST_F(Album, ASentenceCatalogueShowsPicturesInsteadOfPreviews) {
  SeedProgress(0);
  OpenAlbum(4, "Sentence");
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(preview(i), nullptr);
    // The picture sits on the Button's own image instead of under Button/Shape, and takes the
    // lock's tint there: only item 3 is grey.
    Image* picture = item(i)->Find("Button")->GetComponent<Image>();
    EXPECT_EQ(picture->sprite.path(), "images/pictures/apple.png");
    EXPECT_TRUE(picture->preserveAspect);
    EXPECT_EQ(picture->color, i == 3 ? kGrey : kWhite);
  }
  // Stroke colours are stored for items 0 and 1, yet nothing is listed, because no letter was
  // built to carry them.
  EXPECT_TRUE(builder->spawnedTracingPaths.empty());
}

TEST_F(Album, ALevelWithoutItsTemplateKeepsItsStarsLockAndTap) {
  SeedProgress(0);
  OpenAlbum(2, "Letter", false);
  // The template is dropped after the catalogue has loaded but before the items are built, so the
  // builder meets an entry that has its progress but no letter.
  catalogue()->shapes[1].templateObject.Reset();
  LogCapture log;
  Frames(3);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Shape not found under Button!"));
  EXPECT_EQ(preview(1), nullptr);
  EXPECT_EQ(starSprites(1), "*..");
  EXPECT_FALSE(item(1)->Find("Lock")->activeSelf());
  EXPECT_EQ(snapper->itemCount(), 2);
}

TEST_F(Album, NoCatalogueOrAnEmptyOneGivesAnEmptyCarousel) {
  OpenAlbum(0);
  EXPECT_EQ(builder->contentTransform->gameObject()->childCount(), 0);
  // Setup has to finish even with nothing to show, so the carousel is checked for being ready as
  // well as for being empty.
  EXPECT_TRUE(snapper->isSetUp);
  EXPECT_EQ(snapper->itemCount(), 0);

  ShapesManager::shapesManagerReference = "";
  LogCapture log;
  SceneManager::LoadScene("Album");
  Frames(4);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "The tracing album has no catalogue to show: start the game from the Main scene"));
  // The scene was loaded again, so the new album is reached through instance; builder still refers
  // to the first one.
  EXPECT_EQ(LoadAlbumContent::instance->contentTransform->gameObject()->childCount(), 0);
}

TEST_F(Album, OtherActivitiesShowNothingYet) {
  const std::pair<GameMode, const char*> modes[] = {
      {GameMode::FOLLOWTHELINE, "The follow the line album is not available yet"},
      {GameMode::MATCHIT, "The match it album is not available yet"},
      {GameMode::LETTERCONNECT, "The letter connect album is not available yet"}};
  for (auto [mode, warning] : modes) {
    GameModeManager::currentGameMode = mode;
    // A new capture for each mode, opened before the scene loads, so a warning from an earlier
    // mode cannot satisfy the check.
    LogCapture log;
    SceneManager::LoadScene("Album");
    Frames(4);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, warning));
    LoadAlbumContent* b = LoadAlbumContent::instance;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->contentTransform->gameObject()->childCount(), 0);
    EXPECT_FALSE(b->tracingModeButton->activeSelf()) << "the style control belongs to tracing";
  }
}

// ---------------------------------------------------------------- star display

class StarDisplay : public EngineTest {
 protected:
  // Adds the display to the active scene and returns it before any frame has run. A test then
  // either calls SetupStars itself or runs a frame for Start to do it.
  StarsRate* Make(const std::string& reference = "") {
    Json j = Json::parse(R"({"objects": [{"name": "Stars", "rect": {},
      "components": [{"type": "StarsRate", "stars": ["./S1", "./S2", "./S3"],
                      "starOn": "images/ui/star-on.png", "starOff": "images/ui/star-off.png"}],
      "children": [{"name": "S1", "rect": {}, "components": [{"type": "Image"}]},
                   {"name": "S2", "rect": {}, "components": [{"type": "Image"}]},
                   {"name": "S3", "rect": {}, "components": [{"type": "Image"}]}]}]})");
    j["objects"][0]["components"][0]["shapesManagerReference"] = reference;
    LoadSceneJson(*SceneManager::ActiveScene(), j, "stars");
    return SceneManager::Find("Stars")->GetComponent<StarsRate>();
  }
  // Unlike the album's version it marks a star without a sprite as '?', so a display that was
  // never set up cannot pass for one with no stars.
  static std::string Shown(const StarsRate* r) {
    std::string out;
    for (auto& s : r->stars)
      out += !s->sprite ? '?' : s->sprite.path().find("star-on") != std::string::npos ? '*' : '.';
    return out;
  }
};

TEST_F(StarDisplay, ALevelButtonShowsTheStoredStars) {
  StarsRate* r = Make();
  // Values from 0 to 2 light that many stars; 3, 5 and -1 all light three. The value itself is
  // left as it was, not clamped.
  const std::pair<int, const char*> cases[] = {{0, "..."}, {1, "*.."}, {2, "**."}, {3, "***"}, {5, "***"}, {-1, "***"}};
  for (auto [value, shown] : cases) {
    r->starsRate = value;
    r->SetupStars();
    EXPECT_EQ(Shown(r), shown) << value;
    EXPECT_EQ(r->starsRate, value) << "an empty reference keeps the stored value";
  }
  r->disableStars();
  for (auto& s : r->stars) EXPECT_EQ(s->color, kGrey);
}

TEST_F(StarDisplay, ACatalogueButtonShowsTheRoundedDownAverage) {
  DataManager::SaveShapeLockedStatus(1, false, "Test");
  DataManager::SaveShapeLockedStatus(2, false, "Test");
  DataManager::SaveShapeStars(0, StarsNumber::THREE, "Test");
  DataManager::SaveShapeStars(2, StarsNumber::TWO, "Test");
  LetterTemplate("A-test");
  Json shapes = Json::array();
  // All three levels can share one template, since only their stored stars count here. They hold
  // 3, 0 and 2 stars, and the average is 5 / 3.
  for (int i = 0; i < 3; ++i) shapes.push_back({{"template", {{"template", "A-test"}}}});
  LoadSceneJson(*SceneManager::ActiveScene(),
                {{"objects", Json::array({{{"name", "TestLetters"},
                                            {"components", Json::array({{{"type", "ShapesManager"},
                                                                         {"shapePrefix", "Test"},
                                                                         {"shapes", shapes}}})}}})}},
                "catalogue");
  StarsRate* r = Make("TestLetters");
  Frames(1);  // Start sets it up
  EXPECT_EQ(r->starsRate, 1) << "5 stars of 9: 1.67 rounded down";
  EXPECT_EQ(Shown(r), "*..");

  LogCapture log;
  r->shapesManagerReference = "NoSuchLetters";
  // The value 3 would show as "***" if it were drawn, so the unchanged "*.." proves that
  // SetupStars stops at the unknown catalogue before touching the sprites.
  r->starsRate = 3;
  r->SetupStars();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "StarsRate: no shape catalogue named NoSuchLetters"));
  EXPECT_EQ(Shown(r), "*..") << "the display keeps what it showed";
}

}  // namespace
