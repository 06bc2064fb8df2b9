/*
 * Saves a range of frames one at a time: start fixes the range, base name and digits, then the
 * caller repeats step, which seeks, announces the name and captures, until it returns false.
 */
#include "player/parts/CaptureSeries.h"

#include "common/File_Manage.h"

namespace player {

CaptureSeries::CaptureSeries(Playback& playback, ShowFrame showFrame)
    : pb_(playback), showFrame_(std::move(showFrame)) {}

bool CaptureSeries::start(const QString& base, qint32 first, qint32 last,
                          const CaptureRequest& settings) {
  running_ = false;
  failed_ = false;
  cancelled_ = false;
  written_ = 0;
  if (pb_.state().deviceState < kOpenStopped || first > last) return false;
  settings_ = settings;
  base_ = common::Get_Chg_Filename_Ext(base, QStringLiteral("BMP"));
  // The width follows the video's length, not last, so it does not depend on the range chosen.
  digits_ = seriesDigits(pb_.state().length);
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
  pb_.stopAt(frame);
  CaptureRequest r = settings_;
  r.file = Get_Numbered_Filename(base_, frame, digits_);
  showFrame_(frame, r.file);
  if (!pb_.capture(r)) {
    failed_ = true;
    running_ = false;
    return false;
  }
  ++written_;
  // The step that saves the last frame already returns false; failed() tells this end from a
  // failed save.
  if (next_ > last_) running_ = false;
  return running_;
}

}  // namespace player
