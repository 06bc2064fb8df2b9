#pragma once
// The media control interface: command strings as the system's multimedia library takes
// them ("open c:\a.avi alias v style child parent 1234", "play v from 0 to 99", ...).
// Called on one thread (the GUI thread of a program, or the main thread of a tool without a
// QApplication); decoding runs on worker threads. Windows are made only when a command asks
// for one and a QApplication exists.
#include <QList>
#include <QString>

namespace platform::mci {

// Carries out the command; returns 0 or an error code, and the reply text (empty for none).
unsigned mciSendString(const QString& command, QString* reply = nullptr);
// The verbs the interface knows, in the order it looks them up, each with the keywords and
// arguments it takes after the device's alias ("play": "[from N] [to N] ...").
struct CommandVerb {
  QString name;
  QString takes;
};
QList<CommandVerb> mciCommandVerbs();
// The Japanese text of an error code.
QString mciGetErrorString(unsigned code);
// Blocks until the device of alias changes its state (a pending picture shown, playing ended)
// or timeoutMs passes; at once for an unknown alias. For callers that wait for a mode.
void mciWaitForChange(const QString& alias, int timeoutMs);
// Full-screen play shows its picture filling this X window of another program (the screen
// saver's host window) instead of the whole screen; 0 (the default): the whole screen.
void setFullScreenHost(quint64 windowId);

}  // namespace platform::mci
