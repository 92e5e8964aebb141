#pragma once
// A picture of a live hierarchy, drawn once at the size it has on screen: the album shows
// each item as one small texture instead of a copy of the item with its full-size pictures.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/asset.h"
#include "engine/scene/scene_object.h"

namespace scrivlet {

// Draws the active subtree of `root` over the world rectangle of its rect transform into a
// texture of that rectangle's size in screen pixels (through the main camera) times
// `scale` (for a picture taken while something above is shrunk for a while), and wraps it
// as a sprite whose texture is freed with the last image using it. Empty (nothing to draw,
// no device, no camera) on failure.
engine::Asset<engine::Sprite> SnapshotRect(const engine::SceneObject* root, const std::string& label,
                                           float scale = 1.0f);

// Undoes the darkening that drawing with alpha blending into a transparent texture leaves
// in partly covered pixels (their colour is the covered part's, times its coverage), so the
// picture blends over whatever it is later drawn on as the originals did. RGBA, in place.
void Unpremultiply(std::vector<uint8_t>& rgba);

}  // namespace scrivlet
