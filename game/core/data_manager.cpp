/*
 * Builds a text key from the caller's parts and reads or writes one value under it in the
 * preference store. Each activity has its own key builders, but the integer writes that must last
 * go through SetAndFlush and the lock checks through Locked. Reads supply the default for a
 * missing key, so a fresh store needs no setup. The key texts are the storage format: changing one
 * makes values saved under the old text unreachable.
 */
#include "game/core/data_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/storage/preference_store.h"
#include "game/core/common_util.h"

namespace scrivlet {

using engine::PreferenceStore;

namespace {
PreferenceStore& Store() { return PreferenceStore::Instance(); }

void SetAndFlush(const std::string& key, int value) {
  Store().SetInt(key, value);
  Store().Flush();
}

// Forces whatever is stored into the range 0 to 3, so a stored 7 reads as 3 and a -1 as 0.
int ClampedStars(const std::string& key) {
  if (!Store().HasKey(key)) return 0;
  return std::clamp(Store().GetInt(key, 0), 0, 3);
}

// Locked unless it is the first item, its lock key holds something other than 1 (the
// game only ever writes 0), or the item before it has stars.
bool Locked(int ID, const std::string& lockKey, bool previousHasStars) {
  if (ID == 0) return false;
  // A stored 1 does not lock by itself; it falls through to the star test. Item 4 with a 1 under
  // its lock key is still open once item 3 has stars, while a 0 opens it regardless of item 3.
  if (Store().HasKey(lockKey) && Store().GetInt(lockKey, 1) != 1) return false;
  return !previousHasStars;
}
// Number of Batch objects alive; it lets the destructor tell the outermost one, which alone may
// log.
int g_batchDepth = 0;
}  // namespace

DataManager::Batch::Batch() {
  ++g_batchDepth;
  Store().BeginBatch();
}

DataManager::Batch::~Batch() {
  --g_batchDepth;
  if (!PreferenceStore::IsOpen()) return;  // closed inside the batch: it flushed as it closed
  // Both numbers are read before EndBatch, since the commit may happen inside it: the first is
  // what was waiting, the second is the mark to compare against.
  const size_t changes = Store().PendingChanges();
  const size_t commitsBefore = Store().commits();
  Store().EndBatch();
  // A higher commit count shows that a commit took place; a batch that led to none stays silent.
  if (g_batchDepth == 0 && Store().commits() > commitsBefore)
    engine::Log::Info("Progress saved: " + std::to_string(changes) + " changes in one commit");
}

// With ID 2 and p "abc" the key is "Scrivlet-abc-Shape-2-Stars". The lock and path keys share the
// part up to the ID.
std::string DataManager::GetStarsStrKey(int ID, const std::string& p) {
  return prefix + p + "-Shape-" + std::to_string(ID) + "-Stars";
}
std::string DataManager::GetLockedStrKey(int ID, const std::string& p) {
  return prefix + p + "-Shape-" + std::to_string(ID) + "-isLocked";
}
// The order of from and to matters: a stroke from 1 to 3 and one from 3 to 1 have different keys.
std::string DataManager::GetPathStrKey(int shapeID, int compundID, int from, int to, const std::string& p) {
  return prefix + p + "-Shape-" + std::to_string(shapeID) + "-Compound-" + std::to_string(compundID) + "-Path-" +
         std::to_string(from) + "-" + std::to_string(to);
}

void DataManager::SaveShapeStars(int ID, StarsNumber stars, const std::string& p) {
  SetAndFlush(GetStarsStrKey(ID, p), CommonUtil::ShapeStarsNumberEnumToIntNumber(stars));
}
// Unlike ClampedStars, a stored number outside 1 to 3 reads as ZERO here, so a 5 gives no stars
// rather than three.
StarsNumber DataManager::GetShapeStars(int ID, const std::string& p) {
  std::string key = GetStarsStrKey(ID, p);
  if (!Store().HasKey(key)) return StarsNumber::ZERO;
  return CommonUtil::IntNumberToShapeStarsNumberEnum(Store().GetInt(key, 0));
}
void DataManager::SaveShapeLockedStatus(int ID, bool isLocked, const std::string& p) {
  SetAndFlush(GetLockedStrKey(ID, p), isLocked ? 1 : 0);
}
bool DataManager::IsShapeLocked(int ID, const std::string& p) {
  // The ID > 0 test comes first, so the first shape does not look up stars for shape -1.
  return Locked(ID, GetLockedStrKey(ID, p), ID > 0 && GetShapeStars(ID - 1, p) != StarsNumber::ZERO);
}
void DataManager::SaveShapePathColor(int shapeID, int compundID, int from, int to, const engine::Color& color,
                                     const std::string& p) {
  Store().SetString(GetPathStrKey(shapeID, compundID, from, to, p), CommonUtil::ColorToStringRGBA(color));
  Store().Flush();
}
// A stroke without a stored colour reads as opaque white, so white alone does not tell whether it
// was traced; HasShapePathColor does. Stored text that cannot be parsed gives the transparent
// colour of StringRGBAToColor.
engine::Color DataManager::GetShapePathColor(int shapeID, int compundID, int from, int to, const std::string& p) {
  std::string key = GetPathStrKey(shapeID, compundID, from, to, p);
  if (!Store().HasKey(key)) return {1, 1, 1, 1};
  return CommonUtil::StringRGBAToColor(Store().GetString(key, ""));
}
bool DataManager::HasShapePathColor(int shapeID, int compundID, int from, int to, const std::string& p) {
  return Store().HasKey(GetPathStrKey(shapeID, compundID, from, to, p));
}
// Adds up IDs 0 to count - 1, so IDs must run without an offset; a shape with nothing stored adds
// nothing to the sum.
int DataManager::GetCollectedStars(int count, const std::string& p) {
  int sum = 0;
  for (int i = 0; i < count; ++i) sum += static_cast<int>(GetShapeStars(i, p));
  return sum;
}

std::string DataManager::GetStarsStrKey(const std::string& title, const std::string& category, int lineID) {
  return prefix + title + "-" + category + "-" + std::to_string(lineID) + "-Stars";
}
std::string DataManager::GetLockedStrKey(const std::string& title, const std::string& category, int lineID) {
  return prefix + title + "-" + category + "-" + std::to_string(lineID) + "-isLocked";
}
void DataManager::SaveLineStars(const std::string& title, const std::string& category, int lineID, int stars) {
  // Clamped on writing as well as on reading, so a count of 5 is stored as 3.
  SetAndFlush(GetStarsStrKey(title, category, lineID), std::clamp(stars, 0, 3));
}
int DataManager::GetLineStars(const std::string& title, const std::string& category, int lineID) {
  return ClampedStars(GetStarsStrKey(title, category, lineID));
}
void DataManager::SaveLineLockedStatus(const std::string& title, const std::string& category, int lineID, bool locked) {
  SetAndFlush(GetLockedStrKey(title, category, lineID), locked ? 1 : 0);
}
bool DataManager::IsLineLocked(const std::string& title, const std::string& category, int lineID) {
  // The previous line needs at least one star to open this one; the first line is open whatever is
  // stored.
  return Locked(lineID, GetLockedStrKey(title, category, lineID),
                lineID > 0 && GetLineStars(title, category, lineID - 1) >= 1);
}

// The fixed "LetterConnect-" part separates these keys from those of other activities that use the
// same category and number.
std::string DataManager::GetLetterConnectStarsStrKey(const std::string& category, int ID) {
  return prefix + "LetterConnect-" + category + "-" + std::to_string(ID) + "-Stars";
}
std::string DataManager::GetLetterConnectLockedStrKey(const std::string& category, int ID) {
  return prefix + "LetterConnect-" + category + "-" + std::to_string(ID) + "-isLocked";
}
void DataManager::SaveLetterConnectStars(const std::string& category, int ID, int stars) {
  SetAndFlush(GetLetterConnectStarsStrKey(category, ID), std::clamp(stars, 0, 3));
}
int DataManager::GetLetterConnectStars(const std::string& category, int ID) {
  return ClampedStars(GetLetterConnectStarsStrKey(category, ID));
}
void DataManager::SaveLetterConnectLockStatus(const std::string& category, int ID, bool locked) {
  SetAndFlush(GetLetterConnectLockedStrKey(category, ID), locked ? 1 : 0);
}
bool DataManager::isLetterConnectLocked(const std::string& category, int ID) {
  return Locked(ID, GetLetterConnectLockedStrKey(category, ID), ID > 0 && GetLetterConnectStars(category, ID - 1) >= 1);
}

// No ID is involved: a category has a single star count, and there is no lock key to go with it.
std::string DataManager::GetMatchItStarsStrKey(const std::string& category) {
  return prefix + "MatchIt-" + category + "-Stars";
}
void DataManager::SaveMatchItStars(const std::string& category, int stars) {
  SetAndFlush(GetMatchItStarsStrKey(category), std::clamp(stars, 0, 3));
}
int DataManager::GetMatchItStars(const std::string& category) { return ClampedStars(GetMatchItStarsStrKey(category)); }

void DataManager::SaveMusicVolume(float v) { Store().SetFloat("MusicVolume", v); }
// Until a volume is saved, music plays at 0.4 and effects at 1.0.
float DataManager::LoadMusicVolume() { return Store().GetFloat("MusicVolume", 0.4f); }
void DataManager::SaveSFXVolume(float v) { Store().SetFloat("SFXVolume", v); }
float DataManager::LoadSFXVolume() { return Store().GetFloat("SFXVolume", 1.0f); }

// The flag is stored inverted: untimed writes 0 and timed writes 1.
void DataManager::SaveTracingInfiniteStatus(bool untimed) { SetAndFlush("TracingInfiniteMode", untimed ? 0 : 1); }
void DataManager::SaveFollowTheLineInfiniteStatus(bool untimed) {
  SetAndFlush("FollowTheLineInfiniteMode", untimed ? 0 : 1);
}
void DataManager::SaveLetterConnectInfiniteStatus(bool untimed) {
  SetAndFlush("LetterConnectInfiniteMode", untimed ? 0 : 1);
}
// Returns the stored number rather than a bool, so 0 means untimed. A missing key gives 1, which
// makes timed play the default; the two loaders below work alike.
int DataManager::LoadTracingInfiniteStatus() { return Store().GetInt("TracingInfiniteMode", 1); }
int DataManager::LoadFollowTheLineInfiniteStatus() { return Store().GetInt("FollowTheLineInfiniteMode", 1); }
int DataManager::LoadLetterConnectInfiniteStatus() { return Store().GetInt("LetterConnectInfiniteMode", 1); }

// The prefix already ends in a hyphen, so the key is "Scrivlet--HelpCount"; both hyphens belong to
// the stored name.
std::string DataManager::GetHelpCountStrKey() { return prefix + "-HelpCount"; }
void DataManager::SaveHelpCountValue(int v) { SetAndFlush(GetHelpCountStrKey(), v); }
// -1 stands for a count that has not been saved yet, which keeps it apart from a saved 0.
int DataManager::GetHelpCountValue() { return Store().GetInt(GetHelpCountStrKey(), -1); }
std::string DataManager::GetTracingModeStrKey() { return prefix + "-TracingMode"; }
void DataManager::SaveTracingModeValue(int v) { SetAndFlush(GetTracingModeStrKey(), v); }
int DataManager::GetTracingModeValue() { return Store().GetInt(GetTracingModeStrKey(), 1); }

// The presence of the key is the flag, and its value is not read. The setters below store 0, which
// still counts as seen, so the key must be deleted to show a tutorial again.
bool DataManager::FollowTheLineTutorialSeen() { return Store().HasKey("FollowTheLineTutorialSeen"); }
bool DataManager::LetterConnectTutorialSeen() { return Store().HasKey("LetterConnectTutorialSeen"); }
bool DataManager::MatchItTutorialSeen() { return Store().HasKey("MatchItTutorialSeen"); }
void DataManager::SetFollowTheLineTutorialSeen() { Store().SetInt("FollowTheLineTutorialSeen", 0); }
void DataManager::SetLetterConnectTutorialSeen() { Store().SetInt("LetterConnectTutorialSeen", 0); }
void DataManager::SetMatchItTutorialSeen() { Store().SetInt("MatchItTutorialSeen", 0); }

// Afterwards the reads above fall back to their defaults: no stars, white strokes, and only the
// first item of a list open.
void DataManager::ResetGame() { Store().DeleteAll(); }

}  // namespace scrivlet
