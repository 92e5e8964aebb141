#pragma once
// The way out of a finished level that its screen's buttons take: on to the next level,
// or back to the album. The button handlers belong to the menus, which sit above every
// activity; an activity that moves on by itself (five seconds after a win) reaches them
// through this interface instead. The screen's UIEvents registers here while it is the
// registered handler set.
namespace scrivlet {

class LevelNavigation {
 public:
  // The registered handlers, or null (a scene without button handlers, such as a test's).
  static inline LevelNavigation* current = nullptr;

  virtual void NextClickEvent() = 0;
  virtual void LoadAlbumScene() = 0;

 protected:
  ~LevelNavigation() = default;
};

}  // namespace scrivlet
