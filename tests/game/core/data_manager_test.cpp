// Stored keys, defaults, the lock rule, clamping and colour text, on a real store file.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/storage/preference_store.h"
#include "game/core/common_util.h"
#include "game/core/data_manager.h"
#include "tests/support/headless.h"

using namespace scrivlet;
using engine::Color;
using engine::PreferenceStore;

namespace {

// The store on its own (no engine), in a directory of this test's.
class Store : public testsupport::ProcessStateTest {
 protected:
  // The base set-up runs first, then the store opens in this test's own directory, so no test sees
  // another's keys.
  void SetUp() override {
    ProcessStateTest::SetUp();
    PreferenceStore::Open(data.str());
  }
  testsupport::TempDir data{"dm"};
  // Bound to a member of data, so it must stay declared after it: members are initialised in
  // declaration order.
  const std::filesystem::path& dir = data.path();
};

// Runs on a store nothing was written to and again after ResetGame, which holds the reset to the
// same values as a first start.
void ExpectEmptyStoreValues() {
  EXPECT_EQ(DataManager::GetShapeStars(0, "Uppercase"), StarsNumber::ZERO);
  EXPECT_FALSE(DataManager::IsShapeLocked(0, "Uppercase"));
  // With no lock key and no stars on item 0, item 1 is locked; item 0 has nothing before it and is
  // open.
  EXPECT_TRUE(DataManager::IsShapeLocked(1, "Uppercase"));
  EXPECT_TRUE(DataManager::IsLineLocked("Line", "Animals", 4));
  EXPECT_TRUE(DataManager::isLetterConnectLocked("Food", 2));
  EXPECT_EQ(DataManager::GetLineStars("Line", "Animals", 0), 0);
  EXPECT_EQ(DataManager::GetMatchItStars("Colours"), 0);
  EXPECT_EQ(DataManager::GetHelpCountValue(), -1);
  EXPECT_EQ(DataManager::GetTracingModeValue(), 1);
  EXPECT_FLOAT_EQ(DataManager::LoadMusicVolume(), 0.4f);
  EXPECT_FLOAT_EQ(DataManager::LoadSFXVolume(), 1.0f);
  EXPECT_EQ(DataManager::LoadTracingInfiniteStatus(), 1);
  EXPECT_EQ(DataManager::LoadFollowTheLineInfiniteStatus(), 1);
  EXPECT_EQ(DataManager::LoadLetterConnectInfiniteStatus(), 1);
  EXPECT_FALSE(DataManager::FollowTheLineTutorialSeen());
  EXPECT_FALSE(DataManager::LetterConnectTutorialSeen());
  EXPECT_FALSE(DataManager::MatchItTutorialSeen());
  // A stroke with no stored colour reads as opaque white, not as the all-zero colour that
  // malformed text parses to.
  EXPECT_EQ(DataManager::GetShapePathColor(0, -1, 1, 2, "Uppercase"), Color(1, 1, 1, 1));
}

TEST_F(Store, EmptyStoreDefaultsAndResetGame) {
  ExpectEmptyStoreValues();
  // The values saved here differ from the defaults (2 stars against ZERO, help count 2 against -1,
  // volume 0.9 against 0.4), so a reset that missed one would show.
  DataManager::SaveShapeStars(0, StarsNumber::TWO, "Uppercase");
  DataManager::SaveHelpCountValue(2);
  DataManager::SaveMusicVolume(0.9f);
  DataManager::SetMatchItTutorialSeen();
  PreferenceStore::Instance().SetInt("parentalGateAgree", 1);
  DataManager::ResetGame();
  ExpectEmptyStoreValues();
  // Checked with HasKey because the reset must remove the key itself, including one written past
  // DataManager.
  EXPECT_FALSE(PreferenceStore::Instance().HasKey("parentalGateAgree"));
}

TEST_F(Store, KeyFormats) {
  struct Case {
    std::string key, expected;
  };
  // The expected texts are spelled out instead of built, since saved progress is found only by
  // these exact keys: a changed format would make old values read as missing. The double hyphen in
  // Compound--1 is the separator followed by the index -1.
  std::vector<Case> cases = {
      {DataManager::GetStarsStrKey(3, "Uppercase"), "Scrivlet-Uppercase-Shape-3-Stars"},
      {DataManager::GetLockedStrKey(3, "Lowercase"), "Scrivlet-Lowercase-Shape-3-isLocked"},
      {DataManager::GetPathStrKey(3, -1, 1, 2, "Uppercase"), "Scrivlet-Uppercase-Shape-3-Compound--1-Path-1-2"},
      {DataManager::GetStarsStrKey("Line", "Animals", 4), "Scrivlet-Line-Animals-4-Stars"},
      {DataManager::GetLockedStrKey("Line", "Animals", 4), "Scrivlet-Line-Animals-4-isLocked"},
      {DataManager::GetLetterConnectStarsStrKey("Food", 2), "Scrivlet-LetterConnect-Food-2-Stars"},
      {DataManager::GetLetterConnectLockedStrKey("Food", 2), "Scrivlet-LetterConnect-Food-2-isLocked"},
      {DataManager::GetMatchItStarsStrKey("Colours"), "Scrivlet-MatchIt-Colours-Stars"},
      {DataManager::GetHelpCountStrKey(), "Scrivlet--HelpCount"},
      {DataManager::GetTracingModeStrKey(), "Scrivlet--TracingMode"},
  };
  for (auto& c : cases) EXPECT_EQ(c.key, c.expected);
}

TEST_F(Store, LockRuleAndStarClamping) {
  // Shape 0 done with one star unlocks shape 1 without any lock key.
  DataManager::SaveShapeStars(0, StarsNumber::ONE, "Uppercase");
  EXPECT_FALSE(DataManager::IsShapeLocked(1, "Uppercase"));
  // Being unlocked is not enough to open the next item: shape 1 is open but has no stars, so shape
  // 2 stays locked.
  EXPECT_TRUE(DataManager::IsShapeLocked(2, "Uppercase"));
  // An explicit 0 unlocks shape 5 whatever shape 4 has.
  DataManager::SaveShapeLockedStatus(5, false, "Uppercase");
  EXPECT_FALSE(DataManager::IsShapeLocked(5, "Uppercase"));
  // A lock key of 1 defers to the previous item's stars.
  DataManager::SaveShapeLockedStatus(1, true, "Uppercase");
  EXPECT_FALSE(DataManager::IsShapeLocked(1, "Uppercase"));
  // Catalogues don't share keys.
  EXPECT_TRUE(DataManager::IsShapeLocked(1, "Lowercase"));

  // Line stars are kept within 0 to 3: 7 comes back as 3, and -2 below as 0.
  DataManager::SaveLineStars("Line", "Animals", 0, 7);
  EXPECT_EQ(DataManager::GetLineStars("Line", "Animals", 0), 3);
  DataManager::SaveLineStars("Line", "Animals", 1, -2);
  EXPECT_EQ(DataManager::GetLineStars("Line", "Animals", 1), 0);
  EXPECT_TRUE(DataManager::IsLineLocked("Line", "Animals", 2)) << "0 stars before it";
  EXPECT_FALSE(DataManager::IsLineLocked("Line", "Animals", 1));
  // A hand-edited 9 reads as 3 for lines and as no stars for shapes.
  PreferenceStore::Instance().SetInt(DataManager::GetStarsStrKey("Line", "Animals", 3), 9);
  PreferenceStore::Instance().SetInt(DataManager::GetStarsStrKey(7, "Uppercase"), 9);
  EXPECT_EQ(DataManager::GetLineStars("Line", "Animals", 3), 3);
  EXPECT_EQ(DataManager::GetShapeStars(7, "Uppercase"), StarsNumber::ZERO);
  // Shape 0's single star is the whole sum. The raw 9 under shape 7 adds nothing; counted as
  // stored it would make 10.
  EXPECT_EQ(DataManager::GetCollectedStars(8, "Uppercase"), 1);

  // The loaded number is the inverse of the saved flag: true gives 0 and false gives 1, so the
  // empty-store default of 1 matches a saved false.
  DataManager::SaveTracingInfiniteStatus(true);
  EXPECT_EQ(DataManager::LoadTracingInfiniteStatus(), 0);
  DataManager::SaveTracingInfiniteStatus(false);
  EXPECT_EQ(DataManager::LoadTracingInfiniteStatus(), 1);
}

TEST_F(Store, ColourTextRoundTripsAndRejectsMalformedText) {
  Color c{0.2352941f, 1, 0, 1};
  DataManager::SaveShapePathColor(3, -1, 1, 2, c, "Uppercase");
  // Reads the raw text, so a writer and parser that changed together could not hide a new stored
  // form. Whole channels are written bare, as 1 and 0.
  EXPECT_EQ(PreferenceStore::Instance().GetString(DataManager::GetPathStrKey(3, -1, 1, 2, "Uppercase")), "0.2352941,1,0,1");
  EXPECT_EQ(DataManager::GetShapePathColor(3, -1, 1, 2, "Uppercase"), c);
  EXPECT_EQ(CommonUtil::ColorToStringRGBA({1, 0.5f, 0, 1}), "1,0.5,0,1");

  struct Case {
    const char* text;
    Color expected;
    bool logs;
  };
  // Too few parts, or a part that is not a number, give all zeros and a log line. Parts after the
  // fourth are dropped silently, so 1,0,0,1,5 reads as 1,0,0,1. Empty text also gives zeros but
  // logs nothing.
  std::vector<Case> cases = {
      {"", {0, 0, 0, 0}, false},
      {"1,0,0", {0, 0, 0, 0}, true},
      {"1,0,0,1,5", {1, 0, 0, 1}, false},
      {"1,x,0,1", {0, 0, 0, 0}, true},
      {"1,,0,1", {0, 0, 0, 0}, true},
      {"0.5,0.25,1,0.75", {0.5f, 0.25f, 1, 0.75f}, false},
  };
  for (auto& k : cases) {
    // A new capture for each case keeps one case's log lines from counting for the next.
    engine::LogCapture log;
    EXPECT_EQ(CommonUtil::StringRGBAToColor(k.text), k.expected) << k.text;
    EXPECT_EQ(!log.Lines().empty(), k.logs) << k.text;
  }
}

TEST_F(Store, ProgressSurvivesARestartOfTheStore) {
  DataManager::SaveShapeStars(2, StarsNumber::THREE, "Numbers");
  DataManager::SaveSFXVolume(0.3f);  // not flushed by its writer, but saved at close
  // The store must be closed before it is opened again on the same directory, so that the values
  // below come from the file and not from memory.
  PreferenceStore::CloseInstance();
  PreferenceStore::Open(dir.string());
  EXPECT_EQ(DataManager::GetShapeStars(2, "Numbers"), StarsNumber::THREE);
  EXPECT_FLOAT_EQ(DataManager::LoadSFXVolume(), 0.3f);
}

}  // namespace
