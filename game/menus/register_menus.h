#pragma once
// The menus' component types and handlers, by the names authored scenes use: the screens
// and their buttons, and the album screen.
namespace scrivlet {
void RegisterMenuComponents();
void RegisterAlbumComponents();
}  // namespace scrivlet
