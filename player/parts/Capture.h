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

// The size box's text when a choice is made: the text stored for that choice ("bmp size N")
// when there is one, else the box's current text, then corrected: choices 1 and 2 need a
// "W x H" text ("320x240" otherwise), choice 3 a percentage from 3 to 400 ("50" for a "W x H"
// text, "25" below 3, "100" above 400). Choice 0 keeps the text.
QString sizeTextForChoice(int choice, const QString& stored, const QString& current);

// Frame captured by the timed choice: Int(seconds) × rate, rounded, modulo length.
// A video without frames gives frame 0.
qint32 timedCaptureFrame(const QString& secondsText, float frameRate, qint32 length);

}  // namespace player
