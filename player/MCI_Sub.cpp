/*
 * Builds MCI command strings and sends them through a replaceable backend. Alias, opened path and
 * last window mode are kept in statics, so these routines serve one device at a time: an open sets
 * the alias and the later commands address it. Most routines return an empty text for success and
 * the error text otherwise. Waiting is done by polling, which blocks the caller.
 */
#include "player/MCI_Sub.h"

#include "player/Numbers.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

MciBackend& backendRef() {
  static MciBackend b;
  return b;
}

QString& aliasRef() {
  static QString alias;
  return alias;
}

QString& openedPathRef() {
  static QString path;
  return path;
}

int& rememberedWindowMode() {
  static int mode = 0;
  return mode;
}

QString sendForText(const QString& command) {
  QString reply;
  // Success gives an empty text even if the device replied something; MCI_Status is the way to
  // read a reply.
  return MCI_Send(command, reply) == 0 ? QString() : reply;
}

void newAlias() {
  // At 21:35:04 this gives "213504avfile". The old alias is lost before the open is sent, even if
  // that fails, so a device still open must be closed first.
  aliasRef() = backendRef().timeOfDay().toString(QStringLiteral("hhmmss")) + u"avfile"_s;
}

QString openCommand(qint64 parentWindow, const QString& path, const QString& style) {
  newAlias();
  openedPathRef() = path;
  return u"open "_s + path + u" alias "_s + aliasRef() + u" style "_s + style +
         u" parent "_s + plainNumberText(static_cast<double>(parentWindow));
}

void maximiseVideoWindow() {
  // The device's own window appears a moment after play: 150 tries, 30 ms apart.
  const MciBackend& b = mciBackend();
  const QString title = mciFileName(openedPathRef());
  // Blocks for up to about 4.5 seconds and gives up without reporting it.
  for (int i = 0; i < 150; ++i) {
    if (b.maximiseWindow(title)) return;
    b.sleepMs(30);
  }
}

}  // namespace

void setMciBackend(MciBackend b) {
  if (!b.send) b.send = [](const QString&, QString*) { return 277u; };  // no driver
  if (!b.errorString) b.errorString = [](unsigned code) {
    return QStringLiteral("MCI error %1").arg(code);
  };
  if (!b.tickMs) b.tickMs = [] { return QTime::currentTime().msecsSinceStartOfDay(); };
  if (!b.sleepMs) b.sleepMs = [](int) {};
  if (!b.timeOfDay) b.timeOfDay = [] { return QTime::currentTime(); };
  if (!b.maximiseWindow) b.maximiseWindow = [](const QString&) { return false; };
  backendRef() = std::move(b);
}

const MciBackend& mciBackend() {
  // An empty `send` means nothing is installed yet; setMciBackend always fills it, so the defaults
  // go in once at most.
  if (!backendRef().send) setMciBackend({});
  return backendRef();
}

QString mciAlias() { return aliasRef(); }

QString mciOpenedPath() { return openedPathRef(); }

QString mciFileName(const QString& path) {
  // With no separator both searches give -1, and the whole text is returned.
  const int cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
  return path.mid(cut + 1);
}

unsigned MCI_Send(const QString& command, QString& reply) {
  const MciBackend& b = mciBackend();
  reply.clear();
  const unsigned code = b.send(command, &reply);
  // On failure the reply carries the error text, so callers can hand it on as their result.
  if (code != 0) reply = b.errorString(code);
  // The reply buffer ends at its first NUL.
  const int nul = reply.indexOf(QChar(0));
  if (nul >= 0) reply.truncate(nul);
  return code;
}

QString MCI_Open_Child(qint64 parentWindow, const QString& path) {
  // Makes sure a backend is installed, because newAlias calls its clock directly.
  mciBackend();
  return sendForText(openCommand(parentWindow, path, u"child"_s));
}

QString MCI_Open_Overlapped(qint64 parentWindow, const QString& path) {
  mciBackend();
  return sendForText(openCommand(parentWindow, path, u"overlapped"_s));
}

QString MCI_Play(qint32 from, qint32 to, bool wait, int windowMode) {
  if (windowMode == -1) windowMode = rememberedWindowMode();
  // Remembered before sending, so a later -1 repeats this mode even if the play fails.
  rememberedWindowMode() = windowMode;
  QString command = u"play "_s + aliasRef();
  // A 0 at either end means no range, and both bounds are left out of the command.
  if (from == 0 || to == 0)
    command += u" window"_s;
  else
    command += u" from"_s + numberText(from) + u" to"_s + numberText(to) + u" window"_s;
  if (windowMode == 1) command += u" fullscreen"_s;
  const QString result = sendForText(command);
  if (!result.isEmpty()) return result;
  if (wait) MCI_Wait_Mode(QStringLiteral("play"));
  // Full screen is part of the command, but maximising needs the window that appears only after
  // play has started.
  if (windowMode == 2) maximiseVideoWindow();
  return result;
}

QString MCI_Play_Reverse(qint32 from, qint32 to, bool wait) {
  QString command = u"play "_s + aliasRef();
  if (from == 0 || to == 0)
    command += u" window reverse"_s;
  else
    command += u" from"_s + numberText(from) + u" to"_s + numberText(to) + u" window reverse"_s;
  const QString result = sendForText(command);
  if (result.isEmpty() && wait) MCI_Wait_Mode(QStringLiteral("play"));
  return result;
}

void MCI_Set_Speed(int speed) { sendForText(u"set "_s + aliasRef() + u" speed"_s + numberText(speed)); }

void MCI_Set_Volume(int volume) {
  sendForText(u"setaudio "_s + aliasRef() + u" volume to"_s + numberText(volume));
}

QString MCI_Close() { return sendForText(u"close "_s + aliasRef()); }

QString MCI_Pause(bool wait) {
  const QString result = sendForText(u"pause "_s + aliasRef());
  if (result.isEmpty() && wait) MCI_Wait_Mode(QStringLiteral("paused"));
  return result;
}

QString MCI_Update(qint64 hdc) {
  return sendForText(u"update "_s + aliasRef() + u" hdc "_s + plainNumberText(double(hdc)));
}

QString MCI_Status(const QString& item) {
  QString reply;
  MCI_Send(u"status "_s + aliasRef() + u' ' + item, reply);
  // Holds the error text when the query fails.
  return reply;
}

QString MCI_Wait_Mode(const QString& expected) {
  const MciBackend& b = mciBackend();
  const qint64 start = b.tickMs();
  // The first query goes out at once: a device that is there already costs no wait.
  for (bool first = true;; first = false) {
    if (!first) b.sleepMs(100);
    QString reply;
    if (MCI_Send(u"status "_s + aliasRef() + u" mode"_s, reply) != 0) return reply;
    if (reply.contains(expected)) return {};
    // The cast to 32 bits keeps the difference right when the counter wraps: from 4294967000 to
    // 200 counts as 496 ms.
    if (static_cast<quint32>(b.tickMs() - start) > 5000) return u"Time Over("_s + expected + u')';
  }
}

void MCI_Seek(qint32 frame) { sendForText(u"seek "_s + aliasRef() + u" to"_s + numberText(frame)); }

void MCI_Where_Source(int& width, int& height) {
  QString reply;
  MCI_Send(u"where "_s + aliasRef() + u" source"_s, reply);
  const QStringList parts = reply.split(u' ', Qt::SkipEmptyParts);
  if (parts.size() < 4) return;
  // The reply is origin then extent: "0 0 320 240" gives 320 and 240.
  width = static_cast<int>(textValue(parts[0]) + textValue(parts[2]));
  height = static_cast<int>(textValue(parts[1]) + textValue(parts[3]));
}

}  // namespace player
