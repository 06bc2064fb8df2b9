#pragma once
// The macro language: a video's small program of PLAY, STOP, SPEED, VOLUME, MESSAGE, LOOP and
// EXIT lines. The compiler turns the editor's text into a table of at most 100 rows; the runner
// (MacroRunner.h) plays the table one step per pass of the playback loop.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace player::macro {

inline constexpr int kMaxCommands = 100;
inline constexpr int kMaxMessages = 50;

enum Opcode : int { kEnd = 0, kPlay = 1, kSpeed = 2, kMessage = 3, kLoop = 4, kEndLoop = 5,
                    kStop = 6, kVolume = 8, kExit = 9 };

// One compiled command: opcode, two arguments and the source line (from 0).
struct Row {
  int op = kEnd;
  float x1 = 0;
  float x2 = 0;
  int line = 0;
};

struct Program {
  // Rows 0 .. count - 1 are the commands; row count holds kEnd.
  std::array<Row, kMaxCommands + 1> rows{};
  int count = 0;
  QStringList messages;  // texts of the MESSAGE commands, by index
};

enum class ErrorCode : int { NoProgram = 1, TooManyCommands = 2, BadCommand = 3,
                             TooManyMessages = 4, OutOfRange = 5 };

struct CompileError {
  ErrorCode code;
  int line = 0;    // from 1; 0 when the whole text is at fault
  int column = 0;  // caret offset on the trimmed line
  // The message as the editor shows it, with the line number where the error has one.
  QString message() const;
};

struct Compiled {
  Program program;
  std::optional<CompileError> error;
};

// frameCount: frames of the open video; frame arguments lie in 0 .. frameCount - 1.
Compiled compile(const QString& text, qint32 frameCount);

// The number at the start of a text, read leniently: blanks anywhere are skipped, reading stops
// at the first character that cannot continue a number, no number at all gives 0.
double leadingNumber(QStringView text);

// The words of the command palette and what each one does (empty for the digit keys; "??" and
// the word for an unknown word).
QString explanation(const QString& word, qint32 lastFrame);

class MacroRunner;

// How a command's arguments read. Characters are counted from 1 on the trimmed, upper-cased line.
enum class Form { None, Text, One, Two };
struct Arg {
  int from;        // One: the number starts at this character; Two: 0 (between or after sep)
  double min;
  double max;      // ignored when frame is set
  bool frame;      // a frame of the video: 0 .. frameCount - 1
};

// One command of the language: a line beginning with its keyword is that command (tried in
// table order: a prefix test), its arguments, and the runner's step that executes its row.
struct Command {
  const char16_t* word;
  Opcode op;
  Form form;
  const char16_t* separator;  // Two: the word between the arguments
  Arg first;
  Arg second;
  void (MacroRunner::*run)(const Row& row);
  const char16_t* help;       // the palette's explanation; %1 stands for the last frame
};
const std::array<Command, 8>& commandTable();

}  // namespace player::macro
