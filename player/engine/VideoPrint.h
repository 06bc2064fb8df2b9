#pragma once
// The fingerprint of the open video, made in the thumbnail run's open: the frames the
// fingerprint takes are shown one after another on the capture's source surface and hashed.
#include "player/engine/Session.h"
#include "player/engine/Views.h"

#include <QString>

namespace player {

// The fingerprint of the open video, video its Windows path (its line,
// common::fingerprint::toLine); empty when the file cannot be read. Leaves the device paused
// somewhere in the video.
QString makeFingerprint(Session& session, PlayerViews& views, const QString& video);

// Makes it and keeps it in the catalog info file beside the capture (a Windows path), in the
// player's section: false, with the error shown, when it could not be made or written.
bool writeFingerprint(Session& session, PlayerViews& views, const QString& video, const QString& capture);

}  // namespace player
