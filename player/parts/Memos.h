#pragma once
// Timed comments (memos): their stored lines as the editor changes them, and the play table
// that the comment line steps through while the video plays. Frames are 0-based; an end of -1
// is an open end (the memo lasts until the next one starts, the last one to the video's end).
#include "player/engine/VideoInfo.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace player {

inline constexpr int kMemoCapacity = 51;  // memos in the table and lines in the editor
// Values come back from the info file cut to this many CP932 bytes: a line must fit.
inline constexpr int kMemoLineBytes = 248;

// The 16-colour palette: RGB (0xRRGGBB) and the names the editor shows.
extern const std::array<std::uint32_t, 16> kPaletteRgb;
extern const std::array<const char16_t*, 16> kPaletteNames;
inline constexpr int kGrey = 7, kDarkGrey = 8, kLightBlue = 9, kYellow = 14;

// ---- stored lines (the editor's list) ----

// start～end(colour):text; an open end writes nothing between "～" and "(".
QString memoLineText(qint32 start, qint32 end, int colour, const QString& text);
QString memoLineText(const MemoLine& m);
// The line with its times replaced by the texts of the two boxes (trimmed), colour and text kept.
QString withTimes(const QString& line, const QString& start, const QString& end);
QString withColour(const QString& line, int colour);
// Line breaks become blanks; the text is cut (by whole characters) so the line stays within
// kMemoLineBytes.
QString withText(const QString& line, const QString& text);
// Room in CP932 bytes left for the text of a line with these times and colour.
int memoTextRoom(const QString& line);

// Stable sort by start: comments are stepped through in start order.
void sortMemoLines(QStringList& lines);

// Whether the list may be saved. Ends 1 or 2 frames before the next start are opened. On
// failure `line` is the line to select (its end box is the one to mark).
struct MemoCheck {
  bool ok = true;
  int line = -1;
};
MemoCheck checkMemoLines(QStringList& lines);

// A frame taken from the line before ('-'), the line itself ('0') or the line after ('+') of
// line i; value "START", "START-1", "END" or "END+1" (not above the frame count).
qint32 neighbourFrame(const QStringList& lines, int i, char which, const char* value,
                      qint32 frameCount);
// The line "追加" inserts after `selected` (-1 none): from the selected line's end + 1 to the
// next line's start - 1, colour 0, no text.
QString addedMemoLine(const QStringList& lines, int selected, qint32 frameCount);
// The copy "複製" inserts after `selected`: the same length, right after it, same colour and
// text. A copy of an open-ended memo starts after the memo's effective end and stays open.
QString duplicatedMemoLine(const QStringList& lines, int selected, qint32 frameCount);
// Exchanges the colour-and-text parts of two lines; their times stay.
void swapMemoTexts(QStringList& lines, int a, int b);

// ---- the play table and its display cursor ----

// What the comment line shows after an event: a memo's text in its colour, or the gap
// between memos (blanks, or the file information in mode 3).
struct CommentShow {
  bool gap = false;
  QString text;  // the memo's text (empty in a gap)
  int colour = 0;
  bool operator==(const CommentShow&) const = default;
};

class MemoTable {
 public:
  // Unset lines (empty, without "～") are left out, negative ends are open, the rest sorted
  // by start (stable), at most kMemoCapacity; the cursor is reset.
  void load(const std::vector<MemoLine>& memos);
  void loadLines(const QStringList& lines);
  bool empty() const { return memos_.empty(); }
  int size() const { return int(memos_.size()); }
  const MemoLine& at(int i) const { return memos_[std::size_t(i)]; }

  // Back to the first event: (0, start), or (-1) without memos.
  void resetCursor();
  // Forward play has reached position: applies every event due and returns what the last one
  // shows; nullopt when no event was due (nothing to change). After the last event the cursor
  // is finished and nothing more is due.
  std::optional<CommentShow> step(qint32 position);
  // After a jump to position: what shows there, the cursor set to the next event.
  CommentShow resync(qint32 position);

  int cursorIndex() const { return index_; }
  int cursorPhase() const { return phase_; }
  bool finished() const { return index_ >= size(); }

 private:
  // The cursor moves to the event after (index_, phase_).
  void advance();
  std::vector<MemoLine> memos_;
  int index_ = -1;  // -1: no memos; size(): every event done
  int phase_ = 0;   // 0 waiting for the start, 1 for the end
};

}  // namespace player
