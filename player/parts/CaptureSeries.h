#pragma once
// Saving every frame of a range as a numbered series of BMP files, one frame per step, so
// that the window's event loop runs between the frames and the series can be cancelled.
#include "player/engine/Session.h"
#include "player/engine/Views.h"

#include <QString>
#include <functional>

namespace player {

class CaptureSeries {
 public:
  // showFrame(frame, name) puts the frame's file name where the capture view reads it and
  // shows the position; it is called before each frame is saved.
  using ShowFrame = std::function<void(qint32 frame, const QString& name)>;
  CaptureSeries(Session& session, PlayerViews& views, ShowFrame showFrame);

  // Frames first…last into base's name with the series' digits (base gets the extension
  // "BMP"). False when there is nothing to do (first > last or no video open).
  bool start(const QString& base, qint32 first, qint32 last);
  // Seeks to the next frame and saves it. False when the series is over: every frame done,
  // a save failed, or it was cancelled.
  bool step();
  void cancel() { cancelled_ = true; }

  bool running() const { return running_; }
  bool failed() const { return failed_; }
  qint32 written() const { return written_; }
  QString base() const { return base_; }

 private:
  Session& s_;
  PlayerViews& views_;
  ShowFrame showFrame_;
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
