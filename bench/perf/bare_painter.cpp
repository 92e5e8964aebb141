// The floor for `make perf`: the least an SDL2 program does to paint under a finger. It
// opens a window like the game's, keeps its picture in a target texture, and for every
// batch of pointer events paints the dragged path into it, copies it to the screen and
// presents. Between events it sleeps in SDL_WaitEvent, so at rest it costs nothing.
// It writes the same perf log as the game (--perf-log), so both are timed by one script.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Brush(SDL_Renderer* r, float x0, float y0, float x1, float y1) {
  // A round-ish 12 px brush stamped every 2 px along the segment.
  float len = std::hypot(x1 - x0, y1 - y0);
  int steps = std::max(1, static_cast<int>(len / 2));
  for (int i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    SDL_FRect dot{x0 + (x1 - x0) * t - 6, y0 + (y1 - y0) * t - 6, 12, 12};
    SDL_RenderFillRectF(r, &dot);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int width = 1280, height = 720;
  bool vsync = true;
  std::FILE* log = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
      std::sscanf(argv[++i], "%dx%d", &width, &height);
    } else if (!std::strcmp(argv[i], "--perf-log") && i + 1 < argc) {
      log = std::fopen(argv[++i], "w");
      if (log) std::setvbuf(log, nullptr, _IOLBF, 0);
    } else if (!std::strcmp(argv[i], "--no-vsync")) {
      vsync = false;
    } else {
      std::fprintf(stderr, "usage: bare_painter [--size WxH] [--perf-log FILE] [--no-vsync]\n");
      return 2;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_painter: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_Window* window = SDL_CreateWindow("bare painter", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
  SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED |
                                                                 (vsync ? SDL_RENDERER_PRESENTVSYNC : 0))
                           : nullptr;
  if (window && !r) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!r) {
    std::fprintf(stderr, "bare_painter: %s\n", SDL_GetError());
    return 1;
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  SDL_Texture* canvas = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  SDL_SetRenderTarget(r, canvas);
  SDL_SetRenderDrawColor(r, 140, 204, 242, 255);
  SDL_RenderClear(r);
  SDL_SetRenderDrawColor(r, 220, 60, 60, 255);

  auto present = [&](int inputs) {
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderCopy(r, canvas, nullptr, nullptr);
    SDL_RenderPresent(r);
    SDL_SetRenderTarget(r, canvas);
    if (log) std::fprintf(log, "present %.6f input=%d\n", Now(), inputs);
  };
  present(0);

  bool down = false, quit = false;
  float lastX = 0, lastY = 0;
  float sx = static_cast<float>(w) / static_cast<float>(width), sy = static_cast<float>(h) / static_cast<float>(height);
  while (!quit) {
    SDL_Event e;
    if (!SDL_WaitEvent(&e)) break;
    int inputs = 0;
    bool painted = false, exposed = false;
    do {
      switch (e.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_WINDOWEVENT:
          exposed = exposed || e.window.event == SDL_WINDOWEVENT_EXPOSED;
          break;
        case SDL_MOUSEBUTTONDOWN:
          ++inputs;
          down = true;
          lastX = static_cast<float>(e.button.x) * sx;
          lastY = static_cast<float>(e.button.y) * sy;
          Brush(r, lastX, lastY, lastX, lastY);
          painted = true;
          break;
        case SDL_MOUSEBUTTONUP:
          ++inputs;
          down = false;
          break;
        case SDL_MOUSEMOTION:
          ++inputs;
          if (down) {
            float x = static_cast<float>(e.motion.x) * sx, y = static_cast<float>(e.motion.y) * sy;
            Brush(r, lastX, lastY, x, y);
            lastX = x;
            lastY = y;
            painted = true;
          }
          break;
        default: break;
      }
    } while (SDL_PollEvent(&e));
    if (painted || exposed) present(inputs);
  }
  if (log) std::fclose(log);
  SDL_DestroyTexture(canvas);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
