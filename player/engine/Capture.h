#pragma once
// Frame capture: the size a saved picture gets, and the capture itself through the device.
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

namespace player {

// Combo_BMPSIZ choices.
enum SizeChoice : int { kSizeSame = 0, kSizeExact = 1, kSizeFit = 2, kSizePercent = 3 };

// Largest side of a saved picture, and the percentages a picture may be scaled by.
inline constexpr int kMaxCaptureSide = 16384;
inline constexpr int kMinPercent = 3;
inline constexpr int kMaxPercent = 400;

// Picture size in pixels for the choice and the Tex_BMPSIZ text on a video of `video`
// pixels; nullopt when a "W x H" text is missing its "x" or gives a side below 1 pixel, or
// when a side would pass kMaxCaptureSide. A percentage is kept within 3 and 400 and gives
// at least one pixel a side.
std::optional<QSize> captureSize(int choice, const QString& sizeText, QSize video);
// The picture fitted into side x side with its shape kept, never enlarged; empty for an empty
// picture or side.
QSize fitInto(QSize picture, int side);

// What a capture is asked to do, as a value: the window's capture boxes or the command line.
struct CaptureRequest {
  QString file;             // the picture, a Windows path
  bool timed = false;       // the "   Sec" choice: the frame at `seconds` on opening, then end
  QString seconds;
  int sizeChoice = 0;       // SizeChoice
  QString sizeText;
  int fitSide = 0;          // > 0: fitted into fitSide x fitSide whatever the choice says
  int stripFrames = 0;      // > 0: a strip of that many frames beside the picture, with it
};

// The most frames a strip holds.
inline constexpr int kMaxStripFrames = 64;
// Frame i of a strip of n over a video of length frames: round((i + 0.5) × length / n), the
// middles of n equal parts; within 0 and length - 1.
qint32 stripFrame(int i, int n, qint32 length);
// The size of one frame of a strip beside a picture of `picture` pixels: a quarter of its
// width, its shape kept, at least one pixel a side.
QSize stripFrameSize(QSize picture);
// The choice and text a capture of a video of `video` pixels uses: a fitted request says
// "exact" with the fitted size.
CaptureRequest resolvedCapture(const CaptureRequest& request, QSize video);

// The size box's text when a choice is made: the text stored for that choice ("bmp size N")
// when there is one, else the box's current text, then corrected: choices 1 and 2 need a
// "W x H" text ("320x240" otherwise), choice 3 a percentage from 3 to 400 ("50" for a "W x H"
// text, "25" below 3, "100" above 400). Choice 0 keeps the text.
QString sizeTextForChoice(int choice, const QString& stored, const QString& current);

// Frame captured by the timed choice: Int(seconds) × rate, rounded, modulo length.
// A video without frames gives frame 0.
qint32 timedCaptureFrame(const QString& secondsText, float frameRate, qint32 length);

// The next name of a counting series: the digits before the file name's last "." count up
// by one, keeping their number of digits (wrapping round past all nines); a name without
// digits gets `width` of them. "C:\TEST00.BMP" -> "C:\TEST01.BMP", "C:\A.BMP" ->
// "C:\A001.BMP", "A" -> "A001". Only the file name is looked at, never its folders.
QString Get_Next_Filename(const QString& name, int width);
// Frame n's name of a series: n with `width` digits before the file name's last ".":
// "D:\clip.BMP", 7, 3 -> "D:\clip007.BMP"; without "." the number goes at the end.
QString Get_Numbered_Filename(const QString& name, qint64 n, int width);
// Digits of a series' numbers: those of the last frame's number.
int seriesDigits(qint32 length);
// Bytes a series of a…b needs at the picture size, roughly: (3 × pixels + 100) per frame.
qint64 seriesBytes(QSize picture, qint32 a, qint32 b);
// The capture name the window starts with: a file in the user's home drive.
QString defaultCaptureName(const QString& fileName);

}  // namespace player
