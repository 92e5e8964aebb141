/*
 * Keeps finished album pictures in one process-wide list and hands one back only while it is still
 * accurate. KeepAlbumPicture stores at most one picture per level and stamps it with the device
 * generation. FindAlbumPicture drops those of other generations, then compares the colours now in
 * the store with the ones kept beside the picture.
 */
#include "game/menus/album_picture_cache.h"

#include <algorithm>

#include "engine/render/render_context.h"
#include "game/core/data_manager.h"

namespace scrivlet {

using namespace engine;

namespace {
// Never destroyed: at exit the render device may already be gone.
std::vector<AlbumPicture>& Kept() {
  static auto* kept = new std::vector<AlbumPicture>;
  return *kept;
}
bool SameLevel(const AlbumPicture& p, ObjectId letter, const std::string& prefix, int index) {
  return p.letter == letter && p.prefix == prefix && p.index == index;
}
}  // namespace

void ReadStrokeColours(AlbumPicture& p) {
  p.traced.clear();
  p.colours.clear();
  for (auto [from, to] : p.strokes) {
    bool traced = DataManager::HasShapePathColor(p.index, -1, from, to, p.prefix);
    p.traced.push_back(traced);
    p.colours.push_back(traced ? DataManager::GetShapePathColor(p.index, -1, from, to, p.prefix) : Color());
  }
}

// The pointer leads into the list and holds only until the next call here or to KeepAlbumPicture,
// since both can move or erase entries.
const AlbumPicture* FindAlbumPicture(ObjectId letter, const std::string& prefix, int index, bool fill, bool locked) {
  auto& kept = Kept();
  std::erase_if(kept, [](const AlbumPicture& p) { return p.generation != RenderContext::generation(); });
  for (const AlbumPicture& p : kept) {
    if (!SameLevel(p, letter, prefix, index)) continue;
    if (p.fill != fill || p.locked != locked || !p.sprite) return nullptr;
    // The colours are read afresh into a copy, leaving the kept ones to compare with.
    AlbumPicture now = p;
    ReadStrokeColours(now);
    return now.traced == p.traced && now.colours == p.colours ? &p : nullptr;
  }
  return nullptr;
}

void KeepAlbumPicture(AlbumPicture p) {
  auto& kept = Kept();
  std::erase_if(kept, [&](const AlbumPicture& k) {
    return k.generation != RenderContext::generation() || SameLevel(k, p.letter, p.prefix, p.index);
  });
  p.generation = RenderContext::generation();
  kept.push_back(std::move(p));
}

}  // namespace scrivlet
