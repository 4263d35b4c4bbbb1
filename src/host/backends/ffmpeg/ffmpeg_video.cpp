// Decodes local video files with libavformat / libavcodec and scales each shown frame into the
// target texture with libswscale.
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "host/backends/clocked_video_player.h"
#include "host/render.h"

namespace host {

namespace {

// Largest width or height Open accepts: 8192 passes, 8193 is refused before the codec is opened.
constexpr int kMaxSide = 8192;

// av_strerror writes a generic text for a code it does not know, and the zeroed buffer keeps the
// result terminated.
std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Packets go from format_ into decoder_, pictures come out into picture_, and Convert turns the
// current one into RGBA for target_. The members are raw library handles, so one added here needs
// its release in Close.
class FfmpegVideoPlayer : public ClockedVideoPlayer {
 public:
  // Called here because a virtual call from the base destructor would no longer reach this Close.
  ~FfmpegVideoPlayer() override { Close(); }

 protected:
  // A failure part way leaves the handles made so far in place; the next Open or the destructor
  // frees them through Close.
  bool Open(const std::string& path, std::string& error) override {
    Close();
    if (path.empty()) {
      error = "no file named";
      return false;
    }
    int rc = avformat_open_input(&format_, path.c_str(), nullptr, nullptr);
    if (rc < 0) {
      error = AvError(rc);
      // avformat_open_input has already freed the context on failure, so Close must find null
      // here.
      format_ = nullptr;
      return false;
    }
    if ((rc = avformat_find_stream_info(format_, nullptr)) < 0) {
      error = AvError(rc);
      return false;
    }
    // A still picture read as a one-frame stream is not a trailer.
    std::string demuxer = format_->iformat && format_->iformat->name ? format_->iformat->name : "";
    if (demuxer == "image2" || demuxer.ends_with("_pipe")) {
      error = "a picture, not a video";
      return false;
    }
    const AVCodec* codec = nullptr;
    // The two -1 arguments leave the choice of stream to the library, which also names a decoder
    // for it.
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream_ < 0 || !codec) {
      error = "no video stream";
      return false;
    }
    AVStream* st = format_->streams[stream_];
    decoder_ = avcodec_alloc_context3(codec);
    if (!decoder_ || avcodec_parameters_to_context(decoder_, st->codecpar) < 0) {
      error = "cannot set up the decoder";
      return false;
    }
    if (decoder_->width <= 0 || decoder_->height <= 0 || decoder_->width > kMaxSide ||
        decoder_->height > kMaxSide) {
      error = "picture size out of range";
      return false;
    }
    if ((rc = avcodec_open2(decoder_, codec, nullptr)) < 0) {
      error = AvError(rc);
      return false;
    }
    AVRational rate = av_guess_frame_rate(format_, st, nullptr);
    // 30000/1001 gives about 29.97; an unknown rate, with a zero in it, falls back to 24.
    fps_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 24.0;
    // The container's own count comes first, then a length times the rate. A stream duration of
    // 900000 in units of 1/90000 s is 10 s, or 240 frames at 24 fps; the container's duration is
    // in microseconds. Adding 0.5 rounds to the nearest frame.
    if (st->nb_frames > 0)
      frameCount_ = st->nb_frames;
    else if (st->duration > 0)
      frameCount_ = static_cast<int64_t>(st->duration * av_q2d(st->time_base) * fps_ + 0.5);
    else if (format_->duration > 0)
      frameCount_ = static_cast<int64_t>(format_->duration / 1e6 * fps_ + 0.5);
    else
      frameCount_ = 0;
    packet_ = av_packet_alloc();
    picture_ = av_frame_alloc();
    if (!packet_ || !picture_) return false;
    // A download cut short keeps its header: the packets must cover the frames it promises. Reading
    // packets (no decoding) is cheap; then back to the start.
    if (st->nb_frames > 0) {
      int64_t packets = 0;
      // Runs to the end of the file, which is why the seek below is needed before the first
      // picture can be decoded.
      while (av_read_frame(format_, packet_) >= 0) {
        if (packet_->stream_index == stream_) ++packets;
        av_packet_unref(packet_);
      }
      if (packets < st->nb_frames) {
        error = "the file is cut short (" + std::to_string(packets) + " of " + std::to_string(st->nb_frames) +
                " frames)";
        return false;
      }
      // The first timestamp need not be 0, and the backward flag accepts a key frame at or before
      // it.
      if (av_seek_frame(format_, stream_, st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time,
                        AVSEEK_FLAG_BACKWARD) < 0) {
        error = "cannot return to the start";
        return false;
      }
      avcodec_flush_buffers(decoder_);
    }
    return true;
  }

  // A picture that is not shown is still decoded, since later ones may be built from it; only the
  // conversion is skipped.
  bool Decode(bool present) override {
    if (!NextPicture()) return false;
    if (present && target_) Convert();
    return true;
  }

  // Works on a half-opened or already closed player: the FFmpeg free calls take null and reset the
  // pointer, while sws_freeContext does not reset it, hence the assignment.
  void Close() override {
    if (scaler_) sws_freeContext(scaler_);
    scaler_ = nullptr;
    av_frame_free(&picture_);
    av_packet_free(&packet_);
    avcodec_free_context(&decoder_);
    if (format_) avformat_close_input(&format_);
    stream_ = -1;
    draining_ = false;
  }

 private:
  // Asks the decoder first and reads a packet only on EAGAIN, because one packet may give no
  // picture or several.
  bool NextPicture() {
    while (true) {
      int rc = avcodec_receive_frame(decoder_, picture_);
      if (rc == 0) return true;
      if (rc != AVERROR(EAGAIN)) return false;  // end of stream or a broken one
      if (draining_) return false;
      rc = av_read_frame(format_, packet_);
      if (rc < 0) {
        // A null packet tells the decoder that no more input comes, so the next rounds fetch the
        // pictures it still holds back.
        draining_ = true;
        avcodec_send_packet(decoder_, nullptr);
        continue;
      }
      if (packet_->stream_index == stream_) {
        int sent = avcodec_send_packet(decoder_, packet_);
        // A damaged packet (AVERROR_INVALIDDATA) is skipped and decoding goes on with the next
        // one.
        if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) {
          av_packet_unref(packet_);
          return false;
        }
      }
      av_packet_unref(packet_);
    }
  }

  void Convert() {
    int w = target_->width(), h = target_->height();
    if (w <= 0 || h <= 0) return;
    // Keeps the context while sizes and format stay the same and replaces it when they change, so
    // the result must go back into scaler_.
    scaler_ = sws_getCachedContext(scaler_, picture_->width, picture_->height,
                                   static_cast<AVPixelFormat>(picture_->format), w, h, AV_PIX_FMT_RGBA,
                                   SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_) return;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
    // Rows are packed without padding, 4 bytes a pixel: a width of 1280 gives 5120 bytes.
    int strides[4] = {w * 4, 0, 0, 0};
    sws_scale(scaler_, picture_->data, picture_->linesize, 0, picture_->height, planes, strides);
    target_->SetPixels(w, h, std::move(rgba));
  }

  AVFormatContext* format_ = nullptr;
  AVCodecContext* decoder_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* picture_ = nullptr;
  SwsContext* scaler_ = nullptr;
  int stream_ = -1;
  bool draining_ = false;
};

}  // namespace

// The log level holds for the whole process, not just for this player.
std::unique_ptr<VideoPlayer> CreateFfmpegVideoPlayer() {
  av_log_set_level(AV_LOG_QUIET);  // failures are reported through error()
  return std::make_unique<FfmpegVideoPlayer>();
}

}  // namespace host
