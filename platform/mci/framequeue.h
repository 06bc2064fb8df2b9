#pragma once
// The queue of decoded pictures between a device's decoder thread and its presenter: each
// picture carries the serial of the play it was decoded for, so that a seek or a new play
// drops what older work left; an end marker says the file ended before the play's range did.
// Guarded by its owner's lock, which the waiting for room takes.
#include <QImage>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace platform::mci {

class FrameQueue {
 public:
  struct Picture {
    unsigned serial = 0;
    int number = -1;
    QImage image;
    bool end = false;  // the marker: no picture
  };
  // Pictures decoded ahead of the clock in forward play.
  static constexpr size_t kAhead = 6;

  bool empty() const { return pictures_.empty(); }
  size_t size() const { return pictures_.size(); }
  bool hasRoom(size_t capacity = kAhead) const { return pictures_.size() < capacity; }
  // Waits (l holds the owner's lock) until there is room below capacity or `over` is true;
  // true when there is room.
  template <typename Over>
  bool waitForRoom(std::unique_lock<std::mutex>& l, size_t capacity, Over over) {
    room_.wait(l, [&] { return over() || hasRoom(capacity); });
    return !over();
  }
  // Wakes those waiting for room to look at their `over` again.
  void wakeWaiting() { room_.notify_all(); }
  // True when the queue was empty before: only then is the presenter waiting for a picture.
  bool push(Picture picture);
  Picture& front() { return pictures_.front(); }
  // The picture after the front, or null.
  const Picture* next() const { return pictures_.size() > 1 ? &pictures_[1] : nullptr; }
  Picture pop();  // and makes room
  // Drops the pictures at the front that belong to another serial; true when it dropped any.
  bool dropStale(unsigned serial);
  void clear();  // and makes room

 private:
  std::deque<Picture> pictures_;
  std::condition_variable room_;
};

}  // namespace platform::mci
