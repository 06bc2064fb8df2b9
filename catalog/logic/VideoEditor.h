#pragma once
// The video editor named by "VSTUDIO2". A Linux program (Shotcut, Avidemux, Kdenlive...) is
// started with the video's path as its argument. A Windows editor (a ".exe", run through
// Wine) is driven by its windows and keys: its main window "VideoStudio Video Editor -
// untitled" gets Alt+C, L, V (load a video), its dialog "Load Video File" gets the video's
// path in Wine's form and Enter.
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "common/Key_Mouse_Manegemant.h"

class QTimer;

namespace catalog::editor {

inline const QString kMainTitle = QStringLiteral("VideoStudio Video Editor - untitled");
inline const QString kLoadTitle = QStringLiteral("Load Video File");

// The editor program of a "VSTUDIO2" value as a Windows path: the value in drive-label
// notation or as a Windows path when that file exists, or a bare program name found in PATH.
// Empty when there is none.
QString resolve(const QString& setting);
// A Windows program: its name ends in ".exe".
bool isWindowsProgram(const QString& program);
// A host path as Wine shows it to a Windows program: drive Z: is the root file system.
QString winePath(const QString& hostPath);

struct KeyStep {
  QString window;  // the title of the window that takes the keys
  QString keys;
  int literal;  // 0: typed as they stand; 1: key commands ("%" Alt, "{ENTER}")
  // The window is raised and focused first (the editor's main window); otherwise the keys go
  // only while it has the focus by itself (the dialog: the path and Enter never reach
  // another window the user went to).
  bool raise = false;
};

// The windows and keys of the desktop as the run uses them; tests give fakes.
struct Desk {
  std::function<common::WindowHandle(const QString& title)> find;
  std::function<bool(const QString& keys, common::WindowHandle, int literal)> raiseAndType;
  std::function<bool(const QString& keys, common::WindowHandle, int literal)> typeIfFocused;
  std::function<void()> restoreKeys;  // puts the keyboard mapping back
};
Desk realDesk();

// What the user reads when the dialog did not keep the focus, so nothing more was typed.
QString focusLostText(const QString& window);
// What is typed into the Windows editor to load the video at typedPath.
QList<KeyStep> keySteps(const QString& typedPath);

// One request to edit a video: start() launches the editor and, for a Windows editor, waits
// for each window in turn (polling from the event loop) and types its keys; after Enter it
// waits for the dialog to close and then puts the keyboard mapping back. finished() follows
// once, with the message to show or an empty text.
class EditorRun : public QObject {
  Q_OBJECT
 public:
  explicit EditorRun(QObject* parent = nullptr, Desk desk = realDesk());
  // program and video are Windows paths. False when a run is still going on.
  bool start(const QString& program, const QString& video);
  bool running() const { return running_; }

 Q_SIGNALS:
  void finished(const QString& message);

 private:
  void poll();
  void end(const QString& message);

  Desk desk_;
  QTimer* timer_;
  QList<KeyStep> steps_;
  bool closing_ = false;  // Enter went to the dialog: waiting for it to close
  int elapsedMs_ = 0;
  bool running_ = false;
};

}  // namespace catalog::editor
