#pragma once
// Builds the album screen: one item per level of the activity chosen in the main menu,
// inside the snapping carousel, each with its picture, its stars and, while the level is
// not playable, a lock and greyed artwork. In the tracing album the picture is drawn once,
// at the card's size, from a copy of the letter showing the strokes the child has traced,
// in the colours used; it is freed with the screen. Tapping an
// unlocked item records the level and opens its game scene. Every visit rebuilds the album
// from the catalogues and the preference store; only the letters' pictures are kept between
// visits, while they still show what they would be drawn with.
#include <string>
#include <vector>

#include "engine/render/graphic.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "game/core/game_mode.h"
#include "game/core/shapes_manager.h"

namespace scrivlet {

class ScrollSnapLocal;
class TracingPath;

// Places a preview where its letter needs it (a wide letter smaller, a low one higher).
struct SpecialAlbumOffset {
  std::string category;  // object name of the catalogue
  std::string name;      // object name of the shape template
  engine::Vec2 specialPosition{0, 0};
  engine::Vec3 specialScale{1, 1, 1};

  template <class V>
  void Fields(V& v) {
    v("category", category);
    v("name", name);
    v("specialPosition", specialPosition);
    v("specialScale", specialScale);
  }
};

class LoadAlbumContent : public engine::Component {
 public:
  static inline LoadAlbumContent* instance = nullptr;

  engine::Ref<engine::Image> albumTitle;
  std::vector<SpecialAlbumOffset> specialAlbumOffsets;
  engine::Ref<engine::Transform> contentTransform;
  engine::Ref<engine::SceneObject> albumTemplate;
  // The line template strokes created in this scene draw with (lent to TracingPath).
  engine::Ref<engine::SceneObject> lineTemplate;
  engine::Ref<engine::SceneObject> tracingModeButton;
  engine::Ref<ScrollSnapLocal> scrollSnapLocal;
  // Run-time: every preview stroke shown in colour, in the order created. Each letter's
  // card shows a picture of its copy (named kPictureName, after the copy in its holder);
  // the copy itself stays, inactive and without pictures of its own. A later visit that
  // finds a level as it was shows the kept picture without a copy (album_picture_cache.h),
  // so its strokes are not listed here.
  std::vector<engine::Ref<TracingPath>> spawnedTracingPaths;
  static constexpr const char* kPictureName = "Picture";

  template <class V>
  void Fields(V& v) {
    v("albumTitle", albumTitle);
    v("specialAlbumOffsets", specialAlbumOffsets);
    v("contentTransform", contentTransform);
    v("albumTemplate", albumTemplate);
    v("lineTemplate", lineTemplate);
    v("tracingModeButton", tracingModeButton);
    v("scrollSnapLocal", scrollSnapLocal);
  }

  void Start() override;
  void OnDestroy() override;

  void CreateTraceAlbum();
  void CreateFollowTheLineAlbum();
  void CreateLetterConnectAlbum();
  void CreateMatchItAlbum();
  // Records the chosen level and opens the activity's game scene.
  void SelectItem(int shapeID, GameMode gameMode);
  // Shows every coloured preview stroke filled or drawn as a line, per the current
  // catalogue's tracing style (set it first), without rebuilding the album.
  void ChangeTracingPreview();
  bool hasSpecialOffset(const ShapesManager::Shape& shape) const;
  // The first entry that applies to the record in the current catalogue, or null.
  const SpecialAlbumOffset* FindSpecialOffset(const ShapesManager::Shape& shape) const;

  // The game scene of each activity.
  static const char* GameSceneName(GameMode mode);

 private:
  friend engine::Routine CreateShapes(engine::Ref<LoadAlbumContent> self);
  void CreateAlbumForCurrentMode();
  void BuildPreview(engine::SceneObject* holder, const ShapesManager::Shape& record, int index, bool locked,
                    const ShapesManager& catalogue);
  void PlaceHolder(engine::SceneObject* holder, const ShapesManager::Shape& record) const;
  void ShowAsPicture(engine::SceneObject* holder, const ShapesManager::Shape& record, int index, bool locked,
                     const ShapesManager& catalogue);
  bool ShowKeptPicture(engine::SceneObject* holder, const ShapesManager::Shape& record, int index, bool locked,
                       const ShapesManager& catalogue);
  // Shows the strokes from spawnedTracingPaths[first] on filled or as lines.
  void ApplyTracingStyle(size_t first, const ShapesManager& catalogue);

  // Where each letter's picture went, to draw it again in another style.
  struct PreviewCard {
    engine::Ref<engine::SceneObject> holder;
    int index = 0;
    bool locked = false;
  };
  std::vector<PreviewCard> previewCards_;
};

}  // namespace scrivlet
