// The pux executable: the game in a window, or headless for automation.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/frame_loop.h"
#include "host/log.h"
#include "host/scene.h"

namespace {

struct Options {
  bool headless = false;
  int frames = -1;
  double seconds = -1;
  float dt = 1.0f / 60.0f;
};

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      const char* v = next();
      if (!v) return false;
      o.frames = std::atoi(v);
    } else if (a == "--seconds") {
      const char* v = next();
      if (!v) return false;
      o.seconds = std::atof(v);
    } else if (a == "--dt") {
      const char* v = next();
      if (!v) return false;
      o.dt = static_cast<float>(std::atof(v));
    } else {
      std::fprintf(stderr, "unknown option: %s\n", argv[i]);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!ParseArgs(argc, argv, opt)) return 2;
  host::Scene scene;
  host::FrameLoop loop(scene);
  int frames = opt.frames >= 0 ? opt.frames : opt.seconds >= 0 ? static_cast<int>(opt.seconds / opt.dt + 0.5) : 600;
  loop.RunFixed(frames, opt.dt);
  host::Log::Info("ran " + std::to_string(frames) + " frames");
  return 0;
}
