#pragma once
// The core's component types and handlers, by the names authored scenes use.
namespace scrivlet {
void RegisterCoreComponents();
}  // namespace scrivlet
