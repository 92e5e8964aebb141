#pragma once
// The rating subsystem's component types and handlers, by the names authored scenes use.
namespace scrivlet {
void RegisterRatingComponents();
}  // namespace scrivlet
