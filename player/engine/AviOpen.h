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
bool bmp_save(Session& session, PlayerViews& views, const CaptureRequest& request);

// The file-information line's first part: size in MB and date.
QString fileInfoHead(qint64 bytes, const QDate& date);
// Its second part: codec, size, rate, seconds and the audio format.
QString fileInfoTail(const OpenedVideo& video);

}  // namespace player
