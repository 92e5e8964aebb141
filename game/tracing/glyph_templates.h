#pragma once
// Item templates (letters, digits, shapes) built in code from the glyph stroke data, in
// the structure the tracing components expect:
//
//   <Name>                  Shape, Animator ("Completed": a happy pulse)
//     Content               Image: the printed item on its writing lines
//       Paths
//         Path-1-2          TracingPath
//           Fill            [tag Fill] filled Image, the stroke in white
//           Curve           Curve
//             Point ...     [tag Point] CircleCollider2D, nearer than the body
//           Body            [tag Collider] EdgeCollider2D capsules along the stroke
//           Start, Finish   the number markers: Image + Animator ("Select": a pulse)
//         Path-2-3 ...
//
// Sizes are canvas units (one per pixel of the 1920 x 1080 reference screen), so a
// template lives under the scene's canvas. The pictures (printed item, stroke fills,
// markers) are drawn into textures once, at the size they have on screen.
//
// Building a glyph's geometry costs tens of milliseconds, so a template is first declared
// (its root only: enough for a catalogue to list it) and built the first time something
// is about to copy it (EnsureGlyphTemplate).
#include <string>
#include <string_view>

#include "engine/scene/scene_object.h"
#include "game/tracing/glyph/glyph_data.h"
#include "game/tracing/glyph/glyph_geometry.h"

namespace scrivlet {

// Where the writing lines go behind a set's items.
enum class GuideLines { None, ThreeLines, FourLines };

struct GlyphLayout {
  float capHeight = 600;  // canvas units per cap height
  // The height, in cap heights above the baseline, that sits at the template's origin:
  // the middle of the lines the set is written on.
  float centreHeight = 0.5f;
  GuideLines guide = GuideLines::ThreeLines;
  // World units per canvas unit on the reference screen (the curve smooths in world units).
  float worldPerUnit = 0.01f;
};

// Capitals, digits and shapes between the top line and the baseline; small letters with
// their descenders, a little smaller.
GlyphLayout LayoutForSet(std::string_view set);

// The glyph stroke data of the four sets (assets/glyphs), read once per process.
const std::vector<glyph::GlyphSet>& GlyphSets();
const glyph::GlyphData* FindGlyph(std::string_view set, std::string_view name);

// A glyph's geometry at its set's layout, built once per process.
const glyph::GlyphGeometry& GlyphGeometryFor(const glyph::GlyphData& data);

// Declares the template `name` for a glyph: a root with its Shape and Animator, built in
// full on first use. Replaces a template of that name.
engine::SceneObject* DeclareGlyphTemplate(const std::string& name, const glyph::GlyphData& data);
// Builds a declared template's hierarchy if it isn't built yet. Anything else is left
// alone (true); false when `root` is null.
bool EnsureGlyphTemplate(engine::SceneObject* root);
// Drops what building made (the hierarchy under the root, with the pictures it holds); the
// template stays declared and is built again on its next use. For a caller that has taken
// what it needed from a copy (the album, which keeps a small picture of each item).
void ReleaseGlyphTemplate(engine::SceneObject* root);
// Declared and built at once.
engine::SceneObject* BuildGlyphTemplate(const std::string& name, const glyph::GlyphData& data);

}  // namespace scrivlet
