#pragma once
// Opening, closing and capturing the current video: avi_open's steps, avi_close and bmp_save,
// on a player session and the window parts they touch.
#include "player/engine/Session.h"
#include "player/engine/Views.h"

#include <QDate>
#include <QString>

namespace player {

// Returns success; fills session.video. May end the program (the timed capture).
bool avi_open(Session& session, PlayerViews& views);
void avi_close(Session& session, PlayerViews& views);
// Captures the current frame into the file named by the capture view; false when nothing was
// written.
bool bmp_save(Session& session, PlayerViews& views);

// The file-information line's first part: size in MB and date.
QString fileInfoHead(qint64 bytes, const QDate& date);
// Its second part: codec, size, rate, seconds and the audio format.
QString fileInfoTail(const OpenedVideo& video);

}  // namespace player
