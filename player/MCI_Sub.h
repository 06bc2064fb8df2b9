#pragma once
// One routine per MCI command string. The device is reached through a replaceable backend so
// that tests put a fake device (recording the strings, answering status queries) behind it.
#include <QString>
#include <QTime>
#include <functional>

namespace player {

struct MciBackend {
  // mciSendString: error code, reply filled on success.
  std::function<unsigned(const QString& command, QString* reply)> send;
  std::function<QString(unsigned code)> errorString;
  std::function<qint64()> tickMs;               // milliseconds; may wrap at 2^32
  std::function<void(int ms)> sleepMs;          // the waits the MCI routines make
  std::function<QTime()> timeOfDay;             // names the alias
  // Finds a top-level window titled exactly so and maximises it; false when none.
  std::function<bool(const QString& title)> maximiseWindow;
};

// Installs the backend; members left empty get harmless defaults.
void setMciBackend(MciBackend backend);
const MciBackend& mciBackend();

// Alias of the open device ("213504avfile"); a new one is made by each open.
QString mciAlias();
// Path given to the last open command.
QString mciOpenedPath();

unsigned MCI_Send(const QString& command, QString& reply);
QString MCI_Open_Child(qint64 parentWindow, const QString& path);
QString MCI_Open_Overlapped(qint64 parentWindow, const QString& path);
// windowMode: 0 in a window, 1 full screen, 2 maximised window, -1 the one used last.
QString MCI_Play(qint32 from, qint32 to, bool wait, int windowMode);
QString MCI_Play_Reverse(qint32 from, qint32 to, bool wait);
void MCI_Set_Speed(int speed);
void MCI_Set_Volume(int volume);
QString MCI_Close();
QString MCI_Pause(bool wait);
QString MCI_Update(qint64 hdc);
QString MCI_Status(const QString& item);
// Polls the mode (at once, then every 100 ms) until it contains expected: "" when reached, the error text,
// or "Time Over(" + expected + ")" after 5 s.
QString MCI_Wait_Mode(const QString& expected);
void MCI_Seek(qint32 frame);
// Leaves width and height unchanged when the reply holds fewer than four numbers.
void MCI_Where_Source(int& width, int& height);

// The file-name part of a path (after the last "\" or "/").
QString mciFileName(const QString& path);

}  // namespace player
