// The FFmpeg implementation of clip decoding.
//
// The clip is read through a custom I/O context that sees only the clip's byte range of the
// archive file, so a damaged or lying clip can never read its neighbours. Palette frames
// (Smacker) are converted by hand; any other pixel format goes through libswscale to 8-bit RGB
// first. Either way 8-bit channels become 5-6-5 by keeping their top bits.
#include "platform/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/Audio.h"
#include "platform/Clock.h"

namespace platform {

namespace {

constexpr int kMaxSide = 4096;
constexpr int kIoBufferSize = 16384;

uint16_t Pack565(uint32_t r, uint32_t g, uint32_t b) {
  // Red keeps 5 bits, green 6 and blue 5: (255, 128, 0) gives 31 << 11 | 32 << 5 | 0 = 64512. Each
  // channel must already be 0 to 255, or its bits would run into the next field.
  return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// The clip's byte range of the archive file.
struct ClipBytes {
  // The position counts from the start of the clip, not of the file; ReadClip adds the offset. The
  // position and the read time change as FFmpeg reads through the callbacks.
  std::FILE* file = nullptr;
  uint64_t offset = 0;
  uint64_t size = 0;
  uint64_t position = 0;
  uint32_t readMs = 0;
};

int ReadClip(void* opaque, uint8_t* buffer, int wanted) {
  auto* clip = static_cast<ClipBytes*>(opaque);
  if (clip->position >= clip->size) return AVERROR_EOF;
  uint32_t started = TimeGetTime();
  // The request is cut to what is left of the clip: at position 16384 of a 20000-byte clip, a wish
  // for 16384 bytes reads 3616.
  size_t count = static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(wanted), clip->size - clip->position));
  size_t got = 0;
  if (std::fseek(clip->file, static_cast<long>(clip->offset + clip->position), SEEK_SET) == 0) {
    got = std::fread(buffer, 1, count, clip->file);
  }
  clip->readMs += TimeGetTime() - started;
  clip->position += got;
  // A failed seek or an empty read also ends as end of file, because FFmpeg does not take 0 from a
  // read callback as the end.
  return got > 0 ? static_cast<int>(got) : AVERROR_EOF;
}

// Only the position moves here; the file itself is sought at the next ReadClip.
int64_t SeekClip(void* opaque, int64_t offset, int whence) {
  auto* clip = static_cast<ClipBytes*>(opaque);
  // AVSEEK_FORCE is a flag bit mixed into whence, so it must go before the comparisons below.
  // AVSEEK_SIZE is a question about the length and moves nothing.
  whence &= ~AVSEEK_FORCE;
  if (whence == AVSEEK_SIZE) return static_cast<int64_t>(clip->size);
  int64_t base = whence == SEEK_CUR ? static_cast<int64_t>(clip->position)
                 : whence == SEEK_END ? static_cast<int64_t>(clip->size)
                                      : 0;
  int64_t target = base + offset;
  // A target equal to the size is allowed: the next read then reports the end.
  if (target < 0 || target > static_cast<int64_t>(clip->size)) return -1;
  clip->position = static_cast<uint64_t>(target);
  return target;
}

// Start opens the file once, and Setup builds the FFmpeg objects over it. NextFrame then pulls one
// picture at a time into pixels_, while Rewind drops those objects and builds them again on the
// same open file. The I/O context holds the address of bytes_, so the object must stay where it
// was made.
class FfmpegDecoder : public VideoDecoder {
 public:
  FfmpegDecoder(const VideoSource& source, int audioGain) : source_(source), gain_(audioGain) {}
  ~FfmpegDecoder() override {
    // The I/O context reads through this file handle, so it is taken down before the file is
    // closed.
    Teardown();
    if (bytes_.file) std::fclose(bytes_.file);
  }

  bool Start(std::string* error) {
    bytes_.file = std::fopen(source_.path.c_str(), "rb");
    bytes_.offset = source_.offset;
    bytes_.size = source_.size;
    if (!bytes_.file) return Fail(error, "cannot open " + source_.path);
    if (!Setup(error)) return false;
    // The buffer is made after Setup, which finds the size. Zero is black in 5-6-5, so there is a
    // picture to show before the first frame.
    pixels_.assign(static_cast<size_t>(width_) * height_, 0);
    return true;
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int FrameCount() const override { return frameCount_; }
  double FrameRate() const override { return frameRate_; }
  int FrameNumber() const override { return frameNumber_; }
  const uint16_t* Pixels() const override { return pixels_.data(); }
  std::string Format() const override { return format_; }
  VideoDecodeTimes Times() const override { return {bytes_.readMs, decodeMs_}; }

  bool NextFrame() override {
    // avformat_open_input frees the context and nulls the pointer when it fails, so after a Rewind
    // that could not reopen the container there is nothing to decode.
    if (!format_ctx_) return false;
    uint32_t started = TimeGetTime();
    bool got = DecodeOne();
    // The time spent in ReadClip falls inside this span too, so the two figures of Times overlap
    // and must not be added up.
    decodeMs_ += TimeGetTime() - started;
    if (got) ++frameNumber_;
    return got;
  }

  // Going back means a complete new Setup rather than a seek, so it does not depend on the
  // container being seekable by time. The times keep adding up across it.
  bool Rewind() override {
    Teardown();
    std::string error;
    frameNumber_ = -1;
    return Setup(&error);
  }

 private:
  static bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
  }

  bool Setup(std::string* error) {
    bytes_.position = 0;
    ioBuffer_ = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
    io_ = avio_alloc_context(ioBuffer_, kIoBufferSize, 0, &bytes_, &ReadClip, nullptr, &SeekClip);
    format_ctx_ = avformat_alloc_context();
    if (!ioBuffer_ || !io_ || !format_ctx_) return Fail(error, "out of memory");
    ioBuffer_ = nullptr;  // owned by the I/O context now
    format_ctx_->pb = io_;
    // With this flag avformat_close_input leaves pb alone, and Teardown has to free it.
    format_ctx_->flags |= AVFMT_FLAG_CUSTOM_IO;
    // No name and no format are given, so FFmpeg has to recognise the container from the bytes
    // ReadClip hands it.
    if (avformat_open_input(&format_ctx_, nullptr, nullptr, nullptr) < 0) {
      return Fail(error, "not a clip this program can decode");
    }
    videoIndex_ = av_find_best_stream(format_ctx_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // Reading ahead for stream details costs time, so it is done only when the container's header
    // gave no width.
    if (videoIndex_ >= 0 && format_ctx_->streams[videoIndex_]->codecpar->width <= 0) {
      avformat_find_stream_info(format_ctx_, nullptr);
    }
    if (videoIndex_ < 0) return Fail(error, "no video stream");
    AVStream* stream = format_ctx_->streams[videoIndex_];
    const AVCodecParameters* par = stream->codecpar;
    // The bounds also limit the buffers: the largest picture, 4096 x 4096, takes 32 MiB in
    // pixels_.
    if (par->width < 1 || par->height < 1 || par->width > kMaxSide || par->height > kMaxSide) {
      return Fail(error, "picture size out of range");
    }
    if (!OpenCodec(par, &video_)) return Fail(error, "no decoder for the clip's pictures");
    width_ = par->width;
    height_ = par->height;
    format_ = format_ctx_->iformat->name;

    AVRational rate = stream->avg_frame_rate;
    // The average rate is preferred, then the stream's base rate, then the inverse of its time
    // base (1/15 gives 15 frames a second), and at last 10.
    if (rate.num <= 0 || rate.den <= 0) rate = stream->r_frame_rate;
    if ((rate.num <= 0 || rate.den <= 0) && stream->time_base.num > 0) rate = av_inv_q(stream->time_base);
    frameRate_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 10.0;
    if (stream->nb_frames > 0) {
      frameCount_ = static_cast<int>(std::min<int64_t>(stream->nb_frames, INT32_MAX));
    } else if (stream->duration > 0 && stream->duration != AV_NOPTS_VALUE) {
      // The duration is in time base units: 2000 units of 1/1000 are 2 seconds, which at 15 frames
      // a second make 30 frames. The added half rounds to the nearest.
      frameCount_ = static_cast<int>(stream->duration * av_q2d(stream->time_base) * frameRate_ + 0.5);
    }

    int outRate = 0, outChannels = 0;
    // Sound is optional: with no gain, no mixer format or a failed step below, the clip still
    // opens and plays silently.
    if (gain_ > 0 && Audio().OutputFormat(outRate, outChannels)) {
      audioIndex_ = av_find_best_stream(format_ctx_, AVMEDIA_TYPE_AUDIO, -1, videoIndex_, nullptr, 0);
      if (audioIndex_ >= 0 && OpenCodec(format_ctx_->streams[audioIndex_]->codecpar, &audio_)) {
        AVChannelLayout outLayout;
        av_channel_layout_default(&outLayout, outChannels);
        // The resampler turns whatever the codec gives into interleaved 16-bit samples at the
        // mixer's rate and channel count.
        if (swr_alloc_set_opts2(&resampler_, &outLayout, AV_SAMPLE_FMT_S16, outRate, &audio_->ch_layout,
                                audio_->sample_fmt, audio_->sample_rate, 0, nullptr) < 0 ||
            swr_init(resampler_) < 0) {
          swr_free(&resampler_);
        }
        outChannels_ = outChannels;
        av_channel_layout_uninit(&outLayout);
      }
      // An audio index is kept only together with a working resampler; DecodeOne and QueueAudio
      // rely on this and do not check again.
      if (!resampler_) audioIndex_ = -1;
    }
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    if (!packet_ || !frame_) return Fail(error, "out of memory");
    draining_ = false;
    return true;
  }

  // The context is handed out only once it is open; on failure it is freed here and `out` stays as
  // it was.
  static bool OpenCodec(const AVCodecParameters* par, AVCodecContext** out) {
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) return false;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx || avcodec_parameters_to_context(ctx, par) < 0 || avcodec_open2(ctx, codec, nullptr) < 0) {
      avcodec_free_context(&ctx);
      return false;
    }
    *out = ctx;
    return true;
  }

  // FFmpeg's free functions accept null and clear the pointer they are given, so members that were
  // never filled need no special care. The demuxer is closed before the I/O context it reads from.
  void Teardown() {
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    swr_free(&resampler_);
    avcodec_free_context(&video_);
    avcodec_free_context(&audio_);
    if (format_ctx_) avformat_close_input(&format_ctx_);
    if (io_) {
      // The buffer is freed through the context, as libavformat may have replaced the one it was
      // given.
      av_freep(&io_->buffer);
      avio_context_free(&io_);
    }
    av_freep(&ioBuffer_);
    sws_freeContext(scaler_);
    // sws_freeContext takes the pointer by value, so it must be cleared by hand, or Convert would
    // pass a freed scaler to sws_getCachedContext.
    scaler_ = nullptr;
    audioIndex_ = -1;
  }

  // Reads packets until the video decoder gives a frame; audio met on the way is queued.
  bool DecodeOne() {
    for (;;) {
      // The decoder is asked first, as one packet may yield several frames or none; a new packet
      // is read only when it answers EAGAIN.
      int got = avcodec_receive_frame(video_, frame_);
      if (got == 0) {
        bool ok = Convert(frame_);
        av_frame_unref(frame_);
        return ok;
      }
      if (got != AVERROR(EAGAIN) || draining_) return false;
      int read = av_read_frame(format_ctx_, packet_);
      if (read < 0) {
        // A null packet tells the decoder that no more input comes, so it gives out the frames it
        // still holds. From then on, anything but a frame ends the clip.
        draining_ = true;
        avcodec_send_packet(video_, nullptr);
        continue;
      }
      if (packet_->stream_index == videoIndex_) {
        int sent = avcodec_send_packet(video_, packet_);
        av_packet_unref(packet_);
        if (sent < 0 && sent != AVERROR(EAGAIN)) return false;
      } else if (packet_->stream_index == audioIndex_) {
        QueueAudio(packet_);
        av_packet_unref(packet_);
      } else {
        av_packet_unref(packet_);
      }
    }
  }

  void QueueAudio(const AVPacket* packet) {
    // A sound packet that fails is dropped, and the pictures go on.
    if (avcodec_send_packet(audio_, packet) < 0) return;
    AVFrame* sound = av_frame_alloc();
    if (!sound) return;
    while (avcodec_receive_frame(audio_, sound) == 0) {
      // This is an upper bound per channel, counting samples the resampler still holds;
      // swr_convert returns the real number, also per channel, hence the resize below.
      int capacity = swr_get_out_samples(resampler_, sound->nb_samples);
      if (capacity > 0) {
        std::vector<int16_t> out(static_cast<size_t>(capacity) * outChannels_);
        uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(out.data())};
        int made = swr_convert(resampler_, planes, capacity, const_cast<const uint8_t**>(sound->extended_data),
                               sound->nb_samples);
        if (made > 0) {
          out.resize(static_cast<size_t>(made) * outChannels_);
          // The gain is a fraction of 32768: at 16384 a sample of 1000 becomes 500, and at 32768
          // it is unchanged.
          for (auto& s : out) s = static_cast<int16_t>((s * gain_) >> 15);
          Audio().QueueClipAudio(out.data(), out.size());
        }
      }
      av_frame_unref(sound);
    }
    av_frame_free(&sound);
  }

  bool Convert(const AVFrame* frame) {
    // pixels_ was sized once from the container's figures, so a frame of another size is refused
    // rather than written past its rows.
    if (frame->width != width_ || frame->height != height_) return false;
    if (frame->format == AV_PIX_FMT_PAL8) {
      // FFmpeg keeps the palette of a PAL8 frame in the second plane, as 256 native 32-bit values
      // with red in bits 16 to 23.
      const auto* palette = reinterpret_cast<const uint32_t*>(frame->data[1]);
      for (int y = 0; y < height_; ++y) {
        // Rows are stepped by linesize, which may be larger than the width because of padding.
        const uint8_t* row = frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0];
        uint16_t* out = &pixels_[static_cast<size_t>(y) * width_];
        for (int x = 0; x < width_; ++x) {
          uint32_t c = palette[row[x]];
          out[x] = Pack565((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
        }
      }
      return true;
    }
    // The scaler is reused while the pixel format stays the same and rebuilt when it changes.
    // Source and target sizes are equal, so only the format is converted.
    scaler_ = sws_getCachedContext(scaler_, width_, height_, static_cast<AVPixelFormat>(frame->format), width_,
                                   height_, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
    if (!scaler_) return false;
    std::vector<uint8_t> rgb(static_cast<size_t>(width_) * height_ * 3);
    uint8_t* planes[1] = {rgb.data()};
    // Rows are packed without padding, so pixel i starts at byte i * 3 in the loop below.
    int strides[1] = {width_ * 3};
    sws_scale(scaler_, frame->data, frame->linesize, 0, height_, planes, strides);
    for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = Pack565(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
    return true;
  }

  VideoSource source_;
  int gain_;
  ClipBytes bytes_;
  uint8_t* ioBuffer_ = nullptr;
  AVIOContext* io_ = nullptr;
  AVFormatContext* format_ctx_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audio_ = nullptr;
  SwrContext* resampler_ = nullptr;
  SwsContext* scaler_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  int videoIndex_ = -1;
  int audioIndex_ = -1;
  int outChannels_ = 1;
  bool draining_ = false;
  int width_ = 0;
  int height_ = 0;
  int frameCount_ = 0;
  double frameRate_ = 10.0;
  int frameNumber_ = -1;
  uint32_t decodeMs_ = 0;
  std::string format_;
  std::vector<uint16_t> pixels_;
};

}  // namespace

std::unique_ptr<VideoDecoder> OpenVideo(const VideoSource& source, int audioGain, std::string* error) {
  // The static makes this run once, at the first clip opened; the log level holds for FFmpeg in
  // the whole process.
  static bool quiet = (av_log_set_level(AV_LOG_FATAL), true);
  (void)quiet;
  auto decoder = std::make_unique<FfmpegDecoder>(source, audioGain);
  if (!decoder->Start(error)) return nullptr;
  return decoder;
}

}  // namespace platform
