#include "platform/mci/device.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/mci/errors.h"

namespace platform::mci {

using Clock = std::chrono::steady_clock;

namespace {
// A reverse chunk is decoded forward and shown backward; its pictures stay in memory. While
// one chunk is shown the one before it is decoded, so reverse play holds at most two chunks
// (2 x 96 MiB of RGB32: 78 pictures each at 640x480) and the pictures of the decoder.
constexpr qsizetype kReverseChunkBytes = 96 << 20;
// A chunk that starts at a key frame is cut there, unless that leaves it shorter than this
// (seconds): a short chunk is shown before the one before it, which must be decoded from an
// earlier key frame, can be ready.
constexpr double kShortestKeyChunkSeconds = 2.0;
}  // namespace

void Screen::show(const QImage& image, int) {
  std::function<void()> listener;
  {
    std::lock_guard g(lock_);
    image_ = image;
    listener = listener_;
  }
  if (listener) listener();
}

QImage Screen::image() const {
  std::lock_guard g(lock_);
  return image_;
}

void Screen::setListener(std::function<void()> listener) {
  std::lock_guard g(lock_);
  listener_ = std::move(listener);
}

Device::Device() = default;

Device::~Device() {
  {
    std::lock_guard g(m_);
    quit_ = true;
    ++serial_;
  }
  decodeCv_.notify_all();
  presentCv_.notify_all();
  queue_.wakeWaiting();
  if (decodeThread_.joinable()) decodeThread_.join();
  if (presentThread_.joinable()) presentThread_.join();
}

unsigned Device::open(const QString& hostPath, MediaKind kind) {
  hostPath_ = hostPath;
  kind_ = kind;
  decoder_ = std::make_unique<VideoDecoder>();
  if (const unsigned e = decoder_->open(hostPath, kind)) return e;
  length_ = decoder_->length();
  fps_ = decoder_->frameRate();
  clock_.setFrameRate(fps_);
  size_ = decoder_->size();
  bits_ = decoder_->bitsPerPel();
  startSeconds_ = decoder_->startSeconds();
  QImage first;
  if (!decoder_->pictureAt(0, &first)) return ErrInvalidFile;
  screen_->show(first, 0);
  decodeThread_ = std::thread([this] { decodeLoop(); });
  presentThread_ = std::thread([this] { presentLoop(); });
  return NoError;
}

// ---- commands (command thread) ----

void Device::play(int from, int to) {
  {
    std::lock_guard g(m_);
    const unsigned s = ++serial_;
    queue_.clear();
    job_ = Job::Play;
    jobSerial_ = s;
    jobFrom_ = from;
    jobTo_ = to;
    clock_.setDirection(to < from ? -1 : 1);
    playTo_ = to;
    playing_ = true;
    paused_ = seeking_ = false;
    position_ = from;
    clock_.standAt(from);  // until the first picture is on show
    clockStarted_ = false;
    clock_.followSound({});
    if (audio_) audio_->stop();
    queue_.wakeWaiting();
  }
  decodeCv_.notify_all();
  presentCv_.notify_all();
}

void Device::pause() {
  std::lock_guard g(m_);
  if (playing_ && !paused_) {
    clock_.standAt(position_);  // at the picture on show
    paused_ = true;
    if (audio_) audio_->setPaused(true);
  } else if (!playing_) {
    paused_ = true;
  }
}

void Device::resume() {
  {
    std::lock_guard g(m_);
    if (!paused_) return;
    paused_ = false;
    if (playing_) {
      if (clockStarted_) clock_.runFrom(position_, Clock::now());
      else clock_.standAt(position_);
      startAudio();
    }
  }
  presentCv_.notify_all();
}

void Device::stop() {
  {
    std::lock_guard g(m_);
    if (playing_) {  // a pending seek goes on: its picture is still wanted
      ++serial_;
      queue_.clear();
    }
    playing_ = paused_ = false;
    clock_.standAt(position_);
    if (audio_) audio_->stop();
    queue_.wakeWaiting();
  }
  presentCv_.notify_all();
}

void Device::seek(int frame) {
  {
    std::lock_guard g(m_);
    const unsigned s = ++serial_;
    queue_.clear();
    playing_ = paused_ = false;
    job_ = Job::Show;
    jobSerial_ = s;
    jobFrom_ = frame;
    position_ = frame;
    seeking_ = true;
    clock_.standAt(frame);
    if (audio_) audio_->stop();
    queue_.wakeWaiting();
  }
  decodeCv_.notify_all();
  presentCv_.notify_all();
}

void Device::setSpeed(int speed) {
  {
    std::lock_guard g(m_);
    clock_.setSpeed(speed, Clock::now());
    if (playing_ && !paused_) startAudio();
  }
  presentCv_.notify_all();
}

int Device::speed() const {
  std::lock_guard g(m_);
  return clock_.speed();
}

void Device::setVolume(int volume) {
  std::lock_guard g(m_);
  volume_ = volume;
  if (audio_) audio_->setVolume(volume);
}

int Device::volume() const {
  std::lock_guard g(m_);
  return volume_;
}

int Device::position() const {
  std::lock_guard g(m_);
  return position_;
}

QString Device::mode() const {
  std::lock_guard g(m_);
  if (playing_) return paused_ ? QStringLiteral("paused") : QStringLiteral("playing");
  if (seeking_) return QStringLiteral("seeking");
  return paused_ ? QStringLiteral("paused") : QStringLiteral("stopped");
}

bool Device::reverse() const {
  std::lock_guard g(m_);
  return clock_.direction() < 0;
}

bool Device::waitForPicture(int timeoutMs) {
  std::unique_lock l(m_);
  return shownCv_.wait_for(l, std::chrono::milliseconds(timeoutMs), [&] { return !seeking_; });
}

void Device::waitForChange(int timeoutMs) {
  std::unique_lock l(m_);
  shownCv_.wait_for(l, std::chrono::milliseconds(timeoutMs));
}

void Device::waitForStop() {
  std::unique_lock l(m_);
  shownCv_.wait(l, [&] { return !playing_ || paused_ || quit_; });
}

// ---- clock (lock held) ----

// Sound plays only forward at normal speed, and is then the clock; otherwise it is muted and
// the system clock rules.
void Device::startAudio() {
  const bool follow = audio_ && playing_ && !paused_ && clock_.direction() > 0 &&
                      clock_.speed() == 1000;
  if (!audio_) return clock_.followSound({});
  if (follow) {
    clock_.followSound([this]() -> std::optional<double> {
      const double heard = audio_->clock();
      if (heard < 0) return std::nullopt;
      return (heard - startSeconds_) * fps_;
    });
    audio_->setVolume(volume_);
    audio_->start(startSeconds_ + clock_.frameAt(Clock::now()) / fps_);
  } else {
    clock_.followSound({});
    audio_->stop();
  }
}

bool Device::late(int number) const { return clock_.late(number, Clock::now()); }

void Device::present(const Pic& pic) {
  position_ = pic.number;
  const int dir = clock_.direction();
  if ((dir > 0 && pic.number >= playTo_) || (dir < 0 && pic.number <= playTo_)) {
    position_ = playTo_;
    clock_.standAt(playTo_);
    playing_ = paused_ = false;
    if (audio_) audio_->stop();
    shownCv_.notify_all();
  }
}

// ---- decoder thread ----

bool Device::push(Pic pic, size_t capacity) {
  std::unique_lock l(m_);
  if (!queue_.waitForRoom(l, capacity, [&] { return quit_ || serial_ != pic.serial; }))
    return false;
  // The presenter only waits for a picture when it has none; with one in hand it waits for
  // that one's time, which a later picture does not change.
  const bool wasEmpty = queue_.push(std::move(pic));
  l.unlock();
  if (wasEmpty) presentCv_.notify_all();
  return true;
}

void Device::produceForward(unsigned serial, int from, int to) {
  QImage img;
  if (decoder_->pictureAt(from, &img)) {
    if (!push({serial, from, img, false})) return;
    int last = from, lastDecoded = from;  // last pushed (img holds it), last decoded
    for (int k; last < to && decoder_->next(nullptr, &k);) {
      if (k > to) break;
      lastDecoded = k;
      bool skip;
      {
        std::lock_guard g(m_);
        if (serial_ != serial) return;
        skip = late(k) && k != to;
      }
      if (skip) continue;  // behind the clock: decoded, never converted
      decoder_->convertLast(&img);
      if (!push({serial, k, img, false})) return;
      last = k;
    }
    // "to" is an empty chunk (or past the last picture): it shows the picture before.
    if (last < to) {
      if (lastDecoded != last) decoder_->pictureAt(to, &img);
      if (!push({serial, to, img, false})) return;
    }
  }
  push({serial, -1, QImage(), true});
}

void Device::produceReverse(unsigned serial, int from, int to) {
  const qsizetype frameBytes = std::max<qsizetype>(1, 4LL * size_.width() * size_.height());
  const int chunk = static_cast<int>(std::clamp<qsizetype>(kReverseChunkBytes / frameBytes, 4, 300));
  // A chunk reaches back to its key frame when the index names one within reach: those
  // pictures are decoded anyway. Without an index, small chunks first, so that the first
  // pictures come at once. A whole chunk may wait in the queue while the next is decoded.
  const int shortest = std::min(chunk, static_cast<int>(std::ceil(fps_ * kShortestKeyChunkSeconds)));
  for (int end = from, size = std::min(chunk, 8); end >= to; size = std::min(chunk, size * 2)) {
    int key = decoder_->keyFrameAtOrBefore(end);
    if (key >= 0 && key > to && end - key + 1 < shortest) key = 0;  // decoded from the key before
    const int start = key >= 0 ? std::max({to, key, end - chunk + 1})
                               : std::max(to, end - size + 1);
    std::vector<Pic> pics;
    QImage img;
    if (!decoder_->pictureAt(start, &img)) break;
    pics.push_back({serial, start, img, false});
    for (int k; decoder_->next(&img, &k) && k <= end;) pics.push_back({serial, k, img, false});
    for (auto it = pics.rbegin(); it != pics.rend(); ++it) {
      bool skip;
      {
        std::lock_guard g(m_);
        if (serial_ != serial) return;
        skip = late(it->number) && it->number != to;
      }
      if (!skip && !push(*it, static_cast<size_t>(chunk) + FrameQueue::kAhead)) return;
    }
    end = start - 1;
  }
  push({serial, -1, QImage(), true}, static_cast<size_t>(chunk) + FrameQueue::kAhead);
}

void Device::decodeLoop() {
  std::unique_lock l(m_);
  for (;;) {
    decodeCv_.wait(l, [&] { return quit_ || jobSerial_ != doneSerial_; });
    if (quit_) return;
    const Job job = job_;
    const unsigned serial = doneSerial_ = jobSerial_;
    const int from = jobFrom_, to = jobTo_;
    l.unlock();
    if (job == Job::Show) {
      QImage img;
      const bool ok = decoder_->pictureAt(from, &img);
      l.lock();
      if (serial_ == serial) {  // the picture is on show before the seek counts as done
        if (ok) screen_->show(img, from);
        seeking_ = false;
        shownCv_.notify_all();
      }
      continue;
    }
    if (to < from) produceReverse(serial, from, to);
    else produceForward(serial, from, to);
    l.lock();
  }
}

// ---- presenter thread ----

void Device::presentLoop() {
  std::unique_lock l(m_);
  while (!quit_) {
    if (!playing_ || paused_ || queue_.empty()) {
      presentCv_.wait(l);
      continue;
    }
    if (queue_.dropStale(serial_)) continue;
    Pic& front = queue_.front();
    if (front.end) {  // the file ended before the play range did
      playing_ = false;
      clock_.standAt(position_);
      if (audio_) audio_->stop();
      shownCv_.notify_all();
      queue_.pop();
      continue;
    }
    const auto now = Clock::now();
    if (!clockStarted_) {  // the clock starts with the first picture, however long it took
      if (!audioTried_ && clock_.direction() > 0 && clock_.speed() == 1000) {
        // Sound is opened at the first play (seeks alone need none), off the lock.
        audioTried_ = true;
        l.unlock();
        auto audio = std::make_unique<AudioOutput>();
        const bool ok = audio->open(hostPath_);
        l.lock();
        if (ok) audio_ = std::move(audio);
        continue;
      }
      clockStarted_ = true;
      clock_.runFrom(front.number, now);
      startAudio();
    }
    const auto due = clock_.due(front.number, now);
    if (now < due) {
      presentCv_.wait_until(l, due);
      continue;
    }
    // Late and the next one is due too: drop this one.
    const Pic* next = queue_.next();
    if (clock_.speed() > 0 && next && !next->end && front.number != playTo_ &&
        clock_.due(next->number, now) <= now) {
      queue_.pop();
      continue;
    }
    Pic pic = queue_.pop();
    screen_->show(pic.image, pic.number);  // before the position names it
    present(pic);
  }
}

}  // namespace platform::mci
