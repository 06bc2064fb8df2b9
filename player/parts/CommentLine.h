#pragma once
// The comment and status line under the picture, without its label: what it shows in each of
// its modes as playback passes the memos. The window hands it a function that puts a text in
// a palette colour on the label; that function is called only when the text or colour change.
#include "player/engine/PlaybackState.h"
#include "player/parts/Memos.h"

#include <QString>
#include <functional>

namespace player {

class CommentLine {
 public:
  enum Mode : int { kStatus = 0, kComments = 1, kFileInfo = 2, kCommentsAndInfo = 3 };
  using Show = std::function<void(const QString& text, int colour)>;

  explicit CommentLine(Show show) : show_(std::move(show)) {}

  int mode() const { return mode_; }
  // The menu's choice (kept 0..3): the mode's colour, and in modes 2 and 3 the file information.
  void setMode(int mode);
  // The colour of the line's own texts in a mode: light blue, dark grey, black.
  static int modeColour(int mode);

  MemoTable& memos() { return memos_; }
  const QString& fileInfo() const { return fileInfo_; }

  // A text of the player ("open", "Closed"...), in the current colour, always shown.
  void showText(const QString& text);
  // A video was opened: "open", "comment" or its file information, by the mode.
  void opened(const QString& fileInfo);
  // One pass of the playback loop while playing.
  void step(const PlaybackState& state);
  // Back to the first memo; the next forward step shows what belongs to its position.
  void resetCursor();
  // After a jump: the memo at position at once.
  void resync(qint32 position);
  bool showsComments() const {
    return (mode_ == kComments || mode_ == kCommentsAndInfo) && !memos_.empty();
  }

  const QString& text() const { return text_; }
  int colour() const { return colour_; }

 private:
  void put(const QString& text, int colour);
  void showEvent(const CommentShow& shown);

  Show show_;
  int mode_ = kStatus;
  MemoTable memos_;
  QString fileInfo_;
  QString text_;
  int colour_ = -1;
  bool resyncDue_ = false;  // after a reset or reverse play: find the place before stepping
};

}  // namespace player
