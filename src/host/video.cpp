/*
 * Holds one backend choice for the whole process; changing it affects later CreateVideoPlayer
 * calls, not players that already exist.
 */
#include "host/video.h"

namespace host {

namespace {
VideoBackend& Backend() {
  static VideoBackend backend = VideoBackend::Ffmpeg;
  return backend;
}
}  // namespace

void SetVideoBackend(VideoBackend backend) {
  Backend() = backend;
}
VideoBackend CurrentVideoBackend() {
  return Backend();
}

std::unique_ptr<VideoPlayer> CreateVideoPlayer() {
  return Backend() == VideoBackend::Null ? CreateNullVideoPlayer() : CreateFfmpegVideoPlayer();
}

}  // namespace host
