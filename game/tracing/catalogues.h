#pragma once
// The tracing catalogues as persistent manager templates, made from the authored lists
// (assets/content/catalogue_*.json) and the glyph templates: "Uppercase", "Lowercase",
// "Numbers" and "Shapes", plus the empty "SShapesManager" that typed words use. A scene's
// SingletonManager names them ({"template": "Uppercase"}) and instantiates them once per
// process.
//
// An entry's template is written {"name": "A-letter", "text": "A"} (a letter or digit of
// the catalogue's glyph set) or {"name": "circle-shape", "glyph": "circle"}. Entries
// whose glyph doesn't exist are logged and left without a template (the catalogue drops
// them on creation). Words and sentences are traced letter by letter and are not
// catalogues of single glyphs: their lists are not read here.
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"

namespace scrivlet {

struct CatalogueSource {
  const char* object;  // the catalogue's object name, which the selection refers to
  const char* file;    // under assets/content/
  const char* glyphSet;
};
inline constexpr CatalogueSource kTracingCatalogues[] = {
    {"Uppercase", "catalogue_uppercase.json", "Uppercase"},
    {"Lowercase", "catalogue_lowercase.json", "Lowercase"},
    {"Numbers", "catalogue_numbers.json", "Numbers"},
    {"Shapes", "catalogue_shapes.json", "Shapes"},
};

// Creates the catalogue templates that don't exist yet (in this engine session). Cheap
// once done; the glyph templates themselves are built on first use.
void RegisterCatalogueTemplates();

// One catalogue template from authored JSON text (tests, other content).
engine::SceneObject* CatalogueTemplateFromJson(const std::string& object, const std::string& jsonText,
                                               const std::string& glyphSet, const std::string& fileLabel);

// What must be done to an item's template before it is copied into a scene: letters are
// built in full the first time.
void PrepareItemTemplate(engine::SceneObject* itemTemplate);

}  // namespace scrivlet
