#pragma once
// The play button, the position text and bar, arrow steps and the speed display.
#include "player/engine/Numbers.h"  // clampFrame
#include "player/engine/PlaybackState.h"

#include <QString>
#include <QStringList>

namespace player {

enum class PlayButtonAction { None, Open, Start, Resume, Pause };

// ticked: the button's state after the press.
PlayButtonAction playButtonAction(DeviceState device, bool ticked);

// How positions are shown: frame numbers, or minutes, seconds and frames.
enum PositionUnit : int { kFrames = 0, kMinutes = 1 };

// A frame as Lab_POS and Lab_AB show it: "1234", or "mm:ss.ff" (frames within the second,
// two digits; hours are not shown). The rate is rounded to whole frames per second.
QString positionText(qint32 frame, float frameRate, PositionUnit unit);
// The same followed by the length: "1234 / 5000", "00:41.04 / 02:47".
QString positionText(qint32 frame, qint32 length, float frameRate, PositionUnit unit);

// The longest texts the position label shows for a video of this length, one per unit: the
// last frame with the length. The label's width is laid out for the widest, so the whole text
// shows in either unit.
QStringList longestPositionTexts(qint32 length, float frameRate);

// The frame under x on a bar of barWidth travel (the thumb's left edge is x - 6), within the
// video; 0 for a bar or a video without width or frames.
qint32 frameAtBar(int x, int barWidth, qint32 length);
// The thumb's left edge for a frame.
int barAtFrame(qint32 frame, int barWidth, qint32 length);

// An arrow key's frame: one frame, a second (Ctrl) or ten seconds (Shift) back or on from
// position, kept within the video; another combination of Shift, Ctrl and Alt gives frame 0.
// forward: Right.
qint32 arrowTarget(qint32 position, bool forward, bool shift, bool ctrl, bool alt,
                   float frameRate, qint32 length);

// Lab_POS's text before a video is opened: "Ver" + major with the blank of the number-to-text
// conversion + "." + minor + "." + revision, from "major.minor.revision" ("1.0.0" gives
// "Ver 1.0.0"); missing parts count as 0.
QString versionText(const QString& version);

// Lab_SPEED's text for a speed setting: the device speed / 1000, "0.00".
QString speedText(int setting);

}  // namespace player
