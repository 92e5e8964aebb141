/*
 * Builds a ShapesManager template for each tracing catalogue from its JSON file under content/.
 * RegisterCatalogueTemplates reads the files and passes the text to CatalogueTemplateFromJson,
 * which copies the known fields, declares a glyph template for each usable entry and hands the
 * assembled JSON to Templates::FromJson. The results are kept by object name, so a repeated call
 * builds only what is still lacking. Bad input is logged and loading goes on with what remains.
 */
#include "game/tracing/catalogues.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/scene/fields.h"
#include "engine/scene/json_read.h"
#include "engine/scene/loader.h"
#include "game/tracing/glyph_templates.h"

namespace scrivlet {

using namespace engine;

namespace {

// A function-local static is built on first use, so it does not depend on the order in which other
// files' globals are initialised.
std::map<std::string, Ref<SceneObject>>& Made() {
  static std::map<std::string, Ref<SceneObject>> made;
  return made;
}

std::string Normalised(std::string s) {
  for (char& c : s)
    if (c == '-' || c == ' ') c = '_';
  return s;
}

// A shape may be named with dashes for the glyph's underscores, and "diagonal-line" for
// the glyph "diagonal".
const glyph::GlyphData* FindEntryGlyph(const std::string& set, const std::string& name) {
  // The name as written is tried first, so a looser spelling never displaces an exact match.
  // "diagonal-line" is then tried as "diagonal_line" and last as "diagonal".
  if (const auto* g = FindGlyph(set, name)) return g;
  std::string n = Normalised(name);
  if (const auto* g = FindGlyph(set, n)) return g;
  const std::string suffix = "_line";
  // The strict comparison leaves at least one character: a bare "_line" is not cut down to an
  // empty name.
  if (n.size() > suffix.size() && n.ends_with(suffix)) return FindGlyph(set, n.substr(0, n.size() - suffix.size()));
  return nullptr;
}

// The catalogue's own fields as the component loader reads them.
constexpr const char* kCatalogueFields[] = {"collectedStars", "shapeLabel",          "shapePrefix",
                                            "sceneName",      "albumTitle",          "albumShapeScaleFactor",
                                            "AlbumShapeLineWidth", "GameShapeLineWidth", "AlbumCompoundShapeLineWidth",
                                            "GameCompoundShapeLineWidth", "lastSelectedGroup", "tracingMode",
                                            "testMode",       "enableTracingLimit"};
constexpr const char* kEntryFields[] = {"showContents", "picture", "clip", "starsTimePeriod"};

}  // namespace

SceneObject* CatalogueTemplateFromJson(const std::string& object, const std::string& jsonText,
                                       const std::string& glyphSet, const std::string& fileLabel) {
  JsonContext ctx(fileLabel);
  Json source;
  if (!ParseJsonText(jsonText, fileLabel, source) || !source.is_object()) {
    Log::Error(fileLabel + ": not a catalogue (a JSON object with \"shapes\"); the catalogue " + object +
               " is empty");
    // An empty object lets the steps below run as usual and still return a template, one without
    // shapes.
    source = Json::object();
  }
  // The catalogue's own fields and the entries' are handed to the component loader, which
  // checks each one against its field and names it in errors.
  Json manager = {{"type", "ShapesManager"}};
  // Keys outside the list are not copied, and a null counts as absent, so the component keeps its
  // default for that field.
  for (const char* field : kCatalogueFields)
    if (auto it = source.find(field); it != source.end() && !it->is_null()) manager[field] = *it;

  Json entries = Json::array();
  const Json* shapes = ReadArray(source, "shapes", ctx);
  auto inShapes = ctx.Enter("shapes");
  for (size_t i = 0; shapes && i < shapes->size(); ++i) {
    const Json& e = (*shapes)[i];
    auto at = ctx.Enter(i);
    // An element that is not an object is left out altogether, so the entries after it move up one
    // place.
    if (!ExpectObject(e, ctx)) continue;
    Json entry = Json::object();
    for (const char* field : kEntryFields)
      if (auto it = e.find(field); it != e.end() && !it->is_null()) entry[field] = *it;
    // An entry whose template can't be made is kept without one: the catalogue drops it.
    if (const Json* t = ReadObject(e, "template", ctx, JsonNeed::Required)) {
      auto inTemplate = ctx.Enter("template");
      const std::string name = ReadString(*t, "name", "", ctx, JsonNeed::Required);
      // "glyph" wins when both keys are present; "text" is read only without it. An empty result
      // finds no glyph and is reported below.
      const std::string glyphName =
          t->contains("glyph") ? ReadString(*t, "glyph", "", ctx) : ReadString(*t, "text", "", ctx);
      const glyph::GlyphData* data = glyphName.empty() ? nullptr : FindEntryGlyph(glyphSet, glyphName);
      if (!data) {
        ctx.Fail("a \"text\" or \"glyph\" naming a glyph of the set " + glyphSet, *t);
      } else if (!name.empty()) {
        // The entry refers to the template only by name, so the template is declared before the
        // manager's JSON is loaded at the end.
        DeclareGlyphTemplate(name, *data);
        entry["template"] = {{"template", name}};
      }
    }
    entries.push_back(entry);
  }
  manager["shapes"] = entries;
  Json root = {{"name", object}, {"components", Json::array({manager})}};
  return Templates::FromJson(object, root, fileLabel);
}

void RegisterCatalogueTemplates() {
  auto& made = Made();
  for (const CatalogueSource& c : kTracingCatalogues) {
    // Looking up a new name inserts an empty Ref, which tests false and lets the catalogue be
    // built.
    if (made[c.object]) continue;
    const std::string file = Paths::Asset(std::string("content/") + c.file);
    std::ifstream in(file);
    std::stringstream text;
    // An unreadable file leaves the text empty, and the catalogue is still made, without shapes,
    // so that its name exists.
    if (in) text << in.rdbuf();
    else Log::Error(file + ": can't be read; the catalogue " + std::string(c.object) + " is empty");
    made[c.object] = Ref<SceneObject>(CatalogueTemplateFromJson(c.object, text.str(), c.glyphSet, file));
  }
  // Typed words: an empty catalogue that the custom-word screen fills.
  if (!made["SShapesManager"]) {
    // The name must match kCustomWordCatalogue in win_dialog.cpp, which recognises typed words by
    // it.
    Json root = {{"name", "SShapesManager"}, {"components", Json::array({{{"type", "ShapesManager"}}})}};
    made["SShapesManager"] = Ref<SceneObject>(Templates::FromJson("SShapesManager", root, "SShapesManager"));
  }
}

void PrepareItemTemplate(SceneObject* itemTemplate) { EnsureGlyphTemplate(itemTemplate); }

}  // namespace scrivlet
