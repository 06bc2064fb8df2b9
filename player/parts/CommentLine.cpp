/*
 * Chooses the text and colour of the line from the mode, the playback state and the memo table.
 * Reverse play, a mode change or a cursor reset sets resyncDue_, so the next forward step with
 * memos looks its place up by position before events are walked again. Apart from showText, texts
 * go through put, which drops repeats.
 */
#include "player/parts/CommentLine.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

const QString kBlanks = QString(20, u' ');  // an empty memo, or the gap between memos
constexpr int kBlack = 0;

}  // namespace

int CommentLine::modeColour(int mode) {
  return mode == kStatus ? kLightBlue : mode == kComments ? kDarkGrey : kBlack;
}

void CommentLine::setMode(int mode) {
  mode_ = std::clamp(mode, 0, 3);
  resyncDue_ = true;
  if (mode_ == kFileInfo || mode_ == kCommentsAndInfo)
    put(fileInfo_, kBlack);
  else
    put(text_, modeColour(mode_));
}

void CommentLine::showText(const QString& text) {
  text_ = text;
  // colour_ is negative only until a first text is shown; after that the text takes the colour in
  // force.
  if (colour_ < 0) colour_ = modeColour(mode_);
  show_(text_, colour_);
}

void CommentLine::opened(const QString& fileInfo) {
  fileInfo_ = fileInfo;
  resyncDue_ = true;
  put(mode_ == kStatus ? u"open"_s : mode_ == kComments ? u"comment"_s : fileInfo_,
      modeColour(mode_));
}

void CommentLine::step(const PlaybackState& state) {
  if (mode_ == kStatus) {
    put(state.lastMode, modeColour(mode_));
    return;
  }
  if (mode_ == kFileInfo) return;
  if (memos_.empty()) {
    if (mode_ == kComments) put(u"comment"_s, kDarkGrey);
    else put(fileInfo_, kBlack);
    return;
  }
  // Events are not walked backwards, so the cursor goes stale here and has to be found again when
  // play turns forward.
  if (!state.forward) {
    put(u"< < < <"_s, kDarkGrey);
    resyncDue_ = true;
    return;
  }
  if (resyncDue_) {
    resync(state.position);
    return;
  }
  if (const auto shown = memos_.step(state.position)) showEvent(*shown);
}

void CommentLine::resetCursor() {
  memos_.resetCursor();
  resyncDue_ = true;
}

void CommentLine::resync(qint32 position) {
  resyncDue_ = false;
  if (!showsComments()) return;
  showEvent(memos_.resync(position));
}

// A gap shows the file information in mode 3; elsewhere blanks keep the present colour, and the
// gap's own colour is not used.
void CommentLine::showEvent(const CommentShow& shown) {
  if (!shown.gap)
    put(shown.text.isEmpty() ? kBlanks : shown.text, shown.colour);
  else if (mode_ == kCommentsAndInfo)
    put(fileInfo_, kBlack);
  else
    put(kBlanks, colour_);
}

void CommentLine::put(const QString& text, int colour) {
  if (text == text_ && colour == colour_) return;
  text_ = text;
  colour_ = colour;
  show_(text_, colour_);
}

}  // namespace player
