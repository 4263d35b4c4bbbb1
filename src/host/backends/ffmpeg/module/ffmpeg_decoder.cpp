// The video module (see ../video_module.h): decodes local video files with libavformat /
// libavcodec and scales a shown picture to the target's size with libswscale. Built as a module of
// its own; nothing of the game is linked into it.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "host/backends/ffmpeg/video_module.h"

namespace host::video_module {
namespace {

// Applies to each side alone and includes the limit, so 8192 x 8192 is still accepted.
constexpr int kMaxSide = 8192;

// Turns a negative FFmpeg return code into the text that Open hands back as its error.
std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Calls build on each other: Open must succeed before Next, and Next must have returned true
// before Scale, which reads the picture left in picture_. All handles stay inside the object, so
// the other side of the module boundary sees only plain values and its own pixel buffer.
class FfmpegDecoder final : public Decoder {
 public:
  ~FfmpegDecoder() override { Close(); }

  // fps and frameCount may already be written when a later check returns false, as for a file cut
  // short, so they count only together with true.
  bool Open(const std::string& path, std::string& error, double& fps, int64_t& frameCount) override {
    // Reopening starts from null handles; avformat_open_input would take a context left in format_
    // as one supplied by the caller.
    Close();
    if (path.empty()) {
      error = "no file named";
      return false;
    }
    int rc = avformat_open_input(&format_, path.c_str(), nullptr, nullptr);
    if (rc < 0) {
      error = AvError(rc);
      format_ = nullptr;
      return false;
    }
    // Reads some packets ahead to fill in what the header leaves out, such as the picture size and
    // frame rate used below.
    if ((rc = avformat_find_stream_info(format_, nullptr)) < 0) {
      error = AvError(rc);
      return false;
    }
    // A still picture read as a one-frame stream is not a trailer.
    std::string demuxer = format_->iformat && format_->iformat->name ? format_->iformat->name : "";
    // Demuxers for single pictures have names such as png_pipe, so the ending covers them
    // together.
    if (demuxer == "image2" || demuxer.ends_with("_pipe")) {
      error = "a picture, not a video";
      return false;
    }
    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream_ < 0 || !codec) {
      error = "no video stream";
      return false;
    }
    AVStream* st = format_->streams[stream_];
    decoder_ = avcodec_alloc_context3(codec);
    // Copies the stream's parameters into the decoder's own context, which makes the size known
    // before the codec is opened.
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
    fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 24.0;
    // Sources in order of preference: the stored count, the stream's duration, the file's
    // duration, and 0 when none is given. A file duration of 2500000 microseconds at 24 fps gives
    // 60 frames.
    if (st->nb_frames > 0)
      frameCount = st->nb_frames;
    else if (st->duration > 0)
      frameCount = static_cast<int64_t>(st->duration * av_q2d(st->time_base) * fps + 0.5);
    else if (format_->duration > 0)
      frameCount = static_cast<int64_t>(format_->duration / 1e6 * fps + 0.5);
    else
      frameCount = 0;
    // One packet and one picture are allocated here and reused for the whole file.
    packet_ = av_packet_alloc();
    picture_ = av_frame_alloc();
    if (!packet_ || !picture_) return false;
    // A download cut short keeps its header: the packets must cover the frames it promises. Reading
    // packets (no decoding) is cheap; then back to the start.
    if (st->nb_frames > 0) {
      int64_t packets = 0;
      while (av_read_frame(format_, packet_) >= 0) {
        // Audio packets are read as well but not counted. With 240 frames promised and 180 packets
        // found, the error says 180 of 240.
        if (packet_->stream_index == stream_) ++packets;
        av_packet_unref(packet_);
      }
      if (packets < st->nb_frames) {
        error = "the file is cut short (" + std::to_string(packets) + " of " + std::to_string(st->nb_frames) +
                " frames)";
        return false;
      }
      if (av_seek_frame(format_, stream_, st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time,
                        AVSEEK_FLAG_BACKWARD) < 0) {
        error = "cannot return to the start";
        return false;
      }
      // Leaves the decoder without any earlier state, as is usual after a seek.
      avcodec_flush_buffers(decoder_);
    }
    return true;
  }

  // Each round first tries to fetch a picture and feeds one packet only when the decoder asks for
  // more, so a call may read many packets before it returns.
  bool Next() override {
    while (true) {
      int rc = avcodec_receive_frame(decoder_, picture_);
      if (rc == 0) return true;
      if (rc != AVERROR(EAGAIN)) return false;  // end of stream or a broken one
      // Once draining there is nothing left to feed, so a further request for input ends the loop
      // instead of repeating forever.
      if (draining_) return false;
      rc = av_read_frame(format_, packet_);
      if (rc < 0) {
        draining_ = true;
        avcodec_send_packet(decoder_, nullptr);
        continue;
      }
      if (packet_->stream_index == stream_) {
        int sent = avcodec_send_packet(decoder_, packet_);
        if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) {
          av_packet_unref(packet_);
          return false;
        }
      }
      // Packets of other streams are released here too; av_read_frame hands out a new reference
      // each time.
      av_packet_unref(packet_);
    }
  }

  // The buffer belongs to the caller and must hold w * h * 4 bytes, for example 3686400 for 1280 x
  // 720; its size is not passed, so it cannot be checked here.
  bool Scale(uint8_t* rgba, int w, int h) override {
    if (!rgba || w <= 0 || h <= 0) return false;
    scaler_ = sws_getCachedContext(scaler_, picture_->width, picture_->height,
                                   static_cast<AVPixelFormat>(picture_->format), w, h, AV_PIX_FMT_RGBA,
                                   SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_) return false;
    uint8_t* planes[4] = {rgba, nullptr, nullptr, nullptr};
    int strides[4] = {w * 4, 0, 0, 0};
    sws_scale(scaler_, picture_->data, picture_->linesize, 0, picture_->height, planes, strides);
    return true;
  }

 private:
  // Not virtual, and called by both Open and the destructor, so it has to cope with any mix of set
  // and null handles.
  void Close() {
    if (scaler_) sws_freeContext(scaler_);
    scaler_ = nullptr;
    av_frame_free(&picture_);
    av_packet_free(&packet_);
    avcodec_free_context(&decoder_);
    if (format_) avformat_close_input(&format_);
    stream_ = -1;
    draining_ = false;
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
}  // namespace host::video_module

// C linkage keeps the name unmangled and default visibility exports it, so it can be looked up in
// the loaded module.
extern "C" __attribute__((visibility("default"))) int PuxVideoModuleVersion() {
  return host::video_module::kVersion;
}

// The caller owns the returned object; the virtual destructor of Decoder makes deleting it through
// this pointer run Close.
extern "C" __attribute__((visibility("default"))) host::video_module::Decoder* PuxCreateVideoDecoder() {
  av_log_set_level(AV_LOG_QUIET);  // failures are reported through Open's error
  return new host::video_module::FfmpegDecoder();
}
