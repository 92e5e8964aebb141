// A won level on the real "Game" scene, and what reaches the file at that moment, before
// anything else flushes or closes the store: the better result only in timed play, the
// unlock of the next item also in untimed play, the stroke colours, all in one commit.
#include "engine/storage/preference_store.h"
#include "game/rating/progress.h"
#include "tests/game/durability/store_on_disk.h"
#include "tests/game/tracing/tracing_scene_support.h"

namespace durabilitytest {
namespace {

using namespace tracingtest;

const std::string kStars = "Scrivlet-Uppercase-Shape-0-Stars";
const std::string kNextLock = "Scrivlet-Uppercase-Shape-1-isLocked";
const std::string kStrokes[] = {
    "Scrivlet-Uppercase-Shape-0-Compound--1-Path-1-2",
    "Scrivlet-Uppercase-Shape-0-Compound--1-Path-2-3",
    "Scrivlet-Uppercase-Shape-0-Compound--1-Path-3-4",
};
const std::string kRed = "0.9411765,0.2705882,0.227451,1";  // the first pencil
const std::string kEarlierBlue = "0,0,1,1";

using ResultSaving = TracingScene;

TEST_F(ResultSaving, AWinIsOnDiskAtOnceInOneCommitAndOnlyWhenItIsBetter) {
  struct Case {
    const char* name;
    bool untimed;
    int storedStars;  // an earlier result (0: none), traced in blue
    bool slow;        // the clock runs past two star periods first: one star
    std::string starsOnDisk;
    bool saved;  // unlock and colours written
    int collected;
  } cases[] = {
      {"timed, first result", false, 0, false, "3", true, 3},
      {"timed, better than before", false, 2, false, "3", true, 3},
      {"timed, worse than before", false, 2, true, "2", false, 2},
      {"untimed", true, 0, false, "(absent)", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty data directory.
    for (const auto& entry : std::filesystem::directory_iterator(data)) std::filesystem::remove_all(entry.path());
    if (c.storedStars > 0) {
      PreferenceStore& store = PreferenceStore::Open(data.string());
      store.SetInt(kStars, c.storedStars);
      store.SetString(kStrokes[0], kEarlierBlue);
      store.Flush();
      PreferenceStore::CloseInstance();
    }
    Open("Uppercase:0", {.untimed = c.untimed});
    ShapesManager* m = ShapesManager::GetCurrentShapesManager();
    if (c.slow) {
      m->GetCurrentShape()->starsTimePeriod = 1;
      Run(4);
      ASSERT_EQ(Progress::instance->starsNumber, StarsNumber::ONE);
    }
    const size_t commitsBefore = PreferenceStore::Instance().commits();
    for (int i = 0; i < 3; ++i) Trace(i);
    ASSERT_TRUE(item()->completed);

    EXPECT_EQ(PreferenceStore::Instance().commits() - commitsBefore, c.saved ? 1u : 0u);
    const auto disk = OnDisk(data);
    EXPECT_EQ(Get(disk, kStars), c.starsOnDisk);
    EXPECT_EQ(Get(disk, kNextLock), c.saved ? "0" : "(absent)");
    EXPECT_EQ(Get(disk, kStrokes[0]), c.saved ? kRed : kEarlierBlue);
    EXPECT_EQ(Get(disk, kStrokes[2]), c.saved ? kRed : "(absent)");
    EXPECT_EQ(m->collectedStars, c.collected);
    EXPECT_FALSE(m->shapes[1].isLocked);
    Stop();
  }
}

}  // namespace
}  // namespace durabilitytest
