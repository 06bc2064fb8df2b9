/*
 * Passes pictures on in the order they were pushed; pop, dropStale and clear shrink the deque,
 * then notify room_, on which a decoder facing a full queue sleeps in waitForRoom.
 */
#include "platform/mci/framequeue.h"

#include <utility>

namespace platform::mci {

bool FrameQueue::push(Picture picture) {
  const bool wasEmpty = pictures_.empty();
  pictures_.push_back(std::move(picture));
  return wasEmpty;
}

FrameQueue::Picture FrameQueue::pop() {
  Picture p = std::move(pictures_.front());
  pictures_.pop_front();
  room_.notify_all();
  return p;
}

bool FrameQueue::dropStale(unsigned serial) {
  bool dropped = false;
  // For serial 4, a queue of 3, 3, 4 keeps just 4.
  while (!pictures_.empty() && pictures_.front().serial != serial) {
    pictures_.pop_front();
    dropped = true;
  }
  if (dropped) room_.notify_all();
  return dropped;
}

void FrameQueue::clear() {
  pictures_.clear();
  room_.notify_all();
}

}  // namespace platform::mci
