// A parent's reset in the settings is on disk the moment the album shows it empty: a
// kill right after must not bring the child's old progress back.
#include "game/core/data_manager.h"
#include "tests/game/durability/store_on_disk.h"
#include "tests/game/menus/menus_test_support.h"

namespace durabilitytest {
namespace {

using namespace menustest;
using namespace scrivlet;

using ResetSaving = EngineTest;

TEST_F(ResetSaving, ResettingFromTheSettingsIsOnDiskAtOnce) {
  DataManager::SaveShapeStars(0, StarsNumber::THREE, "Uppercase");
  DataManager::SaveShapeLockedStatus(1, false, "Uppercase");
  ASSERT_EQ(Get(OnDisk(headless.dataDir().str()), DataManager::GetStarsStrKey(0, "Uppercase")), "3");
  ASSERT_TRUE(SceneManager::LoadScene("Settings"));
  Frames(2);

  Tap("Canvas/Panel/ResetButton");
  Run(0.4f);
  Tap("Canvas/ResetGameConfirmDialog/Yes");
  Run(0.4f);
  ASSERT_EQ(DataManager::GetShapeStars(0, "Uppercase"), StarsNumber::ZERO);

  const auto disk = OnDisk(headless.dataDir().str());
  EXPECT_EQ(Get(disk, DataManager::GetStarsStrKey(0, "Uppercase")), "(absent)");
  EXPECT_EQ(Get(disk, DataManager::GetLockedStrKey(1, "Uppercase")), "(absent)");
}

}  // namespace
}  // namespace durabilitytest
