#pragma once
// One catalogue of traceable items (capitals, small letters, numbers, shapes, words ...).
// Persistent: created once per process, registered by its object's name; the current
// catalogue name and the current item index are process-wide.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/sprite.h"
#include "engine/scene/asset.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/core/stars_number.h"

namespace scrivlet {

enum class TracingMode { FILL = 0, LINE = 1 };
SCRIVLET_ENUM(TracingMode, {"FILL", 0}, {"LINE", 1})

class ShapesManager : public engine::Component {
 public:
  // One catalogue entry.
  struct Shape {
    bool showContents = true;
    engine::Ref<engine::SceneObject> templateObject;  // authored as "template"
    engine::Asset<engine::Sprite> picture;
    engine::Asset<engine::AudioClip> clip;
    int starsTimePeriod = 15;
    StarsNumber starsNumber = StarsNumber::ZERO;
    int ID = -1;
    bool isLocked = true;

    template <class V>
    void Fields(V& v) {
      v("showContents", showContents);
      v("template", templateObject);
      v("picture", picture);
      v("clip", clip);
      v("starsTimePeriod", starsTimePeriod);
      v("starsNumber", starsNumber);
      v("ID", ID);
      v("isLocked", isLocked);
    }
    void Reset() {
      starsNumber = StarsNumber::ZERO;
      isLocked = ID != 0;
    }
    // The index of the current item in the current catalogue.
    static inline int selectedShapeID = 0;
  };

  std::vector<Shape> shapes;
  int collectedStars = 0;
  std::string shapeLabel = "Shape";
  std::string shapePrefix = "Shape";
  std::string sceneName = "Album";
  engine::Asset<engine::Sprite> albumTitle;
  float albumShapeScaleFactor = 0;
  float AlbumShapeLineWidth = 0;
  float GameShapeLineWidth = 1.31f;
  float AlbumCompoundShapeLineWidth = 0.28f;
  float GameCompoundShapeLineWidth = 0.28f;
  int lastSelectedGroup = 0;
  TracingMode tracingMode = TracingMode::FILL;
  bool testMode = false;
  bool enableTracingLimit = true;

  template <class V>
  void Fields(V& v) {
    v("shapes", shapes);
    v("collectedStars", collectedStars);
    v("shapeLabel", shapeLabel);
    v("shapePrefix", shapePrefix);
    v("sceneName", sceneName);
    v("albumTitle", albumTitle);
    v("albumShapeScaleFactor", albumShapeScaleFactor);
    v("AlbumShapeLineWidth", AlbumShapeLineWidth);
    v("GameShapeLineWidth", GameShapeLineWidth);
    v("AlbumCompoundShapeLineWidth", AlbumCompoundShapeLineWidth);
    v("GameCompoundShapeLineWidth", GameCompoundShapeLineWidth);
    v("lastSelectedGroup", lastSelectedGroup);
    v("tracingMode", tracingMode);
    v("testMode", testMode);
    v("enableTracingLimit", enableTracingLimit);
  }

  // The name of the current catalogue ("" until a menu picks one).
  static inline std::string shapesManagerReference;
  // Every live catalogue under its object's name.
  static std::map<std::string, engine::Ref<ShapesManager>>& shapesManagers();

  void Awake() override;
  void Start() override { SetUpTracingMode(); }
  void OnDestroy() override;

  void SetUpTracingMode();
  void RemoveEmptyShapes();
  int CalculateCollectedStars() const;
  // The catalogue's average rating, 0 to 3.
  int GetStarsRate() const;
  int GetCollectedStars() const { return collectedStars; }
  void SetCollectedStars(int stars) { collectedStars = stars; }
  // The current entry, or null when the index is outside the list.
  Shape* GetCurrentShape();
  static ShapesManager* GetCurrentShapesManager();

 private:
  bool registered_ = false;
};

}  // namespace scrivlet
