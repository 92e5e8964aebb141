#pragma once
// How long a slow, careful child takes to trace an item: the star period of every
// catalogue entry is at least this, so that care earns three stars.
//
// The pace is 80 canvas units a second on the 1920 x 1080 reference canvas (the slow end
// of what young children manage when they follow a stroke carefully, 80-140), plus a
// pause of 1.5 s per stroke to find its start and 2 s to begin.
#include "game/tracing/glyph/glyph_geometry.h"

namespace scrivlet {

inline constexpr float kCarefulPace = 80;            // canvas units a second
inline constexpr float kCarefulPausePerStroke = 1.5f;  // seconds
inline constexpr float kCarefulStart = 2;            // seconds

// `canvasPerCap`: canvas units per cap height of the item's set as the level shows it.
float CarefulTracingSeconds(const glyph::GlyphGeometry& g, float canvasPerCap);

}  // namespace scrivlet
