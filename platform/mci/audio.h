#pragma once
// Sound of a device: its own demuxer and decoder for the file's audio stream on a feeder
// thread, played through SDL2. Its clock is the master clock while it plays.
#include <QString>
#include <atomic>
#include <memory>
#include <thread>

namespace platform::mci {

class AudioOutput {
 public:
  AudioOutput();
  ~AudioOutput();
  // False when the file has no sound or no sound device opens (SDL_AUDIODRIVER=dummy
  // gives a silent one).
  bool open(const QString& hostPath);
  // Plays from the given time in seconds of the file. Neither start nor stop waits for the
  // feeder thread: a slow read holds up only the feeder.
  void start(double seconds);
  void stop();
  void setPaused(bool paused);
  void setVolume(int volume);  // 0..1000
  // Time in seconds of the sample being heard; negative before the first is heard.
  double clock() const;
  // Sample frames queued for the speaker since the last start, and whether the feeder has
  // queued the sound to the end of the file (the decoder drained).
  qint64 queuedSamples() const;
  bool reachedEnd() const;
  int sampleRate() const;

 private:
  void feedLoop();
  void feed(unsigned serial, double seconds);
  struct Impl;
  std::unique_ptr<Impl> d;
  std::thread feeder_;
  std::atomic<int> volume_{1000};
};

}  // namespace platform::mci
