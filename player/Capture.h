#pragma once
// Frame capture: the size a saved picture gets, and the capture itself through the device.
#include <QSize>
#include <QString>
#include <optional>

namespace player {

// Combo_BMPSIZ choices.
enum SizeChoice : int { kSizeSame = 0, kSizeExact = 1, kSizeFit = 2, kSizePercent = 3 };

// Picture size in pixels for the choice and the Tex_BMPSIZ text on a video of `video`
// pixels; nullopt when a "W x H" text is missing its "x" or gives a side below 1 pixel.
std::optional<QSize> captureSize(int choice, const QString& sizeText, QSize video);

// Frame captured by the timed choice: Int(seconds) × rate, rounded, modulo length.
// A video without frames gives frame 0.
qint32 timedCaptureFrame(const QString& secondsText, float frameRate, qint32 length);

}  // namespace player
