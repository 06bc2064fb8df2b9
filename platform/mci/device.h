#pragma once
// One open media device: a decoder thread that fills a queue of pictures and a presenter
// thread that shows them by the clock. Commands come from one thread (the command thread);
// they only post work and return, except open and waitForPicture.
#include <QImage>
#include <QSize>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/mci/audio.h"
#include "platform/mci/decoder.h"

namespace platform::mci {


// The picture on show, shared by the device's threads and the window that paints it.
class Screen {
 public:
  void show(const QImage& image, int number);
  QImage image() const;
  // Called on the thread that showed a new picture, with the device's lock held: it must
  // only post work elsewhere (it may not call the device). Set before pictures flow.
  void setListener(std::function<void()> listener);

 private:
  mutable std::mutex lock_;
  QImage image_;
  std::function<void()> listener_;
};

class Device {
 public:
  Device();
  ~Device();

  unsigned open(const QString& hostPath, MediaKind kind);
  MediaKind kind() const { return kind_; }
  QString hostPath() const { return hostPath_; }
  int length() const { return length_; }
  double frameRate() const { return fps_; }
  QSize size() const { return size_; }
  int bitsPerPel() const { return bits_; }

  // Plays frames from..to (inclusive; reverse when to < from). speed 0 plays unpaced.
  void play(int from, int to);
  void pause();
  void resume();
  void stop();
  void seek(int frame);
  void setSpeed(int speed);  // 1000 = normal
  int speed() const;
  void setVolume(int volume);  // 0..1000
  int volume() const;

  int position() const;
  QString mode() const;  // "playing", "paused", "stopped", "seeking"
  bool reverse() const;
  // Waits until the picture of the last seek is on show; false on timeout.
  bool waitForPicture(int timeoutMs);
  // Waits until the state changes (a picture shown, playing ended) or timeoutMs passes.
  void waitForChange(int timeoutMs);
  // Waits until playing ends (the "wait" flag of play).
  void waitForStop();
  std::shared_ptr<Screen> screen() const { return screen_; }

 private:
  struct Pic {
    unsigned serial;
    int number;
    QImage image;
    bool end;
  };
  enum class Job { None, Show, Play };
  static constexpr size_t kQueuePictures = 6;  // forward: decoded ahead of the clock

  void decodeLoop();
  void presentLoop();
  void produceForward(unsigned serial, int from, int to);
  void produceReverse(unsigned serial, int from, int to);
  // Waits for room below capacity; false when the job was cancelled.
  bool push(Pic pic, size_t capacity = kQueuePictures);
  bool late(int number) const;  // lock held
  double clockFrame(std::chrono::steady_clock::time_point now) const;  // lock held
  std::chrono::steady_clock::time_point dueTime(
      int number, std::chrono::steady_clock::time_point now) const;  // lock held
  void rebaseClock();                                                  // lock held
  void startAudio();                                                   // lock held
  void present(const Pic& pic);                                        // lock held

  QString hostPath_;
  MediaKind kind_ = MediaKind::Avi;
  int length_ = 0;
  double fps_ = 25;
  QSize size_;
  int bits_ = 24;
  std::shared_ptr<Screen> screen_ = std::make_shared<Screen>();
  std::unique_ptr<VideoDecoder> decoder_;  // used by the decoder thread once open
  std::unique_ptr<AudioOutput> audio_;     // null when the file has no sound to play
  double startSeconds_ = 0;
  bool audioClock_ = false;
  bool audioTried_ = false;
  bool clockStarted_ = false;  // set by the presenter at the first picture of a play  // the sound is the master clock (forward at normal speed)

  mutable std::mutex m_;
  std::condition_variable decodeCv_, presentCv_, queueCv_, shownCv_;
  bool quit_ = false;
  unsigned serial_ = 0;  // bumped by every seek, play and stop: older work is dropped
  Job job_ = Job::None;
  unsigned jobSerial_ = 0, doneSerial_ = 0;
  int jobFrom_ = 0, jobTo_ = 0;
  std::deque<Pic> queue_;
  bool playing_ = false, paused_ = false, seeking_ = false;
  int dir_ = 1;
  int playTo_ = 0;
  int speed_ = 1000, volume_ = 1000;
  int position_ = 0;
  double basePos_ = 0;  // clock: frame basePos_ at baseTime_
  std::chrono::steady_clock::time_point baseTime_;
  std::thread decodeThread_, presentThread_;
};

}  // namespace platform::mci
