// The macro compiler on any text. The first four bytes give the video's frame count.
#include "player/macro/Macro.h"
#include "tests/fuzz/fuzz_support.h"

#include <cmath>
#include <cstring>

using namespace player::macro;
using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Four bytes are needed for the frame count; exactly four leave an empty text.
  if (size < 4) return 0;
  qint32 frames = 0;
  // Copied because data may not be aligned for a qint32. The bytes are taken as they come, so the
  // count can be zero or negative.
  std::memcpy(&frames, data, 4);
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data) + 4, qsizetype(size) - 4);
  const Compiled c = compile(text, frames);
  // Splitting gives one more piece than there are line breaks, so an empty text counts as one
  // line.
  const int lines = int(text.split(QLatin1Char('\n')).size());
  if (c.error) {
    // An error may also sit one past the last zero-based line: with 3 lines, 0 to 3 pass here,
    // while a row below must stay within 0 to 2.
    check(c.error->line >= 0 && c.error->line <= lines, "an error's line is in the text");
    check(!c.error->message().isEmpty(), "an error has a message");
    return 0;
  }
  const Program& p = c.program;
  check(p.count >= 1 && p.count <= kMaxCommands, "a program has 1 to 100 commands");
  // The end mark is not part of count, so 100 commands put it at index 100.
  check(p.rows[std::size_t(p.count)].op == kEnd, "the end mark follows the commands");
  check(p.messages.size() <= kMaxMessages, "50 messages at most");
  int previousLine = -1;
  for (int i = 0; i < p.count; ++i) {
    const Row& r = p.rows[std::size_t(i)];
    // Strictly rising lines mean one command per line at most; gaps are allowed.
    check(r.line > previousLine && r.line < lines, "rows in line order");
    previousLine = r.line;
    check(std::isfinite(r.x1) && std::isfinite(r.x2), "arguments are numbers");
    // Frames count from zero: 1000 frames end at 999. With a count of 0 this is -1, so no PLAY or
    // STOP row can pass.
    const float lastFrame = float(frames) - 1;
    switch (r.op) {
      case kPlay:
        check(r.x1 >= 0 && r.x1 <= lastFrame && r.x2 >= 0 && r.x2 <= lastFrame, "PLAY within the video");
        break;
      case kStop:
        check(r.x1 >= 0.01f && r.x1 <= 60 && r.x2 >= 0 && r.x2 <= lastFrame, "STOP within its limits");
        break;
      case kSpeed: check(r.x1 >= 0.01f && r.x1 <= 10, "SPEED within its limits"); break;
      case kVolume: check(r.x1 >= 0 && r.x1 <= 100, "VOLUME within its limits"); break;
      case kLoop: check(r.x1 >= 1, "LOOP at least once"); break;
      // The argument is an index into messages: with two texts, 0 and 1 pass.
      case kMessage: check(r.x1 >= 0 && r.x1 < float(p.messages.size()), "MESSAGE names its text"); break;
      case kEndLoop: case kExit: break;
      // An end mark among the first count rows lands here too.
      default: fuzz::fail("a known command");
    }
  }
  for (const Command& command : commandTable())
    (void)explanation(QString::fromUtf16(command.word), frames - 1);
  (void)leadingNumber(text);
  return 0;
}
