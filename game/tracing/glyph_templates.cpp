#include "game/tracing/glyph_templates.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/screen.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/render/graphic.h"
#include "engine/render/line_mesh.h"
#include "engine/render/render_context.h"
#include "engine/render/render_device.h"
#include "engine/scene/loader.h"
#include "game/tracing/curve.h"
#include "game/tracing/direction_cue.h"
#include "game/tracing/shape.h"
#include "game/tracing/tracing_path.h"

namespace scrivlet {

using namespace engine;
using glyph::GlyphData;
using glyph::GlyphGeometry;
using glyph::StrokeGeometry;

namespace {

// --- the look of a worksheet --------------------------------------------------------

const Color kStrokeBody = Color(0.886f, 0.910f, 0.937f, 1);  // the printed stroke, soft grey
const Color kStrokeRim = Color(0.769f, 0.800f, 0.839f, 1);   // its edge, a little darker
const Color kCentreDashes = Color(1, 1, 1, 1);
const Color kGuideSolid = Color(0.557f, 0.737f, 0.910f, 1);
const Color kGuideMid = Color(0.690f, 0.816f, 0.941f, 1);
const Color kStartDisc = Color(0.192f, 0.741f, 0.380f, 1);   // green: start here
const Color kFinishDisc = Color(0.957f, 0.380f, 0.361f, 1);  // red: finish here

// In cap heights.
constexpr float kRim = 0.012f;            // the darker edge around the printed stroke
constexpr float kFillOverlap = 0.014f;    // the fill covers the rim as well
constexpr float kDotScale = 1.3f;         // a dot is printed larger than the stroke is wide
constexpr float kDashWidth = 0.022f;
constexpr float kDashLength = 0.05f;
constexpr float kDashGap = 0.045f;
constexpr float kGuideWidth = 0.012f;
constexpr float kStartMarker = 0.2f;      // diameters
constexpr float kFinishMarker = 0.13f;
constexpr float kNumberSize = 0.14f;
constexpr float kCueDot = 0.085f;        // the head of the direction cue; its tail is smaller
constexpr float kPointZ = -10;            // checkpoints are nearer than the body: they win the hit

// Texture pixels per canvas unit: the textures are drawn at the size they have on screen.
float TextureScale() {
  float k = Screen::height > 0 ? static_cast<float>(Screen::height) / 1080.0f : 1.0f;
  return std::clamp(k, 0.5f, 2.0f);
}

// Draws `mesh` (canvas units, y up) into a texture covering `area`, cleared to `clear`
// (transparent, in the colour the edges fade to so that they don't darken).
Asset<Sprite> RenderSprite(const Rect& area, const Mesh& mesh, const Color& clear, const std::string& label) {
  RenderDevice* device = RenderContext::device();
  if (!device || area.width <= 0 || area.height <= 0) return {};
  const float k = TextureScale();
  const int w = std::max(1, static_cast<int>(std::ceil(area.width * k)));
  const int h = std::max(1, static_cast<int>(std::ceil(area.height * k)));
  Mesh pixels = mesh;
  TransformMesh(pixels, {-area.x * k, area.yMax() * k}, {k, 0}, {0, -k});
  // Painted when first drawn: a template holds a picture of every stroke of every item
  // it was built for, and most are never shown (an album builds all its items' templates
  // for its cards, a level shows one item).
  TextureHandle texture = device->CreateTextureOnFirstDraw(w, h, [device, w, h, pixels, clear]() -> PixelImage {
    TextureHandle target = device->CreateRenderTarget(w, h);
    if (!target) return {};
    TextureHandle previous = device->renderTarget();
    device->SetRenderTarget(target);
    device->Clear(clear);
    device->DrawMesh(TextureHandle{}, pixels);
    // Kept as an ordinary texture: the software renderer reads past the end of a render
    // target drawn as a picture in later frames (seen after a screenshot), never of these.
    PixelImage image = device->ReadPixels();
    device->SetRenderTarget(previous);
    device->DestroyTexture(target);
    return image;
  });
  if (!texture) return {};
  return Asset<Sprite>(MakeOwningSprite(texture, w, h), "generated:" + label);
}

// Drops the points a polyline doesn't need (within `tolerance` of the simplified line):
// the rasteriser leaves faint seams where many short collinear pieces meet.
void Simplify(const std::vector<Vec2>& p, size_t a, size_t b, float tolerance, std::vector<Vec2>& out) {
  float worst = 0;
  size_t at = a;
  for (size_t i = a + 1; i < b; ++i) {
    float d = glyph::DistanceToSegment(p[i], p[a], p[b]);
    if (d > worst) worst = d, at = i;
  }
  if (worst > tolerance) {
    Simplify(p, a, at, tolerance, out);
    Simplify(p, at, b, tolerance, out);
  } else {
    out.push_back(p[b]);
  }
}
std::vector<Vec2> Simplified(const std::vector<Vec2>& p, float tolerance) {
  if (p.size() < 3) return p;
  std::vector<Vec2> out{p.front()};
  Simplify(p, 0, p.size() - 1, tolerance, out);
  return out;
}

void AddLine(Mesh& mesh, const std::vector<Vec2>& raw, float width, const Color& color) {
  if (raw.empty()) return;
  const std::vector<Vec2> points = Simplified(raw, 0.25f);
  LineStyle style;
  style.width = width;
  style.gradient = Gradient::Solid(color);
  style.unitsPerPixel = 1.0f / TextureScale();
  AppendLineMesh(mesh, points, style);
}

void AddDashes(Mesh& mesh, const std::vector<Vec2>& path, float dash, float gap, float width, const Color& color) {
  const float length = glyph::PathLength(path);
  if (length <= 0) return;
  // Centre the pattern so both ends look alike.
  const int count = std::max(1, static_cast<int>((length + gap) / (dash + gap)));
  const float used = count * dash + (count - 1) * gap;
  float at = (length - used) * 0.5f;
  for (int i = 0; i < count; ++i, at += dash + gap) AddLine(mesh, glyph::SubPath(path, at, at + dash), width, color);
}

// The marker pictures are shared by every stroke that shows one, but only while some
// stroke does: the cache holds them weakly, so their textures go with the last level
// that used them instead of living as long as the process.
template <class Key>
Asset<Sprite> Shared(std::map<Key, std::weak_ptr<Sprite>>& cache, const Key& key, const char* label) {
  for (auto it = cache.begin(); it != cache.end();) it = it->second.expired() ? cache.erase(it) : std::next(it);
  auto it = cache.find(key);
  if (it == cache.end()) return {};
  return Asset<Sprite>(it->second.lock(), std::string("generated:") + label);
}

// The shared marker pictures, per on-screen size.
Asset<Sprite> MarkerSprite(bool start, float diameter) {
  struct Key {
    bool start;
    int size;
    unsigned generation;
    bool operator<(const Key& o) const {
      return std::tie(start, size, generation) < std::tie(o.start, o.size, o.generation);
    }
  };
  static std::map<Key, std::weak_ptr<Sprite>> cache;
  Key key{start, static_cast<int>(std::lround(diameter * TextureScale())), RenderContext::generation()};
  if (Asset<Sprite> shared = Shared(cache, key, start ? "start" : "finish")) return shared;
  const float r = diameter * 0.5f;
  Mesh mesh;
  const std::vector<Vec2> centre{{0, 0}};
  AddLine(mesh, centre, diameter, Color::White());
  AddLine(mesh, centre, diameter * 0.84f, start ? kStartDisc : kFinishDisc);
  if (!start) AddLine(mesh, centre, diameter * 0.34f, Color::White());
  Asset<Sprite> sprite = RenderSprite({-r, -r, diameter, diameter}, mesh, Color(1, 1, 1, 0), start ? "start" : "finish");
  cache[key] = sprite.shared();
  return sprite;
}

// The comet that shows a stroke's way: a green dot in a white ring, like the start
// marker it leaves, only smaller.
Asset<Sprite> CueDotSprite(float diameter) {
  static std::map<std::pair<int, unsigned>, std::weak_ptr<Sprite>> cache;
  const std::pair<int, unsigned> key{static_cast<int>(std::lround(diameter * TextureScale())),
                                     RenderContext::generation()};
  if (Asset<Sprite> shared = Shared(cache, key, "cue")) return shared;
  const float r = diameter * 0.5f;
  Mesh mesh;
  const std::vector<Vec2> centre{{0, 0}};
  AddLine(mesh, centre, diameter, Color::White());
  AddLine(mesh, centre, diameter * 0.66f, kStartDisc);
  Asset<Sprite> sprite = RenderSprite({-r, -r, diameter, diameter}, mesh, Color(1, 1, 1, 0), "cue");
  cache[key] = sprite.shared();
  return sprite;
}

// --- animations -----------------------------------------------------------------------

AnimKey Key(float time, std::vector<float> value) {
  AnimKey k;
  k.time = time;
  k.value = std::move(value);
  return k;
}

// The number markers: still and without their number while another stroke is current, a
// gentle pulse when theirs becomes current ("Select"), which the stroke's direction cue
// plays again with each of its beats. It does not loop: a marker left alone keeps still.
void SetUpMarkerAnimator(Animator* a, bool numbered) {
  AnimState off;
  off.name = "Off";
  if (numbered) {
    AnimTrack hidden;
    hidden.property = AnimProperty::Alpha;
    hidden.path = "Number";
    hidden.keys = {Key(0, {0})};
    off.clip.tracks.push_back(hidden);
  }
  AnimState on;
  on.name = "On";
  on.clip.duration = 1.0f;
  AnimTrack pulse;
  pulse.property = AnimProperty::Scale;
  pulse.interpolation = AnimInterpolation::Smooth;
  pulse.keys = {Key(0, {1}), Key(0.5f, {1.15f}), Key(1.0f, {1})};
  on.clip.tracks.push_back(pulse);
  a->states = {off, on};
  a->defaultState = "Off";
  AnimTransition toOn;
  toOn.to = "On";
  toOn.conditions = {{"Select", AnimConditionKind::True}};
  AnimTransition toOff;
  toOff.to = "Off";
  toOff.conditions = {{"Select", AnimConditionKind::False}};
  a->transitions = {toOn, toOff};
}

// The finished item jumps for joy once ("Completed", raised as a trigger, cleared as a bool).
void SetUpItemAnimator(Animator* a) {
  AnimState idle;
  idle.name = "Idle";
  AnimState happy;
  happy.name = "Happy";
  happy.clip.duration = 0.8f;
  AnimTrack bounce;
  bounce.property = AnimProperty::Scale;
  bounce.interpolation = AnimInterpolation::Smooth;
  bounce.keys = {Key(0, {1}), Key(0.25f, {1.12f}), Key(0.5f, {0.96f}), Key(0.65f, {1.04f}), Key(0.8f, {1})};
  happy.clip.tracks.push_back(bounce);
  a->states = {idle, happy};
  a->defaultState = "Idle";
  AnimTransition jump;
  jump.from = "Idle";
  jump.to = "Happy";
  jump.conditions = {{"Completed", AnimConditionKind::Trigger}};
  AnimTransition back;
  back.from = "Happy";
  back.to = "Idle";
  back.hasExitTime = true;
  back.exitTime = 1;
  a->transitions = {jump, back};
}

// --- building -------------------------------------------------------------------------

struct Frame {
  float h = 600;         // canvas units per cap height
  Vec2 origin{0, 0};     // the glyph point (cap heights) at the template's origin
  Vec2 P(Vec2 g) const { return (g - origin) * h; }
  std::vector<Vec2> P(const std::vector<Vec2>& gs) const {
    std::vector<Vec2> out;
    out.reserve(gs.size());
    for (Vec2 g : gs) out.push_back(P(g));
    return out;
  }
  Rect R(const Rect& g) const { return {(g.x - origin.x) * h, (g.y - origin.y) * h, g.width * h, g.height * h}; }
};

SceneObject* RectChild(const std::string& name, SceneObject* parent, const Rect& rect) {
  SceneObject* o = SceneObject::Create(name, parent, true);
  RectTransform* rt = o->rectTransform();
  rt->SetSizeDelta({rect.width, rect.height});
  rt->SetAnchoredPosition(rect.center());
  return o;
}

Rect ContentRect(const GlyphGeometry& g, const GlyphLayout& layout) {
  // Wide enough for writing lines that read as lines, and for everything printed.
  const float halfWidth = std::max(0.75f, g.width * 0.5f + 0.3f);
  float bottom = layout.guide == GuideLines::FourLines ? -0.5f : 0.0f;
  float top = 1.0f;
  bottom = std::min(bottom, g.bounds.y) - 0.08f;
  top = std::max(top, g.bounds.yMax()) + 0.08f;
  float left = std::min(g.width * 0.5f - halfWidth, g.bounds.x - 0.05f);
  float right = std::max(g.width * 0.5f + halfWidth, g.bounds.xMax() + 0.05f);
  return {left, bottom, right - left, top - bottom};
}

// The printed item: its writing lines, every stroke in soft grey with a darker rim and a
// dashed white centre line that shows the way.
Asset<Sprite> PrintedItem(const GlyphGeometry& g, const GlyphLayout& layout, const Frame& f, const Rect& area) {
  Mesh mesh;
  const float x0 = area.x + 0.04f * f.h, x1 = area.xMax() - 0.04f * f.h;
  auto line = [&](float y, bool dashed) {
    std::vector<Vec2> pts{{x0, f.P({0, y}).y}, {x1, f.P({0, y}).y}};
    if (dashed) AddDashes(mesh, pts, 0.05f * f.h, 0.04f * f.h, kGuideWidth * f.h, kGuideMid);
    else AddLine(mesh, pts, kGuideWidth * f.h, kGuideSolid);
  };
  if (layout.guide != GuideLines::None) {
    line(1.0f, false);
    line(0.5f, true);
    line(0.0f, false);
    if (layout.guide == GuideLines::FourLines) line(-0.5f, true);
  }
  auto width = [&](const StrokeGeometry& s, float extra) {
    const float w = s.kind == glyph::StrokeKind::Point ? g.strokeWidth * kDotScale : g.strokeWidth;
    return (w + extra) * f.h;
  };
  for (const StrokeGeometry& s : g.strokes) AddLine(mesh, f.P(s.path), width(s, 2 * kRim), kStrokeRim);
  for (const StrokeGeometry& s : g.strokes) AddLine(mesh, f.P(s.path), width(s, 0), kStrokeBody);
  for (const StrokeGeometry& s : g.strokes) {
    if (s.kind == glyph::StrokeKind::Point) continue;
    AddDashes(mesh, f.P(s.path), kDashLength * f.h, kDashGap * f.h, kDashWidth * f.h, kCentreDashes);
  }
  return RenderSprite(area, mesh, Color(kStrokeBody.r, kStrokeBody.g, kStrokeBody.b, 0), g.set + "/" + g.name);
}

// One stroke in white, to be tinted with the pencil's colour as it fills.
Asset<Sprite> StrokeFill(const GlyphGeometry& g, const StrokeGeometry& s, const Frame& f, const Rect& area) {
  Mesh mesh;
  const float w = s.kind == glyph::StrokeKind::Point ? g.strokeWidth * kDotScale : g.strokeWidth;
  AddLine(mesh, f.P(s.path), (w + 2 * kFillOverlap) * f.h, Color::White());
  return RenderSprite(area, mesh, Color(1, 1, 1, 0), g.set + "/" + g.name + "/" + s.name);
}

SceneObject* Marker(const std::string& name, SceneObject* parent, Vec2 at, bool start, int number, float h) {
  const float d = (start ? kStartMarker : kFinishMarker) * h;
  SceneObject* o = RectChild(name, parent, {at.x - d * 0.5f, at.y - d * 0.5f, d, d});
  auto* image = o->AddComponent<Image>();
  image->sprite = MarkerSprite(start, d);
  image->color = Color(1, 1, 1, 0);  // shown when its stroke becomes the current one
  image->raycastTarget = false;
  if (start) {
    SceneObject* label = SceneObject::Create("Number", o, true);
    RectTransform* rt = label->rectTransform();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0.01f * h});
    auto* text = label->AddComponent<Text>();
    text->text = std::to_string(number);
    text->fontSize = static_cast<int>(std::lround(kNumberSize * h));
    text->bold = true;
    text->alignment = TextAnchor::MiddleCenter;
    text->wrap = false;
    text->color = Color::White();
    text->raycastTarget = false;
  }
  SetUpMarkerAnimator(o->AddComponent<Animator>(), start);
  return o;
}

// Runs of capsules of one radius become one thick polyline each.
void AddBody(SceneObject* body, const StrokeGeometry& s, const Frame& f) {
  EdgeCollider2D* run = nullptr;
  float runRadius = -1;
  Vec2 runEnd{0, 0};
  for (const glyph::Capsule& c : s.body) {
    if (run && std::fabs(c.radius - runRadius) < 1e-4f && glm::length(c.a - runEnd) < 1e-4f) {
      run->points.push_back(f.P(c.b));
    } else {
      run = body->AddComponent<EdgeCollider2D>();
      run->points = {f.P(c.a), f.P(c.b)};
      run->edgeRadius = c.radius * f.h;
      runRadius = c.radius;
    }
    runEnd = c.b;
  }
}

SceneObject* BuildStroke(const GlyphGeometry& g, const StrokeGeometry& s, const Frame& f, SceneObject* paths) {
  SceneObject* stroke = RectChild(s.name, paths, {0, 0, 0, 0});
  auto* path = stroke->AddComponent<TracingPath>();
  path->fillMethod = static_cast<TracingPath::FillMethod>(static_cast<int>(s.kind));
  path->completeOffset = s.completeOffset;

  const Rect fillRect = f.R(s.imageRect);
  SceneObject* fill = RectChild("Fill", stroke, fillRect);
  fill->tag = "Fill";
  auto* image = fill->AddComponent<Image>();
  image->sprite = StrokeFill(g, s, f, fillRect);
  image->type = ImageType::Filled;
  image->fillMethod = static_cast<engine::FillMethod>(s.fill.method);
  image->fillOrigin = s.fill.origin;
  image->fillClockwise = s.fill.clockwise;
  image->SetFillAmount(0);
  image->raycastTarget = false;

  SceneObject* curveObject = SceneObject::Create("Curve", stroke);
  auto* curve = curveObject->AddComponent<Curve>();
  curve->pointColliderRadius = g.checkpointRadius * f.h;
  for (size_t i = 0; i < s.checkpoints.size(); ++i) {
    SceneObject* point = SceneObject::Create("Point-" + std::to_string(i), curveObject);
    point->tag = "Point";
    Vec2 p = f.P(s.checkpoints[i]);
    point->transform()->SetLocalPosition({p.x, p.y, kPointZ});
    point->AddComponent<CircleCollider2D>()->radius = g.checkpointRadius * f.h;
    curve->points.push_back(Ref<Transform>(point->transform()));
  }

  SceneObject* body = SceneObject::Create("Body", stroke);
  body->tag = "Collider";
  AddBody(body, s, f);

  SceneObject* start = Marker("Start", stroke, f.P(s.startMarker), true, s.number, f.h);
  SceneObject* finish = Marker("Finish", stroke, f.P(s.endMarker), false, s.number, f.h);
  path->firstNumber = Ref<Transform>(start->transform());
  path->secondNumber = Ref<Transform>(finish->transform());

  if (s.kind != glyph::StrokeKind::Point) {  // a dot has no way to show
    SceneObject* cueObject = RectChild("DirectionCue", stroke, {0, 0, 0, 0});
    auto* cue = cueObject->AddComponent<DirectionCue>();
    cue->path = Ref<TracingPath>(path);
    for (int k = 0; k < 3; ++k) {
      const float d = (kCueDot - 0.015f * static_cast<float>(k)) * f.h;
      SceneObject* dot = RectChild("Dot-" + std::to_string(k), cueObject, {-d * 0.5f, -d * 0.5f, d, d});
      auto* dotImage = dot->AddComponent<Image>();
      dotImage->sprite = CueDotSprite(d);
      dotImage->raycastTarget = false;
      dot->SetActive(false);
      cue->dots.push_back(Ref<Transform>(dot->transform()));
    }
    // The tail draws below the head.
    for (auto it = cue->dots.rbegin(); it != cue->dots.rend(); ++it) (*it)->SetAsLastSibling();
  }
  return stroke;
}

void Build(SceneObject* root, const GlyphData& data) {
  const auto t0 = std::chrono::steady_clock::now();
  const GlyphLayout layout = LayoutForSet(data.set);
  const GlyphGeometry& g = GlyphGeometryFor(data);
  Frame f;
  f.h = layout.capHeight;
  f.origin = {g.width * 0.5f, layout.centreHeight};

  const Rect area = f.R(ContentRect(g, layout));
  root->rectTransform()->SetSizeDelta({area.width, area.height});
  SceneObject* content = RectChild("Content", root, area);
  // The children are placed in glyph space around the template's origin, whatever the
  // content's rectangle: the pivot sits on that origin.
  RectTransform* crt = content->rectTransform();
  crt->SetPivot({-area.x / area.width, -area.y / area.height});
  crt->SetAnchoredPosition({0, 0});
  auto* printed = content->AddComponent<Image>();
  printed->sprite = PrintedItem(g, layout, f, area);
  printed->raycastTarget = false;
  SceneObject* paths = SceneObject::Create("Paths", content, true);
  paths->rectTransform()->SetSizeDelta({0, 0});
  {
    // The Paths container's rect is zero-sized at the content's pivot (the glyph origin).
    RectTransform* prt = paths->rectTransform();
    prt->SetAnchors(crt->pivot(), crt->pivot());
    prt->SetAnchoredPosition({0, 0});
  }

  auto* shape = root->GetComponent<Shape>();
  shape->content = Ref<Transform>(content->transform());
  shape->animator = Ref<Animator>(root->GetComponent<Animator>());
  shape->tracingPaths.clear();
  for (const StrokeGeometry& s : g.strokes)
    shape->tracingPaths.push_back(Ref<TracingPath>(BuildStroke(g, s, f, paths)->GetComponent<TracingPath>()));

  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  Log::Info("built the template " + root->name + " (" + data.set + "/" + data.name + ") in " +
            std::to_string(static_cast<int>(std::lround(ms))) + " ms");
}

struct Declared {
  Ref<SceneObject> root;
  const GlyphData* data = nullptr;
  bool built = false;
};
std::vector<Declared>& DeclaredTemplates() {
  static std::vector<Declared> all;
  return all;
}

}  // namespace

GlyphLayout LayoutForSet(std::string_view set) {
  GlyphLayout l;
  if (set == "Lowercase") {
    l.capHeight = 480;
    l.centreHeight = 0.25f;
    l.guide = GuideLines::FourLines;
  } else if (set == "Shapes") {
    l.capHeight = 560;
    l.guide = GuideLines::None;
  }
  return l;
}

const std::vector<glyph::GlyphSet>& GlyphSets() {
  static const std::vector<glyph::GlyphSet> sets = glyph::LoadGlyphSets(Paths::Asset("glyphs"));
  return sets;
}

const GlyphData* FindGlyph(std::string_view set, std::string_view name) {
  for (const auto& s : GlyphSets())
    if (s.name == set) return s.Find(name);
  return nullptr;
}

const GlyphGeometry& GlyphGeometryFor(const GlyphData& data) {
  static std::map<const GlyphData*, GlyphGeometry> cache;
  auto it = cache.find(&data);
  if (it != cache.end()) return it->second;
  const GlyphLayout layout = LayoutForSet(data.set);
  glyph::BuildOptions o;
  o.worldScale = layout.capHeight * layout.worldPerUnit;
  return cache.emplace(&data, glyph::BuildGlyph(data, o)).first->second;
}

SceneObject* DeclareGlyphTemplate(const std::string& name, const GlyphData& data) {
  SceneObject* root = Templates::Create(name, true);
  root->AddComponent<Shape>();
  SetUpItemAnimator(root->AddComponent<Animator>());
  auto& all = DeclaredTemplates();
  std::erase_if(all, [](const Declared& d) { return !d.root; });
  all.push_back({Ref<SceneObject>(root), &data, false});
  return root;
}

bool EnsureGlyphTemplate(SceneObject* root) {
  if (!root) return false;
  for (Declared& d : DeclaredTemplates()) {
    if (d.root.Get() != root) continue;
    if (!d.built) {
      d.built = true;
      Build(root, *d.data);
    }
    return true;
  }
  return true;
}

void ReleaseGlyphTemplate(SceneObject* root) {
  if (!root) return;
  for (Declared& d : DeclaredTemplates()) {
    if (d.root.Get() != root || !d.built) continue;
    d.built = false;
    while (root->childCount() > 0) SceneObject::DestroyImmediate(root->child(root->childCount() - 1));
    if (auto* shape = root->GetComponent<Shape>()) {
      shape->tracingPaths.clear();
      shape->content = {};
    }
  }
}

SceneObject* BuildGlyphTemplate(const std::string& name, const GlyphData& data) {
  SceneObject* root = DeclareGlyphTemplate(name, data);
  EnsureGlyphTemplate(root);
  return root;
}

}  // namespace scrivlet
