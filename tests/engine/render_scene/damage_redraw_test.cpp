// Drawing only what changed must leave the screen exactly as drawing everything would.
// A busy little screen (overlapping quads, a sliced panel, a line, a masked child, a group
// fade) is changed in every way a frame can change, drawn by damage, read back, then drawn
// whole and compared pixel for pixel.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/engine.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/graphic.h"
#include "engine/render/render_device.h"
#include "engine/render/renderers.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/scene.h"
#include "tests/engine/render_scene/canvas_screen.h"

using namespace engine;

namespace {

constexpr int kW = 320, kH = 240;

class DamageRedraw : public rendertest::CanvasScreen {
 protected:
  void SetUp() override { Open(kW, kH, Color(0.2f, 0.3f, 0.4f, 1)); }

  // Pixels that differ between two frames.
  static int Differences(const PixelImage& a, const PixelImage& b) {
    // No count of pixels can be -1, so frames of different sizes fail the comparison with 0.
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) n += !(a.At(x, y) == b.At(x, y));
    return n;
  }
};

struct Change {
  const char* what;
  std::function<void()> apply;
};

// The changes pile up: each one starts from the screen the one before left, and the whole redraw
// that ends a round is the base for the next damage.
TEST_F(DamageRedraw, EveryKindOfChangeDrawsAsAFullRedrawWould) {
  Image* back = Quad("Back", -60, 0, 140, 120, Color(0.9f, 0.8f, 0.2f, 1));
  Image* panel = Quad("Panel", 60, 20, 150, 110, Color::White());
  panel->sprite = Asset<Sprite>::Load("images/ui/panel.png#border=64,64,64,64");
  panel->type = ImageType::Sliced;
  ASSERT_TRUE(panel->sprite);
  // Translucent, so painting it again without first restoring what lies beneath would deepen the
  // red and show up as a difference.
  Image* front = Quad("Front", 0, -40, 60, 60, Color(1, 0, 0, 0.6f));
  Image* fill = Quad("Fill", -100, 70, 70, 70, Color(0, 1, 0, 1));
  fill->type = ImageType::Filled;
  fill->SetFillAmount(0.3f);
  SceneObject* mask = Rect("Mask", 100, -70, 80, 60);
  mask->AddComponent<RectMask2D>();
  // Covers x 80 to 160 on the canvas and is cut at the mask's right edge, 140. The later slide
  // moves it to 45 to 125, where the left edge, 60, cuts it.
  Image* masked = Quad("Masked", 20, 0, 80, 40, Color(0.5f, 0, 1, 1), mask);
  LineRenderer* line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
  line->width = 0.08f;
  line->color = Color(0, 0, 0, 1);
  std::vector<Vec3> points{{-1.2f, -0.8f, 0}, {-0.6f, -0.5f, 0}};
  line->SetPositions(points);
  Image* added = nullptr;

  // Puts the starting screen up, so the first change has an earlier frame to differ from.
  Frame();
  // The lambdas capture by reference and run in list order. The last entry destroys what "an
  // object appears" stored in added, so it must stay after that one.
  const std::vector<Change> changes = {
      {"a line grows", [&] { points.push_back({-0.2f, -0.9f, 0}); line->SetPositions(points); }},
      {"a fill grows", [&] { fill->SetFillAmount(0.65f); }},
      {"a quad moves over others", [&] { front->transform()->SetLocalPosition({30, -10, 0}); }},
      {"a colour changes", [&] { back->color = Color(0.1f, 0.9f, 0.9f, 1); }},
      {"a panel is resized", [&] { panel->rectTransform()->SetSizeDelta({110, 140}); }},
      {"draw order changes", [&] { front->gameObject()->SetSiblingIndex(0); }},
      {"an object disappears", [&] { back->gameObject()->SetActive(false); }},
      {"an object appears", [&] { added = Quad("Added", -40, 40, 50, 50, Color(1, 0.5f, 0, 1)); }},
      {"a component is disabled", [&] { panel->SetEnabled(false); }},
      {"masked content slides", [&] { masked->transform()->SetLocalPosition({-15, 5, 0}); }},
      {"everything comes back", [&] {
         back->gameObject()->SetActive(true);
         panel->SetEnabled(true);
         SceneObject::Destroy(added->gameObject());
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply();
    PixelImage byDamage = Frame();
    ASSERT_TRUE(SceneRenderer::lastFrame().drawn);
    EXPECT_LT(SceneRenderer::lastFrame().damagedPixels, kW * kH) << "drawn whole, not by damage";
    // Nothing in the scene changes between the two frames, so a differing pixel comes from drawing
    // by damage.
    Engine::RequestRedraw();
    PixelImage whole = Frame();
    EXPECT_EQ(SceneRenderer::lastFrame().damagedPixels, kW * kH);
    EXPECT_EQ(Differences(byDamage, whole), 0);
  }
}

TEST_F(DamageRedraw, AStillScreenDrawsNothingAndAMovingPieceOnlyItsOwnArea) {
  Quad("Back", 0, 0, 300, 200, Color(0.9f, 0.8f, 0.2f, 1));
  Image* dot = Quad("Dot", -100, 0, 20, 20, Color(1, 0, 0, 1));
  Frame();
  // The first frame draws the new quads; this one finds nothing changed.
  Frame();
  EXPECT_FALSE(SceneRenderer::lastFrame().drawn);
  EXPECT_EQ(Engine::device()->drawCallsThisFrame(), 0);
  // The dot goes from x -110..-90 to -100..-80. Both places together are 30 x 20 pixels, or 32 x
  // 22 = 704 with a pixel round them, within the limit of 768.
  dot->transform()->SetLocalPosition({-90, 0, 0});
  Frame();
  ASSERT_TRUE(SceneRenderer::lastFrame().drawn);
  // Old and new place of a 20 px square, with a pixel to spare round each.
  EXPECT_LE(SceneRenderer::lastFrame().damagedPixels, 32 * 24);
}

}  // namespace
