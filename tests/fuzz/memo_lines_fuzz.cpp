// Timed comment lines as the info file and the editor hold them (CP932 text, one memo a line):
// parsing, the editor's changes, the checks before saving, and the play table stepped through.
// Input: the lines, then a text typed into the editor (cut at "\n--\n").
#include "platform/codepage.h"
#include "player/parts/Memos.h"
#include "tests/fuzz/fuzz_support.h"

using namespace player;
using fuzz::check;

namespace {
constexpr qint32 kFrames = 1000;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::pieces(data, size, 2);
  QStringList lines = platform::codepage::fromCp932(parts[0]).split(QLatin1Char('\n'));
  const QString typed = platform::codepage::fromCp932(parts[1]);
  if (lines.size() > kMemoCapacity) lines.resize(kMemoCapacity);

  for (int i = 0; i < lines.size(); ++i) {
    const MemoLine m = parseMemoLine(lines[i]);
    check(m.colour >= 0 && m.colour <= 15, "a colour of the palette");
    if (m.set && !m.text.contains(QLatin1Char('\n'))) {
      const MemoLine again = parseMemoLine(memoLineText(m));
      // Every negative end is an open end; it is written as none and read back as -1.
      check(again.start == m.start && again.end == std::max(m.end, -1) && again.colour == m.colour,
            "a memo's times and colour survive writing", lines[i]);
    }
    const QString edited = withText(lines[i], typed);
    const int room = memoTextRoom(lines[i]);
    check(room >= 0 && room <= kMemoLineBytes, "the room for text is within a line");
    check(room == 0 || platform::codepage::byteLength(edited) <= kMemoLineBytes, "an edited line fits the file", edited);
    // The typed text brings no line break (the line's own times may hold a stray one).
    const auto breaks = [](const QString& t) { return t.count(QLatin1Char('\n')) + t.count(QLatin1Char('\r')); };
    check(breaks(edited) <= breaks(lines[i]), "typed text adds no line break", edited);
    (void)withTimes(lines[i], typed, typed);
    (void)withColour(lines[i], i - 3);
    for (const char which : {'-', '0', '+'})
      for (const char* value : {"START", "START-1", "END", "END+1"})
        (void)neighbourFrame(lines, i, which, value, kFrames);
    (void)addedMemoLine(lines, i, kFrames);
    (void)duplicatedMemoLine(lines, i, kFrames);
  }
  if (lines.size() >= 2) swapMemoTexts(lines, 0, int(lines.size()) - 1);

  QStringList sorted = lines;
  sortMemoLines(sorted);
  for (int i = 1; i < sorted.size(); ++i)
    check(parseMemoLine(sorted[i - 1]).start <= parseMemoLine(sorted[i]).start, "sorted by start");
  const MemoCheck verdict = checkMemoLines(sorted);
  check(verdict.ok || (verdict.line >= 0 && verdict.line < sorted.size()), "a failed check names a line");

  // The play table, stepped forward through the video and resynchronised at a few places.
  MemoTable table;
  table.loadLines(lines);
  check(table.size() <= kMemoCapacity, "the table holds at most its capacity");
  for (int i = 1; i < table.size(); ++i) check(table.at(i - 1).start <= table.at(i).start, "the table is in start order");
  for (qint32 position = 0; position < 64 && !table.finished(); ++position) {
    const auto shown = table.step(position);
    check(!shown || (shown->colour >= 0 && shown->colour <= 15), "a shown memo has a palette colour");
  }
  for (const qint32 position : {-1, 0, 5, kFrames - 1, kFrames, std::numeric_limits<qint32>::max()}) {
    const CommentShow shown = table.resync(position);
    check(shown.gap || (shown.colour >= 0 && shown.colour <= 15), "a memo shown after a jump has a colour");
  }
  return 0;
}
