#pragma once
// Shared conversions and scene-tree searches.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/scene.h"
#include "game/core/stars_number.h"

namespace scrivlet {

struct CommonUtil {
  static int TrueFalseBoolToZeroOne(bool value) { return value ? 1 : 0; }
  static bool ZeroOneToTrueFalseBool(int value) { return value == 1; }
  static int ShapeStarsNumberEnumToIntNumber(StarsNumber stars);
  static StarsNumber IntNumberToShapeStarsNumberEnum(int stars);

  // Four comma-separated numbers (red, green, blue, alpha) with "." as the decimal point,
  // whatever the device's language; fields after the fourth are ignored. Empty text gives
  // (0, 0, 0, 0) silently; malformed text gives (0, 0, 0, 0) and a log line.
  static engine::Color StringRGBAToColor(std::string_view rgba);
  // The inverse: each channel with at most 7 significant digits, joined by ",".
  static std::string ColorToStringRGBA(const engine::Color& color);

  // Two colour keys of `color` and two opaque alpha keys (the colour's own alpha is dropped).
  static engine::Gradient ColorToGradient(const engine::Color& color);
  // The first colour key; no gradient gives opaque white.
  static engine::Color GradientToColor(const engine::Gradient* gradient);

  // Mean x and y of the points (z ignored). At least one point.
  static engine::Vec2 GetCentroid(const std::vector<engine::Vec3>& points);
  // Two digits at least: 7 gives "07".
  static std::string IntToString(int value);

  static engine::SceneObject* FindChildByTag(const engine::SceneObject* parent, std::string_view tag);
  static std::vector<engine::SceneObject*> FindChildrenByTag(const engine::SceneObject* parent, std::string_view tag);
  // Active objects with the tag, sorted by name (plain string order: Group-1, Group-10, Group-2).
  static std::vector<engine::SceneObject*> FindSceneObjectsOfTag(std::string_view tag);
  static void EnableChildern(engine::SceneObject* parent);
  static void DisableChildern(engine::SceneObject* parent);

  // The larger of the screen's pixel width and height over 1000.
  static float ShapeAlbumAspectRatio();
  // The safe area's width over its height, times 0.95.
  static float ShapeGameAspectRatio();

  static engine::Color GetRandomColor();
  // Resizes a UI rectangle keeping its pivot point where it is.
  static void SetSize(engine::RectTransform* rect, engine::Vec2 newSize);
};

}  // namespace scrivlet
