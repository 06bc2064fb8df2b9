#include "platform/mci/audio.h"

#include <cstdint>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}
#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/log.h"
#include "platform/mci/avinput.h"

namespace platform::mci {

namespace {
constexpr int kChannels = 2;
constexpr double kQueueSeconds = 0.25;  // sound queued ahead of the speaker
// A decoded frame beyond these is damage, not sound: no audio codec gives out more than a few
// thousand samples a frame, nor runs above a few hundred kHz or with more than 64 channels.
constexpr int kMaxFrameSamples = 1 << 20;
constexpr int kMaxRate = 1 << 20;
constexpr int kMaxChannels = 64;

bool sdlAudioReady() {
  static const bool ready = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  return ready;
}
}  // namespace

// The feeder thread lives as long as the output. Requests reach it through `serial`: every
// start and stop moves it on, and the feeder drops work of an older serial. Sound is queued
// to the device under `lock` after checking the serial, so nothing of a stopped run is
// queued after stop() cleared the device.
struct AudioOutput::Impl {
  AVFormatContext* fmt = nullptr;
  AVCodecContext* dec = nullptr;
  SwrContext* swr = nullptr;
  // What the resampler was set up for: a frame that differs sets it up again.
  AVChannelLayout inLayout{};
  AVSampleFormat inFormat = AV_SAMPLE_FMT_NONE;
  int inRate = 0;
  AVStream* st = nullptr;
  SDL_AudioDeviceID dev = 0;
  int rate = 44100;

  mutable std::mutex lock;
  std::condition_variable wake;  // a new request, a stop, a resume, or the end
  unsigned serial = 0;
  bool pending = false;   // a start waits for the feeder
  double from = 0;        // its start time in seconds
  bool paused = false;
  bool quit = false;
  bool sounding = false;  // the device was unpaused for this run
  bool ended = false;     // the feeder reached the end of the sound in this run
  double queuedEnd = -1;  // file time in seconds at the end of the queued sound
  qint64 samples = 0;     // sample frames queued in this run

  // Sets the resampler up for sound of this layout, format and rate, into the device's
  // stereo; false when the sound cannot be converted.
  bool setUpResampler(const AVChannelLayout& layout, AVSampleFormat format, int sampleRate) {
    if (layout.nb_channels <= 0 || layout.nb_channels > kMaxChannels || sampleRate <= 0 ||
        sampleRate > kMaxRate || format < 0 || format >= AV_SAMPLE_FMT_NB)
      return false;
    swr_free(&swr);
    av_channel_layout_uninit(&inLayout);
    inFormat = AV_SAMPLE_FMT_NONE;
    inRate = 0;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, rate,
                            const_cast<AVChannelLayout*>(&layout), format, sampleRate, 0,
                            nullptr) < 0 ||
        swr_init(swr) < 0 || av_channel_layout_copy(&inLayout, &layout) < 0) {
      swr_free(&swr);
      return false;
    }
    inFormat = format;
    inRate = sampleRate;
    return true;
  }
  bool resamplerFits(const AVFrame* f) const {
    return swr && f->format == inFormat && f->sample_rate == inRate &&
           av_channel_layout_compare(&f->ch_layout, &inLayout) == 0;
  }

  ~Impl() {
    if (dev) SDL_CloseAudioDevice(dev);
    swr_free(&swr);
    av_channel_layout_uninit(&inLayout);
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
  }
  // Lock held: forgets the queued sound and what the feeder is doing.
  void reset() {
    ++serial;
    pending = sounding = ended = false;
    samples = 0;
    queuedEnd = -1;
    SDL_PauseAudioDevice(dev, 1);
    SDL_ClearQueuedAudio(dev);
  }
};

AudioOutput::AudioOutput() = default;

AudioOutput::~AudioOutput() {
  if (feeder_.joinable()) {
    {
      std::lock_guard g(d->lock);
      d->quit = true;
      ++d->serial;
    }
    d->wake.notify_all();
    feeder_.join();
  }
}

bool AudioOutput::open(const QString& hostPath) {
  if (feeder_.joinable()) return false;  // one file per output
  d = std::make_unique<Impl>();
  if (openMediaFile(&d->fmt, hostPath) < 0) return false;
  if (avformat_find_stream_info(d->fmt, nullptr) < 0) return false;
  const int si = av_find_best_stream(d->fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (si < 0) return false;
  d->st = d->fmt->streams[si];
  // The pictures are read by the video decoder; here the demuxer skips over them.
  for (unsigned i = 0; i < d->fmt->nb_streams; ++i)
    if (int(i) != si) d->fmt->streams[i]->discard = AVDISCARD_ALL;
  const AVCodec* codec = avcodec_find_decoder(d->st->codecpar->codec_id);
  const auto fail = [&](const char* why, int r = 0) {
    qCInfo(qoMci).noquote() << hostPath << ": no sound:" << why
                            << (r < 0 ? ffmpegError(r) : QString());
    return false;
  };
  if (!codec) return fail("no decoder for the sound codec");
  d->dec = avcodec_alloc_context3(codec);
  if (!d->dec) return fail("no decoder context");
  if (const int r = avcodec_parameters_to_context(d->dec, d->st->codecpar); r < 0)
    return fail("decoder not set up", r);
  if (const int r = avcodec_open2(d->dec, codec, nullptr); r < 0)
    return fail("decoder not opened", r);
  if (d->dec->ch_layout.nb_channels <= 0) return fail("no channels");
  if (!sdlAudioReady()) return fail("no sound device");
  SDL_AudioSpec want{}, have{};
  want.freq = d->dec->sample_rate > 0 ? d->dec->sample_rate : 44100;
  want.format = AUDIO_S16SYS;
  want.channels = kChannels;
  want.samples = 1024;
  d->dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!d->dev) return fail(SDL_GetError());
  d->rate = have.freq;
  if (!d->setUpResampler(d->dec->ch_layout, d->dec->sample_fmt, d->dec->sample_rate))
    return fail("sound of a kind not converted");
  feeder_ = std::thread([this] { feedLoop(); });
  return true;
}

void AudioOutput::stop() {
  if (!d || !d->dev) return;
  {
    std::lock_guard g(d->lock);
    d->reset();
  }
  d->wake.notify_all();
}

void AudioOutput::start(double seconds) {
  if (!d || !d->dev || !feeder_.joinable()) return;
  {
    std::lock_guard g(d->lock);
    d->reset();
    d->pending = true;
    d->from = seconds;
    d->paused = false;
  }
  d->wake.notify_all();
}

void AudioOutput::setPaused(bool paused) {
  if (!d || !d->dev) return;
  {
    std::lock_guard g(d->lock);
    d->paused = paused;
    if (d->sounding || paused) SDL_PauseAudioDevice(d->dev, paused ? 1 : 0);
  }
  d->wake.notify_all();
}

void AudioOutput::setVolume(int volume) { volume_ = volume; }

double AudioOutput::clock() const {
  if (!d || !d->dev) return -1;
  std::lock_guard g(d->lock);
  if (d->queuedEnd < 0) return -1;
  const double queued = SDL_GetQueuedAudioSize(d->dev) / double(d->rate * kChannels * 2);
  return d->queuedEnd - queued;
}

qint64 AudioOutput::queuedSamples() const {
  if (!d) return 0;
  std::lock_guard g(d->lock);
  return d->samples;
}

bool AudioOutput::reachedEnd() const {
  if (!d) return false;
  std::lock_guard g(d->lock);
  return d->ended;
}

int AudioOutput::sampleRate() const { return d ? d->rate : 0; }

// Feeder thread: waits for a start, feeds it until it is stopped or the sound ends.
void AudioOutput::feedLoop() {
  std::unique_lock l(d->lock);
  while (!d->quit) {
    if (!d->pending) {
      d->wake.wait(l);
      continue;
    }
    d->pending = false;
    const unsigned serial = d->serial;
    const double from = d->from;
    l.unlock();
    feed(serial, from);
    l.lock();
  }
}

// Decodes from `seconds` and keeps about kQueueSeconds queued; at the end of the file the
// decoder and the resampler give up what they still hold.
void AudioOutput::feed(unsigned serial, double seconds) {
  const int64_t ts = static_cast<int64_t>(seconds / av_q2d(d->st->time_base));
  if (const int r = avformat_seek_file(d->fmt, d->st->index, INT64_MIN, ts, ts, 0); r < 0)
    qCInfo(qoMci) << "sound: no seek to" << seconds << "s:" << ffmpegError(r);
  avcodec_flush_buffers(d->dec);
  // Forgets what it held of the run before.
  if (d->swr) {
    if (const int r = swr_init(d->swr); r < 0)
      qCWarning(qoMci) << "sound: resampler not set up again:" << ffmpegError(r);
  }
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  std::vector<int16_t> out;
  const double bytesPerSecond = d->rate * kChannels * 2.0;
  const double limit = kQueueSeconds * bytesPerSecond;

  // Waits while the queue is full (or paused with sound queued); false once this run is over.
  auto roomOrOver = [&] {
    std::unique_lock l(d->lock);
    for (;;) {
      if (d->serial != serial) return false;
      const double queued = SDL_GetQueuedAudioSize(d->dev);
      if (queued <= limit) return true;
      if (d->paused) {
        d->wake.wait(l);  // nothing drains while paused
      } else {
        const auto drain = std::chrono::duration<double>((queued - limit) / bytesPerSecond);
        d->wake.wait_for(l, drain);
      }
    }
  };
  // Queues n converted sample frames ending at file time `end` (negative: unknown, follows
  // on from what is queued); false once this run is over.
  auto queue = [&](int n, double t) {
    const int vol = volume_;
    for (int i = 0; i < n * kChannels; ++i) out[i] = static_cast<int16_t>(out[i] * vol / 1000);
    std::lock_guard g(d->lock);
    if (d->serial != serial) return false;
    SDL_QueueAudio(d->dev, out.data(), static_cast<Uint32>(n * kChannels * 2));
    // Without a time stamp the sound follows on from what is queued, or from the start time.
    const double begin = t >= 0 ? t : d->queuedEnd >= 0 ? d->queuedEnd : seconds;
    d->queuedEnd = begin + double(n) / d->rate;
    d->samples += n;
    if (!d->sounding && !d->paused) {
      SDL_PauseAudioDevice(d->dev, 0);
      d->sounding = true;
    }
    return true;
  };

  // Converts n input samples (none: what the resampler still holds) and queues them; false
  // once this run is over.
  auto convert = [&](const uint8_t** in, int n, double t) {
    if (!d->swr) return true;
    const int max = swr_get_out_samples(d->swr, n);
    if (max <= 0) return true;
    out.resize(static_cast<size_t>(max) * kChannels);
    uint8_t* dst = reinterpret_cast<uint8_t*>(out.data());
    const int got = swr_convert(d->swr, &dst, max, in, n);
    if (got <= 0 || (t >= 0 && t + double(got) / d->rate < seconds)) return true;  // before the start
    return queue(got, t);
  };

  bool draining = false;
  bool live = true;
  while (live && roomOrOver()) {
    const int got = avcodec_receive_frame(d->dec, frame);
    if (got == 0) {
      const double t = frame->best_effort_timestamp == AV_NOPTS_VALUE
                           ? -1 : frame->best_effort_timestamp * av_q2d(d->st->time_base);
      // A damaged frame (no samples, a negative or absurd count) is left out.
      if (frame->nb_samples > 0 && frame->nb_samples <= kMaxFrameSamples &&
          frame->extended_data) {
        if (!d->resamplerFits(frame)) {
          // The sound changed its channels, sample format or rate: what the resampler holds
          // of the old sound goes first, then it is set up for the new one.
          // Sound it cannot convert leaves it unset: skipped until a frame it can.
          live = convert(nullptr, 0, -1);
          if (live) d->setUpResampler(frame->ch_layout, AVSampleFormat(frame->format),
                                      frame->sample_rate);
        }
        if (live) live = convert(const_cast<const uint8_t**>(frame->extended_data),
                                 frame->nb_samples, t);
      }
      av_frame_unref(frame);
      continue;
    }
    if (got == AVERROR_EOF || (got != AVERROR(EAGAIN) && draining)) {
      // The decoder is empty: what the resampler holds ends the sound.
      live = convert(nullptr, 0, -1);
      if (live) {
        std::lock_guard g(d->lock);
        if (d->serial == serial) d->ended = true;
      }
      break;
    }
    if (draining) break;  // the decoder wants more after the end: nothing more to give
    if (const int r = av_read_frame(d->fmt, pkt); r < 0) {  // end of the file: drain the decoder
      if (r != AVERROR_EOF) qCInfo(qoMci) << "sound: reading stopped:" << ffmpegError(r);
      avcodec_send_packet(d->dec, nullptr);  // (a decoder drained already says so again)
      draining = true;
      continue;
    }
    if (pkt->stream_index == d->st->index) {
      if (const int r = avcodec_send_packet(d->dec, pkt); r < 0)
        qCDebug(qoMci) << "sound: packet at" << pkt->pos << "refused:" << ffmpegError(r);
    }
    av_packet_unref(pkt);
  }
  av_frame_free(&frame);
  av_packet_free(&pkt);
}

}  // namespace platform::mci
