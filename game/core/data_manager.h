#pragma once
// The only gateway between the game and the preference store: every stored key, its
// default and when it is flushed. Progress writes (stars, locks, stroke colours, help
// count, tracing mode, untimed flags) are flushed at once, so a result survives the app
// being killed right after the win dialog; volume and tutorial flags wait for the next
// flush. Writes that belong together (one level's result, a reset) go inside a Batch so
// they reach the file in one commit: a kill leaves all of them or none.
//
// The catalogue and activity managers only supply key parts; these overloads take the
// parts themselves (a tracing catalogue's shapePrefix, an activity's category ...), and
// the managers' own overloads forward here.
#include <string>

#include "engine/core/math.h"
#include "game/core/stars_number.h"

namespace scrivlet {

struct DataManager {
  static inline const std::string prefix = "Scrivlet-";

  // While one lives, the flushes of the writes above are held back; when the outermost
  // ends, everything changed since it began is committed at once (also a ResetGame, which
  // does not flush by itself), and "Progress saved: ..." is logged once it is on disk.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };

  // Tracing shapes of the catalogue with that shapePrefix.
  static std::string GetStarsStrKey(int ID, const std::string& shapePrefix);
  static std::string GetLockedStrKey(int ID, const std::string& shapePrefix);
  static std::string GetPathStrKey(int shapeID, int compundID, int from, int to, const std::string& shapePrefix);
  static void SaveShapeStars(int ID, StarsNumber stars, const std::string& shapePrefix);
  static StarsNumber GetShapeStars(int ID, const std::string& shapePrefix);
  static void SaveShapeLockedStatus(int ID, bool isLocked, const std::string& shapePrefix);
  static bool IsShapeLocked(int ID, const std::string& shapePrefix);
  static void SaveShapePathColor(int shapeID, int compundID, int from, int to, const engine::Color& color,
                                 const std::string& shapePrefix);
  static engine::Color GetShapePathColor(int shapeID, int compundID, int from, int to, const std::string& shapePrefix);
  // Has the stroke been traced (is a colour stored for it)?
  static bool HasShapePathColor(int shapeID, int compundID, int from, int to, const std::string& shapePrefix);
  static int GetCollectedStars(int shapeCount, const std::string& shapePrefix);

  // Follow the line: `titleName` is the name of the activity's title image.
  static std::string GetStarsStrKey(const std::string& titleName, const std::string& category, int lineID);
  static std::string GetLockedStrKey(const std::string& titleName, const std::string& category, int lineID);
  static void SaveLineStars(const std::string& titleName, const std::string& category, int lineID, int stars);
  static int GetLineStars(const std::string& titleName, const std::string& category, int lineID);
  static void SaveLineLockedStatus(const std::string& titleName, const std::string& category, int lineID, bool isLocked);
  static bool IsLineLocked(const std::string& titleName, const std::string& category, int lineID);

  // Letter connect.
  static std::string GetLetterConnectStarsStrKey(const std::string& category, int ID);
  static std::string GetLetterConnectLockedStrKey(const std::string& category, int ID);
  static void SaveLetterConnectStars(const std::string& category, int ID, int stars);
  static int GetLetterConnectStars(const std::string& category, int ID);
  static void SaveLetterConnectLockStatus(const std::string& category, int ID, bool isLocked);
  static bool isLetterConnectLocked(const std::string& category, int ID);

  // Match it.
  static std::string GetMatchItStarsStrKey(const std::string& category);
  static void SaveMatchItStars(const std::string& category, int stars);
  static int GetMatchItStars(const std::string& category);

  // Settings and flags.
  static void SaveMusicVolume(float volume);
  static float LoadMusicVolume();
  static void SaveSFXVolume(float volume);
  static float LoadSFXVolume();
  static void SaveTracingInfiniteStatus(bool untimed);
  static void SaveFollowTheLineInfiniteStatus(bool untimed);
  static void SaveLetterConnectInfiniteStatus(bool untimed);
  static int LoadTracingInfiniteStatus();
  static int LoadFollowTheLineInfiniteStatus();
  static int LoadLetterConnectInfiniteStatus();
  static std::string GetHelpCountStrKey();
  static void SaveHelpCountValue(int value);
  static int GetHelpCountValue();
  static std::string GetTracingModeStrKey();
  static void SaveTracingModeValue(int value);
  static int GetTracingModeValue();
  static bool FollowTheLineTutorialSeen();
  static bool LetterConnectTutorialSeen();
  static bool MatchItTutorialSeen();
  static void SetFollowTheLineTutorialSeen();
  static void SetLetterConnectTutorialSeen();
  static void SetMatchItTutorialSeen();
  // Deletes every stored key (progress, settings, flags, the parental-gate choice).
  static void ResetGame();
};

}  // namespace scrivlet
