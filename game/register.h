#pragma once
// Each subsystem registers its own component types; RegisterGameComponents calls them all.
namespace scrivlet {
void RegisterCoreComponents();
void RegisterTracingComponents();
void RegisterRatingComponents();
void RegisterMenuComponents();
void RegisterAlbumComponents();
}  // namespace scrivlet
