/*
 * Turns macro text into a table of rows for the runner, and supplies the help and error texts. One
 * command table drives it: compile finds a line's command by its leading word, decode reads the
 * arguments in the form that entry names, and explanation takes its help from the same entry. A
 * row's arguments are floats, so message texts go to a separate list and the row keeps an index.
 * Compiling stops at the first error, so callers must check error before using the program.
 */
#include "player/macro/Macro.h"

#include "player/macro/MacroRunner.h"

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace player::macro {
namespace {

constexpr double kNoMax = std::numeric_limits<double>::infinity();
// An argument without upper limit (LOOP's count) is stored as at most this: a float holds it
// and the runner counts it in an int. A billion rounds of the shortest loop outlast any sitting.
constexpr double kLargestStored = 1e9;
constexpr Arg kNoArg{0, 0, 0, false};
constexpr Arg kFrame{0, 0, 0, true};

// An argument entry holds its start column counted from 1, its least and greatest value, and
// whether it is a frame, which ignores those limits. SPEED has five letters, so its argument
// starts at 6. PLAY and STOP do not use the column: decode works from their four letters and the
// separator. No word begins another, so the order does not affect matching.
const std::array<Command, 8> kCommands{{
    {u"PLAY", kPlay, Form::Two, u"TO", kFrame, kFrame, &MacroRunner::runPlay,
     u"PLAY x1 TO x2\r\n  x1,x2は再生開始,終了ﾌﾚｰﾑ位置 0～%1\r\n  x1>x2の時逆再生、x2で止める時はSTOP x2"},
    {u"SPEED", kSpeed, Form::One, nullptr, {6, 0.01, 10, false}, kNoArg, &MacroRunner::runSpeed,
     u"SPEED x\r\n  x はｽﾋﾟｰﾄﾞ 0.01～10、1で標準速、2で２倍速"},
    {u"MESSAGE", kMessage, Form::Text, nullptr, kNoArg, kNoArg, &MacroRunner::runMessage,
     u"MESSAGE x\r\n  x は表示する文字列"},
    {u"LOOP", kLoop, Form::One, nullptr, {5, 1, kNoMax, false}, kNoArg, &MacroRunner::runLoop,
     u"LOOP x\r\n  x はEND LOOPまでの繰り返し回数\r\n  LOOP ～ END LOOP は入れ子不可"},
    {u"END LOOP", kEndLoop, Form::None, nullptr, kNoArg, kNoArg, &MacroRunner::runEndLoop,
     u"END LOOP\r\n  LOOPの終わり\r\n  LOOP ～ END LOOP は入れ子不可"},
    {u"STOP", kStop, Form::Two, u"AT", {0, 0.01, 60, false}, kFrame, &MacroRunner::runStop,
     u"STOP x1 AT x2\r\n  x1 は停止秒数 0.01～60\r\n  x2 は静止ﾌﾚｰﾑ位置 0～%1"},
    {u"VOLUME", kVolume, Form::One, nullptr, {7, 0, 100, false}, kNoArg, &MacroRunner::runVolume,
     u"VOLUME x\r\n  x はﾎﾞﾘｭｰﾑ 0～100"},
    {u"EXIT", kExit, Form::None, nullptr, kNoArg, kNoArg, &MacroRunner::runExit,
     u"EXIT\r\n  ﾌﾟﾚｰﾔｰを終了する\r\n  このﾏｸﾛ編集画面を表示中は終了しません"},
}};

// The characters of the palette's third label: no explanation.
const QStringList kKeys = {u"０"_s, u"１"_s, u"２"_s, u"３"_s, u"４"_s, u"５"_s, u"６"_s,
                           u"７"_s, u"８"_s, u"９"_s, u"．"_s, u"(SP)"_s, u"(BS)"_s};

// Characters from `from` (counted from 1) to the end, or `count` of them.
QStringView chars(const QString& s, int from, qsizetype count = -1) {
  // Clamping turns a column past the end into an empty view: "SPEED" alone reads as 0 and fails
  // its 0.01 minimum.
  const qsizetype start = std::min<qsizetype>(from - 1, s.size());
  if (count < 0) return QStringView(s).mid(start);
  return QStringView(s).mid(start, std::max<qsizetype>(0, count));
}

bool inRange(double x, const Arg& arg, qint32 frameCount) {
  // Frames count from 0: 100 frames allow 0 to 99, and a video without frames allows none.
  if (arg.frame) return x >= 0 && x <= double(frameCount) - 1;
  return x >= arg.min && x <= arg.max;
}

std::optional<CompileError> decode(const Command& c, const QString& s, qint32 frameCount,
                                   Row& row, QStringList& messages) {
  switch (c.form) {
    case Form::None:
      return std::nullopt;
    case Form::Text:
      if (messages.size() >= kMaxMessages) return CompileError{ErrorCode::TooManyMessages};
      messages << chars(s, 9).toString().trimmed();
      // The index of the text just added, 0 for the first MESSAGE.
      row.x1 = float(messages.size() - 1);
      return std::nullopt;
    case Form::One: {
      const double x = leadingNumber(chars(s, c.first.from));
      if (!inRange(x, c.first, frameCount))
        return CompileError{ErrorCode::OutOfRange, 0, c.first.from};
      row.x1 = float(std::min(x, kLargestStored));
      return std::nullopt;
    }
    case Form::Two: {
      const qsizetype at = s.indexOf(QStringView(c.separator));
      if (at < 0) return CompileError{ErrorCode::BadCommand};
      // In "PLAY 10 TO 20" t is 9: four characters from column 5 give 10, and column 11 onwards
      // gives 20. The separator cannot start inside PLAY or STOP, so t is at least 5 and the count
      // below is never negative, which chars would take as "to the end".
      const int t = int(at) + 1;  // the separator's first character, counted from 1
      const double x1 = leadingNumber(chars(s, 5, t - 5));
      if (!inRange(x1, c.first, frameCount)) return CompileError{ErrorCode::OutOfRange, 0, 5};
      const double x2 = leadingNumber(chars(s, t + 2));
      if (!inRange(x2, c.second, frameCount)) return CompileError{ErrorCode::OutOfRange, 0, t + 2};
      row.x1 = float(x1);
      row.x2 = float(x2);
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

const std::array<Command, 8>& commandTable() { return kCommands; }

// The limits 100 and 50 are written out in the texts, so a change of kMaxCommands or kMaxMessages
// must be made here too.
QString CompileError::message() const {
  switch (code) {
    case ErrorCode::NoProgram: return u"ﾏｸﾛﾌﾟﾛｸﾞﾗﾑが作成されていません。"_s;
    case ErrorCode::TooManyCommands: return u"ｺﾏﾝﾄﾞ数が100を超えています。"_s;
    case ErrorCode::BadCommand: return u"不正なｺﾏﾝﾄﾞです。 Line "_s + QString::number(line);
    case ErrorCode::TooManyMessages: return u"MESSAGEｺﾏﾝﾄﾞ数が50を超えています。"_s;
    case ErrorCode::OutOfRange: return u"ﾊﾟﾗﾒｰﾀが範囲外です。 Line "_s + QString::number(line);
  }
  return {};
}

double leadingNumber(QStringView text) {
  QString number;
  bool point = false, digits = false, sign = false;
  for (const QChar c : text) {
    // Blanks are skipped even between digits, so "1 0" reads as 10; "1.5.2" stops at the second
    // point and gives 1.5.
    if (c == u' ' || c == u'\t') continue;
    if (c.isDigit() && c.unicode() < 128) {
      number += c;
      digits = true;
    } else if (c == u'.' && !point) {
      number += c;
      point = true;
    } else if ((c == u'-' || c == u'+') && !sign && !digits && !point) {
      number += c;
      sign = true;
    } else {
      break;
    }
  }
  // A missing number counts as 0, so "PLAY TO 20" plays from frame 0.
  return digits ? number.toDouble() : 0;
}

QString explanation(const QString& word, qint32 lastFrame) {
  for (const Command& c : kCommands)
    if (word == QStringView(c.word)) return QString::fromUtf16(c.help).replace(u"%1"_s, QString::number(lastFrame));
  if (kKeys.contains(word)) return {};
  return u"??"_s + word;
}

Compiled compile(const QString& text, qint32 frameCount) {
  Compiled out;
  Program& p = out.program;
  const QStringList lines = text.split(u'\n');
  for (int i = 0; i < lines.size(); ++i) {
    // Trimming also removes a carriage return left by the split. Upper case lets commands be typed
    // either way, and it applies to MESSAGE texts as well.
    QString s = lines[i].trimmed().toUpper();
    const qsizetype semicolon = s.indexOf(u';');
    if (semicolon >= 0) s.truncate(semicolon);
    if (s.trimmed().isEmpty()) continue;
    const auto fail = [&](CompileError e) {
      // decode leaves the line at 0; it is filled in here counting from 1, while row.line counts
      // from 0.
      e.line = i + 1;
      out.error = e;
    };
    Row row;
    row.line = i;
    const Command* command = nullptr;
    for (const Command& c : kCommands)
      if (s.startsWith(QStringView(c.word))) {
        command = &c;
        break;
      }
    if (!command) {
      fail(CompileError{ErrorCode::BadCommand});
      return out;
    }
    row.op = command->op;
    // Arguments are decoded before the size test, so a faulty 101st command reports its own error,
    // not the full table.
    if (auto e = decode(*command, s, frameCount, row, p.messages)) {
      fail(*e);
      return out;
    }
    if (p.count == kMaxCommands) {
      // The table holds 100 commands and the end mark: a 101st does not fit.
      fail(CompileError{ErrorCode::TooManyCommands});
      return out;
    }
    p.rows[std::size_t(p.count)] = row;
    ++p.count;
  }
  if (p.count == 0) {
    out.error = CompileError{ErrorCode::NoProgram};
    return out;
  }
  // At most 100 rows are filled here, so the end mark has its place.
  p.rows[std::size_t(p.count)] = Row{kEnd, 0, 0, 0};
  return out;
}

}  // namespace player::macro
