#include "player/parts/CaptureSeries.h"

#include "common/File_Manage.h"
#include "player/engine/AviOpen.h"
#include "player/parts/Capture.h"

namespace player {

CaptureSeries::CaptureSeries(Session& session, PlayerViews& views, ShowFrame showFrame)
    : s_(session), views_(views), showFrame_(std::move(showFrame)) {}

bool CaptureSeries::start(const QString& base, qint32 first, qint32 last) {
  running_ = false;
  failed_ = false;
  cancelled_ = false;
  written_ = 0;
  if (s_.play.deviceState < kOpenStopped || first > last) return false;
  base_ = common::Get_Chg_Filename_Ext(base, QStringLiteral("BMP"));
  digits_ = seriesDigits(s_.play.length);
  next_ = first;
  last_ = last;
  running_ = true;
  return true;
}

bool CaptureSeries::step() {
  if (!running_) return false;
  if (cancelled_ || next_ > last_) {
    running_ = false;
    return false;
  }
  const qint32 frame = next_++;
  s_.mci.MCI_Seek(frame);
  s_.play.position = frame;
  s_.play.deviceState = kPaused;
  showFrame_(frame, Get_Numbered_Filename(base_, frame, digits_));
  if (!bmp_save(s_, views_)) {
    failed_ = true;
    running_ = false;
    return false;
  }
  ++written_;
  if (next_ > last_) running_ = false;
  return running_;
}

}  // namespace player
