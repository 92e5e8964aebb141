/*
 * Stateless helpers, apart from one random generator: they convert stars, colours, gradients and
 * numbers, search and switch scene objects, and measure or resize rectangles. Bad input mostly
 * yields a neutral result, such as null, an empty list or a fixed colour, so callers need few
 * checks of their own. The two colour text functions form a pair and must keep the same field
 * order and separator.
 */
#include "game/core/common_util.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <random>

#include "engine/core/log.h"
#include "engine/core/screen.h"

namespace scrivlet {

using namespace engine;

// A value outside 0 to 3 becomes -1, which the reverse conversion turns into ZERO.
int CommonUtil::ShapeStarsNumberEnumToIntNumber(StarsNumber s) {
  int v = static_cast<int>(s);
  return v >= 0 && v <= 3 ? v : -1;
}

StarsNumber CommonUtil::IntNumberToShapeStarsNumberEnum(int s) {
  return s >= 1 && s <= 3 ? static_cast<StarsNumber>(s) : StarsNumber::ZERO;
}

Color CommonUtil::StringRGBAToColor(std::string_view text) {
  if (text.empty()) return {0, 0, 0, 0};
  float c[4];
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    // A field without a comma after it sets start one past the text's size. For "1,0,0" that is 6
    // against a size of 5, so the fourth round stops here; "1,0,0," instead leaves start at 6,
    // equal to the size, and fails below as an empty field.
    if (start > text.size()) {
      Log::Error("colour text '" + std::string(text) + "' has fewer than four fields");
      return {0, 0, 0, 0};
    }
    size_t comma = text.find(',', start);
    std::string_view field = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    // from_chars ignores the locale, so "0.5" reads the same on every device.
    auto r = std::from_chars(field.data(), field.data() + field.size(), c[i]);
    // The whole field must be consumed: "0.5x" fails on the end pointer, and " 1" fails because
    // from_chars does not skip spaces.
    if (field.empty() || r.ec != std::errc() || r.ptr != field.data() + field.size()) {
      Log::Error("colour text '" + std::string(text) + "': field " + std::to_string(i + 1) + " is not a number");
      return {0, 0, 0, 0};
    }
    start = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
  }
  return {c[0], c[1], c[2], c[3]};
}

std::string CommonUtil::ColorToStringRGBA(const Color& color) {
  std::string out;
  for (float v : {color.r, color.g, color.b, color.a}) {
    char buf[32];
    // to_chars ignores the locale as well, so the decimal point cannot become a comma and split a
    // channel into two fields.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
    if (!out.empty()) out += ",";
    out.append(buf, r.ptr);
  }
  return out;
}

Gradient CommonUtil::ColorToGradient(const Color& color) {
  Gradient g;
  Color opaque = color.WithAlpha(1);
  g.colorKeys = {{opaque, 0.0f}, {opaque, 1.0f}};
  g.alphaKeys = {{1.0f, 0.0f}, {1.0f, 1.0f}};
  return g;
}

Color CommonUtil::GradientToColor(const Gradient* g) {
  if (!g || g->colorKeys.empty()) return {1, 1, 1, 1};
  return g->colorKeys.front().color;
}

Vec2 CommonUtil::GetCentroid(const std::vector<Vec3>& points) {
  if (points.empty()) return {0, 0};
  Vec2 sum{0, 0};
  for (auto& p : points) sum += Vec2(p.x, p.y);
  return sum / static_cast<float>(points.size());
}

std::string CommonUtil::IntToString(int value) {
  return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

// Looks at direct children only and returns the first match in child order; objects being
// destroyed are passed over.
SceneObject* CommonUtil::FindChildByTag(const SceneObject* parent, std::string_view tag) {
  if (tag.empty() || !parent) return nullptr;
  for (auto& c : parent->children())
    if (!c->IsDestroying() && c->tag == tag) return c.get();
  return nullptr;
}

std::vector<SceneObject*> CommonUtil::FindChildrenByTag(const SceneObject* parent, std::string_view tag) {
  std::vector<SceneObject*> out;
  if (tag.empty() || !parent) return out;
  for (auto& c : parent->children())
    if (!c->IsDestroying() && c->tag == tag) out.push_back(c.get());
  return out;
}

std::vector<SceneObject*> CommonUtil::FindSceneObjectsOfTag(std::string_view tag) {
  auto out = SceneManager::FindGameObjectsWithTag(tag);
  // The stable sort leaves objects with equal names in the order the scene search returned them.
  std::stable_sort(out.begin(), out.end(), [](SceneObject* a, SceneObject* b) { return a->name < b->name; });
  return out;
}

void CommonUtil::EnableChildern(SceneObject* parent) {
  if (!parent) return;
  for (int i = 0; i < parent->childCount(); ++i) parent->child(i)->SetActive(true);
}

void CommonUtil::DisableChildern(SceneObject* parent) {
  if (!parent) return;
  for (int i = 0; i < parent->childCount(); ++i) parent->child(i)->SetActive(false);
}

float CommonUtil::ShapeAlbumAspectRatio() { return static_cast<float>(std::max(Screen::width, Screen::height)) / 1000.0f; }

float CommonUtil::ShapeGameAspectRatio() {
  const Rect& s = Screen::safeArea;
  // A safe area without height would divide by zero, so it counts as square.
  return s.height > 0 ? s.width / s.height * 0.95f : 0.95f;
}

Color CommonUtil::GetRandomColor() {
  static std::mt19937 rng{std::random_device{}()};
  // The upper bound is 254, so a channel reaches at most 254 / 255, about 0.996.
  std::uniform_int_distribution<int> d(0, 254);
  return {d(rng) / 255.0f, d(rng) / 255.0f, d(rng) / 255.0f, 1.0f};
}

void CommonUtil::SetSize(RectTransform* rect, Vec2 newSize) {
  if (!rect) return;
  Rect r = rect->rect();
  Vec2 delta = newSize - Vec2(r.width, r.height);
  Vec2 pivot = rect->pivot();
  // The growth is shared out around the pivot. Widening 100 to 140 with a pivot x of 0.25 gives a
  // delta of 40: the left edge moves 10 outwards, the right edge 30, and the pivot stays put.
  rect->SetOffsetMin(rect->offsetMin() - delta * pivot);
  rect->SetOffsetMax(rect->offsetMax() + delta * (Vec2(1, 1) - pivot));
}

}  // namespace scrivlet
