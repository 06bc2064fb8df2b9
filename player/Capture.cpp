/*
 * Works out a capture's picture size and the frame a timed capture takes, both from text the user
 * can edit.
 */
#include "player/Capture.h"

#include "player/Numbers.h"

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
      // Each side is capped on its own, so proportions may change: "640x480" on a 320x600 video
      // gives 320x480.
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
  // Times past the end wrap around: 12 s at 30 frames/s is frame 360, which in 300 frames becomes
  // 60.
  const qint64 wrapped = frame % length;
  return static_cast<qint32>(wrapped < 0 ? wrapped + length : wrapped);
}

}  // namespace player
