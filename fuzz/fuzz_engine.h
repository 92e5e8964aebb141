#pragma once
// What the fuzz programs share: one headless engine per process, started on the first
// input, with the game's component types registered and the saved progress kept in a
// throw-away folder (a fuzzer must never write into the player's data).
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzzing {

// Starts the engine (headless, a tiny off-screen target, no sound device) once.
void StartEngine();

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzzing
