#pragma once
// The sleep timer: ends the player after a chosen number of minutes, optionally switching the
// computer off, and can keep the desktop's screen saver away meanwhile. It counts on a timer
// of its own, once a second, whatever the playback loop is doing (playing, paused, idle or
// running a macro). Time, the pointer and the switch-off come from platform::Machine, so a
// test drives it with a fake clock by calling tick().
#include "platform/machine.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QTimer;

namespace player {

inline constexpr int kSleepMaxMinutes = 300;

// The dialog's texts for v minutes: " 1 時間 30 分", " 45 分".
QString sleepDurationText(int minutes);
// "終了予定 3 時 15 分" for now + v minutes, on a twelve-hour clock (12 o'clock shows as 0).
QString sleepEndText(const QDateTime& now, int minutes);
// What the user reads when the sleep timer could not switch the computer off.
QString powerOffFailedText(const QString& reason);

// The choices the dialog offers again, as stored in the player settings.
struct SleepChoices {
  int minutes = 0;            // "sleep-timer", 0..300
  bool keepSaverOff = false;  // "sleep-notsvr"
  bool powerOff = false;      // "sleep-poff"
};
// reader: a key of the player settings -> its text. A hand-edited minute count is clamped.
SleepChoices readSleepChoices(const std::function<QString(const QString&)>& reader);
// writer: key, text; false when a write failed.
bool writeSleepChoices(const SleepChoices& c,
                       const std::function<bool(const QString&, const QString&)>& writer);

class SleepTimer : public QObject {
  Q_OBJECT
 public:
  // showMinutes: the minutes left, each time they change; closeVideo and endPlayer run when the
  // time is up (the switch-off, when chosen, comes between them).
  SleepTimer(platform::Machine& machine, std::function<void(qint64)> showMinutes,
             std::function<void()> closeVideo, std::function<void()> endPlayer,
             QObject* parent = nullptr);

  // Starts counting minutes (1..300) from now; false for 0 minutes (nothing starts).
  bool start(int minutes, bool keepSaverOff, bool powerOff);
  void cancel();
  bool running() const { return end_.has_value(); }
  std::optional<QDateTime> endTime() const { return end_; }
  bool powersOff() const { return running() && powerOff_; }
  QTimer* timer() const { return timer_; }

  // One check of the countdown (the one-second timer calls it).
  void tick();
  // Called with the text for the user when the switch-off failed; with it set, the player is
  // not ended then (the video is closed, the message stays on the screen).
  void setPowerOffFailed(std::function<void(const QString&)> report) {
    powerOffFailed_ = std::move(report);
  }

 private:
  platform::Machine& machine_;
  std::function<void(qint64)> showMinutes_;
  std::function<void()> closeVideo_;
  std::function<void()> endPlayer_;
  std::function<void(const QString&)> powerOffFailed_;
  QTimer* timer_;
  std::optional<QDateTime> end_;
  std::optional<qint64> shown_;
  bool keepSaverOff_ = false;
  bool powerOff_ = false;
};

}  // namespace player
