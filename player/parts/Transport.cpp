/*
 * Turns player state and input into plain results: what a press of the play button does, which
 * frame a bar position or arrow key leads to, and the texts for position, speed and version. The
 * functions keep no state, so the caller carries out the result. Frame targets pass through
 * clampFrame with the video's length.
 */
#include "player/parts/Transport.h"

#include "player/engine/MCI_Sub.h"
#include "player/engine/Numbers.h"

#include <QtMath>
#include <cmath>

namespace player {

PlayButtonAction playButtonAction(DeviceState device, bool ticked) {
  switch (device) {
    case kNothingOpen:
    case kDeviceClosed:
      return ticked ? PlayButtonAction::Open : PlayButtonAction::None;
    case kOpenStopped:
      return ticked ? PlayButtonAction::Start : PlayButtonAction::None;
    case kPaused:
      return ticked ? PlayButtonAction::Resume : PlayButtonAction::None;
    case kDevicePlaying:
      return ticked ? PlayButtonAction::None : PlayButtonAction::Pause;
  }
  // Reached only by a device value outside the cases above.
  return PlayButtonAction::None;
}

namespace {

// At least 1, because positionText divides by it.
qint64 wholeRate(float frameRate) {
  const qint64 r = std::llround(double(frameRate));
  return r < 1 ? 1 : r;
}

// "nn:ss" of a number of seconds: minutes within the hour and seconds.
QString minutesSeconds(qint64 seconds) {
  return QStringLiteral("%1:%2")
      .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString positionText(qint32 frame, float frameRate, PositionUnit unit) {
  if (unit == kFrames) return QString::number(frame);
  const qint64 rate = wholeRate(frameRate);
  // A negative frame counts as 0 here. At 29.97, frame 1234 is 41 whole seconds of 30 frames and 4
  // over: "00:41.04".
  const qint64 f = std::max<qint64>(frame, 0);
  return minutesSeconds(f / rate) + u'.' +
         QStringLiteral("%1").arg(f % rate % 100, 2, 10, QLatin1Char('0'));
}

QString positionText(qint32 frame, qint32 length, float frameRate, PositionUnit unit) {
  if (unit == kFrames)
    return QString::number(frame) + QStringLiteral(" / ") + QString::number(length);
  // Uses the exact rate, unlike the position: 5000 / 29.97 is 166.8, shown as 02:47.
  const double seconds = frameRate > 0 ? double(length) / double(frameRate) : 0;
  return positionText(frame, frameRate, unit) + QStringLiteral(" / ") +
         minutesSeconds(std::llround(seconds));
}

QStringList longestPositionTexts(qint32 length, float frameRate) {
  const qint32 last = std::max<qint32>(length - 1, 0);
  return {positionText(last, length, frameRate, kFrames), positionText(last, length, frameRate, kMinutes)};
}

qint32 frameAtBar(int x, int barWidth, qint32 length) {
  if (barWidth <= 0 || length <= 0) return 0;
  // Widened to 64 bits so the product cannot overflow; x = 106 on a 200 pixel bar of 1000 frames
  // gives 500.
  return clampFrame(qint64(x - 6) * length / barWidth, length);
}

int barAtFrame(qint32 frame, int barWidth, qint32 length) {
  if (barWidth <= 0 || length <= 0) return 0;
  return static_cast<int>(std::llround(double(frame) * barWidth / length));
}

qint32 arrowTarget(qint32 position, bool forward, bool shift, bool ctrl, bool alt,
                   float frameRate, qint32 length) {
  // The 0.1 lifts rates just under a whole number before truncation: at 29.97 Ctrl steps 30
  // frames, but Shift 299.
  qint64 step = 0;
  if (!shift && !ctrl && !alt) step = 1;
  else if (shift && !ctrl && !alt) step = static_cast<qint64>(double(frameRate) * 10 + 0.1);
  else if (ctrl && !shift && !alt) step = static_cast<qint64>(double(frameRate) + 0.1);
  else return 0;
  return clampFrame(qint64(position) + (forward ? step : -step), length);
}

QString speedText(int setting) {
  return QString::number(speedToMci(setting) / 1000.0, 'f', 2);
}

QString versionText(const QString& version) {
  const QStringList parts = version.split(u'.');
  // toInt gives 0 for a part that is not a number.
  const auto part = [&](int i) { return i < parts.size() ? parts[i].trimmed().toInt() : 0; };
  return QStringLiteral("Ver") + numberText(part(0)) + u'.' + plainNumberText(part(1)) + u'.' +
         plainNumberText(part(2));
}

}  // namespace player
