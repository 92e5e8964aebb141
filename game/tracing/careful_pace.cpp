/*
 * Adds up a slow tracing time: a start allowance, then each stroke's length at the careful pace
 * plus a pause.
 */
#include "game/tracing/careful_pace.h"

namespace scrivlet {

// Two strokes totalling 400 canvas units give 2 + 400 / 80 + 2 * 1.5 = 10 s.
float CarefulTracingSeconds(const glyph::GlyphGeometry& g, float canvasPerCap) {
  float seconds = kCarefulStart;
  for (const glyph::StrokeGeometry& s : g.strokes)
    seconds += glyph::PathLength(s.path) * canvasPerCap / kCarefulPace + kCarefulPausePerStroke;
  return seconds;
}

}  // namespace scrivlet
