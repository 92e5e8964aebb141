// The album screen's component types and their handlers.
#include "engine/scene/registry.h"
#include "game/menus/load_album_content.h"
#include "game/menus/register_menus.h"
#include "game/menus/scroll_snap_item_click.h"
#include "game/menus/scroll_snap_local.h"

namespace scrivlet {

using engine::ComponentRegistry;

// The strings are the names authored scenes use, so changing one here breaks scenes that still
// hold the old name, although the code compiles.
void RegisterAlbumComponents() {
  ComponentRegistry::Register<ScrollSnapItemClick>("ScrollSnapItemClick");
  ComponentRegistry::Register<ScrollSnapLocal>("ScrollSnapLocal");
  // A handler entry gives no class name: the class comes from the method pointer alone, so the
  // string must tell the handler apart by itself.
  ComponentRegistry::Handler("Setup", &ScrollSnapLocal::Setup);
  ComponentRegistry::Handler("ScrollTo", &ScrollSnapLocal::ScrollTo);
  ComponentRegistry::Handler("ScrollToItem", &ScrollSnapLocal::ScrollToItem);
  ComponentRegistry::Handler("ScrollToNextItem", &ScrollSnapLocal::ScrollToNextItem);
  ComponentRegistry::Handler("ScrollToPreviousItem", &ScrollSnapLocal::ScrollToPreviousItem);
  // The method also has a form that takes a duration; the cast picks the one with only an item
  // index, since a bare name would be ambiguous.
  ComponentRegistry::Handler("SmoothScrollToItem", static_cast<void (ScrollSnapLocal::*)(int)>(&ScrollSnapLocal::SmoothScrollToItem));
  ComponentRegistry::Handler("SmoothScrollToNextItem", &ScrollSnapLocal::SmoothScrollToNextItem);
  ComponentRegistry::Handler("SmoothScrollToPreviousItem", &ScrollSnapLocal::SmoothScrollToPreviousItem);
  ComponentRegistry::Handler("OnInitialPosChanged", &ScrollSnapLocal::OnInitialPosChanged);

  ComponentRegistry::Register<LoadAlbumContent>("LoadAlbumContent");
  ComponentRegistry::Handler("ChangeTracingPreview", &LoadAlbumContent::ChangeTracingPreview);
}

}  // namespace scrivlet
