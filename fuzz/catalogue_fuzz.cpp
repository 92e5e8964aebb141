// Content catalogues (assets/content/catalogue_*.json): the catalogue template is made
// from the text, copied (so the catalogue's own start-up runs over its entries) and its
// first item is prepared as a level would before copying it. (Preparing builds a whole
// letter with its pictures: every entry each time would leave a few inputs a second.)
#include <string>

#include "engine/scene/loader.h"
#include "engine/scene/scene.h"
#include "fuzz/fuzz_engine.h"
#include "game/tracing/catalogues.h"
#include "game/core/shapes_manager.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::StartEngine();
  // Letters and shapes are named differently ("text" against "glyph"); take both sets.
  const char* set = size % 2 ? "Uppercase" : "Shapes";
  SceneObject* t = scrivlet::CatalogueTemplateFromJson("FuzzCatalogue", std::string(fuzzing::Text(data, size)), set,
                                                       "fuzz.json");
  if (!t) return 0;
  SceneObject* copy = Instantiate(t);
  auto* manager = copy ? copy->GetComponent<scrivlet::ShapesManager>() : nullptr;
  if (manager && !manager->shapes.empty()) scrivlet::PrepareItemTemplate(manager->shapes.front().templateObject.Get());
  if (copy) SceneObject::DestroyImmediate(copy);
  return 0;
}
