/*
 * Works out picture sizes, frame numbers and file names for captures, without touching the device.
 * A request first passes through resolvedCapture, which turns a fitted size into an exact one, and
 * captureSize then gives the pixels or refuses. The naming functions share two helpers that keep
 * folder names out of the search for digits and dots.
 */
#include "player/engine/Capture.h"

#include "platform/paths.h"
#include "player/engine/Numbers.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace player {

// The smallest of the three factors wins: 1920 x 1080 into 320 scales by 1/6 to 320 x 180. A very
// flat picture keeps at least one pixel, so 1000 x 2 into 100 gives 100 x 1.
QSize fitInto(QSize picture, int side) {
  if (picture.isEmpty() || side <= 0) return {};
  const double scale = std::min({1.0, double(side) / picture.width(), double(side) / picture.height()});
  return QSize(std::max(1, int(std::lround(picture.width() * scale))),
               std::max(1, int(std::lround(picture.height() * scale))));
}

CaptureRequest resolvedCapture(const CaptureRequest& request, QSize video) {
  CaptureRequest r = request;
  if (r.fitSide > 0) {
    // An empty video yields the invalid size -1 x -1, whose text captureSize then refuses.
    const QSize fitted = fitInto(video, r.fitSide);
    r.sizeChoice = kSizeExact;
    r.sizeText = QString::number(fitted.width()) + u'x' + QString::number(fitted.height());
  }
  return r;
}

std::optional<QSize> captureSize(int choice, const QString& sizeText, QSize video) {
  switch (choice) {
    case kSizeExact:
    case kSizeFit: {
      const int x = sizeText.indexOf(u'x');
      if (x < 0) return std::nullopt;
      // Kept small enough for an int before rounding, either way; anything that large (or
      // below one) is refused below.
      const auto side = [](const QString& t) { return qRound(std::clamp(textValue(t), -1e6, 1e6)); };
      const int w = side(sizeText.left(x));
      const int h = side(sizeText.mid(x + 1));
      if (w < 1 || h < 1) return std::nullopt;
      // The fit choice limits each side on its own and does not keep the shape: 800x200 on a 640 x
      // 480 video gives 640 x 200.
      const QSize size = choice == kSizeExact
                             ? QSize(w, h)
                             : QSize(std::min(w, video.width()), std::min(h, video.height()));
      if (size.width() > kMaxCaptureSide || size.height() > kMaxCaptureSide) return std::nullopt;
      return size;
    }
    case kSizePercent: {
      const double v = std::clamp(textValue(sizeText), double(kMinPercent), double(kMaxPercent));
      const qint64 w = std::max<qint64>(static_cast<qint64>(video.width() * v / 100), 1);
      const qint64 h = std::max<qint64>(static_cast<qint64>(video.height() * v / 100), 1);
      if (w > kMaxCaptureSide || h > kMaxCaptureSide) return std::nullopt;
      return QSize(int(w), int(h));
    }
    default:
      return video;
  }
}

// Part seconds are dropped first: "13.7" at 25 frames/s is frame 325, which in 300 frames wraps to
// 25. Negative seconds count back from the end, so "-1" gives 275.
qint32 timedCaptureFrame(const QString& secondsText, float frameRate, qint32 length) {
  if (length <= 0) return 0;
  const double seconds = std::floor(textValue(secondsText));
  const qint64 frame = std::llround(seconds * double(frameRate));
  const qint64 wrapped = frame % length;
  return static_cast<qint32>(wrapped < 0 ? wrapped + length : wrapped);
}

// Four frames over 300 give 38, 113, 188 and 263.
qint32 stripFrame(int i, int n, qint32 length) {
  if (n <= 0 || length <= 0) return 0;
  const qint64 f = std::llround((i + 0.5) * double(length) / n);
  return static_cast<qint32>(std::clamp<qint64>(f, 0, length - 1));
}

QSize stripFrameSize(QSize picture) {
  if (picture.isEmpty()) return {};
  const int w = std::max(1, int(std::lround(picture.width() / 4.0)));
  return QSize(w, std::max(1, int(std::lround(double(picture.height()) * w / picture.width()))));
}

QString sizeTextForChoice(int choice, const QString& stored, const QString& current) {
  QString text = stored.isEmpty() ? current : stored;
  if (choice == kSizeExact || choice == kSizeFit) {
    if (!text.contains(u'x')) text = QStringLiteral("320x240");
  } else if (choice == kSizePercent) {
    // Must precede the range check, since textValue would read "320x240" as a valid 320 percent.
    if (text.contains(u'x')) text = QStringLiteral("50");
    const double v = textValue(text);
    if (v < 3) text = QStringLiteral("25");
    else if (v > 400) text = QStringLiteral("100");
  }
  return text;
}

namespace {

// Where the file name begins: after the last backslash or slash (0 without folders).
int fileNameStart(const QString& name) {
  return int(std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/'))) + 1;
}

// The last "." of the file name; the name's length when it has none.
int extensionDot(const QString& name) {
  const int dot = int(name.lastIndexOf(u'.'));
  // A dot inside a folder name does not count: "C:\a.b\clip" has no extension.
  return dot >= fileNameStart(name) ? dot : int(name.size());
}

}  // namespace

QString Get_Next_Filename(const QString& name, int width) {
  const int dot = extensionDot(name);
  int first = dot;
  const int start = fileNameStart(name);
  while (first > start && name[first - 1] >= u'0' && name[first - 1] <= u'9') --first;
  int k = dot - first;
  qint64 value = 0;
  if (k == 0) {
    k = width;
    value = 1;
  } else {
    // At most 18 digits count: a longer run keeps its head as it is.
    if (k > 18) first = dot - 18, k = 18;
    value = name.mid(first, k).toLongLong() + 1;
  }
  // The remainder wraps all nines at the same width: "99" becomes 100, modulo 100 gives 0, written
  // as "00".
  qint64 limit = 1;
  for (int i = 0; i < k && limit <= (qint64(1) << 60); ++i) limit *= 10;
  value %= limit;
  return name.left(first) + QStringLiteral("%1").arg(value, k, 10, QLatin1Char('0')) +
         name.mid(dot);
}

// Digits already in the name stay, and a number wider than width is not cut: 1234 at width 3 gives
// "clip1234.BMP".
QString Get_Numbered_Filename(const QString& name, qint64 n, int width) {
  const int dot = extensionDot(name);
  return name.left(dot) + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')) +
         name.mid(dot);
}

// Numbers start at 0, so 1000 frames end at 999 and need three digits.
int seriesDigits(qint32 length) {
  return int(QString::number(std::max<qint64>(qint64(length) - 1, 0)).size());
}

// Both ends count: frames 0 to 9 at 640 x 480 take 921700 x 10 = 9217000 bytes. The 64-bit
// arithmetic keeps long series from overflowing.
qint64 seriesBytes(QSize picture, qint32 a, qint32 b) {
  if (a > b) return 0;
  const qint64 pixels = qint64(picture.width()) * picture.height();
  return (3 * pixels + 100) * (qint64(b) - a + 1);
}

QString defaultCaptureName(const QString& fileName) {
  QString home = platform::paths::toWindows(QDir::homePath());
  if (home.isEmpty()) home = QStringLiteral("D:\\");
  if (!home.endsWith(u'\\')) home += u'\\';
  return home + fileName;
}

}  // namespace player
