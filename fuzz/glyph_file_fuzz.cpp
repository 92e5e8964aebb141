// Glyph stroke files (assets/glyphs/*.json): parsed, then the first glyphs that survive are
// built into the geometry the game makes its templates from. Building costs tens of
// milliseconds a glyph, so only a few per input: every glyph goes through the same code,
// and a whole set each time would leave the fuzzer a handful of inputs a second. (The
// validator's simulated tracing is left out too: it is a content check, and slower still.)
#include <algorithm>

#include "fuzz/fuzz_engine.h"
#include "game/tracing/glyph/glyph_data.h"
#include "game/tracing/glyph/glyph_geometry.h"

using namespace scrivlet::glyph;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GlyphSet set = ParseGlyphSet(fuzzing::Text(data, size), "fuzz.json");
  const size_t built = std::min<size_t>(set.glyphs.size(), 2);
  for (size_t i = 0; i < built; ++i) (void)BuildGlyph(set.glyphs[i]);
  return 0;
}
