#pragma once
// Opening, closing and capturing the current video: avi_open's steps, avi_close and bmp_save,
// on a player session and the window parts they touch.
#include "player/engine/Capture.h"
#include "player/engine/Session.h"
#include "player/engine/Views.h"

#include <QDate>
#include <QString>

namespace player {

// What opening a video needs, as a value: nothing is read back from a window.
struct OpenRequest {
  QString path;            // a Windows path
  CaptureRequest capture;  // the timed capture of an unattended run, and its picture
  int speed = 100;         // the speed setting (speedToMci)
  PlayMode mode = kRepeat;
};

// Returns success; fills session.video. May end the program (the timed capture).
bool avi_open(Session& session, PlayerViews& views, const OpenRequest& request);
void avi_close(Session& session, PlayerViews& views);
// Captures the current frame as the request says; false when nothing was written.
// Captured with a thumbnail (the run's /BMP=), a strip (request.stripFrames > 0) is written too.
bool bmp_save(Session& session, PlayerViews& views, const CaptureRequest& request);
// The strip beside request.file: request.stripFrames frames spread over the video (stripFrame),
// each a quarter of picture's width, in one row; their numbers go into the info file beside
// it. False, with the reason shown, when either could not be written.
bool strip_save(Session& session, PlayerViews& views, const CaptureRequest& request, QSize picture);

// The file-information line's first part: size in MB and date.
QString fileInfoHead(qint64 bytes, const QDate& date);
// Its second part: codec, size, rate, seconds and the audio format.
QString fileInfoTail(const OpenedVideo& video);

}  // namespace player
