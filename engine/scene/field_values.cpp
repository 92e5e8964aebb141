// The field values that are more than one JSON scalar: vectors, colours, gradients and
// event bindings.
#include <string>

#include "engine/scene/fields.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Takes from min(n, 2) to n numbers and leaves the rest at 0: with n = 3, [1, 2] gives (1, 2, 0,
// 0). A failure only ever clears `ok`, so the caller must set it to true first, and must check it
// before using the result, which may be partly filled.
Vec4 LoadVec(const Json& j, int n, LoadContext& ctx, bool& ok) {
  Vec4 v(0);
  if (!j.is_array() || static_cast<int>(j.size()) < std::min(n, 2) || static_cast<int>(j.size()) > n) {
    ctx.Fail("a list of " + std::to_string(n) + " numbers", j);
    ok = false;
    return v;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) {
      ctx.Fail("a list of numbers", j);
      ok = false;
      return v;
    }
    v[static_cast<int>(i)] = ReadFloat(j[i], 0.0f, ctx);
  }
  return v;
}

namespace {
// Writes `out` only once every digit has parsed, so a rejected string leaves the caller's colour
// as it was.
bool ParseHexColor(const std::string& s, Color& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  // Alpha starts at 255, so the seven-character form is opaque.
  unsigned values[4] = {0, 0, 0, 255};
  // Runs three times for seven characters and four times for nine. In "#FF8000", i = 1 reads '8'
  // and '0', giving 8 * 16 + 0 = 128, stored as 128 / 255, about 0.502.
  for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
    unsigned v = 0;
    for (size_t k = 0; k < 2; ++k) {
      char ch = s[1 + i * 2 + k];
      v <<= 4;
      if (ch >= '0' && ch <= '9') v |= static_cast<unsigned>(ch - '0');
      else if (ch >= 'a' && ch <= 'f') v |= static_cast<unsigned>(ch - 'a' + 10);
      else if (ch >= 'A' && ch <= 'F') v |= static_cast<unsigned>(ch - 'A' + 10);
      else return false;
    }
    values[i] = v;
  }
  out = {values[0] / 255.0f, values[1] / 255.0f, values[2] / 255.0f, values[3] / 255.0f};
  return true;
}
}  // namespace

// On false the failure has already been reported and `out` is unchanged, so callers need only skip
// the value.
bool LoadColorValue(const Json& j, Color& out, LoadContext& ctx) {
  if (j.is_string()) {
    if (ParseHexColor(j.get<std::string>(), out)) return true;
    ctx.Fail("a colour as #RRGGBB, #RRGGBBAA or [r, g, b, a]", j);
    return false;
  }
  // The size is checked here because LoadVec would also take two numbers.
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    bool ok = true;
    Vec4 v = LoadVec(j, 4, ctx, ok);
    if (!ok) return false;
    // With three numbers LoadVec leaves w at 0, which would make the colour fully transparent, so
    // alpha is set to 1 instead.
    out = {v.x, v.y, v.z, j.size() == 4 ? v.w : 1.0f};
    return true;
  }
  ctx.Fail("a colour as #RRGGBB, #RRGGBBAA or [r, g, b, a]", j);
  return false;
}

// Accepts one colour, a list of colours, or an object with "colors" and "alphas". A list that
// starts with a number is a single colour, as in [1, 0, 0]; otherwise each element is a colour of
// its own.
void LoadGradientValue(const Json& j, Gradient& out, LoadContext& ctx) {
  Color c;
  if (j.is_string() || (j.is_array() && !j.empty() && j[0].is_number())) {
    if (LoadColorValue(j, c, ctx)) out = Gradient::Solid(c);
    return;
  }
  if (j.is_array()) {  // colours spread evenly from 0 to 1
    Gradient g;
    g.colorKeys.clear();
    g.alphaKeys.clear();
    for (size_t i = 0; i < j.size(); ++i) {
      auto at = ctx.Enter(i);
      // Three colours land at 0, 0.5 and 1. A single colour is put at 0, which avoids dividing 0
      // by 0. A colour that fails to load is dropped, but the others keep the times their index
      // gives them.
      float t = j.size() == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(j.size() - 1);
      if (LoadColorValue(j[i], c, ctx)) {
        g.colorKeys.push_back({c, t});
        g.alphaKeys.push_back({c.a, t});
      }
    }
    if (!g.colorKeys.empty()) out = g;
    return;
  }
  if (!j.is_object()) {
    ctx.Fail("a gradient", j);
    return;
  }
  // Starts from a default gradient rather than from `out`, so a list that isn't given keeps the
  // default keys, not the earlier ones of the field.
  Gradient g;
  if (const Json* colors = ReadArray(j, "colors", ctx)) {
    auto step = ctx.Enter("colors");
    g.colorKeys.clear();
    for (size_t i = 0; i < colors->size(); ++i) {
      auto at = ctx.Enter(i);
      const Json& k = (*colors)[i];
      Gradient::ColorKey key;
      if (!ExpectObject(k, ctx)) continue;
      auto color = k.find("color");
      bool ok = false;
      {
        auto step = ctx.Enter("color");
        if (color == k.end()) ctx.FailMissing("a colour");
        else ok = LoadColorValue(*color, key.color, ctx);
      }
      if (!ok) continue;
      key.time = ReadFloat(k, "time", 0.0f, ctx);
      g.colorKeys.push_back(key);
    }
  }
  if (const Json* alphas = ReadArray(j, "alphas", ctx)) {
    auto step = ctx.Enter("alphas");
    g.alphaKeys.clear();
    for (size_t i = 0; i < alphas->size(); ++i) {
      auto at = ctx.Enter(i);
      const Json& k = (*alphas)[i];
      if (!ExpectObject(k, ctx)) continue;
      g.alphaKeys.push_back({ReadFloat(k, "alpha", 1.0f, ctx), ReadFloat(k, "time", 0.0f, ctx)});
    }
  }
  out = g;
}

// Replaces the whole list; anything but an array leaves the old bindings in place. Malformed
// entries are skipped, so later bindings can end up at a lower index than in the JSON.
void LoadEventBindings(const Json& j, std::vector<EventBinding>& out, LoadContext& ctx) {
  if (!j.is_array()) {
    ctx.Fail("a list of {target, handler, arg}", j);
    return;
  }
  out.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& b = j[i];
    auto at = ctx.Enter(i);
    if (!b.is_object() || !b.contains("target") || !b.contains("handler") || !b["handler"].is_string()) {
      ctx.Fail("{target, handler, arg}", b);
      continue;
    }
    EventBinding binding;
    binding.handler = b["handler"].get<std::string>();
    // A binding's target has no fixed type, so the filter accepts every component; the handler is
    // checked against the concrete type afterwards.
    Component* c = ctx.resolveComponent
                       ? ctx.resolveComponent(b["target"], [](const Component*) { return true; }, ctx)
                       : nullptr;
    binding.target = Ref<Component>(c);
    if (c) {
      const ComponentType* type = ComponentRegistry::Of(*c);
      if (!type || !type->FindHandler(binding.handler)) {
        // An unknown handler is reported here but the binding is still added, as is one whose
        // target didn't resolve.
        ctx.Fail("a handler registered for " + (type ? type->name : std::string("that component")), b["handler"]);
      }
    }
    if (auto a = b.find("arg"); a != b.end()) {
      auto step = ctx.Enter("arg");
      // Integers are tested before numbers in general, because is_number() is true for both: 2
      // becomes an int and 2.0 a float. An explicit null leaves the argument empty, just as a
      // missing "arg" does.
      if (a->is_boolean()) binding.arg = a->get<bool>();
      else if (a->is_number_integer()) binding.arg = ReadInt(*a, 0, ctx);
      else if (a->is_number()) binding.arg = ReadFloat(*a, 0.0f, ctx);
      else if (a->is_string()) binding.arg = a->get<std::string>();
      else if (a->is_object() && a->contains("object") && ctx.resolveObject)
        binding.arg = Ref<SceneObject>(ctx.resolveObject((*a)["object"], ctx));
      else if (!a->is_null()) ctx.Fail("a bool, number, string or {object: path}", *a);
    }
    out.push_back(std::move(binding));
  }
}

}  // namespace engine
