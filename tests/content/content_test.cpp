// Checks the authored content under assets/content/ against the assets it names and
// the rules the activities rely on: every picture and clip exists, every word can be
// traced with the glyphs we have, and each list has the shape its activity expects.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kAssets = fs::path(SCRIVLET_SOURCE_DIR) / "assets";

json Load(const std::string& name) {
  std::ifstream in(kAssets / "content" / name);
  if (!in) {
    ADD_FAILURE() << "cannot open assets/content/" << name;
    return json::object();
  }
  return json::parse(in);  // a syntax error throws and fails the test with its position
}

// The glyph set: capital and small letters and digits. Sentences may also hold single
// spaces between words (never at either end, never two in a row).
bool IsGlyph(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
bool IsTraceableWord(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), IsGlyph);
}
bool IsTraceableSentence(const std::string& s) {
  if (s.empty() || s.front() == ' ' || s.back() == ' ' || s.find("  ") != std::string::npos) return false;
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || IsGlyph(c); });
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Every string that names an asset file (by its extension) must exist under assets/.
void CollectAssetPaths(const json& j, const std::string& where, std::vector<std::string>& missing) {
  if (j.is_object()) {
    for (auto& [k, v] : j.items()) CollectAssetPaths(v, where + "/" + k, missing);
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) CollectAssetPaths(j[i], where + "/" + std::to_string(i), missing);
  } else if (j.is_string()) {
    const std::string s = j.get<std::string>();
    const bool isAsset = s.ends_with(".png") || s.ends_with(".ogg") || s.ends_with(".ttf");
    if (isAsset && !fs::is_regular_file(kAssets / s)) missing.push_back(where + " -> " + s);
  }
}

std::vector<std::string> ContentFiles() {
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(kAssets / "content"))
    if (e.path().extension() == ".json") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool IsFile(const json& j) {
  return j.is_string() && fs::is_regular_file(kAssets / j.get<std::string>());
}

}  // namespace

TEST(Content, EveryFileParsesAndEveryNamedAssetExists) {
  const auto names = ContentFiles();
  ASSERT_GE(names.size(), 5u);
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    std::vector<std::string> missing;
    CollectAssetPaths(Load(name), name, missing);
    EXPECT_TRUE(missing.empty()) << "missing assets:\n" << [&] {
      std::string s;
      for (auto& m : missing) s += "  " + m + "\n";
      return s;
    }();
  }
}

TEST(Content, TheSameChecksCatchABrokenEntry) {
  // The walker must see paths at any depth, and the glyph rules must refuse what the
  // glyph builder has no letter for.
  json broken = {{"shapes", {{{"picture", "images/pictures/no-such-thing.png"}, {"clip", "audio/voice/cat.ogg"}}}}};
  std::vector<std::string> missing;
  CollectAssetPaths(broken, "x", missing);
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_NE(missing[0].find("x/shapes/0/picture"), std::string::npos);

  for (const char* bad : {"", "ca t", "café", "don't", "a-b", "cat!"}) EXPECT_FALSE(IsTraceableWord(bad)) << bad;
  for (const char* bad : {"", " I see", "I see ", "I  see", "I see.", "Hi,you"}) EXPECT_FALSE(IsTraceableSentence(bad)) << bad;
  EXPECT_TRUE(IsTraceableWord("Zebra9"));
  EXPECT_TRUE(IsTraceableSentence("I see a cat"));
}

TEST(Content, TracingCatalogues) {
  struct Case {
    const char* file;
    size_t minEntries;
    size_t minLength, maxLength;
    bool sentence;
  };
  const Case cases[] = {
      {"catalogue_words.json", 30, 3, 6, false},
      {"catalogue_sentences.json", 15, 7, 20, true},
      {"catalogue_uppercase.json", 26, 1, 1, false},
      {"catalogue_lowercase.json", 26, 1, 1, false},
      {"catalogue_numbers.json", 10, 1, 1, false},
  };
  std::set<std::string> catalogueNames;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const json cat = Load(c.file);
    ASSERT_TRUE(cat.contains("shapes"));
    EXPECT_NE(cat.value("name", ""), "SShapesManager") << "that catalogue is reserved for typed words";
    EXPECT_TRUE(catalogueNames.insert(cat.value("name", "")).second) << "two catalogues share a name";
    EXPECT_GE(cat["shapes"].size(), c.minEntries);
    std::set<std::string> texts;
    for (const auto& e : cat["shapes"]) {
      const std::string text = e["template"].value("text", "");
      SCOPED_TRACE(text);
      EXPECT_TRUE(c.sentence ? IsTraceableSentence(text) : IsTraceableWord(text));
      EXPECT_GE(text.size(), c.minLength);
      EXPECT_LE(text.size(), c.maxLength);
      EXPECT_TRUE(texts.insert(text).second) << "listed twice";
      // Templates are found by the text before the first "-" of their name.
      const std::string tname = e["template"].value("name", "");
      EXPECT_EQ(tname.substr(0, tname.find('-')), text);
      EXPECT_TRUE(IsFile(e["clip"]));
      EXPECT_GT(e.value("starsTimePeriod", 0), 0);
      // Words and sentences always come with a picture; a letter or digit may go without.
      if (c.minLength > 1) {
        EXPECT_TRUE(IsFile(e["picture"]));
      }
    }
  }
  const json shapes = Load("catalogue_shapes.json");
  EXPECT_EQ(shapes.value("shapeLabel", ""), "Shapes");
  for (const auto& e : shapes["shapes"]) EXPECT_TRUE(IsFile(e["clip"])) << e.dump();
}

TEST(Content, LetterConnect) {
  const json lc = Load("letter_connect.json");
  std::set<std::string> templates;
  for (const auto& t : lc["alphabetSoupTemplates"]) templates.insert(t.value("name", ""));
  const auto& cats = lc["alphabetSoupWords"];
  EXPECT_GE(cats.size(), 3u);
  for (const auto& cat : cats) {
    SCOPED_TRACE(cat.value("name", ""));
    EXPECT_GE(cat["alphabetSoupWords"].size(), 10u);
    EXPECT_TRUE(IsFile(cat["titleImage"]));
    for (const auto& w : cat["alphabetSoupWords"]) {
      const std::string word = w.value("name", "");
      SCOPED_TRACE(word);
      EXPECT_TRUE(IsTraceableWord(word));
      EXPECT_GE(word.size(), 2u);
      EXPECT_LE(word.size(), 8u);
      // The word is played in capitals: each of its letters needs a letter template.
      for (char c : Upper(word)) EXPECT_TRUE(templates.count(std::string(1, c))) << c;
      EXPECT_TRUE(IsFile(w["image"]));
      EXPECT_TRUE(IsFile(w["audioClip"]));
    }
  }
}

TEST(Content, MatchIt) {
  const json mi = Load("match_it.json");
  std::map<std::string, int> groupsOfType;
  for (const auto& g : mi["matchItGroup"]) {
    const std::string type = g.value("matchingType", "");
    SCOPED_TRACE(g.value("name", ""));
    ++groupsOfType[type];
    const auto& pairs = g["pairs"];
    EXPECT_GE(pairs.size(), 5u);
    EXPECT_LE(pairs.size(), 12u);
    EXPECT_TRUE(IsFile(g["albumImage"]));
    std::set<std::string> firsts, seconds;
    std::vector<std::vector<float>> colours;
    for (const auto& p : pairs) {
      SCOPED_TRACE(p.value("name", ""));
      ASSERT_TRUE(IsFile(p["firstSprite"]));
      // The help and the judging find a pair by its first picture, so each is used once.
      EXPECT_TRUE(firsts.insert(p["firstSprite"].get<std::string>()).second);
      if (type == "Image") {
        ASSERT_TRUE(IsFile(p["secondSprite"]));
        EXPECT_TRUE(seconds.insert(p["secondSprite"].get<std::string>()).second);
      } else if (type == "Color") {
        const auto rgba = p["secondColor"].get<std::vector<float>>();
        ASSERT_EQ(rgba.size(), 4u);
        for (float v : rgba) EXPECT_TRUE(v >= 0.0f && v <= 1.0f);
        EXPECT_EQ(rgba[3], 1.0f);
        colours.push_back(rgba);
      } else if (type == "Word") {
        const std::string w = p.value("secondWord", "");
        EXPECT_TRUE(IsTraceableWord(w));
        EXPECT_TRUE(seconds.insert(w).second);
        // The word card names its own picture.
        EXPECT_EQ(p["firstSprite"].get<std::string>(), "images/pictures/" + w + ".png");
      } else {
        ADD_FAILURE() << "unknown matchingType " << type;
      }
    }
    // Two colour cards of one group must be told apart at a glance.
    for (size_t a = 0; a < colours.size(); ++a)
      for (size_t b = a + 1; b < colours.size(); ++b) {
        float d = 0;
        for (int k = 0; k < 3; ++k) d += (colours[a][k] - colours[b][k]) * (colours[a][k] - colours[b][k]);
        EXPECT_GT(d, 0.05f) << "colours " << a << " and " << b << " are too alike";
      }
  }
  for (const char* type : {"Image", "Color", "Word"}) EXPECT_GE(groupsOfType[type], 3) << type;
}

TEST(Content, FollowTheLine) {
  const json ftl = Load("follow_the_line.json");
  // The stored stars of this activity are keyed on the title picture's name.
  EXPECT_EQ(fs::path(ftl.value("titleImage", "")).stem(), "Line");
  const auto& cats = ftl["followTheLineObjectsCategories"];
  EXPECT_GE(cats.size(), 3u);
  for (const auto& cat : cats) {
    SCOPED_TRACE(cat.value("name", ""));
    EXPECT_GE(cat["followTheLineObjects"].size(), 8u);
    double lastLength = 0;
    for (const auto& line : cat["followTheLineObjects"]) {
      SCOPED_TRACE(line.value("name", ""));
      EXPECT_TRUE(IsFile(line["startSprite"]));
      EXPECT_TRUE(IsFile(line["endSprite"]));
      EXPECT_NE(line["startSprite"], line["endSprite"]);
      ASSERT_GE(line["controlPoints"].size(), 2u);
      const auto& t = line["template"];
      ASSERT_TRUE(t.is_object()) << "run tools/make-lines";
      EXPECT_TRUE(IsFile(t["sprite"]));
      const auto collider = t["collider"].get<std::vector<std::vector<double>>>();
      ASSERT_GE(collider.size(), 2u);
      // The generated geometry belongs to the authored points: it starts and ends on them,
      // and the start and end pictures sit there.
      const auto cp = line["controlPoints"].get<std::vector<std::vector<double>>>();
      const auto start = t["startPosition"].get<std::vector<double>>();
      const auto end = t["endPosition"].get<std::vector<double>>();
      EXPECT_EQ(start, cp.front());
      EXPECT_EQ(end, cp.back());
      EXPECT_LT(std::hypot(collider.front()[0] - start[0], collider.front()[1] - start[1]), 1.0);
      EXPECT_LT(std::hypot(collider.back()[0] - end[0], collider.back()[1] - end[1]), 1.0);
      double length = 0;
      for (size_t i = 1; i < collider.size(); ++i) {
        const double step = std::hypot(collider[i][0] - collider[i - 1][0], collider[i][1] - collider[i - 1][1]);
        // No gaps: a finger on the line is always near a collider point.
        EXPECT_LE(step, t.value("colliderRadius", 0.0)) << "gap after collider point " << i - 1;
        length += step;
      }
      for (const auto& p : collider) {
        EXPECT_LE(std::abs(p[0]), 960.0);
        EXPECT_LE(std::abs(p[1]), 540.0);
      }
      EXPECT_GT(length, lastLength) << "lines get longer through a category";
      lastLength = length;
    }
  }
}

TEST(Content, PicturesAndSounds) {
  size_t pictures = 0;
  for (auto& e : fs::directory_iterator(kAssets / "images/pictures")) {
    const std::string stem = e.path().stem().string();
    EXPECT_TRUE(IsTraceableWord(stem)) << stem;
    ++pictures;
  }
  EXPECT_GE(pictures, 120u);
  // Each spoken letter name, digit and the praise lists that the audio manager plays.
  for (char c = 'a'; c <= 'z'; ++c)
    EXPECT_TRUE(fs::is_regular_file(kAssets / "audio/voice" / (std::string("letter-") + c + ".ogg"))) << c;
  for (char c = '0'; c <= '9'; ++c)
    EXPECT_TRUE(fs::is_regular_file(kAssets / "audio/voice" / (std::string("digit-") + c + ".ogg"))) << c;
  const json audio = Load("audio.json");
  for (const char* list : {"correctSFXvoice", "playCompletedSFXvoice", "wrongSFXvoice"}) {
    EXPECT_GE(audio[list].size(), 3u) << list;
    for (const auto& clip : audio[list]) EXPECT_TRUE(IsFile(clip)) << clip;
  }
  for (const char* one : {"backgroundMusic", "buttonClickSFX", "bubbleSFX", "lockedSFX", "starSFX", "dropStarSFX"})
    EXPECT_TRUE(IsFile(audio[one])) << one;
  for (const char* font : {"fonts/Andika-Regular.ttf", "fonts/Andika-Bold.ttf", "fonts/OFL.txt"})
    EXPECT_TRUE(fs::is_regular_file(kAssets / font)) << font;
}
