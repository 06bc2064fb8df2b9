/*
 * Turns calls on one open media file into MCI command strings and passes them to the backend.
 * Opening, playing, pausing, updating and closing answer an empty string on success and the error
 * text otherwise. An open comes first: it names the alias that later commands address. Play and
 * pause can then poll the mode until the device has got there. The window mode of the last play is
 * kept for plays that ask for the remembered one.
 */
#include "player/engine/MCI_Sub.h"

#include "player/engine/Numbers.h"

#include <QStringList>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

// Pauses between mode queries: short at first (a device that changes at once costs little),
// then longer; each pause ends early when the device reports a change.
constexpr int kFirstPauseMs = 2;
constexpr int kLongestPauseMs = 50;
constexpr qint64 kWaitLimitMs = 5000;

}  // namespace

MciDevice::MciDevice(MciBackend backend) : b_(std::move(backend)) {
  if (!b_.send || !b_.errorString || !b_.tickMs || !b_.waitForChange || !b_.timeOfDay)
    throw std::invalid_argument("MciDevice: every backend member must be set");
}

// The two branches meet at 100: 100 x 10 is 1000, and so is (100 - 90) x 100. 50 gives 500, and
// 150 gives 6000.
int speedToMci(int setting) { return setting <= 100 ? setting * 10 : (setting - 90) * 100; }

QString mciFileName(const QString& path) {
  // Without a separator both searches give -1, so cut + 1 is 0 and the whole text comes back.
  const int cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
  return path.mid(cut + 1);
}

// Turns MCI_Send's reply round: a successful command's own text is dropped, and what comes back is
// the reason for a failure. Callers test isEmpty() for success.
QString MciDevice::sendForText(const QString& command) {
  QString reply;
  return MCI_Send(command, reply) == 0 ? QString() : reply;
}

QString MciDevice::openCommand(qint64 parentWindow, const QString& path, const QString& style) {
  return openCommand(path) + u" style "_s + style + u" parent "_s +
         plainNumberText(static_cast<double>(parentWindow));
}

QString MciDevice::openCommand(const QString& path) {
  // The alias is replaced before the command is sent, so it stays changed when the open fails.
  // Close the previous file first: later commands address the new name.
  alias_ = b_.timeOfDay().toString(QStringLiteral("hhmmss")) + u"avfile"_s;
  openedPath_ = path;
  // Quoted: a path with blanks is one word of the command.
  return u"open \""_s + path + u"\" alias "_s + alias_;
}

QString MciDevice::openRefusal(const QString& path) {
  // A quote would end the quoted path inside the command: such a path cannot be said there.
  return path.contains(u'"') ? kQuoteInPathText : QString();
}

unsigned MciDevice::MCI_Send(const QString& command, QString& reply) {
  reply.clear();
  const unsigned code = b_.send(command, &reply);
  if (code != 0) reply = b_.errorString(code);
  // The reply buffer ends at its first NUL.
  const int nul = reply.indexOf(QChar(0));
  if (nul >= 0) reply.truncate(nul);
  return code;
}

QString MciDevice::MCI_Open_Child(qint64 parentWindow, const QString& path) {
  if (const QString refused = openRefusal(path); !refused.isEmpty()) return refused;
  return sendForText(openCommand(parentWindow, path, u"child"_s));
}

QString MciDevice::MCI_Open_Overlapped(qint64 parentWindow, const QString& path) {
  if (const QString refused = openRefusal(path); !refused.isEmpty()) return refused;
  return sendForText(openCommand(parentWindow, path, u"overlapped"_s));
}

QString MciDevice::MCI_Open_Windowless(const QString& path) {
  if (const QString refused = openRefusal(path); !refused.isEmpty()) return refused;
  return sendForText(openCommand(path));
}

QString MciDevice::MCI_Play(qint32 from, qint32 to, bool wait, PlayWindow window) {
  if (window == PlayWindow::Remembered) window = window_;
  window_ = window;
  QString command = u"play "_s + alias_;
  // A zero at either end leaves the range out, and play goes on from the current position: (0, 0)
  // sends just "play 213504avfile window". With 10 and 50 the command reads "play 213504avfile
  // from 10 to 50 window", the blanks before the numbers coming from numberText.
  if (from == 0 || to == 0)
    command += u" window"_s;
  else
    command += u" from"_s + numberText(from) + u" to"_s + numberText(to) + u" window"_s;
  if (window == PlayWindow::FullScreen) command += u" fullscreen"_s;
  const QString result = sendForText(command);
  if (!result.isEmpty()) return result;
  // The device's own window is maximised by the device; nothing here waits for it to appear.
  if (window == PlayWindow::Maximised) MCI_Maximise();
  if (wait) MCI_Wait_Mode(QStringLiteral("play"));
  return result;
}

QString MciDevice::MCI_Play_Reverse(qint32 from, qint32 to, bool wait) {
  QString command = u"play "_s + alias_;
  if (from == 0 || to == 0)
    command += u" window reverse"_s;
  else
    command += u" from"_s + numberText(from) + u" to"_s + numberText(to) + u" window reverse"_s;
  const QString result = sendForText(command);
  if (result.isEmpty() && wait) MCI_Wait_Mode(QStringLiteral("play"));
  return result;
}

void MciDevice::MCI_Maximise() {
  window_ = PlayWindow::Maximised;
  sendForText(u"window "_s + alias_ + u" state maximized"_s);
}

void MciDevice::MCI_Set_Speed(int speed) {
  sendForText(u"set "_s + alias_ + u" speed"_s + numberText(speed));
}

void MciDevice::MCI_Set_Volume(int volume) {
  sendForText(u"setaudio "_s + alias_ + u" volume to"_s + numberText(volume));
}

QString MciDevice::MCI_Close() { return sendForText(u"close "_s + alias_); }

QString MciDevice::MCI_Pause(bool wait) {
  const QString result = sendForText(u"pause "_s + alias_);
  if (result.isEmpty() && wait) MCI_Wait_Mode(QStringLiteral("paused"));
  return result;
}

QString MciDevice::MCI_Update(qint64 hdc) {
  return sendForText(u"update "_s + alias_ + u" hdc "_s + plainNumberText(double(hdc)));
}

QString MciDevice::MCI_Status(const QString& item) {
  QString reply;
  MCI_Send(u"status "_s + alias_ + u' ' + item, reply);
  return reply;
}

QString MciDevice::MCI_Wait_Mode(const QString& expected) {
  const qint64 start = b_.tickMs();
  int pause = kFirstPauseMs;
  // The first query goes out at once: a device that is there already costs no wait.
  for (bool first = true;; first = false) {
    if (!first) {
      b_.waitForChange(alias_, pause);
      // The pauses run 2, 4, 8, 16, 32 and then 50 ms.
      pause = std::min(pause * 2, kLongestPauseMs);
    }
    QString reply;
    if (MCI_Send(u"status "_s + alias_ + u" mode"_s, reply) != 0) return reply;
    if (reply.contains(expected)) return {};
    // The cast takes the difference modulo 2^32, which keeps it right when the tick count wraps:
    // from 4294967290 to 10 is 16 ms. The limit is tested after a query, so the mode is asked at
    // least once.
    if (static_cast<quint32>(b_.tickMs() - start) > kWaitLimitMs)
      return u"Time Over("_s + expected + u')';
  }
}

void MciDevice::MCI_Seek(qint32 frame) {
  sendForText(u"seek "_s + alias_ + u" to"_s + numberText(frame));
}

void MciDevice::MCI_Where_Source(int& width, int& height) {
  QString reply;
  MCI_Send(u"where "_s + alias_ + u" source"_s, reply);
  const QStringList parts = reply.split(u' ', Qt::SkipEmptyParts);
  if (parts.size() < 4) return;
  // The reply is read as left, top, width and height, and the origin is added to the size: "0 0
  // 320 240" gives 320 and 240.
  width = static_cast<int>(textValue(parts[0]) + textValue(parts[2]));
  height = static_cast<int>(textValue(parts[1]) + textValue(parts[3]));
}

}  // namespace player
