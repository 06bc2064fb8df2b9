/*
 * Counts down to a fixed end time, then closes the video, switches the machine off if chosen, and
 * ends the player. start stores the end time and tick compares the clock with it, so late timer
 * events do not add up to a delay. An empty end_ means that nothing is running. The stored choices
 * are read and written separately, and start does not save them.
 */
#include "player/parts/SleepTimer.h"

#include "player/engine/Numbers.h"
#include "player/engine/PlayLoop.h"
#include "player/engine/Settings.h"

#include <QTimer>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace player {

QString sleepDurationText(int minutes) {
  QString text;
  if (minutes > 59) text = numberText(minutes / 60) + u" 時間"_s;
  // The remainder is shown even when it is 0, so 120 minutes read as 2 hours 0 minutes.
  return text + numberText(minutes % 60) + u" 分"_s;
}

QString sleepEndText(const QDateTime& now, int minutes) {
  // Only the time of day is kept, so 30 minutes from 23:50 end at 0:20.
  const QTime e = now.addSecs(qint64(minutes) * 60).time();
  return u"終了予定"_s + numberText(e.hour() % 12) + u" 時"_s + numberText(e.minute()) + u" 分"_s;
}

QString powerOffFailedText(const QString& reason) {
  QString text = u"お休みタイマー: 電源を切れませんでした。"_s;
  if (!reason.isEmpty()) text += u"\n"_s + reason;
  return text;
}

SleepChoices readSleepChoices(const std::function<QString(const QString&)>& reader) {
  SleepChoices c;
  c.minutes = int(std::clamp(textValue(reader(settings::kSleepTimer)), 0.0, double(kSleepMaxMinutes)));
  c.keepSaverOff = textValue(reader(settings::kSleepNotSvr)) != 0;
  c.powerOff = textValue(reader(settings::kSleepPoff)) != 0;
  return c;
}

bool writeSleepChoices(const SleepChoices& c,
                       const std::function<bool(const QString&, const QString&)>& writer) {
  bool ok = writer(settings::kSleepNotSvr, c.keepSaverOff ? u"1"_s : u"0"_s);
  // The writer call stands left of && so that an earlier failure does not skip this write.
  ok = writer(settings::kSleepPoff, c.powerOff ? u"1"_s : u"0"_s) && ok;
  return writer(settings::kSleepTimer, numberText(c.minutes)) && ok;
}

SleepTimer::SleepTimer(platform::Machine& machine, std::function<void(qint64)> showMinutes,
                       std::function<void()> closeVideo, std::function<void()> endPlayer,
                       QObject* parent)
    : QObject(parent),
      machine_(machine),
      showMinutes_(std::move(showMinutes)),
      closeVideo_(std::move(closeVideo)),
      endPlayer_(std::move(endPlayer)),
      timer_(new QTimer(this)) {
  timer_->setObjectName(u"sleepTimer"_s);
  timer_->setInterval(1000);
  connect(timer_, &QTimer::timeout, this, &SleepTimer::tick);
}

bool SleepTimer::start(int minutes, bool keepSaverOff, bool powerOff) {
  minutes = std::min(minutes, kSleepMaxMinutes);
  if (minutes < 1) return false;
  end_ = machine_.now().addSecs(qint64(minutes) * 60);
  keepSaverOff_ = keepSaverOff;
  powerOff_ = powerOff;
  // An empty shown_ differs from any count, so the first tick reports the minutes even if the
  // previous run ended on the same number.
  shown_.reset();
  timer_->start();
  return true;
}

void SleepTimer::cancel() {
  timer_->stop();
  end_.reset();
  shown_.reset();
}

void SleepTimer::tick() {
  if (!end_) return;
  const qint64 minutes = clockMinutes(machine_.now(), *end_);
  if (minutes != shown_) {
    shown_ = minutes;
    if (showMinutes_) showMinutes_(minutes);
    // The pointer moves once per change of minute, +20 at 7 and -20 at 6, so it swings back rather
    // than drifting. Adding 2 before the second remainder matters for a negative count, where -1 %
    // 2 is -1.
    if (keepSaverOff_) {
      // 20 pixels one way on odd minutes, the other way on even ones; never below 1.
      const int jump = int(((minutes % 2) + 2) % 2) * 40 - 20;
      const QPoint p = machine_.cursorPos();
      const auto keep = [](int v) { return v < 0 ? 1 : v; };
      machine_.setCursorPos(QPoint(keep(p.x() + jump), keep(p.y() + jump)));
    }
  }
  if (minutes >= 1) return;
  // Copied before the callbacks, since one that calls start would overwrite powerOff_.
  const bool switchOff = powerOff_;
  cancel();  // fires once, whatever the callbacks do
  if (closeVideo_) closeVideo_();
  // Without a failure handler a failed switch-off goes on to endPlayer_.
  if (switchOff && !machine_.powerOff() && powerOffFailed_) {
    powerOffFailed_(powerOffFailedText(machine_.powerOffFailure()));
    return;  // the player stays, saying so
  }
  if (endPlayer_) endPlayer_();
}

}  // namespace player
