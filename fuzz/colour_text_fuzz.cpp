// Colour text: the stored form of a traced stroke's colour ("r,g,b,a", which a player or a
// broken store can change by hand) and the authored form in scenes ("#RRGGBB[AA]").
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/scene/fields.h"
#include "fuzz/fuzz_engine.h"
#include "game/core/common_util.h"

using scrivlet::CommonUtil;

namespace {
bool Finite(const engine::Color& c) {
  return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-6f * std::max(1.0f, std::fabs(a)); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzzing::Text(data, size));

  // What is stored reads back as the same colour (to the 7 digits it is written with).
  engine::Color c = CommonUtil::StringRGBAToColor(text);
  if (Finite(c)) {
    engine::Color again = CommonUtil::StringRGBAToColor(CommonUtil::ColorToStringRGBA(c));
    if (!Near(c.r, again.r) || !Near(c.g, again.g) || !Near(c.b, again.b) || !Near(c.a, again.a)) std::abort();
  }

  // Authored colours come out of the JSON parser, so they are always valid UTF-8.
  engine::Json authored(text);
  try {
    (void)authored.dump();
  } catch (const engine::Json::exception&) {
    return 0;
  }
  engine::LoadContext ctx;
  ctx.file = "fuzz.json";
  engine::Color hex{0, 0, 0, 0};
  if (engine::LoadColorValue(authored, hex, ctx)) {
    if (!Finite(hex) || hex.r < 0 || hex.r > 1 || hex.a < 0 || hex.a > 1) std::abort();
  } else if (ctx.errors == 0) {
    std::abort();  // refused without a word
  }
  return 0;
}
