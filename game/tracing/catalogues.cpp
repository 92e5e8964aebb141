#include "game/tracing/catalogues.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/scene/fields.h"
#include "engine/scene/loader.h"
#include "game/tracing/glyph_templates.h"

namespace scrivlet {

using namespace engine;

namespace {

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
  if (const auto* g = FindGlyph(set, name)) return g;
  std::string n = Normalised(name);
  if (const auto* g = FindGlyph(set, n)) return g;
  const std::string suffix = "_line";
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
  Json source = Json::parse(jsonText, nullptr, false);
  if (source.is_discarded() || !source.is_object()) {
    Log::Error(fileLabel + ": not a catalogue (a JSON object with \"shapes\")");
    source = Json::object();
  }
  Json manager = {{"type", "ShapesManager"}};
  for (const char* field : kCatalogueFields)
    if (auto it = source.find(field); it != source.end() && !it->is_null()) manager[field] = *it;

  Json entries = Json::array();
  const Json shapes = source.value("shapes", Json::array());
  if (!shapes.is_array()) Log::Error(fileLabel + ": shapes: expected a list of entries");
  for (size_t i = 0; shapes.is_array() && i < shapes.size(); ++i) {
    const Json& e = shapes[i];
    const std::string where = fileLabel + ": shapes[" + std::to_string(i) + "]";
    if (!e.is_object()) {
      Log::Error(where + ": expected an entry object");
      continue;
    }
    Json entry = Json::object();
    for (const char* field : kEntryFields)
      if (auto it = e.find(field); it != e.end() && !it->is_null()) entry[field] = *it;
    const Json t = e.value("template", Json());
    const std::string name = t.is_object() ? t.value("name", "") : "";
    std::string glyphName = t.is_object() ? t.value("glyph", t.value("text", "")) : "";
    const glyph::GlyphData* data = glyphName.empty() ? nullptr : FindEntryGlyph(glyphSet, glyphName);
    if (name.empty() || !data) {
      Log::Error(where + ".template: expected {\"name\", \"text\" or \"glyph\"} naming a glyph of the set " +
                 glyphSet + (glyphName.empty() ? std::string() : ", there is no glyph " + glyphName));
    } else {
      DeclareGlyphTemplate(name, *data);
      entry["template"] = {{"template", name}};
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
    if (made[c.object]) continue;
    const std::string file = Paths::Asset(std::string("content/") + c.file);
    std::ifstream in(file);
    std::stringstream text;
    if (in) text << in.rdbuf();
    else Log::Error(file + ": can't be read; the catalogue " + std::string(c.object) + " is empty");
    made[c.object] = Ref<SceneObject>(CatalogueTemplateFromJson(c.object, text.str(), c.glyphSet, file));
  }
  // Typed words: an empty catalogue that the custom-word screen fills.
  if (!made["SShapesManager"]) {
    Json root = {{"name", "SShapesManager"}, {"components", Json::array({{{"type", "ShapesManager"}}})}};
    made["SShapesManager"] = Ref<SceneObject>(Templates::FromJson("SShapesManager", root, "SShapesManager"));
  }
}

void PrepareItemTemplate(SceneObject* itemTemplate) { EnsureGlyphTemplate(itemTemplate); }

}  // namespace scrivlet
