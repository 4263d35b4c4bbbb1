#pragma once
// The playback clock both video backends share: frames become due at the clip's rate on the time
// handed to Advance; frames that came due together are decoded in order and only the last is
// converted into the target.
#include <cmath>
#include <string>

#include "host/log.h"
#include "host/video.h"

namespace host {

class ClockedVideoPlayer : public VideoPlayer {
 public:
  void SetTargetTexture(Texture* target) override { target_ = target; }
  bool Prepare(const std::string& path) override {
    Stop();
    prepared_ = false;
    frame_ = -1;
    error_.clear();
    if (!Open(path, error_) || !Decode(true)) {
      if (error_.empty()) error_ = "no picture in the file";
      Log::Error("Video '" + path + "' cannot be played: " + error_);
      Close();
      return false;
    }
    prepared_ = true;
    frame_ = 0;
    return true;
  }
  bool isPrepared() const override { return prepared_; }
  const std::string& error() const override { return error_; }
  void Play() override {
    if (!prepared_) return;
    playing_ = true;
    clock_ = static_cast<double>(frame_) / fps_;
  }
  void Stop() override { playing_ = false; }
  bool isPlaying() const override { return playing_; }
  int64_t frame() const override { return frame_; }
  int64_t frameCount() const override { return frameCount_; }
  void Advance(double seconds) override {
    if (!playing_) return;
    clock_ += seconds;
    int64_t due = static_cast<int64_t>(std::floor(clock_ * fps_ + 1e-9));
    if (frameCount_ > 0 && due > frameCount_ - 1) due = frameCount_ - 1;
    while (frame_ < due) {
      if (!Decode(frame_ + 1 == due)) {
        frameCount_ = frame_ + 1;  // the file ended earlier than its header said
        break;
      }
      ++frame_;
    }
    if (frameCount_ > 0 && frame_ >= frameCount_ - 1) playing_ = false;
  }

 protected:
  // Opens the file and sets fps_ and frameCount_.
  virtual bool Open(const std::string& path, std::string& error) = 0;
  // Decodes the next frame, converting it into the target when present is true; false at the end.
  virtual bool Decode(bool present) = 0;
  virtual void Close() = 0;

  Texture* target_ = nullptr;
  double fps_ = 24.0;
  int64_t frameCount_ = 0;

 private:
  std::string error_;
  bool prepared_ = false;
  bool playing_ = false;
  int64_t frame_ = -1;
  double clock_ = 0.0;
};

}  // namespace host
