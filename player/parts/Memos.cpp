/*
 * Edits memo lines as text and plays them back from a sorted table. The editing functions split a
 * line into times, colour and text, change one part and join it again, so the times stay as typed.
 * The frame helpers work out times for added or copied lines from their neighbours. MemoTable
 * walks a cursor of start and end events: step moves it forward with play, resync places it anew
 * after a jump, and both must agree on which frame ends a memo.
 */
#include "player/parts/Memos.h"

#include "platform/codepage.h"

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace player {

// A memo's colour is the index into both tables, so their orders must match: index 7 is 0xC0C0C0
// here and 灰色 below.
const std::array<std::uint32_t, 16> kPaletteRgb{
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
const std::array<const char16_t*, 16> kPaletteNames{
    u"黒", u"暗い青", u"暗い緑", u"暗いシアン", u"暗い赤", u"暗いマゼンタ", u"暗い黄", u"灰色",
    u"暗い灰", u"青", u"緑", u"シアン", u"赤", u"マゼンタ", u"黄", u"白"};

namespace {

// A line as the editor changes it: the times as typed, the colour and the text.
struct LineParts {
  QString times;  // "start～end", untouched
  int colour = 0;
  QString text;
};

// The times run up to the "(" after the tilde, or without one to a later ":", or to the line's
// end. So "10～20(3):Hi" keeps "10～20", and a line without a tilde gets "0～".
LineParts split(const QString& line) {
  const MemoLine m = parseMemoLine(line);
  const int tilde = line.indexOf(u'～');
  const int open = tilde >= 0 ? line.indexOf(u'(', tilde + 1) : -1;
  const int colon = line.indexOf(u':');
  LineParts p;
  if (tilde < 0)
    p.times = u"0～"_s;
  else
    p.times = line.left(open >= 0 ? open : colon > tilde ? colon : line.size());
  p.colour = m.colour;
  p.text = m.text;
  return p;
}

QString join(const LineParts& p) {
  return p.times + u'(' + QString::number(p.colour) + u"):"_s + p.text;
}

// Frames one before or after a frame read from a hand-edited file may pass the type's ends:
// the sums are made wide and kept within it.
qint32 frameWithin(qint64 frame) {
  return qint32(std::clamp<qint64>(frame, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

// The frame a memo ends on for display: its end, or for an open end the frame before the next
// memo's start (the last frame for the last memo).
qint32 effectiveEnd(const QStringList& lines, int i, qint32 frameCount) {
  const MemoLine m = parseMemoLine(lines[i]);
  if (m.end >= 0) return m.end;
  // A next memo starting at 100 gives 99 here; the next line is taken as it stands, so the list
  // should be in start order.
  if (i + 1 < lines.size()) return frameWithin(qint64(parseMemoLine(lines[i + 1]).start) - 1);
  return frameWithin(qint64(frameCount) - 1);
}

}  // namespace

QString memoLineText(qint32 start, qint32 end, int colour, const QString& text) {
  return QString::number(start) + u'～' + (end < 0 ? QString() : QString::number(end)) + u'(' +
         QString::number(colour) + u"):"_s + text;
}

QString memoLineText(const MemoLine& m) { return memoLineText(m.start, m.end, m.colour, m.text); }

QString withTimes(const QString& line, const QString& start, const QString& end) {
  LineParts p = split(line);
  p.times = start.trimmed() + u'～' + end.trimmed();
  return join(p);
}

QString withColour(const QString& line, int colour) {
  LineParts p = split(line);
  p.colour = std::clamp(colour, 0, 15);
  return join(p);
}

int memoTextRoom(const QString& line) {
  LineParts p = split(line);
  p.text.clear();
  // The room is what remains after the line with no text: "10～20(3):" takes 10 bytes in CP932,
  // where "～" is two, and leaves 238.
  return std::max(0, kMemoLineBytes - platform::codepage::byteLength(join(p)));
}

QString withText(const QString& line, const QString& text) {
  LineParts p = split(line);
  QString t = text;
  // The pair "\r\n" goes first; otherwise it would turn into two blanks.
  t.replace(u"\r\n"_s, u" "_s).replace(u'\r', u' ').replace(u'\n', u' ');
  const int room = memoTextRoom(line);
  while (!t.isEmpty() && platform::codepage::byteLength(t) > room) t.chop(1);
  p.text = t;
  return join(p);
}

void sortMemoLines(QStringList& lines) {
  std::stable_sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
    return parseMemoLine(a).start < parseMemoLine(b).start;
  });
}

// Compares neighbours only, so the lines must already be sorted by start. Lines opened before a
// later one fails stay changed.
MemoCheck checkMemoLines(QStringList& lines) {
  for (int i = 0; i < lines.size(); ++i) {
    const MemoLine m = parseMemoLine(lines[i]);
    if (i > 0) {
      const MemoLine prev = parseMemoLine(lines[i - 1]);
      // An open end is negative and so passes for any start from 0 up. An end equal to the next
      // start fails, and the earlier line is reported.
      if (m.start <= prev.end) return {false, i - 1};
      // An end 1 or 2 frames before the next start would leave a flicker of blanks.
      if (prev.end > 0 && qint64(m.start) - prev.end < 3) lines[i - 1] = withTimes(lines[i - 1],
          QString::number(prev.start), QString());
    }
    if (m.end > 0 && m.end <= m.start) return {false, i};
  }
  return {};
}

qint32 neighbourFrame(const QStringList& lines, int i, char which, const char* value,
                      qint32 frameCount) {
  const QString v = QString::fromLatin1(value);
  const int count = int(lines.size());
  int line = i;
  if (which == '-') {
    if (i <= 0) return 0;
    line = i - 1;
  } else if (which == '+') {
    if (i + 1 >= count) return frameWithin(qint64(frameCount) - 1);
    line = i + 1;
  } else if (i < 0 || i >= count) {
    // With no line selected, an END value gives 0 and a START value the last frame, so a line
    // added to an empty list spans the whole video.
    return v.startsWith(u"END"_s) ? 0 : frameWithin(qint64(frameCount) - 1);
  }
  const QString& text = lines[line];
  if (!text.contains(u'～') || !text.contains(u':')) return 0;
  const MemoLine m = parseMemoLine(text);
  if (v == u"START"_s) return m.start;
  if (v == u"START-1"_s) return frameWithin(qint64(m.start) - 1);
  // An open end counts as the frame before the next memo.
  const qint32 end = effectiveEnd(lines, line, frameCount);
  if (v == u"END"_s) return end;
  // The result may equal frameCount, one past the last frame, when the memo runs to the video's
  // end.
  return frameWithin(std::min(qint64(end) + 1, qint64(frameCount)));  // "END+1"
}

// Between "10～20" and "50～60", with the first selected, the new line runs 21～49. With -1 selected
// it runs from 0 to the frame before the first memo.
QString addedMemoLine(const QStringList& lines, int selected, qint32 frameCount) {
  return memoLineText(neighbourFrame(lines, selected, '0', "END+1", frameCount),
                      neighbourFrame(lines, selected, '+', "START-1", frameCount), 0, QString());
}

// selected must be a valid index. In 100 frames, 10～20 is copied to 21～31, while 80～95 is cut at
// the last frame and becomes 96～99.
QString duplicatedMemoLine(const QStringList& lines, int selected, qint32 frameCount) {
  const MemoLine m = parseMemoLine(lines[selected]);
  const qint64 last = std::max(qint64(frameCount) - 1, qint64(0));
  const qint32 start = frameWithin(std::min(qint64(effectiveEnd(lines, selected, frameCount)) + 1, last));
  const qint32 end = m.end < 0 ? -1 : frameWithin(std::min(qint64(m.end) - m.start + start, last));
  return memoLineText(start, end, m.colour, m.text);
}

void swapMemoTexts(QStringList& lines, int a, int b) {
  LineParts pa = split(lines[a]);
  LineParts pb = split(lines[b]);
  std::swap(pa.colour, pb.colour);
  std::swap(pa.text, pb.text);
  lines[a] = join(pa);
  lines[b] = join(pb);
}

// ---- the play table ----

void MemoTable::load(const std::vector<MemoLine>& memos) {
  memos_.clear();
  for (MemoLine m : memos) {
    if (!m.set) continue;
    if (m.end < 0) m.end = -1;
    memos_.push_back(m);
  }
  std::stable_sort(memos_.begin(), memos_.end(),
                   [](const MemoLine& a, const MemoLine& b) { return a.start < b.start; });
  // Cutting after the sort keeps the memos that start earliest, whatever order they came in.
  if (memos_.size() > std::size_t(kMemoCapacity)) memos_.resize(kMemoCapacity);
  resetCursor();
}

void MemoTable::loadLines(const QStringList& lines) {
  std::vector<MemoLine> memos;
  for (const QString& l : lines) memos.push_back(parseMemoLine(l));
  load(memos);
}

void MemoTable::resetCursor() {
  index_ = memos_.empty() ? -1 : 0;
  phase_ = 0;
}

void MemoTable::advance() {
  // An open end has no end event, so the cursor goes straight from that memo's start to the next
  // memo.
  if (phase_ == 0 && at(index_).end >= 0) {
    phase_ = 1;
  } else {
    phase_ = 0;
    ++index_;
  }
}

std::optional<CommentShow> MemoTable::step(qint32 position) {
  std::optional<CommentShow> shown;
  // Catches up on events passed since the last call and keeps only the latest. With 10～20 and an
  // open memo from 21, a first call at 25 applies three events and returns the second memo.
  // Without memos index_ is -1 and finished() is false, hence the separate test.
  while (index_ >= 0 && !finished()) {
    const MemoLine& m = at(index_);
    if ((phase_ == 0 ? m.start : m.end) > position) break;
    shown = phase_ == 0 ? CommentShow{false, m.text, m.colour} : CommentShow{true, {}, 0};
    advance();
  }
  return shown;
}

CommentShow MemoTable::resync(qint32 position) {
  for (int i = 0; i < size(); ++i) {
    const MemoLine& m = at(i);
    // Before this start and past the earlier memos: a gap, with this memo's start as the next
    // event.
    if (position < m.start) {
      index_ = i;
      phase_ = 0;
      return {true, {}, 0};
    }
    const qint32 endBefore = m.end >= 0 ? m.end
                             : i + 1 < size() ? at(i + 1).start
                                              : std::numeric_limits<qint32>::max();
    // The end frame itself is already a gap, just as step applies an end once position reaches it.
    // At 20, the memo 10～20 no longer shows.
    if (position < endBefore) {
      // A closed memo now waits for its end; an open one has none, so the next memo's start is
      // due, or the cursor is finished after the last.
      index_ = m.end >= 0 ? i : i + 1;
      phase_ = m.end >= 0 ? 1 : 0;
      return {false, m.text, m.colour};
    }
  }
  // Position is past the last memo's closed end, or the table is empty; no event remains for step.
  index_ = size();
  phase_ = 0;
  return {true, {}, 0};
}

}  // namespace player
