/*
 * Works out how many pixels a saved picture gets, which frame a timed capture takes, and what the
 * size box holds when the choice changes. The functions share no state; sizeTextForChoice puts the
 * text into the form captureSize reads for the same choice.
 */
#include "player/parts/Capture.h"

#include "player/engine/Numbers.h"

#include <cmath>

namespace player {

std::optional<QSize> captureSize(int choice, const QString& sizeText, QSize video) {
  switch (choice) {
    case kSizeExact:
    case kSizeFit: {
      const int x = sizeText.indexOf(u'x');
      if (x < 0) return std::nullopt;
      const int w = qRound(textValue(sizeText.left(x)));
      const int h = qRound(textValue(sizeText.mid(x + 1)));
      if (w < 1 || h < 1) return std::nullopt;
      if (choice == kSizeExact) return QSize(w, h);
      // Each side is limited on its own, so the aspect ratio may change: 640x480 on a 320x600
      // video gives 320x480.
      return QSize(std::min(w, video.width()), std::min(h, video.height()));
    }
    case kSizePercent: {
      const double v = textValue(sizeText);
      return QSize(static_cast<int>(video.width() * v / 100),
                   static_cast<int>(video.height() * v / 100));
    }
    default:
      return video;
  }
}

qint32 timedCaptureFrame(const QString& secondsText, float frameRate, qint32 length) {
  if (length <= 0) return 0;
  const double seconds = std::floor(textValue(secondsText));
  const qint64 frame = std::llround(seconds * double(frameRate));
  // The remainder takes the sign of frame, so a negative one is raised by length: in 250 frames,
  // -25 becomes 225, while 300 wraps to 50.
  const qint64 wrapped = frame % length;
  return static_cast<qint32>(wrapped < 0 ? wrapped + length : wrapped);
}

QString sizeTextForChoice(int choice, const QString& stored, const QString& current) {
  QString text = stored.isEmpty() ? current : stored;
  if (choice == kSizeExact || choice == kSizeFit) {
    if (!text.contains(u'x')) text = QStringLiteral("320x240");
  } else if (choice == kSizePercent) {
    if (text.contains(u'x')) text = QStringLiteral("50");
    const double v = textValue(text);
    if (v < 3) text = QStringLiteral("25");
    else if (v > 400) text = QStringLiteral("100");
  }
  return text;
}

}  // namespace player
