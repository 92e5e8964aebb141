#pragma once
// The tracing subsystem's component types and handlers, by the names authored scenes use.
namespace scrivlet {
void RegisterTracingComponents();
}  // namespace scrivlet
