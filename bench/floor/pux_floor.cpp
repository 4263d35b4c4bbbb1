// The floor the game's figures are set beside: a minimal SDL program at the phone's size that draws
// COPIES full-screen copies of one picture (scaled once to the frame's size) on the software renderer
// per frame, FRAMES frames, prints the mean milliseconds a frame took, and writes the last frame as
// PNG when given a file. The first copy is unblended and the rest blended over it; COPIES written
// OPAQUE+BLENDED (as "2+1") says how many of each. The benchmarks run it as a process (start-up, peak
// memory, frame time).
//   pux_floor PICTURE COPIES FRAMES [OUT.png]
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: pux_floor PICTURE COPIES FRAMES [OUT.png]\n");
    return 2;
  }
  int opaque = 0, blended = 0;
  if (const char* plus = std::strchr(argv[2], '+')) {
    opaque = std::atoi(argv[2]);
    blended = std::atoi(plus + 1);
  } else {
    const int copies = std::atoi(argv[2]);
    opaque = copies > 0 ? 1 : 0;
    blended = copies - opaque;
  }
  const int frames = std::atoi(argv[3]);
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
  SDL_Surface* loaded = IMG_Load(argv[1]);
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  if (loaded && picture) SDL_BlitScaled(loaded, nullptr, picture, nullptr);
  SDL_Texture* texture =
      renderer && loaded && picture ? SDL_CreateTextureFromSurface(renderer, picture) : nullptr;
  if (!texture) {
    std::fprintf(stderr, "pux_floor: %s\n", SDL_GetError());
    return 1;
  }
  const Uint64 start = SDL_GetPerformanceCounter();
  for (int f = 0; f < frames; ++f) {
    SDL_RenderClear(renderer);
    for (int c = 0; c < opaque + blended; ++c) {
      // The opaque copies cover the frame as the game's background does; the rest blend over them.
      SDL_SetTextureBlendMode(texture, c < opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    }
    SDL_RenderFlush(renderer);
  }
  const double seconds =
      static_cast<double>(SDL_GetPerformanceCounter() - start) / SDL_GetPerformanceFrequency();
  std::printf("%.6f\n", frames > 0 ? seconds * 1000.0 / frames : 0.0);
  if (argc > 4 && IMG_SavePNG(frame, argv[4]) != 0) return 1;
  SDL_DestroyTexture(texture);
  SDL_FreeSurface(picture);
  SDL_FreeSurface(loaded);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(frame);
  return 0;
}
