#pragma once
// Checks a glyph against the handwriting model and proves it traceable: a simulated finger
// traces every stroke from both ends, slowly and fast, through the real fill rules.
#include <string>
#include <string_view>
#include <vector>

#include "game/tracing/glyph/glyph_data.h"
#include "game/tracing/glyph/glyph_geometry.h"

namespace scrivlet::glyph {

struct ValidationOptions {
  // A start point must be this far from other strokes' checkpoints, unless the two printed
  // strokes touch there.
  float fingerWidth = 0.2f;
  float slowStep = 0.03f;     // finger travel per frame: these two must complete the stroke,
  float mediumStep = 0.06f;
  float fastStep = 0.15f;     // this one must pass every checkpoint in order
  float pivotError = 0.006f;  // the traces must also complete with the pivot this far off
  float minEndGap = 0.15f;    // a stroke's two ends, both touchable at first, this far apart
  float guideTolerance = 0.03f;
  // A finger going on from one stroke into the next without lifting may be this far off
  // the printed way (most of half the stroke width), to either side.
  float flowWobble = 0.06f;
};

struct Finding {
  std::string glyph;  // "Lowercase/b"
  int stroke = 0;     // 1-based; 0 for the glyph as a whole
  std::string what;
};
std::string ToString(const Finding& f);

std::vector<Finding> ValidateGlyph(const GlyphData& data, const GlyphGeometry& geometry,
                                   const ValidationOptions& options = {});

// Every glyph of every set, plus: each set holds exactly the model's glyphs.
std::vector<Finding> ValidateSets(const std::vector<GlyphSet>& sets, const BuildOptions& build = {},
                                  const ValidationOptions& options = {});

// The model's turning of each radial stroke in order: 'a' anticlockwise, 'c' clockwise
// (on screen). Empty for glyphs without curves.
std::string ExpectedTurns(std::string_view set, std::string_view glyph);
// The glyph names of a set in the model, in teaching order.
std::vector<std::string> ModelGlyphNames(std::string_view set);

// "Path-3-4" -> 3, 4. False unless the second and third "-"-separated parts are integers.
bool ParseStrokeName(std::string_view name, int& from, int& to);

}  // namespace scrivlet::glyph
