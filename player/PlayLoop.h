#pragma once
// The playback loop: a state machine that the event loop drives, one pass per event or timer
// tick. It never sleeps and never spins; the device is reached through MCI_Sub, the window and
// the machine through PlayLoopHost, so a test drives it with a fake device and a fake clock.
#include <QDateTime>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace player {

enum LoopState : int { kReset = -1, kIdle = 0, kClosing = 1, kOpening = 2, kWaiting = 3,
                       kPlaying = 4, kMacroStep = 5 };
enum DeviceState : int { kNothingOpen = 0, kDeviceClosed = 1, kOpenStopped = 2, kPaused = 3,
                         kDevicePlaying = 4 };
enum PlayMode : int { kShuffle = -1, kRepeat = 0, kABForward = 1, kABBackForth = 2, kMacro = 3 };

// The program-wide playback state that the loop and the window's handlers share.
struct PlaybackState {
  int loopState = kIdle;
  int deviceState = kNothingOpen;
  bool quit = false;             // main window unloaded
  qint32 length = 0;             // frames
  float frameRate = 0;           // frames per second
  qint32 position = 0;           // frames, last "status position"
  QString lastMode;              // last "status mode" reply
  bool forward = true;
  qint32 a = 0;                  // play range, frames
  qint32 b = 0;
  int playMode = kRepeat;
  QString windowStyle = QStringLiteral("child");
  bool fullWindowSelected = false;  // window mode option "Full"
  bool screenSaver = false;
  bool thumbnail = false;
  std::optional<QDateTime> powerOffTime;  // screen saver or sleep timer
  bool sleepKeepsSaverOff = false;        // sleep timer: nudge the cursor every minute
  bool sleepPowerOff = false;             // sleep timer: switch off at the end
  int exitCode = 0;                       // status of the process when the loop is left
};

// What the loop asks of the window and the machine.
class PlayLoopHost {
 public:
  virtual ~PlayLoopHost() = default;
  virtual bool avi_open() = 0;
  virtual void avi_close() = 0;
  // Loop state -1: disable the play button, hide the picture, start the idle title if due.
  virtual void resetView() = 0;
  virtual void tickPlayButton() = 0;        // Chk_PLAY ticked: its handler moves on
  virtual void showComment(const QString& text) = 0;
  virtual void selectFixedWindow() = 0;
  virtual bool videoPathEmpty() = 0;
  virtual void showPosition(qint32 position, qint32 length) = 0;
  virtual void stepComments(const PlaybackState& state) = 0;  // comment line by its mode
  virtual void resetCommentCursor() = 0;
  virtual void runMacroStep() = 0;
  virtual void showMinutesLeft(qint64 minutes) = 0;
  virtual void placeUnderVideoWindow(const QString& videoWindowTitle) = 0;
  virtual void showCommentAtPosition() = 0;  // resume with comments shown (modes 1, 3)
  virtual bool commentsShownAndExist() = 0;
  // File list of the current folder, for Shuffle.
  virtual int fileCount() = 0;
  virtual int fileIndex() = 0;
  virtual int fileIndexOf(const QString& name) = 0;  // exact name; -1 none
  virtual QStringList shuffleList() = 0;  // names of "Shuffle.txt"; empty when none
  virtual void selectFile(int index) = 0; // selecting opens it
  // The machine.
  virtual QPoint cursorPos() = 0;
  virtual void setCursorPos(QPoint p) = 0;
  virtual void shutdownMachine() = 0;
  virtual QDateTime now() = 0;
  virtual double random() = 0;  // [0, 1)
};

// Index r in the file list for the next Shuffle video (see chooseNext in PlayLoop).
int chooseShuffleIndex(int count, const QStringList& shuffleList,
                       const std::function<int(const QString&)>& indexOf,
                       const std::function<double()>& random);

// Whole clock minutes from `from` to `to` (minute boundaries crossed; negative when past).
qint64 clockMinutes(const QDateTime& from, const QDateTime& to);

class PlayLoop {
 public:
  PlayLoop(PlaybackState& state, PlayLoopHost& host) : s_(state), host_(host) {}

  // One pass. False when the loop is left (the program ends with state.exitCode).
  bool pass();

  // Sets the loop state; a new 4 starts playing anew (QUORVIX once).
  void setLoopState(int loopState);

  // Start playing the open video from its position (the window's QUORVIX).
  void QUORVIX();
  // Resume in the current direction.
  void avi_replay(bool resync);

 private:
  bool playingPass();
  bool screenSaverChecks();
  void endOfRange();
  void stepOver();
  void chooseNext();
  bool powerOffCheck();

  PlaybackState& s_;
  PlayLoopHost& host_;
  bool playStarted_ = false;        // QUORVIX called for this stretch of state 4
  QPoint saverCursor_;              // (0,0): none remembered
  std::optional<qint64> lastMinutes_;
};

}  // namespace player
