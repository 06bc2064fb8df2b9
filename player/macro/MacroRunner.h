#pragma once
// The macro interpreter: runs a compiled program one step per pass of the playback loop (loop
// state 5). It never waits inside a step: PLAY, STOP and the pause at the end of a cycle are
// conditions and deadlines that later passes check, so the window stays live and a stop, a
// window-mode change or a quitting player ends them at once.
#include "player/engine/Playback.h"
#include "player/macro/Macro.h"

#include <optional>

namespace player::macro {

// What the runner asks of the window: the editor, the transport controls, the comment line.
class MacroWindow {
 public:
  virtual ~MacroWindow() = default;
  virtual QString macroText() = 0;                // Tex
  virtual std::optional<int> selectedLine() = 0;  // the caret's line when Tex has a selection
  virtual bool editorShown() = 0;
  virtual void showRunningLine(int line) = 0;     // selects that line of Tex
  virtual void showMessage(const QString& text) = 0;               // Lab_CMT, redrawn
  virtual void showPosition(qint32 position, qint32 length) = 0;   // Lab_POS and Pic_POSP
  virtual void showStatus(const QString& text) = 0;                // Lab_SETU
  // The caret on the faulty line, the editor shown and focused.
  virtual void showCompileError(const CompileError& error) = 0;
  virtual void setEditable(bool editable) = 0;  // Tex, the palette and Cmd 1 to 3
  virtual void releasePlayButton() = 0;         // Chk_PLAY released: its handler calls stop()
  virtual void endPlayer() = 0;                 // EXIT with the editor hidden
};

enum RunState : int { kRunIdle = 0, kRunStart = 1, kRunning = 2 };

class MacroRunner {
 public:
  // Every command reaches the device through the owner of playback; SPEED and VOLUME set
  // its speed and volume, which the window then shows.
  MacroRunner(Playback& playback, MacroWindow& window) : pb_(playback), w_(window) {}

  // Play pressed in the macro mode (Mac_Play): loop state 5, compile on the next pass.
  void start();
  // Play released in the macro mode (Mac_Stop): pause the device, unlock the editor.
  void stop();
  // One pass of loop state 5.
  void step();

  RunState runState() const { return runState_; }
  int programCounter() const { return pc_; }
  const Program& program() const { return program_; }
  // Milliseconds until a pending wait should be looked at again; nullopt when idle.
  std::optional<int> msToNextCheck() const;

  // The commands' steps (the command table points at them).
  void runPlay(const Row& row);
  void runSpeed(const Row& row);
  void runMessage(const Row& row);
  void runLoop(const Row& row);
  void runEndLoop(const Row& row);
  void runStop(const Row& row);
  void runVolume(const Row& row);
  void runExit(const Row& row);

 private:
  enum class Wait { None, Play, Deadline };
  void compileAndStart();
  void execute();
  bool waitOver();
  qint32 readPosition();
  int stallLimitMs();

  Playback& pb_;
  MacroWindow& w_;
  Program program_;
  RunState runState_ = kRunIdle;
  int pc_ = 0;
  int loopRow_ = 0;      // the row after the last LOOP
  int loopLeft_ = 0;     // repetitions still to run
  bool cycleWaited_ = false;

  Wait wait_ = Wait::None;
  quint32 waitStart_ = 0;
  quint32 waitMs_ = 0;           // Deadline: length of the wait
  qint32 target_ = 0;            // Play: the frame to reach
  bool backward_ = false;
  qint32 lastPosition_ = -1;     // Play: position seen last and when it last moved
  quint32 lastMove_ = 0;
  WindowMode windowMode_ = kFixed;  // at the start of the wait
};

}  // namespace player::macro
