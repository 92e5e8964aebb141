// The tracing components on their own, in a live (headless) engine: catalogues from
// authored lists and the store, strokes and their names, reverse fills, the fill-up,
// the curve smoother, lines and their animation.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/engine.h"
#include "engine/render/graphic.h"
#include "engine/render/render_context.h"
#include "engine/render/render_device.h"
#include "engine/render/renderers.h"
#include "engine/scene/loader.h"
#include "engine/scene/scene.h"
#include "engine/storage/preference_store.h"
#include "game/core/data_manager.h"
#include "game/core/shapes_manager.h"
#include "game/game.h"
#include "game/tracing/catalogues.h"
#include "game/tracing/curve.h"
#include "game/tracing/glyph_templates.h"
#include "game/tracing/line.h"
#include "game/tracing/shape.h"
#include "game/tracing/tracing_path.h"
#include "tests/support/headless.h"

namespace {

using namespace engine;
using namespace scrivlet;

// Looks for the text anywhere in a line, at whatever level it was logged. The capture must exist
// before the code under test runs.
bool Mentions(const LogCapture& log, const std::string& text) {
  for (const LogLine& l : log.Lines())
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

class Components : public testsupport::HeadlessTest {
 protected:
  // The scene is empty, so whatever a test finds or counts in it, such as the catalogues, is what
  // the test itself made.
  void SetUp() override {
    ASSERT_TRUE(headless.Start(testsupport::kSmallWidth, testsupport::kSmallHeight, /*audio=*/false));
    RegisterGameComponents();
    SceneManager::RegisterScene("Empty", [](Scene&) {});
    SceneManager::LoadScene("Empty");
  }
  // The step can be chosen by the call: the line animation below needs round distances a frame,
  // which a sixtieth of a second wouldn't give.
  static void Frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) Engine::Frame(dt);
  }

  // A catalogue as authored, made live the way the persistent managers are.
  static ShapesManager* Catalogue(const std::string& name, const std::string& json) {
    SceneObject* t = CatalogueTemplateFromJson(name, json, "Uppercase", "test " + name);
    // The copy is given the template's own name, since live catalogues are looked up by name and
    // two of the same name must collide.
    SceneObject* live = InstantiateAs(t, name, Vec3(0), Quat(1, 0, 0, 0));
    return live ? live->GetComponent<ShapesManager>() : nullptr;  // a duplicate removes itself
  }
  // Builds a catalogue's JSON with the prefix "Test". Each text becomes a template called
  // "<text>-test"; an empty text becomes an entry with no template at all, to stand for an
  // unfinished one.
  static std::string Entries(const std::vector<std::string>& texts) {
    std::string s = R"({"shapePrefix": "Test", "shapes": [)";
    for (size_t i = 0; i < texts.size(); ++i) {
      if (i) s += ",";
      s += texts[i].empty() ? R"({"starsTimePeriod": 9})"
                            : R"({"template": {"name": ")" + texts[i] + R"(-test", "text": ")" + texts[i] + R"("}})";
    }
    return s + "]}";
  }

  // A stroke as the templates make it: a filled image tagged "Fill", a curve with points.
  static TracingPath* Stroke(const std::string& name, TracingPath::FillMethod method, FillMethod imageFill,
                             int origin, bool clockwise, const std::vector<Vec2>& points, SceneObject* item = nullptr) {
    // Without an item the stroke gets one of its own and is its only stroke. With one, it joins
    // the strokes already there, and the order of the calls is the order of tracing.
    if (!item) {
      item = SceneObject::Create("Item", nullptr, true);
      item->AddComponent<Shape>();
    }
    SceneObject* s = SceneObject::Create(name, item, true);
    SceneObject* fill = SceneObject::Create("Fill", s, true);
    fill->tag = "Fill";
    auto* image = fill->AddComponent<Image>();
    image->type = ImageType::Filled;
    image->fillMethod = imageFill;
    image->fillOrigin = origin;
    image->fillClockwise = clockwise;
    SceneObject* c = SceneObject::Create("Curve", s);
    auto* curve = c->AddComponent<Curve>();
    for (size_t i = 0; i < points.size(); ++i) {
      SceneObject* p = SceneObject::Create("Point", c);
      p->tag = "Point";
      p->transform()->SetPosition({points[i].x, points[i].y, 0});
      curve->points.push_back(Ref<Transform>(p->transform()));
    }
    // Added last, once the fill image and the curve are in place: nothing here sets the stroke's
    // `fillImage` or `curve`, yet the tests use both, so the component has to find them among its
    // children.
    auto* path = s->AddComponent<TracingPath>();
    path->fillMethod = method;
    // The item's list is filled by hand, and both IsCurrentPath() and GetPathIndex() depend on it.
    item->GetComponent<Shape>()->tracingPaths.push_back(Ref<TracingPath>(path));
    return path;
  }

};

// --- catalogues -------------------------------------------------------------------------

TEST_F(Components, CatalogueDropsEntriesWithoutATemplateAndNumbersTheRest) {
  LogCapture log;
  // Of four entries the second has no template and the third has a text with no glyph. A and B
  // remain, so B goes from authored index 3 to ID 1, while the log names the broken entry by its
  // authored index, 2.
  ShapesManager* m = Catalogue("Letters", Entries({"A", "", "?", "B"}));
  ASSERT_EQ(m->shapes.size(), 2u);
  EXPECT_EQ(m->shapes[0].ID, 0);
  EXPECT_EQ(m->shapes[1].ID, 1);
  EXPECT_EQ(m->shapes[0].templateObject->name, "A-test");
  EXPECT_EQ(m->shapes[1].templateObject->name, "B-test");
  EXPECT_EQ(m->shapes[1].templateObject->GetComponent<Shape>()->ID, 1) << "a copied item knows its index";
  EXPECT_TRUE(Mentions(log, "shapes[2].template")) << "the broken entry is named";
  // An empty store: only the first entry is open.
  EXPECT_FALSE(m->shapes[0].isLocked);
  EXPECT_TRUE(m->shapes[1].isLocked);
}

TEST_F(Components, AGlyphTemplatesPicturesArePaintedWhenShownAndGoWithIt) {
  const glyph::GlyphData* data = FindGlyph("Uppercase", "A");
  ASSERT_NE(data, nullptr);
  RenderDevice* device = RenderContext::device();
  SceneObject* root = BuildGlyphTemplate("A-pictures", *data);
  ASSERT_NE(root, nullptr);
  std::vector<TextureHandle> textures;
  // Inactive children are included, as a template holds pictures that aren't showing yet. A handle
  // can appear more than once, because strokes share their markers.
  for (Image* image : root->GetComponentsInChildren<Image>(true))
    if (image->sprite) textures.push_back(image->sprite->texture);
  ASSERT_GE(textures.size(), 5u) << "the printed item, fills, markers and cue dots";
  for (TextureHandle t : textures) {
    EXPECT_TRUE(device->IsValid(t));
    // A handle is valid from the start, but a stored size of zero by zero shows that no pixels
    // have been made for it.
    EXPECT_EQ(device->StoredSizeOf(t), (TextureSize{0, 0})) << "painted before anything showed it";
  }
  // Shown once: painted at the size it was made for.
  TextureSize size = device->SizeOf(textures[0]);
  // Drawing is what makes the device paint the picture, so one quad is drawn with the first
  // texture. SizeOf() already gives the intended size before that, and the stored size must match
  // it afterwards.
  Mesh quad;
  AppendQuad(quad, {0, 0, static_cast<float>(size.width), static_cast<float>(size.height)}, UvRect{{0, 0}, {1, 1}},
             Color::White());
  device->DrawMesh(textures[0], quad);
  EXPECT_EQ(device->StoredSizeOf(textures[0]), size);
  // The shared markers too go with the last template showing them.
  SceneObject::DestroyImmediate(root);
  for (TextureHandle t : textures) EXPECT_FALSE(device->IsValid(t));
}

TEST_F(Components, CollectedStarsAndStarsRate) {
  struct Case {
    // The stars kept in the store for each item, then the sum and the overall rate expected from
    // them.
    std::vector<int> stored;
    int collected, rate;
  };
  int k = 0;
  // Three items can earn nine stars: 5 of 9 rates one star and 9 of 9 rates three. An empty
  // catalogue rates none. In the last case the 9 loads as zero, leaving 2 of 6, which rates one.
  for (const Case& c : {Case{{3, 0, 2}, 5, 1}, Case{{3, 3, 3}, 9, 3}, Case{{}, 0, 0}, Case{{9, 2}, 2, 1}}) {
    // The store is shared by all the rounds, so each has its own prefix and can't read the stars
    // of the one before.
    const std::string prefix = "Stars" + std::to_string(k);
    std::vector<std::string> texts;
    for (size_t i = 0; i < c.stored.size(); ++i) {
      // Items are called A, B, C in turn, so each has a glyph and none is dropped from the sum.
      texts.push_back(std::string(1, static_cast<char>('A' + i)));
      // Written as a number: a hand-edited 9 must load as no stars.
      PreferenceStore::Instance().SetInt(DataManager::GetStarsStrKey(static_cast<int>(i), prefix), c.stored[i]);
    }
    std::string json = Entries(texts);
    // Only the first "Test" is replaced, and that is the prefix; the template names end in a
    // lower-case "-test" and are left alone.
    json.replace(json.find("Test"), 4, prefix);
    // The stars must be in the store by now, since the catalogue reads them as it is made. The
    // counter goes up here, so each catalogue also has a new name and isn't taken for a duplicate.
    ShapesManager* m = Catalogue("Catalogue" + std::to_string(k++), json);
    SCOPED_TRACE(prefix);
    EXPECT_EQ(m->collectedStars, c.collected);
    EXPECT_EQ(m->GetStarsRate(), c.rate);
    if (!c.stored.empty() && c.stored[0] == 9) {
      EXPECT_EQ(m->shapes[0].starsNumber, StarsNumber::ZERO);
    }
  }
}

TEST_F(Components, ASecondCatalogueOfTheSameNameGoesAway) {
  ShapesManager* first = Catalogue("Uppercase-test", Entries({"A"}));
  // The newcomer has more entries and still gives way: the first catalogue of a name stays,
  // whatever the second holds.
  ShapesManager* second = Catalogue("Uppercase-test", Entries({"A", "B"}));
  // A frame runs before counting, so a removal left to the end of the frame has happened too.
  Frames(1);
  EXPECT_EQ(ShapesManager::shapesManagers()["Uppercase-test"].Get(), first);
  EXPECT_EQ(SceneManager::FindObjectsOfType<ShapesManager>().size(), 1u);
  EXPECT_EQ(second, nullptr);
}

TEST_F(Components, TracingModeComesFromTheStore) {
  ShapesManager* absent = Catalogue("NoSetting", Entries({"A"}));
  Frames(1);
  EXPECT_EQ(absent->tracingMode, TracingMode::LINE) << "the store's default is LINE";
  // A stored 0 means FILL. The live catalogue is then told to read the store again through
  // SetUpTracingMode().
  DataManager::SaveTracingModeValue(0);
  absent->SetUpTracingMode();
  EXPECT_EQ(absent->tracingMode, TracingMode::FILL);
}

TEST_F(Components, TheGameCataloguesAreMadeFromTheContent) {
  struct Case {
    const char* name;
    const char* prefix;
    const char* label;
    size_t entries;
    const char* firstTitle;
  };
  // The catalogue's name and its prefix are not interchangeable: "Numbers" has the prefix
  // "Number", and the prefix is what goes into the store's keys.
  for (const Case& c : {Case{"Uppercase", "Uppercase", "Letter", 26, "A"}, Case{"Lowercase", "Lowercase", "Letter", 26, "a"},
                        Case{"Numbers", "Number", "Number", 10, "0"}, Case{"Shapes", "Shapes", "Shapes", 10, "vertical"}}) {
    SCOPED_TRACE(c.name);
    // The template itself is examined, without making a live copy, so nothing here depends on what
    // the store holds.
    SceneObject* t = Templates::Get(c.name);
    ASSERT_NE(t, nullptr);
    auto* m = t->GetComponent<ShapesManager>();
    EXPECT_EQ(m->shapePrefix, c.prefix);
    EXPECT_EQ(m->shapeLabel, c.label);
    ASSERT_EQ(m->shapes.size(), c.entries) << "every entry has its glyph";
    const std::string name = m->shapes[0].templateObject->name;
    // Only the part before the first dash is compared, the same part that GetTitle() shows.
    EXPECT_EQ(name.substr(0, name.find('-')), c.firstTitle);
  }
  // This catalogue must exist as a template although it has no entries of its own.
  SceneObject* custom = Templates::Get("SShapesManager");
  ASSERT_NE(custom, nullptr);
  EXPECT_TRUE(custom->GetComponent<ShapesManager>()->shapes.empty());
}

// --- items and strokes ------------------------------------------------------------------

TEST_F(Components, StrokeNamesCarryTheirTwoNumbers) {
  struct Case {
    const char* name;
    bool parsed;
    int from, to;
  };
  // The two fields after the first dash must both be numbers. The first word is free and anything
  // after a third dash is ignored, so "Path-10-11-extra" gives 10 and 11, while "Path-1-" fails on
  // its empty last field.
  for (const Case& c : {Case{"Path-1-2", true, 1, 2}, Case{"Stroke-3-4", true, 3, 4}, Case{"Path-10-11-extra", true, 10, 11},
                        Case{"Path-1", false, 0, 0}, Case{"Path", false, 0, 0}, Case{"Path-a-2", false, 0, 0},
                        Case{"Path-1-", false, 0, 0}}) {
    SCOPED_TRACE(c.name);
    // A new capture for each name: "Path" is part of the other names, so a message left from an
    // earlier round could pass for its own.
    LogCapture log;
    TracingPath* p = Stroke(c.name, TracingPath::FillMethod::Linear, FillMethod::Horizontal, 0, true, {{0, 0}, {1, 0}});
    EXPECT_EQ(p->parsed(), c.parsed);
    if (c.parsed) {
      EXPECT_EQ(p->from, c.from);
      EXPECT_EQ(p->to, c.to);
    } else {
      EXPECT_TRUE(Mentions(log, c.name));
    }
  }
}

TEST_F(Components, ReverseTracingTurnsTheImageAndAResetTurnsItBack) {
  struct Case {
    const char* what;
    TracingPath::FillMethod method;
    FillMethod image;
    int origin;
    bool clockwise;
    std::vector<Vec2> points;
    int reversedOrigin;
    bool reversedClockwise;
  };
  // The four points average to (0, 0) and the last is (1, 0), so a reversed radial fill should
  // start from the right.
  const std::vector<Vec2> arc{{0, -1}, {-1, 0}, {0, 1}, {1, 0}};  // last point right of the centroid
  // A radial fill always flips its direction; origin 0 becomes 1, the side of the last point, but
  // origin 3 stays. A linear fill swaps origins 0 and 1 and keeps its direction flag. A dot
  // changes nothing.
  for (const Case& c : {
           Case{"radial from the left keeps its origin", TracingPath::FillMethod::Radial, FillMethod::Radial360, 3, true, arc, 3, false},
           Case{"radial turns to the last point", TracingPath::FillMethod::Radial, FillMethod::Radial360, 0, false, arc, 1, true},
           Case{"linear from the right", TracingPath::FillMethod::Linear, FillMethod::Horizontal, 1, true, {{0, 0}, {4, 0}}, 0, true},
           Case{"linear from the left", TracingPath::FillMethod::Linear, FillMethod::Horizontal, 0, true, {{0, 0}, {4, 0}}, 1, true},
           Case{"a dot", TracingPath::FillMethod::Point, FillMethod::Radial360, 2, true, {{0, 0}}, 2, true}}) {
    SCOPED_TRACE(c.what);
    TracingPath* p = Stroke("Path-1-2", c.method, c.image, c.origin, c.clockwise, c.points);
    p->HandleReverseFillSettings();
    EXPECT_EQ(p->fillImage->fillOrigin, c.reversedOrigin);
    EXPECT_EQ(p->fillImage->fillClockwise, c.reversedClockwise);
    // The reset must bring back the authored origin and direction, not merely flip them again: the
    // radial case that went from 0 to 1 has to return to 0.
    p->Reset(true);
    EXPECT_EQ(p->fillImage->fillOrigin, c.origin);
    EXPECT_EQ(p->fillImage->fillClockwise, c.clockwise);
  }
}

TEST_F(Components, IsCurrentPathFollowsTheOrderOfTheStrokes) {
  SceneObject* itemObject = SceneObject::Create("Item", nullptr, true);
  Shape* item = itemObject->AddComponent<Shape>();
  TracingPath* first = Stroke("Path-1-2", TracingPath::FillMethod::Linear, FillMethod::Horizontal, 0, true, {{0, 0}, {1, 0}}, itemObject);
  TracingPath* second = Stroke("Path-2-3", TracingPath::FillMethod::Linear, FillMethod::Horizontal, 0, true, {{0, 1}, {1, 1}}, itemObject);
  // No item is passed, so this stroke belongs to another item although it has the same name as
  // `first`.
  TracingPath* elsewhere = Stroke("Path-1-2", TracingPath::FillMethod::Linear, FillMethod::Horizontal, 0, true, {{5, 5}, {6, 5}});
  EXPECT_TRUE(item->IsCurrentPath(first));
  EXPECT_FALSE(item->IsCurrentPath(second));
  EXPECT_FALSE(item->IsCurrentPath(nullptr));
  EXPECT_TRUE(item->IsCurrentPath(elsewhere)) << "a stroke of another item isn't held back";
  EXPECT_EQ(item->GetCurrentPathIndex(), 0);
  // Marked by hand, without tracing. The current stroke is the first one not yet completed, so the
  // turn passes to `second`.
  first->completed = true;
  EXPECT_TRUE(item->IsCurrentPath(second));
  EXPECT_EQ(item->GetCurrentPathIndex(), 1);
  // The index is -1 for a stroke that isn't in this item's list.
  EXPECT_EQ(item->GetPathIndex(elsewhere), -1);
  first->completed = false;
  // Without the order every stroke may be traced at any time, and the check no longer looks at its
  // argument: even null passes, which it didn't above.
  item->enablePriorityOrder = false;
  EXPECT_TRUE(item->IsCurrentPath(second));
  EXPECT_TRUE(item->IsCurrentPath(nullptr));
}

TEST_F(Components, TitleIsTheNameUpToTheFirstDash) {
  // The "(Clone)" of a copy comes after the dash and drops out, so a copy has its template's
  // title. A name without a dash is used whole, and one that starts with a dash gives an empty
  // title.
  for (auto [name, title] : {std::pair<const char*, const char*>{"A-letter", "A"}, {"A-letter(Clone)", "A"},
                             {"vertical-line-shape", "vertical"}, {"circle", "circle"}, {"-x", ""}}) {
    SceneObject* o = SceneObject::Create(name);
    EXPECT_EQ(o->AddComponent<Shape>()->GetTitle(), title) << name;
  }
}

TEST_F(Components, AutoFillTopsUpAndStopsAtFull) {
  TracingPath* p = Stroke("Path-1-2", TracingPath::FillMethod::Linear, FillMethod::Horizontal, 0, true, {{0, 0}, {1, 0}});
  // A stroke that is already full must stay at exactly 1 when asked to fill itself.
  p->SetFill(1);
  p->AutoFill();
  Frames(2);
  EXPECT_FLOAT_EQ(p->fillAmountValue(), 1.0f);
  p->SetFill(0.5f);
  p->AutoFill();
  std::vector<float> seen{p->fillAmountValue()};
  // From 0.5 at 0.02 a frame, full is reached after about 25 frames; 30 leave room to see that it
  // stays there.
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    seen.push_back(p->fillAmountValue());
  }
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
  for (size_t i = 1; i < seen.size(); ++i) {
    EXPECT_LE(seen[i], 1.0f);
    // Each frame short of full must add 0.02, or just what is missing when that is less, so the
    // last step can't overshoot. Once full there is no step to check.
    if (seen[i - 1] < 1) {
      EXPECT_NEAR(seen[i] - seen[i - 1], std::min(0.02f, 1 - seen[i - 1]), 1e-4f);
    }
  }
}

TEST_F(Components, CheckpointsOutsideTheCurveAreIgnoredAndADotHasNoFinish) {
  TracingPath* p = Stroke("Path-1-2", TracingPath::FillMethod::Point, FillMethod::Radial360, 0, true, {{0, 0}});
  Curve* c = p->curve.Get();
  // The only point is switched off first, so if -1 or 1 were bent to a valid index it would show
  // as active.
  c->DisablePoints();
  c->SetPointActiveValue(true, -1);
  c->SetPointActiveValue(true, 1);
  EXPECT_FALSE(c->points[0]->gameObject()->activeSelf());
  SceneObject* start = SceneObject::Create("Start", p->gameObject(), true);
  SceneObject* finish = SceneObject::Create("Finish", p->gameObject(), true);
  // Stroke() makes no number markers, so both are put in by hand. A dot begins and ends in one
  // place, which is why only the first is shown.
  p->firstNumber = Ref<Transform>(start->transform());
  p->secondNumber = Ref<Transform>(finish->transform());
  p->SetNumbersVisibility(true);
  EXPECT_TRUE(start->activeSelf());
  EXPECT_FALSE(finish->activeSelf());
}

// --- curves and lines -------------------------------------------------------------------

TEST(BezierSmoother, HandlesAndSamples) {
  Bezier b;
  b.Interpolate({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0.3f);
  // Two segments share their middle point, which makes 2 x 3 + 1 = 7 control points. The handles
  // lie 0.3 of the way from each end: for the segment from 0 to 1, at 0.3 and 0.7.
  const std::vector<Vec3> expected{{0, 0, 0}, {0.3f, 0, 0}, {0.7f, 0, 0}, {1, 0, 0}, {1.3f, 0, 0}, {1.7f, 0, 0}, {2, 0, 0}};
  ASSERT_EQ(b.controlPoints.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(b.controlPoints[i].x, expected[i].x, 1e-5f) << i;
    EXPECT_EQ(b.controlPoints[i].y, 0);
  }
  EXPECT_EQ(b.curveCount, 2);
  std::vector<Vec3> drawn = b.GetDrawingPoints2();
  ASSERT_GE(drawn.size(), 3u);
  EXPECT_NEAR(drawn.front().x, 0, 1e-6f);
  EXPECT_NEAR(drawn.back().x, 2, 1e-6f);
  for (size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_NEAR(drawn[i].y, 0, 1e-6f);
    // The end of one segment is the start of the next, so a sample taken for both would give two
    // equal x values here.
    if (i) {
      EXPECT_GT(drawn[i].x, drawn[i - 1].x) << "no sample repeated where segments meet";
    }
  }
  // A bend is sampled densely, every sample closer than the threshold or nearly straight.
  b.Interpolate({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 0.3f);
  // `drawn` still holds the samples of the straight line, which has as many points as the bend.
  EXPECT_GT(b.GetDrawingPoints2().size(), drawn.size());
  // The arguments are the segment and the position along it from 0 to 1, so segment 1 at 1 is the
  // last point of the curve.
  EXPECT_EQ(b.CalculateBezierPoint(0, 0), Vec3(0, 0, 0));
  EXPECT_EQ(b.CalculateBezierPoint(1, 1), Vec3(2, 0, 0));
  // Fewer than two points: the handles go, the segment count stays.
  b.Interpolate({{5, 5, 0}}, 0.3f);
  EXPECT_TRUE(b.controlPoints.empty());
  EXPECT_EQ(b.curveCount, 2);
}

TEST_F(Components, ACurveOfTwoPointsIsNotSmoothed) {
  TracingPath* p = Stroke("Path-1-2", TracingPath::FillMethod::Linear, FillMethod::Horizontal, 0, true, {{0, 0}, {4, 2}});
  p->curve->Init();
  // Init() hands back the two points as they are. The centroid is their mean: (0 + 4) / 2 = 2 and
  // (0 + 2) / 2 = 1.
  ASSERT_EQ(p->curve->GetBezierPointsCount(), 2);
  EXPECT_EQ(p->curve->centroid, Vec3(2, 1, 0));
}

TEST_F(Components, LinePointsKeepTheirSpacing) {
  SceneObject* o = SceneObject::Create("Line", nullptr, true);
  auto* renderer = o->AddComponent<LineRenderer>();
  Line* line = o->AddComponent<Line>();
  line->pointZPosition = -1;
  // Smoothing a line that has no points yet must do nothing.
  line->BezierInterpolate(0.3f);
  line->AddPoint({0, 0, 5});
  line->BezierInterpolate(0.3f);
  EXPECT_EQ(renderer->positionCount(), 1) << "one point is not smoothed";
  line->AddPoint({1, 0, 0});  // the first two are always kept
  line->AddPoint({6, 0, 0});  // 5 from the last: dropped
  EXPECT_EQ(line->GetPointsCount(), 2);
  // The distance is taken from the last point kept, at 1, and not from the dropped one at 6, from
  // which this point would be only 1 away.
  line->AddPoint({7, 0, 0});  // 6 from the last: kept
  EXPECT_EQ(line->GetPointsCount(), 3);
  EXPECT_EQ(renderer->GetPosition(2), Vec3(7, 0, -1));
  EXPECT_EQ(renderer->GetPosition(0).z, -1) << "every point takes the line's z";
  line->Reset();
  EXPECT_EQ(renderer->positionCount(), 0);
  EXPECT_EQ(line->GetPointsCount(), 0);
}

TEST_F(Components, LineAnimationReachesEachPointInItsTime) {
  SceneObject* o = SceneObject::Create("Line", nullptr, true);
  auto* renderer = o->AddComponent<LineRenderer>();
  Line* line = o->AddComponent<Line>();
  line->offsetBetweenPoints = 1;
  auto* animation = o->AddComponent<LineAnimation>();
  // The animation gets a pointer to this event, so it has to outlive every frame run below.
  Event done;
  int doneCount = 0;
  done.AddListener([&] { ++doneCount; });
  animation->Run({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, line, &done);
  EXPECT_EQ(line->GetPointsCount(), 2) << "it starts as a line of two equal points";
  Frames(1, 0.05f);  // let the animation start its first frame
  const float dt = 0.05f;  // 500 units a second: 25 a frame, 100 in 0.2 s
  // With the starting frame that makes four: 4 x 25 = 100 units.
  Frames(3, dt);
  EXPECT_NEAR(renderer->GetPosition(1).x, 100, 1e-3f) << "the first point after 0.2 s";
  // Four frames cover the second hundred and the fifth is to spare. The event must still not have
  // fired by then.
  Frames(5, dt);
  // The last position is read instead of a fixed index, because the line gains points as it goes
  // on to the next stretch.
  EXPECT_NEAR(renderer->GetPositions().back().x, 200, 1e-3f) << "the second after 0.2 s more";
  EXPECT_EQ(doneCount, 0);
  // Frames well beyond the end, to show that the event fires once and isn't repeated while the
  // object lives on.
  Frames(10, dt);
  EXPECT_EQ(doneCount, 1);
  EXPECT_FALSE(animation->animateLine);
}

}  // namespace
