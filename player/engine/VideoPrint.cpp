/*
 * Builds a fingerprint line for the open video from the file's size, a hash of its ends and hashes
 * of frames at sampled times, then stores it beside a capture. Making it drives the live device,
 * which is paused and then sought, drawn and hashed once per sample. An empty line signals failure
 * to the storing step.
 */
#include "player/engine/VideoPrint.h"

#include "common/File_Manage.h"
#include "common/Fingerprint.h"
#include "common/PlayerInfo.h"
#include "platform/gdi.h"
#include "platform/paths.h"
#include "platform/program.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace player {

namespace fp = common::fingerprint;

QString makeFingerprint(Session& s, PlayerViews& views, const QString& video) {
  const OpenedVideo& v = s.video;
  const auto ends = fp::endsOf(platform::paths::toHost(video));
  // Leaves before the device is touched, so an unreadable file does not disturb playback.
  if (!ends) return {};
  fp::Fingerprint print;
  print.size = ends->size;
  print.ends = ends->hash;
  print.frames = qint32(v.data.frames);
  const double rate = v.data.frameRate;
  const double seconds = rate > 0 ? double(v.data.frames) / rate : 0;
  print.millis = qint64(std::llround(seconds * 1000));
  if (s.play.deviceState != kPaused) {
    s.mci.MCI_Pause(true);
    s.play.deviceState = kPaused;
  }
  const int source = views.capture.captureSourceHdc(v.size);
  const qint32 last = std::max<qint32>(0, qint32(v.data.frames) - 1);
  for (double t : fp::sampleSeconds(seconds)) {
    // A sample at the very end would lie one frame too far: 10 s at 25 per second is frame 250,
    // held at 249 in a video of 250 frames.
    s.mci.MCI_Seek(std::clamp<qint32>(qint32(std::floor(t * rate)), 0, last));
    s.mci.MCI_Update(source);
    print.hashes << fp::frameHash(platform::gdi::surfaceImage(source));
  }
  return fp::toLine(print);
}

bool writeFingerprint(Session& s, PlayerViews& views, const QString& video, const QString& capture) {
  const QString line = makeFingerprint(s, views, video);
  const QString info = common::Get_Chg_Filename_Ext(capture, u"txt"_s);
  const bool written = !line.isEmpty() &&
      common::playerinfo::writeFingerprint(info, platform::programBaseName(), line);
  if (!written) views.program.showError(u"『"_s + info + u"』に書き込めません"_s);
  return written;
}

}  // namespace player
