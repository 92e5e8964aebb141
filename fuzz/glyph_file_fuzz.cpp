// Glyph stroke files (assets/glyphs/*.json): parsed, then every glyph that survives is
// built into the geometry the game makes its templates from. (The validator's simulated
// tracing is left out: it is a content check, and a hundred times slower.)
#include "fuzz/fuzz_engine.h"
#include "game/tracing/glyph/glyph_data.h"
#include "game/tracing/glyph/glyph_geometry.h"

using namespace scrivlet::glyph;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GlyphSet set = ParseGlyphSet(fuzzing::Text(data, size), "fuzz.json");
  for (const GlyphData& g : set.glyphs) {
    (void)BuildGlyph(g);
  }
  return 0;
}
