#pragma once
// Saving every frame of a range as a numbered series of BMP files, one frame per step, so
// that the window's event loop runs between the frames and the series can be cancelled.
#include "player/engine/Capture.h"
#include "player/engine/Playback.h"

#include <QString>
#include <functional>

namespace player {

class CaptureSeries {
 public:
  // showFrame(frame, name) shows the frame's file name and position; it is called before
  // each frame is saved. The frames are sought and saved through the owner of playback.
  using ShowFrame = std::function<void(qint32 frame, const QString& name)>;
  CaptureSeries(Playback& playback, ShowFrame showFrame);

  // Frames first…last into base's name with the series' digits (base gets the extension
  // "BMP"), at the picture size `settings` asks for. False when there is nothing to do
  // (first > last or no video open).
  bool start(const QString& base, qint32 first, qint32 last, const CaptureRequest& settings = {});
  // Seeks to the next frame and saves it. False when the series is over: every frame done,
  // a save failed, or it was cancelled.
  bool step();
  void cancel() { cancelled_ = true; }

  bool running() const { return running_; }
  bool failed() const { return failed_; }
  qint32 written() const { return written_; }
  QString base() const { return base_; }

 private:
  Playback& pb_;
  ShowFrame showFrame_;
  CaptureRequest settings_;
  QString base_;
  qint32 next_ = 0;
  qint32 last_ = -1;
  int digits_ = 1;
  qint32 written_ = 0;
  bool running_ = false;
  bool failed_ = false;
  bool cancelled_ = false;
};

}  // namespace player
