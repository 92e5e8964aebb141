// The scene renderer through the whole pipeline on the headless software renderer: scene
// objects with components → draw order → meshes → pixels read back.
#include <gtest/gtest.h>

#include "engine/anim/particle_emitter.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/platform/engine.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/graphic.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/render_context.h"
#include "engine/render/render_device.h"
#include "engine/render/renderers.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/loader.h"
#include "engine/scene/scene.h"
#include "tests/engine/render_scene/canvas_screen.h"

using namespace engine;

namespace {

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// Compares red, green and blue with a tolerance of 40 out of 255 and ignores alpha. For kRed that
// means red of at least 215 and green and blue of at most 40, which leaves room for blending and
// rounding but keeps the test colours apart.
bool Is(Rgba8 p, const Color& c) {
  auto near = [](uint8_t v, float f) { return std::abs(static_cast<int>(v) - static_cast<int>(f * 255)) <= 40; };
  return near(p.r, c.r) && near(p.g, c.g) && near(p.b, c.b);
}

class SceneRender : public rendertest::CanvasScreen {
 protected:
  void SetUp() override { Open(400, 400); }

  // Canvas point (x, y up from the centre) → pixel of the 400 x 400 screen.
  static Rgba8 At(const PixelImage& img, float x, float y) {
    // The image's y runs down, hence the minus: canvas (-100, 100) is pixel (100, 100). Points
    // must stay within x -200 to 199 and y -199 to 200 to fall on the screen.
    return img.At(static_cast<int>(200 + x), static_cast<int>(200 - y));
  }
};

// ------------------------------------------------------------------ filled images

struct FillCase {
  FillMethod method;
  // What the number means depends on the method. Horizontal: 0 left, 1 right. Vertical: 0 bottom,
  // 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left. Radial180: 0 bottom, 2 top. Radial90
  // counts corners: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
  int origin;
  bool clockwise;
  float amount;
  // Samples keep clear of the fill's edge, where a blended pixel could go either way.
  std::vector<std::pair<Vec2, bool>> samples;  // normalised (s, t) in the quad, y up → covered?
};

TEST_F(SceneRender, FilledImageCoversWhatItsFillUncovers) {
  using M = FillMethod;
  // Horizontal from the left at 0.25 covers s below 0.25, so 0.1 is red and 0.4 is not. Radial360
  // from the bottom, clockwise at 0.25, sweeps from straight down to straight left and so covers
  // just the lower left quarter.
  const std::vector<FillCase> cases = {
      {M::Horizontal, 0, true, 0.25f, {{{0.1f, 0.5f}, true}, {{0.4f, 0.5f}, false}}},
      {M::Horizontal, 1, true, 0.25f, {{{0.9f, 0.5f}, true}, {{0.6f, 0.5f}, false}}},
      {M::Vertical, 0, true, 0.6f, {{{0.5f, 0.5f}, true}, {{0.5f, 0.7f}, false}}},
      {M::Vertical, 1, false, 0.3f, {{{0.5f, 0.8f}, true}, {{0.5f, 0.6f}, false}}},
      // Radial360 from the bottom: clockwise passes the left side first.
      {M::Radial360, 0, true, 0.25f, {{{0.25f, 0.25f}, true}, {{0.75f, 0.25f}, false}, {{0.25f, 0.75f}, false}}},
      {M::Radial360, 0, false, 0.25f, {{{0.75f, 0.25f}, true}, {{0.25f, 0.25f}, false}, {{0.75f, 0.75f}, false}}},
      {M::Radial360, 1, true, 0.5f, {{{0.5f, 0.2f}, true}, {{0.5f, 0.8f}, false}}},
      {M::Radial360, 2, true, 0.25f, {{{0.75f, 0.75f}, true}, {{0.25f, 0.75f}, false}, {{0.75f, 0.25f}, false}}},
      {M::Radial360, 3, true, 0.5f, {{{0.5f, 0.8f}, true}, {{0.5f, 0.2f}, false}}},
      {M::Radial360, 0, true, 0.75f, {{{0.25f, 0.75f}, true}, {{0.75f, 0.75f}, true}, {{0.75f, 0.25f}, false}}},
      // Radial90 bottom-left clockwise starts along the left edge.
      {M::Radial90, 0, true, 0.5f, {{{0.2f, 0.8f}, true}, {{0.8f, 0.2f}, false}}},
      {M::Radial90, 0, false, 0.5f, {{{0.8f, 0.2f}, true}, {{0.2f, 0.8f}, false}}},
      {M::Radial90, 2, true, 0.5f, {{{0.8f, 0.2f}, true}, {{0.2f, 0.8f}, false}}},
      {M::Radial90, 1, true, 0.5f, {{{0.8f, 0.8f}, true}, {{0.2f, 0.2f}, false}}},
      {M::Radial90, 3, true, 0.5f, {{{0.2f, 0.2f}, true}, {{0.8f, 0.8f}, false}}},
      // Radial180 from the bottom: clockwise starts pointing left.
      {M::Radial180, 0, true, 0.5f, {{{0.2f, 0.5f}, true}, {{0.8f, 0.5f}, false}}},
      {M::Radial180, 0, false, 0.5f, {{{0.8f, 0.5f}, true}, {{0.2f, 0.5f}, false}}},
      {M::Radial180, 2, true, 0.5f, {{{0.8f, 0.5f}, true}, {{0.2f, 0.5f}, false}}},
      {M::Radial360, 0, true, 0.0f, {{{0.5f, 0.5f}, false}, {{0.5f, 0.1f}, false}}},
      {M::Radial360, 2, false, 1.0f, {{{0.03f, 0.03f}, true}, {{0.97f, 0.97f}, true}, {{0.5f, 0.5f}, true}}},
  };
  // One image serves all the cases, so each case must set all four fill properties or it would
  // inherit them from the one before.
  Image* img = Quad("Fill", 0, 0, 200, 200, kRed);
  img->type = ImageType::Filled;
  for (const FillCase& c : cases) {
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->SetFillAmount(c.amount);
    // The frame has to notice the plain field writes above as changes; otherwise the samples would
    // read the previous case's pixels.
    PixelImage px = Frame();
    for (auto [st, covered] : c.samples) {
      // The quad spans canvas -100..100 on both axes.
      Rgba8 p = At(px, -100 + st.x * 200, -100 + st.y * 200);
      // Uncovered points show the black background, which fails the red test, so one comparison
      // checks both outcomes.
      EXPECT_EQ(Is(p, kRed), covered) << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                      << (c.clockwise ? " cw" : " ccw") << " amount " << c.amount << " at (" << st.x
                                      << ", " << st.y << ")";
    }
  }
}

TEST_F(SceneRender, FillAmountStaysWithinZeroToOne) {
  Image* img = Quad("Fill", 0, 0, 10, 10, kRed);
  img->SetFillAmount(1.02f);
  EXPECT_EQ(img->fillAmount(), 1.0f);
  img->SetFillAmount(-0.5f);
  EXPECT_EQ(img->fillAmount(), 0.0f);
  // An authored value out of range reads clamped too.
  Scene* s = SceneManager::ActiveScene();
  LogCapture log;
  ASSERT_TRUE(LoadSceneJson(*s, Json::parse(R"({"objects": [{"name": "A", "rect": {},
      "components": [{"type": "Image", "imageType": "Filled", "fillAmount": 3}]}]})"), "test"));
  EXPECT_EQ(SceneManager::Find("A")->GetComponent<Image>()->fillAmount(), 1.0f);
}

// ------------------------------------------------------------------ canvas scaling

TEST_F(SceneRender, CanvasMapsItsReferenceResolutionOntoTheScreen) {
  struct Case {
    int w, h;
    // 0 scales by the width ratio, 1 by the height ratio, and values between blend the two.
    float match;
  };
  const Case cases[] = {{1920, 1080, 0}, {1920, 1080, 1}, {1280, 720, 0.5f}, {1024, 768, 0},   {1024, 768, 1},
                        {1024, 768, 0.5f}, {2340, 1080, 0}, {2340, 1080, 1}, {2340, 1080, 0.5f}};
  // Replaces the 400 x 400 reference that Open set.
  canvas->referenceResolution = {1920, 1080};
  SceneObject* ref = Rect("Reference", 0, 0, 1920, 1080);
  for (const Case& c : cases) {
    Screen::Set(c.w, c.h);
    camera->orthographicSize = 5.4f;
    canvas->matchWidthOrHeight = c.match;
    // Called directly, since this test draws no frame and checks only the geometry.
    canvas->FitToCamera(*camera);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
    // The blend is done on logarithms, which makes it a weighted geometric mean. For 1024 x 768
    // the ratios are 0.533 and 0.711, and a match of 0.5 gives the square root of their product,
    // about 0.616.
    float expected = std::exp2(std::log2(c.w / 1920.0f) * (1 - c.match) + std::log2(c.h / 1080.0f) * c.match);
    EXPECT_NEAR(canvas->scaleFactor(), expected, 1e-4f);
    // The canvas covers the screen exactly.
    auto cc = canvas->gameObject()->rectTransform()->GetWorldCorners();
    // Corner 0 is the lower left and corner 2 the upper right.
    Vec3 lo = camera->WorldToScreenPoint(cc[0]), hi = camera->WorldToScreenPoint(cc[2]);
    EXPECT_NEAR(lo.x, 0, 0.01f);
    EXPECT_NEAR(lo.y, 0, 0.01f);
    EXPECT_NEAR(hi.x, c.w, 0.01f);
    EXPECT_NEAR(hi.y, c.h, 0.01f);
    // The reference rectangle: width-matched spans the width, height-matched the height.
    auto rc = ref->rectTransform()->GetWorldCorners();
    Vec3 a = camera->WorldToScreenPoint(rc[0]), b = camera->WorldToScreenPoint(rc[2]);
    // The reference stays centred whatever the match.
    EXPECT_NEAR((a.x + b.x) / 2, c.w / 2.0f, 0.01f);
    EXPECT_NEAR((a.y + b.y) / 2, c.h / 2.0f, 0.01f);
    // Only x is checked, because the height may leave a gap or overflow: 1024 x 768 scales by
    // 0.533, so the reference is 576 pixels tall on a 768 pixel screen.
    if (c.match == 0) {
      EXPECT_NEAR(a.x, 0, 0.01f);
      EXPECT_NEAR(b.x, c.w, 0.01f);
    }
    // The other way round: 1024 x 768 scales by 0.711, which makes the reference about 1365 pixels
    // wide, past both sides.
    if (c.match == 1) {
      EXPECT_NEAR(a.y, 0, 0.01f);
      EXPECT_NEAR(b.y, c.h, 0.01f);
    }
    // Cross-multiplied to compare the aspects exactly in integers: 1280 * 1080 equals 720 * 1920.
    if (c.w * 1080 == c.h * 1920) {  // same aspect: every corner on the screen's corners
      EXPECT_NEAR(a.x, 0, 0.01f);
      EXPECT_NEAR(a.y, 0, 0.01f);
      EXPECT_NEAR(b.y, c.h, 0.01f);
    }
    // Between the two, the reference overflows one axis and underfills the other.
    if (c.match == 0.5f && c.w * 1080 != c.h * 1920) {
      // At 1024 x 768 the scale of 0.616 gives about 1182 x 665 pixels, so a is near (-79, 51):
      // off the screen in x, inside it in y. At 2340 x 1080 the signs swap.
      EXPECT_TRUE((a.x < 0) != (a.y < 0));
    }
  }
}

TEST_F(SceneRender, CanvasFollowsTheCameraAndLeavesAStillTransformAlone) {
  camera->transform()->SetPosition({3, -2, -10});
  SceneRenderer::UpdateCanvases();
  Vec3 p = canvas->transform()->position();
  EXPECT_NEAR(p.x, 3, 1e-5f);
  EXPECT_NEAR(p.y, -2, 1e-5f);
  // The canvas takes x and y from the camera but not its z of -10.
  EXPECT_NEAR(p.z, 0, 1e-5f);
  // Read after the first update, so it measures only the second, which has no camera movement to
  // follow and must not write to the transform.
  unsigned v = canvas->transform()->version();
  SceneRenderer::UpdateCanvases();
  EXPECT_EQ(canvas->transform()->version(), v);
}

// ------------------------------------------------------------------ draw order

TEST_F(SceneRender, SortingOrderBeatsHierarchyAndLaterSiblingsDrawOnTop) {
  // All three quads reach from y -60 to 60. A spans x -100 to 20, B -60 to 60 and C -20 to 100, so
  // x = -30 lies in A and B, 30 in B and C, and -10 in all three.
  Image* a = Quad("A", -40, 0, 120, 120, kRed);
  a->gameObject()->AddComponent<SortingOverride>()->sortingOrder = 5;
  Quad("B", 0, 0, 120, 120, kGreen);
  Quad("C", 40, 0, 120, 120, kBlue);
  PixelImage px = Frame();
  EXPECT_TRUE(Is(At(px, -30, 0), kRed)) << "the overriding sorting order draws over later siblings";
  EXPECT_TRUE(Is(At(px, 30, 0), kBlue)) << "a later sibling draws over an earlier one";
  EXPECT_TRUE(Is(At(px, -10, 50), kRed));
  // A line's own sorting order, once set, lifts it over the canvas; unset, it follows the
  // hierarchy (it comes first here, so the images cover it).
  SceneObject* lo = SceneObject::Create("Line");
  // Moves the line ahead of the canvas among the root objects; created last, it would otherwise
  // come after the images.
  lo->SetSiblingIndex(0);
  auto* line = lo->AddComponent<LineRenderer>();
  line->colorGradient = Gradient::Solid(Color::White());
  // 30 pixels, so a line at canvas y = 50 covers 35 to 65 and runs through the quads, whose top
  // edge is at 60.
  line->width = 0.3f;
  line->SetPositions(std::vector<Vec3>{{-1.5f, 1.0f, 0}, {1.5f, 1.0f, 0}});  // canvas y = 100
  line->SetPositions(std::vector<Vec3>{{-1.5f, 0.5f, 0}, {1.5f, 0.5f, 0}});  // canvas y = 50
  px = Frame();
  EXPECT_TRUE(Is(At(px, 30, 50), kBlue));
  // C ends at x = 100, so nothing covers the line here. This shows that it is drawn at all, and is
  // merely hidden at x = 30.
  EXPECT_TRUE(Is(At(px, 150, 50), Color::White()));
  line->SetSortingOrder(10);
  px = Frame();
  EXPECT_TRUE(Is(At(px, 30, 50), Color::White()));
}

// ------------------------------------------------------------------ masks

TEST_F(SceneRender, MaskedContentStaysInsideItsMask) {
  SceneObject* mask = Rect("Mask", 0, 0, 100, 100);
  mask->AddComponent<RectMask2D>();
  // Reaches 150 each way against the mask's 50, so the black points below are inside the image and
  // are dark only because of the mask.
  Image* big = Quad("Big", 0, 0, 300, 300, kRed, mask);
  PixelImage px = Frame();
  EXPECT_TRUE(Is(At(px, 0, 0), kRed));
  EXPECT_TRUE(Is(At(px, 45, -45), kRed));
  EXPECT_TRUE(Is(At(px, 60, 0), Color::Black()));
  EXPECT_TRUE(Is(At(px, 0, -120), Color::Black()));
  // The pointer hits only the visible part.
  EXPECT_TRUE(big->RaycastHit({0.3f, 0.3f}));
  // Hit points are in world units, 100 pixels each: x = 1.0 is canvas 100, within the image but
  // beyond the mask, while 2.0 is beyond both.
  EXPECT_FALSE(big->RaycastHit({1.0f, 0.0f})) << "outside the mask";
  EXPECT_FALSE(big->RaycastHit({2.0f, 0.0f})) << "outside the image";
  // Nested masks intersect.
  SceneObject* inner = Rect("Inner", 50, 0, 100, 40, mask);
  inner->AddComponent<RectMask2D>();
  big->gameObject()->SetParent(inner, true);
  px = Frame();
  // Inner spans x 0 to 100 and y -20 to 20, Mask -50 to 50 both ways, so what remains visible is x
  // 0 to 50, y -20 to 20. The point (25, 30) is cut by Inner alone and (75, 0) by Mask alone, so
  // both masks must apply.
  EXPECT_TRUE(Is(At(px, 25, 0), kRed));
  EXPECT_TRUE(Is(At(px, 25, 30), Color::Black()));
  EXPECT_TRUE(Is(At(px, 75, 0), Color::Black()));
}

TEST_F(SceneRender, SpriteMaskClipsOnlyTheRenderersThatAskForIt) {
  SceneObject* m = SceneObject::Create("Sprite mask");
  m->AddComponent<SpriteMask>();
  m->transform()->SetLocalScale({1, 1, 1});  // the unit square: canvas -50..50
  auto* inside = SceneObject::Create("Inside")->AddComponent<LineRenderer>();
  inside->width = 0.2f;
  inside->SetPositions(std::vector<Vec3>{{-1.8f, 0.5f, 0}, {1.8f, 0.5f, 0}});
  inside->colorGradient = Gradient::Solid(kGreen);
  // Opts in to the mask; the line named free keeps the default and must be drawn in full.
  inside->SetMaskInteraction(MaskInteraction::VisibleInsideMask);
  auto* free = SceneObject::Create("Free")->AddComponent<LineRenderer>();
  free->width = 0.2f;
  free->SetPositions(std::vector<Vec3>{{-1.8f, -1.0f, 0}, {1.8f, -1.0f, 0}});
  free->colorGradient = Gradient::Solid(kBlue);
  // The green line covers y 40 to 60. The taller mask takes in its whole thickness, so the sample
  // at y = 50 no longer sits on the mask's edge.
  m->transform()->SetLocalScale({1, 1.2f, 1});  // -50..50 by -60..60
  PixelImage px = Frame();
  EXPECT_TRUE(Is(At(px, 0, 50), kGreen));
  EXPECT_TRUE(Is(At(px, 100, 50), Color::Black()));
  EXPECT_TRUE(Is(At(px, 100, -100), kBlue)) << "maskInteraction None ignores the mask";
}

// ------------------------------------------------------------------ still frames

TEST_F(SceneRender, StillFrameIsNotRedrawn) {
  Image* img = Quad("A", 0, 0, 100, 100, kRed);
  Frame();
  Frame();
  // Taken once the quad has been drawn and a still frame has passed, so later differences count
  // only draws caused by the steps below.
  long drawn = Engine::drawnFrames();
  Frame();
  Frame();
  EXPECT_EQ(Engine::drawnFrames(), drawn);
  EXPECT_FALSE(SceneRenderer::lastFrame().drawn);
  EXPECT_EQ(Engine::device()->drawCallsThisFrame(), 0);
  // A plain field write with no setter to announce it, so the renderer has to find the change
  // itself.
  img->color = kGreen;
  PixelImage px = Frame();
  EXPECT_EQ(Engine::drawnFrames(), drawn + 1);
  EXPECT_TRUE(Is(At(px, 0, 0), kGreen));
  // Moving it counts as a change; a forced redraw draws even when nothing changed.
  img->transform()->SetLocalPosition({10, 0, 0});
  Frame();
  EXPECT_EQ(Engine::drawnFrames(), drawn + 2);
  Engine::RequestRedraw();
  Frame();
  EXPECT_EQ(Engine::drawnFrames(), drawn + 3);
}

TEST_F(SceneRender, ConsecutiveDrawsWithOneTextureAndClipShareACall) {
  // The quads are 10 wide and 15 apart, all without a sprite and under no mask, so nothing forces
  // a new batch. Two triangles each make 40.
  for (int i = 0; i < 20; ++i) Quad("Q", -150 + i * 15, 0, 10, 10, kRed);
  Frame();
  EXPECT_EQ(SceneRenderer::lastFrame().batches, 1);
  EXPECT_EQ(SceneRenderer::lastFrame().triangles, 40);
}

// ------------------------------------------------------------------ group alpha

struct Fade : Component, AlphaGroup {
  float a = 0.5f;
  // Reaches the renderer through the AlphaGroup interface, so any component that implements it can
  // fade its subtree.
  float GroupAlpha() const override { return a; }
};

TEST_F(SceneRender, GroupAlphaMultipliesTheSubtree) {
  SceneObject* group = Rect("Group", 0, 0, 200, 200);
  group->AddComponent<Fade>();
  Quad("A", 0, 0, 100, 100, Color::White(), group);
  PixelImage px = Frame();
  Rgba8 p = At(px, 0, 0);
  // White at half alpha over black is 127.5.
  EXPECT_NEAR(p.r, 128, 6);
  // Another plain write, made after a frame was drawn: the change in group alpha must itself cause
  // a redraw.
  group->GetComponent<Fade>()->a = 0;
  px = Frame();
  EXPECT_TRUE(Is(At(px, 0, 0), Color::Black()));
}

// ------------------------------------------------------------------ text

int InkHeight(const PixelImage& img) {
  // -1 means no lit row has been found yet; 0 would not do, as it is a valid row.
  int top = -1, bottom = -1;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.At(x, y).r > 128) {
        if (top < 0) top = y;
        bottom = y;
        // One bright pixel is enough for a row, so the scan moves on to the next.
        break;
      }
  // Both end rows count, so rows 150 to 220 give 71. A blank image gives 0, which the caller's
  // minimum of 60 then catches.
  return top < 0 ? 0 : bottom - top + 1;
}

TEST_F(SceneRender, TextIsRenderedAtItsOnScreenSize) {
  if (!RenderContext::text() || !RenderContext::text()->FontAvailable({})) GTEST_SKIP() << "no font";
  // Reads the canvas member through Rect at each call, so after the second Open the text goes
  // under the new canvas.
  auto make = [&] {
    auto* t = Rect("T", 0, 0, 380, 200)->AddComponent<Text>();
    t->text = "Hg";
    t->fontSize = 100;
    t->color = Color::White();
    t->alignment = TextAnchor::MiddleCenter;
  };
  make();
  int full = InkHeight(Frame());
  ASSERT_GT(full, 60);
  // A canvas with twice the reference resolution halves everything on screen.
  Open(400, 400);
  // 800 reference units on 400 pixels give a scale of 0.5, so font size 100 should appear as 50.
  canvas->referenceResolution = {800, 800};
  make();
  int half = InkHeight(Frame());
  // Rounding of the font size and glyph edges can shift the height by a pixel or so, hence the
  // margin of 3.
  EXPECT_NEAR(half, full / 2.0, 3);
}

// ------------------------------------------------------------------ sprites

TEST_F(SceneRender, SpritePathsCarryBorderAndScaleAndBadOnesAreLogged) {
  // Four different border numbers, so that a swapped pair would show.
  auto s = LoadSpriteAsset("images/ui/panel.png#border=64,60,62,58&ppu=50");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->border, Vec4(64, 60, 62, 58));
  EXPECT_EQ(s->pixelsPerUnit, 50);
  EXPECT_EQ(s->rect.w, 512);
  LogCapture log;
  // Two numbers where four are needed reject the whole sprite; the border is not just dropped.
  EXPECT_FALSE(LoadSpriteAsset("images/ui/panel.png#border=1,2"));
  // Looks for the text in error lines only, so a milder message would not satisfy the checks.
  auto logged = [&](const char* part) {
    for (const LogLine& l : log.Lines())
      if (l.level == LogLevel::Error && l.text.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(logged("border=1,2"));
  EXPECT_FALSE(LoadSpriteAsset("images/ui/no-such-picture.png"));
  EXPECT_TRUE(logged("no such image"));
  // Authored in a scene, a bad sprite leaves the field empty and the image draws its colour.
  LoadSceneJson(*SceneManager::ActiveScene(), Json::parse(R"({"objects": [{"name": "Canvas2",
      "rect": {}, "components": [{"type": "Canvas", "referenceResolution": [400, 400]}], "children": [
      {"name": "A", "rect": {"sizeDelta": [100, 100]},
       "components": [{"type": "Image", "sprite": "images/ui/missing.png", "color": "#00FF00"}]}]}]})"), "test");
  PixelImage px = Frame();
  EXPECT_TRUE(Is(At(px, 0, 0), kGreen));
}

TEST_F(SceneRender, SpriteRendererDrawsTheSpriteAtItsTransform) {
  auto* sr = SceneObject::Create("S")->AddComponent<SpriteRenderer>();
  // The picture is 512 pixels wide, so 512 pixels per unit make it one unit wide.
  sr->sprite = Asset<Sprite>::Load("images/ui/panel.png#ppu=512");  // one unit = 100 px on screen
  ASSERT_TRUE(sr->sprite);
  sr->color = kRed;
  // Centred on canvas x = 100 and 100 pixels wide, the sprite covers 50 to 150, so the samples at
  // 0 and 170 fall on either side of it.
  sr->transform()->SetPosition({1, 0, 0});
  PixelImage px = Frame();
  EXPECT_TRUE(Is(At(px, 100, 0), kRed));
  EXPECT_TRUE(Is(At(px, 0, 0), Color::Black()));
  EXPECT_TRUE(Is(At(px, 170, 0), Color::Black()));
}

}  // namespace

namespace {
TEST_F(SceneRender, ParticlesDrawAsDotsWhereTheyAre) {
  SceneObject* o = SceneObject::Create("Particles");
  // World (-1, 1) is canvas (-100, 100), the centre for all the samples below.
  o->transform()->SetPosition({-1, 1, 0});
  auto* emitter = o->AddComponent<ParticleEmitter>();
  // Stops automatic emission, so the first frame stays empty and the only particles are those from
  // Emit.
  emitter->emitting = false;
  // Without speed the three particles stay on the emitter, stacked into one dot.
  emitter->startSpeed = 0;
  // Equal sizes keep the dot from growing or shrinking with age.
  emitter->startSize = emitter->endSize = 0.4f;
  // Far longer than the single frame of 1/60 s drawn after Emit, so no particle expires before the
  // pixels are read.
  emitter->lifetime = 10;
  emitter->startColor = kGreen;
  o->AddComponent<ParticleRenderer>();
  PixelImage px = Frame();
  EXPECT_TRUE(Is(At(px, -100, 100), Color::Black()));
  emitter->Emit(3);
  px = Frame();
  EXPECT_TRUE(Is(At(px, -100, 100), kGreen));
  // 15 pixels from the centre, inside the radius of 20; the next sample, at 25, is outside.
  EXPECT_TRUE(Is(At(px, -100, 115), kGreen));
  EXPECT_TRUE(Is(At(px, -100, 125), Color::Black())) << "a dot 0.4 units (40 px) wide";
  // 17 pixels off on both axes is about 24 from the centre: outside the circle, yet inside a 40
  // pixel square.
  EXPECT_TRUE(Is(At(px, -117, 117), Color::Black())) << "round, not square";
}
}  // namespace
