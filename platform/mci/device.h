#pragma once
// One open media device: a decoder thread that fills a queue of pictures (FrameQueue) and a
// presenter thread that shows them by the play clock (PlayClock). Commands come from one thread (the command thread);
// they only post work and return, except open and waitForPicture.
#include <QImage>
#include <QSize>
#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/mci/audio.h"
#include "platform/mci/decoder.h"
#include "platform/mci/framequeue.h"
#include "platform/mci/playclock.h"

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
  using Pic = FrameQueue::Picture;
  enum class Job { None, Show, Play };

  void decodeLoop();
  void presentLoop();
  void produceForward(unsigned serial, int from, int to);
  void produceReverse(unsigned serial, int from, int to);
  // Waits for room below capacity; false when the job was cancelled.
  bool push(Pic pic, size_t capacity = FrameQueue::kAhead);
  bool late(int number) const;  // lock held
  void startAudio();            // lock held
  void present(const Pic& pic);  // lock held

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
  bool audioTried_ = false;

  mutable std::mutex m_;  // guards what follows
  std::condition_variable decodeCv_, presentCv_, shownCv_;
  bool quit_ = false;
  unsigned serial_ = 0;  // bumped by every seek, play and stop: older work is dropped
  Job job_ = Job::None;
  unsigned jobSerial_ = 0, doneSerial_ = 0;
  int jobFrom_ = 0, jobTo_ = 0;
  FrameQueue queue_;
  // Stands at the position until the first picture of a play is on show, runs while playing;
  // follows the sound forward at normal speed.
  PlayClock clock_;
  bool clockStarted_ = false;  // the first picture of this play is on show
  bool playing_ = false, paused_ = false, seeking_ = false;
  int playTo_ = 0;
  int volume_ = 1000;
  int position_ = 0;
  std::thread decodeThread_, presentThread_;
};

}  // namespace platform::mci
