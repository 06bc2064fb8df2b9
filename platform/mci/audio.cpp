#include "platform/mci/audio.h"

#include <cstdint>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}
#include <SDL.h>

#include <chrono>
#include <vector>

#include "platform/mci/avinput.h"

namespace platform::mci {

namespace {
constexpr int kChannels = 2;
constexpr double kQueueSeconds = 0.25;  // sound queued ahead of the speaker

bool sdlAudioReady() {
  static const bool ready = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  return ready;
}
}  // namespace

struct AudioOutput::Impl {
  AVFormatContext* fmt = nullptr;
  AVCodecContext* dec = nullptr;
  SwrContext* swr = nullptr;
  AVStream* st = nullptr;
  SDL_AudioDeviceID dev = 0;
  int rate = 44100;
  mutable std::mutex lock;
  double queuedEnd = -1;  // file time in seconds at the end of the queued sound
  ~Impl() {
    if (dev) SDL_CloseAudioDevice(dev);
    swr_free(&swr);
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
  }
};

AudioOutput::AudioOutput() = default;
AudioOutput::~AudioOutput() { stop(); }

bool AudioOutput::open(const QString& hostPath) {
  d = std::make_unique<Impl>();
  if (openMediaFile(&d->fmt, hostPath) < 0) return false;
  if (avformat_find_stream_info(d->fmt, nullptr) < 0) return false;
  const int si = av_find_best_stream(d->fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (si < 0) return false;
  d->st = d->fmt->streams[si];
  const AVCodec* codec = avcodec_find_decoder(d->st->codecpar->codec_id);
  if (!codec) return false;
  d->dec = avcodec_alloc_context3(codec);
  if (avcodec_parameters_to_context(d->dec, d->st->codecpar) < 0 ||
      avcodec_open2(d->dec, codec, nullptr) < 0 || d->dec->ch_layout.nb_channels <= 0)
    return false;
  if (!sdlAudioReady()) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = d->dec->sample_rate > 0 ? d->dec->sample_rate : 44100;
  want.format = AUDIO_S16SYS;
  want.channels = kChannels;
  want.samples = 1024;
  d->dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!d->dev) return false;
  d->rate = have.freq;
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  if (swr_alloc_set_opts2(&d->swr, &stereo, AV_SAMPLE_FMT_S16, d->rate, &d->dec->ch_layout,
                          d->dec->sample_fmt, d->dec->sample_rate, 0, nullptr) < 0 ||
      swr_init(d->swr) < 0)
    return false;
  return true;
}

void AudioOutput::stop() {
  ++serial_;
  if (feeder_.joinable()) feeder_.join();
  if (d && d->dev) {
    SDL_PauseAudioDevice(d->dev, 1);
    SDL_ClearQueuedAudio(d->dev);
    std::lock_guard g(d->lock);
    d->queuedEnd = -1;
  }
}

void AudioOutput::start(double seconds) {
  stop();
  if (!d || !d->dev) return;
  const unsigned serial = serial_;
  feeder_ = std::thread([this, serial, seconds] { feed(serial, seconds); });
}

void AudioOutput::setPaused(bool paused) {
  if (d && d->dev) SDL_PauseAudioDevice(d->dev, paused ? 1 : 0);
}

void AudioOutput::setVolume(int volume) { volume_ = volume; }

double AudioOutput::clock() const {
  if (!d || !d->dev) return -1;
  std::lock_guard g(d->lock);
  if (d->queuedEnd < 0) return -1;
  const double queued = SDL_GetQueuedAudioSize(d->dev) / double(d->rate * kChannels * 2);
  return d->queuedEnd - queued;
}

// Feeder thread: decodes from `seconds` and keeps about kQueueSeconds queued.
void AudioOutput::feed(unsigned serial, double seconds) {
  const int64_t ts = static_cast<int64_t>(seconds / av_q2d(d->st->time_base));
  avformat_seek_file(d->fmt, d->st->index, INT64_MIN, ts, ts, 0);
  avcodec_flush_buffers(d->dec);
  swr_init(d->swr);
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  std::vector<int16_t> out;
  bool started = false;
  const double bytesPerSecond = d->rate * kChannels * 2.0;
  while (serial_ == serial) {
    if (SDL_GetQueuedAudioSize(d->dev) > kQueueSeconds * bytesPerSecond) {
      SDL_Delay(5);  // the speaker drains the queue; nothing to wait on but time
      continue;
    }
    if (avcodec_receive_frame(d->dec, frame) == 0) {
      const double t = frame->best_effort_timestamp == AV_NOPTS_VALUE
                           ? -1 : frame->best_effort_timestamp * av_q2d(d->st->time_base);
      const int max = swr_get_out_samples(d->swr, frame->nb_samples);
      out.resize(static_cast<size_t>(max) * kChannels);
      uint8_t* dst = reinterpret_cast<uint8_t*>(out.data());
      const int n = swr_convert(d->swr, &dst, max, const_cast<const uint8_t**>(frame->extended_data),
                                frame->nb_samples);
      av_frame_unref(frame);
      if (n <= 0 || (t >= 0 && t + double(n) / d->rate < seconds)) continue;  // before the start
      const int vol = volume_;
      for (int i = 0; i < n * kChannels; ++i) out[i] = static_cast<int16_t>(out[i] * vol / 1000);
      SDL_QueueAudio(d->dev, out.data(), static_cast<Uint32>(n * kChannels * 2));
      {
        std::lock_guard g(d->lock);
        d->queuedEnd = (t >= 0 ? t : d->queuedEnd) + double(n) / d->rate;
      }
      if (!started) {
        SDL_PauseAudioDevice(d->dev, 0);
        started = true;
      }
      continue;
    }
    if (av_read_frame(d->fmt, pkt) < 0) break;  // end of the sound
    if (pkt->stream_index == d->st->index) avcodec_send_packet(d->dec, pkt);
    av_packet_unref(pkt);
  }
  av_frame_free(&frame);
  av_packet_free(&pkt);
}

}  // namespace platform::mci
