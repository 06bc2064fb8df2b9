#pragma once
// Sound of a device: its own demuxer and decoder for the file's audio stream on a feeder
// thread, played through SDL2. Its clock is the master clock while it plays.
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::mci {

class AudioOutput {
 public:
  AudioOutput();
  ~AudioOutput();
  // False when the file has no sound or no sound device opens (SDL_AUDIODRIVER=dummy
  // gives a silent one).
  bool open(const QString& hostPath);
  // Plays from the given time in seconds of the file.
  void start(double seconds);
  void stop();
  void setPaused(bool paused);
  void setVolume(int volume);  // 0..1000
  // Time in seconds of the sample being heard; negative before the first is heard.
  double clock() const;

 private:
  void feed(unsigned serial, double seconds);
  struct Impl;
  std::unique_ptr<Impl> d;
  std::thread feeder_;
  std::atomic<unsigned> serial_{0};
  std::atomic<int> volume_{1000};
};

}  // namespace platform::mci
