/*
 * Plays a made-up clip by counting frames, with no file read: the path only has to be non-empty.
 * Open passes the clip's rate and length to the clocked base player and rewinds, then each Decode
 * moves one frame on and paints it if asked.
 */
#include <vector>

#include "host/backends/clocked_video_player.h"
#include "host/render.h"

namespace host {

namespace {

class NullVideoPlayer : public ClockedVideoPlayer {
 public:
  explicit NullVideoPlayer(SyntheticClip clip) : clip_(clip) {}

 protected:
  bool Open(const std::string& path, std::string& error) override {
    if (path.empty()) {
      error = "no file named";
      return false;
    }
    // Written as a negated comparison so that a NaN rate is refused too.
    if (clip_.frames <= 0 || !(clip_.fps > 0.0)) {
      error = "the synthetic clip has no frames";
      return false;
    }
    fps_ = clip_.fps;
    frameCount_ = clip_.frames;
    next_ = 0;
    return true;
  }
  bool Decode(bool present) override {
    if (next_ >= clip_.frames) return false;
    // A frame that is not presented still advances the index, so later pictures keep their right
    // number.
    if (present && target_) Paint(next_);
    ++next_;
    return true;
  }
  void Close() override { next_ = 0; }

 private:
  // Eight colour bars shifted by the frame index, so a test can tell frames apart.
  void Paint(int index) {
    int w = target_->width(), h = target_->height();
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    static constexpr uint8_t kBars[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                            {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
    for (int x = 0; x < w; ++x) {
      // At width 80, x = 25 falls in bar 2 (200 / 80); frame 1 gives it colour 3, and the pattern
      // repeats every 8 frames.
      const uint8_t* c = kBars[((x * 8) / (w > 0 ? w : 1) + index) % 8];
      for (int y = 0; y < h; ++y) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
      }
    }
    target_->SetPixels(w, h, std::move(rgba));
  }
  SyntheticClip clip_;
  int next_ = 0;
};

}  // namespace

std::unique_ptr<VideoPlayer> CreateNullVideoPlayer(SyntheticClip clip) {
  return std::make_unique<NullVideoPlayer>(clip);
}

}  // namespace host
