/*
 * Named constants with channels from 0 to 1, mostly byte values divided by 255: paleGreen's red is
 * 181 / 255 = 0.7098039. Only transparent has an alpha other than 1.
 */
#pragma once
// The game's fixed palette.
#include "engine/core/math.h"

namespace scrivlet {

struct Colors {
  static constexpr engine::Color paleGreen{0.7098039f, 0.9803922f, 0.5960785f, 1};
  static constexpr engine::Color greenColor{0, 1, 0, 1};
  static constexpr engine::Color whiteColor{1, 1, 1, 1};
  static constexpr engine::Color yellowColor{1, 0.9215686f, 0.01568628f, 1};
  static constexpr engine::Color redColor{1, 0, 0, 1};
  static constexpr engine::Color cyanColor{0, 1, 1, 1};
  static constexpr engine::Color blueColor{0, 0.3137255f, 1, 1};
  static constexpr engine::Color orangleColor{1, 0.6470588f, 0, 1};
  static constexpr engine::Color transparent{0, 0, 0, 0};
};

}  // namespace scrivlet
