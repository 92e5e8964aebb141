// Every item's star period leaves a slow, careful child three stars.
#include "game/tracing/careful_pace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/tracing/catalogues.h"
#include "game/tracing/glyph/glyph_data.h"
#include "game/tracing/glyph_templates.h"

using namespace scrivlet;

namespace {

// As the catalogue reader finds an entry's glyph: dashes for underscores, and
// "diagonal-line" for "diagonal".
const glyph::GlyphData* Find(const glyph::GlyphSet& set, std::string name) {
  // The name as given is tried first, so a glyph whose own name holds a dash or a space wins over
  // the rewritten form.
  if (const auto* g = set.Find(name)) return g;
  for (char& c : name)
    if (c == '-' || c == ' ') c = '_';
  if (const auto* g = set.Find(name)) return g;
  // By now "diagonal-line" reads "diagonal_line"; cutting the last five characters leaves
  // "diagonal". This comes last so that a glyph named in full with "_line" is found before the
  // shorter one.
  if (name.ends_with("_line")) return set.Find(name.substr(0, name.size() - 5));
  return nullptr;
}

TEST(CarefulPace, EveryStarPeriodLeavesACarefulChildThreeStars) {
  const auto sets = glyph::LoadGlyphSets(std::string(SCRIVLET_SOURCE_DIR) + "/assets/glyphs");
  int checked = 0;
  for (const CatalogueSource& c : kTracingCatalogues) {
    SCOPED_TRACE(c.file);
    const glyph::GlyphSet* set = nullptr;
    for (const auto& s : sets)
      if (s.name == c.glyphSet) set = &s;
    // A miss ends the whole test here, since the set is dereferenced for each entry below.
    ASSERT_NE(set, nullptr);
    std::ifstream in(std::string(SCRIVLET_SOURCE_DIR) + "/assets/content/" + c.file);
    const nlohmann::json catalogue = nlohmann::json::parse(in);
    const GlyphLayout layout = LayoutForSet(c.glyphSet);
    glyph::BuildOptions o;
    // The glyph is built at the size its catalogue's layout gives it, not at the default scale.
    o.worldScale = layout.capHeight * layout.worldPerUnit;
    const auto& entries = catalogue.at("shapes");
    for (size_t i = 0; i < entries.size(); ++i) {
      const auto& t = entries[i].at("template");
      const std::string name = t.value("glyph", t.value("text", ""));
      const glyph::GlyphData* data = Find(*set, name);
      ASSERT_NE(data, nullptr) << name;
      const float careful = CarefulTracingSeconds(glyph::BuildGlyph(*data, o), layout.capHeight);
      // A missing star period makes at() throw, so such an entry fails the test instead of being
      // passed over.
      EXPECT_GE(entries[i].at("starsTimePeriod").get<float>(), careful)
          << c.file << " entry " << i << " (" << name << "): a careful child needs " << std::ceil(careful) << " s";
      ++checked;
    }
  }
  // Empty catalogues would run no comparison at all and still pass without this count.
  EXPECT_GT(checked, 0);
}

}  // namespace
