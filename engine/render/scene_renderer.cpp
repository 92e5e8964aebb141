/*
 * Draws the main camera's scene, repainting only what changed since the last frame. Each drawable
 * gets a DrawContext holding its object's alpha, clip and transform; the meshes it adds are
 * culled, merged into batches in draw order and recorded with a hash and pixel bounds. DrawFrame
 * compares those records with the previous frame's to find damaged rectangles, then redraws the
 * background and the batches inside each. The state behind this lives in one function-local static
 * and carries over from frame to frame, while DrawSubtree uses a list and context of its own to
 * draw one object's subtree into a texture.
 */
#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/damage.h"
#include "engine/render/drawable.h"
#include "engine/render/graphic.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/render_context.h"
#include "engine/render/render_device.h"
#include "engine/render/renderers.h"
#include "engine/scene/draw_order.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"

namespace engine {

// A run of consecutive meshes sharing texture and clip, sent to the device as one draw call or as
// the part a damaged rectangle needs. Indices count from the start of this batch's vertices.
struct DrawBatch {
  TextureHandle texture;
  std::optional<PixelRect> clip;
  std::vector<Vertex> vertices;
  std::vector<int> indices;
};

// Where a drawn item's geometry sits in its batch.
struct ItemSpan {
  // Index into DrawBatchList::batches; the end values below are one past the last element.
  size_t batch = 0;
  int firstVertex = 0, endVertex = 0;
  int firstIndex = 0, endIndex = 0;
};

// The frame being built. Batches are kept between frames so their buffers are reused.
// Alongside the batches, one record per mesh handed over (items[i] is spans[i]), in draw
// order, which is also batch order.
struct DrawBatchList {
  std::vector<DrawBatch> batches;
  // Just the first `used` batches belong to the current frame; later ones are leftovers kept for
  // their buffers.
  size_t used = 0;
  int screenW = 0, screenH = 0;
  std::vector<DrawnItem> items;
  std::vector<ItemSpan> spans;
  // The object that added the latest mesh, and the number its next mesh gets. The count restarts
  // at 0 when the owner changes.
  const void* lastOwner = nullptr;
  int ordinal = 0;

  void Reset() {
    used = 0;
    items.clear();
    spans.clear();
    lastOwner = nullptr;
    ordinal = 0;
  }
  // Returns the batch to append to. Just the latest batch is a candidate for merging, since
  // joining an earlier one would change what is painted over what: textures A, B, A make three
  // batches. The reference holds until a later call grows the vector.
  DrawBatch& For(TextureHandle texture, const std::optional<PixelRect>& clip) {
    if (used > 0) {
      DrawBatch& last = batches[used - 1];
      if (last.texture == texture && last.clip == clip) return last;
    }
    if (used == batches.size()) batches.emplace_back();
    DrawBatch& b = batches[used++];
    b.texture = texture;
    b.clip = clip;
    b.vertices.clear();
    b.indices.clear();
    return b;
  }
};

namespace {

// What a component is to the renderer, found once per component class: dynamic casts over
// every component of every object each frame would cost more than the drawing decisions.
// (Component classes have no virtual bases, so the offset of an interface is fixed per class.)
struct Kinds {
  // Byte offsets from the Component to each interface, or -1 when the class doesn't implement it.
  std::ptrdiff_t drawable = -1, alphaGroup = -1, clipper = -1;
  bool spriteMask = false;
};
const Kinds& KindsOf(Component* c) {
  static std::unordered_map<std::type_index, Kinds> cache;
  // The key is the dynamic type, so the casts below run for the first component of each class and
  // later ones reuse the offsets.
  auto [it, fresh] = cache.try_emplace(std::type_index(typeid(*c)));
  if (fresh) {
    auto offset = [c](const void* p) { return p ? static_cast<const char*>(p) - reinterpret_cast<const char*>(c) : -1; };
    it->second.drawable = offset(dynamic_cast<Drawable*>(c));
    it->second.alphaGroup = offset(dynamic_cast<AlphaGroup*>(c));
    it->second.clipper = offset(dynamic_cast<Clipper*>(c));
    it->second.spriteMask = dynamic_cast<SpriteMask*>(c) != nullptr;
  }
  return it->second;
}
template <class I>
I* At(Component* c, std::ptrdiff_t offset) {
  // The offset must come from KindsOf for this same component, as another class may place the
  // interface elsewhere.
  return offset < 0 ? nullptr : reinterpret_cast<I*>(reinterpret_cast<char*>(c) + offset);
}

// Panel-group alpha and mask clip of an object, from its parent's and its own components;
// memoised over one frame.
struct ObjectState {
  float alpha = 1.0f;
  bool stopAlpha = false;  // a group here ignores its parents (alpha already final)
  bool clipped = false;
  Rect clip;
};

struct RendererState {
  DrawBatchList frame;
  std::vector<DrawOrderEntry> order;
  std::unordered_map<const SceneObject*, ObjectState> objects;
  DrawContext ctx;
  RenderFrameStats stats;
  uint64_t lastHash = 0;
  bool haveLast = false;
  RenderDevice* lastDevice = nullptr;
  // The last presented frame, to compare the next one with.
  std::vector<DrawnItem> lastItems;
  TextureSize lastSize;
  Color lastBackground;
  DamageRegion damage;
  // Where frames are kept when the screen forgets them between presents.
  TextureHandle frameTarget;
  TextureSize frameTargetSize;
  // Reused for each partly redrawn batch to save allocations.
  std::vector<int> scratchIndices;
};
RendererState& R() {
  static RendererState r;
  return r;
}

// Starts from the parent's state, found recursively, then applies the object's own enabled
// components. References to unordered_map elements survive later insertions, so a returned state
// stays usable until the cache is cleared at the next frame.
const ObjectState& StateOf(const SceneObject* o) {
  auto& cache = R().objects;
  if (auto it = cache.find(o); it != cache.end()) return it->second;
  ObjectState st;
  if (const SceneObject* p = o->parent()) st = StateOf(p);
  st.stopAlpha = false;
  float own = 1.0f;
  bool ignoreParents = false;
  for (auto& cp : o->components()) {
    Component* c = cp.get();
    if (!c->enabled() || c->IsDestroying()) continue;
    const Kinds& k = KindsOf(c);
    if (auto* g = At<AlphaGroup>(c, k.alphaGroup)) {
      own *= g->GroupAlpha();
      ignoreParents = ignoreParents || g->IgnoreParentGroups();
    }
    if (auto* m = At<Clipper>(c, k.clipper); m && m->ClipActive()) {
      Rect r = m->ClipRect();
      if (!st.clipped) {
        st.clip = r;
        st.clipped = true;
      } else {
        float x0 = std::max(st.clip.x, r.x), y0 = std::max(st.clip.y, r.y);
        float x1 = std::min(st.clip.xMax(), r.xMax()), y1 = std::min(st.clip.yMax(), r.yMax());
        // Clips that don't meet become an empty rectangle instead of a negative one: x ranges 0 to
        // 10 and 20 to 30 give x 20, width 0. `clipped` stays set, so the object and its children
        // show nothing.
        st.clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
      }
    }
  }
  // Groups on one object multiply together. Under a parent at 0.5, a group of 0.5 gives 0.25, or
  // 0.5 if it ignores its parents. The clip is inherited either way.
  st.alpha = ignoreParents ? own : st.alpha * own;
  return cache.emplace(o, st).first->second;
}

// Keeps the x and y of the translation and of the first two axes; depth is dropped.
Affine2 ToAffine(const Mat4& m) { return {{m[3].x, m[3].y}, {m[0].x, m[0].y}, {m[1].x, m[1].y}}; }

std::optional<PixelRect> Intersect(const std::optional<PixelRect>& a, const PixelRect& b) {
  // No rectangle in `a` means unlimited, so the result is `b` alone.
  if (!a) return b;
  int x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
  int x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
  return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

PixelRect ToPixels(const Rect& world, const Affine2& worldToPixels) {
  Vec2 a = worldToPixels.Apply({world.x, world.y}), b = worldToPixels.Apply({world.xMax(), world.yMax()});
  // World y points up and pixel y down, so the corners swap and min and max put them back in
  // order. Rounding the edges, not the size, lets rectangles that share a world edge share a pixel
  // edge.
  int x0 = static_cast<int>(std::lround(std::min(a.x, b.x))), x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
  int y0 = static_cast<int>(std::lround(std::min(a.y, b.y))), y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
  return {x0, y0, x1 - x0, y1 - y0};
}


// A 64-bit FNV-1a variant over 8-byte words: fast enough to run over every vertex each frame.
struct Hasher {
  uint64_t h = 0xcbf29ce484222325ull;
  void Words(const void* data, size_t bytes) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    size_t n = bytes / 8;
    for (size_t i = 0; i < n; ++i) {
      uint64_t w;
      // memcpy reads the word whatever the alignment of the data.
      std::memcpy(&w, p + i * 8, 8);
      h = (h ^ w) * 0x100000001b3ull;
      // Multiplication carries changes upwards only; the shift brings high bits back down so they
      // affect the low ones too.
      h ^= h >> 29;
    }
    for (size_t i = n * 8; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  }
  template <class T>
  void Value(const T& v) {
    // Hashes the raw bytes, so T should have no padding: padding may differ between equal values
    // and make them look changed.
    Words(&v, sizeof v);
  }
};

}  // namespace

// ------------------------------------------------------------------ DrawContext

void DrawContext::AddLocal(TextureHandle texture, Mesh& mesh, bool masked) {
  // Works in place, so the caller's mesh is in pixels afterwards.
  TransformMesh(mesh, localToPixels_.origin, localToPixels_.xAxis, localToPixels_.yAxis);
  Emit(texture, mesh, masked);
}
void DrawContext::AddWorld(TextureHandle texture, Mesh& mesh, bool masked) {
  TransformMesh(mesh, worldToPixels_.origin, worldToPixels_.xAxis, worldToPixels_.yAxis);
  Emit(texture, mesh, masked);
}
void DrawContext::AddPixels(TextureHandle texture, Mesh& mesh, bool masked) { Emit(texture, mesh, masked); }

// Takes a mesh already in pixels, applies the object's alpha to it, drops it if it can't show, and
// otherwise appends it to a batch with a matching item and span.
void DrawContext::Emit(TextureHandle texture, Mesh& mesh, bool masked) {
  if (mesh.indices.empty() || !frame_) return;
  const std::optional<PixelRect>& clip = masked ? maskedClip_ : clip_;
  // Skip what can't show: fully clipped, fully off-screen or fully transparent.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  bool visible = false;
  for (Vertex& v : mesh.vertices) {
    x0 = std::min(x0, v.pos.x), x1 = std::max(x1, v.pos.x);
    y0 = std::min(y0, v.pos.y), y1 = std::max(y1, v.pos.y);
    // Applied before hashing, so a change in group alpha alone changes the item's hash and gets
    // its area repainted.
    v.color.a *= alpha_;
    visible = visible || v.color.a > 0.0f;
  }
  if (!visible) return;
  PixelRect area = clip ? *clip : PixelRect{0, 0, frame_->screenW, frame_->screenH};
  if (area.w <= 0 || area.h <= 0 || x1 < area.x || y1 < area.y || x0 > area.x + area.w || y0 > area.y + area.h) return;
  RenderDevice* device = RenderContext::device();
  // Both draw plain vertex colours, so using one handle for them lets such meshes share a batch.
  if (texture == device->WhiteTexture()) texture = {};
  DrawBatch& b = frame_->For(texture, clip);
  int base = static_cast<int>(b.vertices.size());
  int firstIndex = static_cast<int>(b.indices.size());
  b.vertices.insert(b.vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
  // Shifts the indices past the vertices already there: a quad using 0 to 3, added after another
  // quad, uses 4 to 7.
  for (int i : mesh.indices) b.indices.push_back(base + i);

  // What this mesh puts on screen, for the damage of the next frames.
  DrawBatchList& f = *frame_;
  if (f.lastOwner != object_) f.lastOwner = object_, f.ordinal = 0;
  Hasher h;
  h.Value(texture.id);
  // Catches a render target redrawn under the same handle, which would otherwise hash as
  // unchanged.
  if (texture) h.Value(device->ContentVersion(texture));
  // Stands for no clip; real clips here have no negative size, so the two can't be confused.
  PixelRect clipValue = clip.value_or(PixelRect{-1, -1, -1, -1});
  h.Value(clipValue);
  h.Words(mesh.vertices.data(), mesh.vertices.size() * sizeof(Vertex));
  h.Words(mesh.indices.data(), mesh.indices.size() * sizeof(int));
  // Whole pixels touched, with one to spare for filtering and rounding.
  PixelRect touched{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1, 0, 0};
  // With x from 10.3 to 20.2, touched.x is 9 and touched.w is 22 - 9 = 13, covering pixels 9 to
  // 21.
  touched.w = static_cast<int>(std::ceil(x1)) + 1 - touched.x;
  touched.h = static_cast<int>(std::ceil(y1)) + 1 - touched.y;
  // Bounds are cut to the visible area, so a mesh reaching outside its clip doesn't damage pixels
  // it can't touch.
  f.items.push_back({object_, f.ordinal++, h.h, IntersectRects(touched, area)});
  f.spans.push_back({f.used - 1, base, static_cast<int>(b.vertices.size()), firstIndex, static_cast<int>(b.indices.size())});
}

// ------------------------------------------------------------------ SceneRenderer

void SceneRenderer::UpdateCanvases() { Canvas::UpdateAll(); }

const RenderFrameStats& SceneRenderer::lastFrame() { return R().stats; }
// Without a last frame to compare with, the next DrawFrame repaints the whole screen.
void SceneRenderer::Invalidate() { R().haveLast = false; }

// Returns true when something was drawn, false when there is no device or nothing changed. `force`
// repaints everything even if the frame is the same.
bool SceneRenderer::DrawFrame(bool force) {
  RendererState& s = R();
  RenderDevice* device = RenderContext::device();
  if (!device) return false;
  if (device != s.lastDevice) {
    s.lastDevice = device;
    s.haveLast = false;
    s.frameTarget = {};  // belonged to the other device
    s.frameTargetSize = {};
  }
  TextureSize out = device->outputSize();
  s.frame.Reset();
  s.frame.screenW = out.width;
  s.frame.screenH = out.height;

  Camera* cam = Camera::main();
  Canvas::UpdateAll(cam);
  Color background = cam ? cam->backgroundColor : Color(0.55f, 0.80f, 0.95f, 1.0f);
  // Without a main camera no object is collected and the frame is plain background.
  if (cam && Screen::height > 0) {
    Rect view = cam->ViewRect();
    float upp = cam->unitsPerPixel();
    float H = static_cast<float>(Screen::height);
    DrawContext& ctx = s.ctx;
    ctx.frame_ = &s.frame;
    ctx.unitsPerPixel_ = upp;
    // Puts the view's left edge at pixel x 0 and its bottom edge at y H. With view corner (-5,
    // -3), 0.01 units per pixel and H 600, the origin is (500, 300), and the corner itself lands
    // on (0, 600).
    ctx.worldToPixels_ = {{-view.x / upp, H + view.y / upp}, {1 / upp, 0}, {0, -1 / upp}};
    CollectDrawOrder(s.order);

    // Alpha and clips may have changed since the last frame, and the keys are bare object
    // pointers, so nothing may carry over.
    s.objects.clear();

    // Which objects draw, and the sprite masks of the scene (as one bounding rectangle).
    std::optional<PixelRect> spriteMask;
    bool anyMask = false;
    Rect maskBounds;
    size_t drawing = 0;
    // A pass of its own, because a mask late in the order also limits objects drawn before it.
    // Objects with a drawable are packed to the front of s.order as it goes, keeping their order.
    for (const DrawOrderEntry& e : s.order) {
      bool draws = false;
      for (auto& cp : e.object->components()) {
        Component* c = cp.get();
        if (!c->enabled() || c->IsDestroying()) continue;
        const Kinds& k = KindsOf(c);
        draws = draws || k.drawable >= 0;
        if (k.spriteMask) {
          Rect r = static_cast<SpriteMask*>(c)->WorldRect();
          if (!anyMask) {
            maskBounds = r;
          } else {
            float ax = std::min(maskBounds.x, r.x), ay = std::min(maskBounds.y, r.y);
            // The box around all masks so far, gaps included: masks spanning x 0 to 1 and 4 to 5
            // give 0 to 5.
            maskBounds = {ax, ay, std::max(maskBounds.xMax(), r.xMax()) - ax, std::max(maskBounds.yMax(), r.yMax()) - ay};
          }
          anyMask = true;
        }
      }
      if (draws) s.order[drawing++] = e;
    }
    s.order.resize(drawing);
    if (anyMask) spriteMask = ToPixels(maskBounds, ctx.worldToPixels_);

    PixelRect screen{0, 0, out.width, out.height};
    for (const DrawOrderEntry& e : s.order) {
      SceneObject* o = e.object;
      const ObjectState& st = StateOf(o);
      ctx.object_ = o;
      ctx.alpha_ = st.alpha;
      // Skipped objects add no items, so one that has just faded out differs from the last frame.
      if (ctx.alpha_ <= 0.0f) continue;
      ctx.clip_.reset();
      if (st.clipped) {
        PixelRect p = *Intersect(ToPixels(st.clip, ctx.worldToPixels_), screen);
        // A clip covering the whole screen is left unset, so the object can share batches with
        // unclipped ones.
        if (p != screen) ctx.clip_ = p;
      }
      ctx.maskedClip_ = ctx.clip_;
      // With no mask in the scene, masked renderers keep the ordinary clip and draw in full.
      if (spriteMask) ctx.maskedClip_ = Intersect(ctx.clip_, *spriteMask);
      ctx.localToPixels_ = ctx.worldToPixels_.Then(ToAffine(o->transform()->localToWorldMatrix()));
      for (auto& cp : o->components()) {
        Component* c = cp.get();
        if (!c->enabled() || c->IsDestroying()) continue;
        if (auto* d = At<Drawable>(c, KindsOf(c).drawable)) d->Draw(ctx);
      }
    }
    ctx.object_ = nullptr;
  }

  // Hash the frame: what would reach the device.
  Hasher h;
  h.Value(background);
  h.Value(out);
  int vertices = 0, triangles = 0;
  // The item hashes already cover vertices, indices, texture and clip, so the batches are just
  // counted here.
  for (const DrawnItem& item : s.frame.items) h.Value(item.hash);
  for (size_t i = 0; i < s.frame.used; ++i) {
    const DrawBatch& b = s.frame.batches[i];
    vertices += static_cast<int>(b.vertices.size());
    triangles += static_cast<int>(b.indices.size() / 3);
  }
  s.stats.batches = static_cast<int>(s.frame.used);
  s.stats.vertices = vertices;
  s.stats.triangles = triangles;
  s.stats.hash = h.h;

  // Where the frame is kept between presents: the screen itself, or a target texture.
  bool keepInTarget = !device->preservesFrame();
  // These cases make the kept pixels useless as a starting point: a forced or first frame, a new
  // size or another background.
  bool full = force || !s.haveLast || out != s.lastSize || !(background == s.lastBackground);
  if (keepInTarget && (!device->IsValid(s.frameTarget) || s.frameTargetSize != out)) {
    device->DestroyTexture(s.frameTarget);
    s.frameTarget = device->CreateRenderTarget(out.width, out.height);
    s.frameTargetSize = out;
    full = true;
    if (!s.frameTarget) keepInTarget = false;  // logged; draw every frame whole instead
  }
  PixelRect screen{0, 0, out.width, out.height};
  s.damage.Clear();
  // The second case is a screen that forgets its pixels and has no target to keep them in, so each
  // frame must be whole.
  if (full || (!keepInTarget && !device->preservesFrame())) {
    s.damage.Add(screen);
  } else {
    DiffDrawnItems(s.lastItems, s.frame.items, s.damage);
  }
  s.stats.damagedPixels = s.damage.Area();
  // Must follow the comparison above. It makes this frame's items the reference for the next one
  // and hands the old buffer back for reuse; s.frame.spans still matches them index by index.
  std::swap(s.lastItems, s.frame.items);
  s.lastSize = out;
  s.lastBackground = background;
  s.lastHash = h.h;
  s.haveLast = true;
  if (s.damage.empty()) {
    s.stats.drawn = false;
    return false;
  }

  TextureHandle previousTarget = device->renderTarget();
  if (keepInTarget) device->SetRenderTarget(s.frameTarget);
  const std::vector<ItemSpan>& spans = s.frame.spans;
  const std::vector<DrawnItem>& items = s.lastItems;  // this frame's, swapped in above
  // Each rectangle is rebuilt from the background up, replaying the batches in order but clipped
  // to it, so blending gives the same result as in a whole redraw.
  for (const PixelRect& rect : s.damage.rects()) {
    if (rect == screen) {
      device->Clear(background);
    } else {
      device->FillRect(rect, background);
    }
    // Steps through the spans along with the batches, which works because both are in draw order.
    // It has to move past a batch's items before the checks below may skip that batch.
    size_t item = 0;
    for (size_t bi = 0; bi < s.frame.used; ++bi) {
      const DrawBatch& b = s.frame.batches[bi];
      size_t first = item;
      while (item < spans.size() && spans[item].batch == bi) ++item;
      PixelRect clip = IntersectRects(b.clip.value_or(screen), rect);
      if (clip.w <= 0 || clip.h <= 0) continue;
      std::optional<PixelRect> deviceClip;
      if (clip != screen) deviceClip = clip;
      // Only the batch's items that reach this rectangle.
      auto& idx = s.scratchIndices;
      idx.clear();
      // The vertex range from the first to the last chosen item. Vertices of skipped items in
      // between are passed along, but no index refers to them.
      int lo = -1, hi = 0;
      bool all = true;
      for (size_t i = first; i < item; ++i) {
        if (!Overlaps(items[i].bounds, rect)) {
          all = false;
          continue;
        }
        if (lo < 0) lo = spans[i].firstVertex;
        hi = spans[i].endVertex;
        idx.insert(idx.end(), b.indices.begin() + spans[i].firstIndex, b.indices.begin() + spans[i].endIndex);
      }
      if (lo < 0) continue;
      if (all) {
        device->DrawGeometry(b.texture, b.vertices, b.indices, deviceClip);
        continue;
      }
      // The slice starts at vertex lo, so indices move down by it. Items at vertices 4 to 7 and 12
      // to 15 give lo 4 and hi 16: a slice of 12 vertices in which index 12 becomes 8.
      for (int& i : idx) i -= lo;
      device->DrawGeometry(b.texture, std::span<const Vertex>(b.vertices).subspan(lo, hi - lo), idx, deviceClip);
    }
  }
  if (keepInTarget) {
    device->SetRenderTarget(previousTarget);
    // Copies the whole kept frame, not just the damage, because the screen may hold none of the
    // earlier pixels. The target has to be switched back first, since the copy goes to the current
    // one.
    device->CopyOpaque(s.frameTarget);
  }
  s.stats.drawn = true;
  return true;
}

// Draws root and its descendants so that the `world` rectangle fills the target. It returns false
// without drawing if the rectangle is empty or the target can't be drawn into. It doesn't clear
// the target, so the subtree blends over what is there.
bool SceneRenderer::DrawSubtree(const SceneObject* root, const Rect& world, TextureHandle target) {
  RenderDevice* device = RenderContext::device();
  if (!device || !root || world.width <= 0 || world.height <= 0) return false;
  const TextureSize size = device->SizeOf(target);
  if (size.width <= 0 || size.height <= 0) return false;
  const TextureHandle previous = device->renderTarget();
  if (!device->SetRenderTarget(target)) return false;

  // Separate from the shared frame state, so drawing a subtree leaves the records used for damage
  // alone.
  DrawBatchList list;
  list.screenW = size.width;
  list.screenH = size.height;
  DrawContext ctx;
  ctx.frame_ = &list;
  const float sx = static_cast<float>(size.width) / world.width;
  const float sy = static_cast<float>(size.height) / world.height;
  // Taken from the horizontal scale: 4 units across 200 pixels give sx 50 and 0.02 units per
  // pixel.
  ctx.unitsPerPixel_ = 1.0f / sx;
  // The rectangle's top edge, yMax, maps to row 0 and its bottom edge to the last row's end.
  ctx.worldToPixels_ = {{-world.x * sx, world.yMax() * sy}, {sx, 0}, {0, -sy}};
  // Panel-group alpha from the object up to the root: what the subtree itself fades.
  auto alphaOf = [root](const SceneObject* o) {
    float a = 1.0f;
    for (; o; o = o->parent()) {
      bool stop = false;
      for (auto& cp : o->components()) {
        Component* c = cp.get();
        if (!c->enabled() || c->IsDestroying()) continue;
        if (auto* g = At<AlphaGroup>(c, KindsOf(c).alphaGroup)) {
          a *= g->GroupAlpha();
          stop = stop || g->IgnoreParentGroups();
        }
      }
      // An object's own groups count before the walk stops, and stopping at root keeps groups
      // above it from fading the picture.
      if (stop || o == root) break;
    }
    return a;
  };
  std::vector<DrawOrderEntry> order;
  CollectDrawOrder(order);
  for (const DrawOrderEntry& e : order) {
    SceneObject* o = e.object;
    // The draw order covers more than this subtree, so other objects are passed over while the
    // relative order is kept.
    if (o != root && !o->IsChildOf(root)) continue;
    ctx.object_ = o;
    ctx.alpha_ = alphaOf(o);
    if (ctx.alpha_ <= 0.0f) continue;
    // Clippers and sprite masks are not applied here; the target's edges are the limit.
    ctx.clip_.reset();
    ctx.maskedClip_.reset();
    ctx.localToPixels_ = ctx.worldToPixels_.Then(ToAffine(o->transform()->localToWorldMatrix()));
    for (auto& cp : o->components()) {
      Component* c = cp.get();
      if (!c->enabled() || c->IsDestroying()) continue;
      if (auto* d = At<Drawable>(c, KindsOf(c).drawable)) d->Draw(ctx);
    }
  }
  for (size_t i = 0; i < list.used; ++i) {
    const DrawBatch& b = list.batches[i];
    device->DrawGeometry(b.texture, b.vertices, b.indices, b.clip);
  }
  // Restores whatever was being drawn into, so this can be called while another target is in use.
  device->SetRenderTarget(previous);
  return true;
}

// ------------------------------------------------------------------ registration

void RegisterRenderComponents() {
  AssetLoader<Sprite>::load = LoadSpriteAsset;
  AssetLoader<Sprite>::kindName = "sprite";
  // May be registered already by other code, hence the check. Base classes come before the classes
  // that name them as a base; keep new entries in that order.
  if (!ComponentRegistry::Find(typeid(SortingOverride))) ComponentRegistry::Register<SortingOverride>("SortingOverride");
  ComponentRegistry::Register<Graphic>("Graphic");
  ComponentRegistry::Register<Image, Graphic>("Image");
  ComponentRegistry::Register<RawImage, Graphic>("RawImage");
  ComponentRegistry::Register<Text, Graphic>("Text");
  ComponentRegistry::Register<RectMask2D>("RectMask2D");
  ComponentRegistry::Register<Canvas, SortingOverride>("Canvas");
  ComponentRegistry::Register<Renderer, SortingOverride>("Renderer");
  ComponentRegistry::Register<SpriteRenderer, Renderer>("SpriteRenderer");
  ComponentRegistry::Register<SpriteMask>("SpriteMask");
  ComponentRegistry::Register<LineRenderer, Renderer>("LineRenderer");
  ComponentRegistry::Register<ParticleRenderer, Renderer>("ParticleRenderer");
  // For authored event bindings.
  ComponentRegistry::Handler("SetAlpha", &Graphic::SetAlpha);
  ComponentRegistry::Handler("SetFillAmount", &Image::SetFillAmount);
  ComponentRegistry::Handler("SetText", &Text::SetText);
  ComponentRegistry::Handler("SetSortingOrder", &Renderer::SetSortingOrder);
  ComponentRegistry::Handler("SetWidthMultiplier", &LineRenderer::SetWidthMultiplier);
}

}  // namespace engine
