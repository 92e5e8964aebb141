#pragma once
// The pictures of the album's letters, kept between visits. Drawing one means building its
// letter in full, which is most of the time an album takes to open; kept, they cost a few
// MiB in all (each is the size of its card on screen). A picture is used again only while
// everything it shows is as it was: the letter, the tracing style, the lock and the colour
// stored for each of its strokes. Pictures made on an earlier render device are dropped.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/scene/asset.h"

namespace scrivlet {

struct AlbumPicture {
  // What it shows.
  engine::ObjectId letter;  // the item template
  std::string prefix;       // the catalogue's store prefix
  int index = 0;            // the level
  bool fill = true;
  bool locked = false;
  std::vector<std::pair<int, int>> strokes;  // from, to of each stroke of the letter
  std::vector<bool> traced;                  // per stroke: a colour is stored
  std::vector<engine::Color> colours;        // per stroke: that colour
  // The picture and where it goes: the placement of the copy it was drawn from.
  engine::Asset<engine::Sprite> sprite;
  engine::Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
  engine::Vec2 sizeDelta{0, 0}, anchoredPosition{0, 0};
  engine::Vec3 scale{1, 1, 1};
  unsigned generation = 0;  // of the render device it was drawn on
};

// Reads the stored colour of every stroke into `p.traced` / `p.colours`.
void ReadStrokeColours(AlbumPicture& p);
// The kept picture of that level, when it still shows what it would be drawn with now.
const AlbumPicture* FindAlbumPicture(engine::ObjectId letter, const std::string& prefix, int index, bool fill,
                                     bool locked);
// Keeps `p` in place of any earlier picture of the same level.
void KeepAlbumPicture(AlbumPicture p);

}  // namespace scrivlet
