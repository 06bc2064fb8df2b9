#pragma once
// One routine per MCI command string, on the device of one player session. The device is
// reached through a backend: the real media device in the program, a fake (recording the
// strings, answering status queries) in tests.
#include <QString>
#include <QTime>
#include <functional>

namespace player {

// Where the device shows its picture when playing. The numbers are MCI_Play's window modes.
enum class PlayWindow : int { Remembered = -1, InWindow = 0, FullScreen = 1, Maximised = 2 };

struct MciBackend {
  // mciSendString: error code, reply filled on success.
  std::function<unsigned(const QString& command, QString* reply)> send;
  std::function<QString(unsigned code)> errorString;
  std::function<qint64()> tickMs;  // milliseconds; may wrap at 2^32
  // Blocks the calling thread for at most ms milliseconds, or until the device reports a change
  // of mode, whichever comes first (MCI_Wait_Mode's pause between queries).
  std::function<void(const QString& alias, int ms)> waitForChange;
  std::function<QTime()> timeOfDay;  // names the alias
};

// What an open of a path holding a quote answers: the command quotes the path, so a quote in
// it cannot be said.
inline const QString kQuoteInPathText =
    QStringLiteral("ファイル名に \" (二重引用符) が含まれているため開けません");

// The device of one session: its backend, the alias of the open file, the path given to the
// open command and the window mode of the last play.
class MciDevice {
 public:
  // Every member of the backend must be set.
  explicit MciDevice(MciBackend backend);

  const QString& alias() const { return alias_; }       // "213504avfile"; new on each open
  const QString& openedPath() const { return openedPath_; }

  unsigned MCI_Send(const QString& command, QString& reply);
  QString MCI_Open_Child(qint64 parentWindow, const QString& path);
  QString MCI_Open_Overlapped(qint64 parentWindow, const QString& path);
  // Opens without a window: the picture reaches only "update ... hdc" (an unattended capture).
  QString MCI_Open_Windowless(const QString& path);
  QString MCI_Play(qint32 from, qint32 to, bool wait, PlayWindow window);
  QString MCI_Play_Reverse(qint32 from, qint32 to, bool wait);
  // Maximises the device's own window (an overlapped open); the play window becomes Maximised.
  void MCI_Maximise();
  void MCI_Set_Speed(int speed);
  void MCI_Set_Volume(int volume);
  QString MCI_Close();
  QString MCI_Pause(bool wait);
  QString MCI_Update(qint64 hdc);
  QString MCI_Status(const QString& item);
  // Queries the mode until it contains expected: "" when reached, the error text, or
  // "Time Over(" + expected + ")" after 5 s. Between queries it waits on the device, not on a
  // fixed delay.
  QString MCI_Wait_Mode(const QString& expected);
  void MCI_Seek(qint32 frame);
  // Leaves width and height unchanged when the reply holds fewer than four numbers.
  void MCI_Where_Source(int& width, int& height);

 private:
  QString sendForText(const QString& command);
  QString openCommand(qint64 parentWindow, const QString& path, const QString& style);
  QString openCommand(const QString& path);  // names a new alias
  // Why the path cannot go into an open command (it holds a quote); empty when it can.
  static QString openRefusal(const QString& path);

  MciBackend b_;
  QString alias_;
  QString openedPath_;
  PlayWindow window_ = PlayWindow::InWindow;
};

// The device's speed value for the speed control's setting: 1..100 are hundredths of normal
// speed in steps of 1 (device value = setting x 10, thousandths); above 100 each step is a
// tenth more (110 -> 2x, 190 -> 10x: device value = (setting - 90) x 100).
int speedToMci(int setting);

// The file-name part of a path (after the last "\" or "/").
QString mciFileName(const QString& path);

}  // namespace player
