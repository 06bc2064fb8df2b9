#pragma once
// Holds off the desktop's screen saver while a video plays, through the session bus's
// org.freedesktop.ScreenSaver: Inhibit when playing starts, UnInhibit when it stops and when
// the hold goes away. Without a session bus (or the service) nothing happens.
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace player {

// The bus side: both calls answer later, on the event loop.
class InhibitBus {
 public:
  virtual ~InhibitBus() = default;
  // done gets the cookie, or nothing when the service did not answer with one.
  virtual void inhibit(const QString& application, const QString& reason,
                       std::function<void(std::optional<quint32>)> done) = 0;
  virtual void uninhibit(quint32 cookie) = 0;
};

// The session bus; its calls do nothing when there is no session bus.
std::unique_ptr<InhibitBus> sessionInhibitBus();

class ScreenSaverHold {
 public:
  explicit ScreenSaverHold(std::unique_ptr<InhibitBus> bus);
  ~ScreenSaverHold();
  void setPlaying(bool playing);
  bool held() const { return cookie_.has_value(); }

 private:
  std::unique_ptr<InhibitBus> bus_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool wanted_ = false;
  bool asking_ = false;
  std::optional<quint32> cookie_;
};

}  // namespace player
