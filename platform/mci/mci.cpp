/*
 * Carries out text commands on open media devices. mciSendString hands the text to dispatch, which
 * splits it into words, finds the verb in kVerbs, resolves the alias to an Entry where the verb
 * needs one, and runs the handler on the words that remain. Handlers drive the Device and its
 * DeviceWindows and return an error code; status and where also fill the reply. A device stays in
 * the devices() table from a successful open until close erases it. Shown pictures travel the
 * other way: the Screen's listener posts a repaint by device id.
 */
#include "platform/mci/mci.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cmath>
#include <map>
#include <memory>

#include "platform/gdi.h"
#include "platform/paths.h"
#include "platform/mci/command.h"
#include "platform/mci/device.h"
#include "platform/mci/errors.h"
#include "platform/mci/views.h"

namespace platform::mci {
namespace {

// Waiting for a seek's picture (update, capture): long enough for a damaged file's search.
constexpr int kPictureWaitMs = 20000;

// Members are destroyed in reverse order, so the windows go before the device whose pictures they
// show. The style is not fixed at open: cmdWindow sets it to "child" when it attaches to a given
// window.
struct Entry {
  int id = 0;
  std::unique_ptr<Device> device;
  QString style;  // "", "child", "overlapped", "popup"
  std::unique_ptr<DeviceWindows> windows;
};

// Nothing here locks the table; requestRepaint, called from worker threads, leaves its lookup to
// the GUI thread.
std::map<QString, std::unique_ptr<Entry>>& devices() {  // key: alias folded to lower case
  static std::map<QString, std::unique_ptr<Entry>> table;
  return table;
}

// The one place where a path of a command becomes a host path: a path starting with "/" is
// a host path as it stands; any other is a Windows path (drive letter, short 8.3 names).
QString hostPathOf(const QString& path) {
  if (path.startsWith(u'/')) return path;
  const QString host = paths::toHost(path);
  // A path that toHost has no answer for goes on unchanged, so that opening it decides the error
  // code.
  return host.isEmpty() ? path : host;
}

Entry* findEntry(int id) {
  for (auto& [alias, e] : devices())
    if (e->id == id) return e.get();
  return nullptr;
}

// Repaints the device's windows; called from worker threads, runs on the GUI thread.
void requestRepaint(int id) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || !DeviceWindows::available()) return;
  // The listener runs with the device's lock held, so the work is queued and the presenter goes on
  // at once. The id is looked up only when the call runs: if the device was closed meanwhile,
  // findEntry gives null and nothing is painted.
  QMetaObject::invokeMethod(app, [id] {
    if (Entry* e = findEntry(id)) e->windows->repaint();
  }, Qt::QueuedConnection);
}

// Takes one word even when it is not a number. *out is written only on success, so callers may
// leave it unset until they have checked the code.
unsigned integerArg(Words& w, long long* out) {
  if (w.atEnd()) return ErrMissingParameter;
  const auto v = toInteger(w.take());
  if (!v) return ErrBadInteger;
  *out = *v;
  return NoError;
}

// Keywords that change nothing here (notification and waiting are the caller's business).
bool acceptFlag(Words& w) { return w.accept("notify") || w.accept("wait") || w.accept("test"); }

quint64& fullScreenHost() {
  static quint64 host = 0;
  return host;
}

// ---- commands ----

unsigned cmdOpen(Words& w, QString*) {
  if (w.atEnd()) return ErrMissingParameter;
  const QString path = w.take();
  // Without an alias the path itself names the device, exactly as it was written in the command.
  QString alias = path, type, style;
  quint64 parent = 0;
  while (!w.atEnd()) {
    if (w.accept("alias")) {
      if (w.atEnd()) return ErrMissingParameter;
      alias = w.take();
    } else if (w.accept("type")) {
      if (w.atEnd()) return ErrMissingParameter;
      type = w.take().toLower();
    } else if (w.accept("style")) {
      if (w.atEnd()) return ErrMissingParameter;
      style = w.take().toLower();
      if (style != u"child" && style != u"overlapped" && style != u"popup") return ErrBadConstant;
    } else if (w.accept("parent")) {
      long long h;
      if (const unsigned e = integerArg(w, &h)) return e;
      parent = static_cast<quint64>(h);
    } else if (!w.accept("shareable") && !acceptFlag(w)) {
      return ErrUnrecognizedKeyword;
    }
  }
  const QString key = alias.toLower();
  // Checked before anything is opened, so a duplicate leaves the first device untouched.
  if (devices().count(key)) return ErrDuplicateAlias;
  MediaKind kind;
  if (type.isEmpty()) {
    const QString ext = QFileInfo(path).suffix().toLower();
    // Without a type, only the suffix "avi" in any case selects the AVI frame numbering; every
    // other suffix, or none, is numbered as MPEG.
    kind = ext == u"avi" ? MediaKind::Avi : MediaKind::Mpeg;
  } else if (type == u"avivideo") {
    kind = MediaKind::Avi;
  } else if (type == u"mpegvideo") {
    kind = MediaKind::Mpeg;
  } else {
    return ErrCannotLoadDriver;
  }
  if (style == u"child" && !parent) return ErrMissingParameter;
  auto e = std::make_unique<Entry>();
  // Ids count up and are not given out again after a close, so a repaint still queued for a closed
  // device cannot reach a later one that took its alias.
  static int nextId = 0;
  e->id = ++nextId;
  e->style = style;
  e->device = std::make_unique<Device>();
  if (const unsigned err = e->device->open(hostPathOf(path), kind)) return err;
  // The player finds the window by the file name of the path it opened (a short name).
  e->windows = std::make_unique<DeviceWindows>(
      e->device->screen(), path.mid(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1));
  // A failure here destroys the entry with its device already running; the Device destructor stops
  // and joins both threads.
  if (const unsigned err = e->windows->open(style, parent, e->device->size())) return err;
  const int id = e->id;
  // Set after open has shown frame 0, so that picture posts no repaint; later ones do. The
  // listener holds the id instead of the entry's address, because a posted repaint may outlive the
  // entry.
  e->device->screen()->setListener([id] { requestRepaint(id); });
  devices()[key] = std::move(e);
  return NoError;
}

unsigned cmdClose(const QString& alias) {
  auto& table = devices();
  // Closing all succeeds even when no device is open, while closing one unknown alias is an error.
  if (isKeyword(alias, "all")) {
    for (auto& [k, e] : table) e->windows->close();
    table.clear();
    return NoError;
  }
  auto it = table.find(alias.toLower());
  if (it == table.end()) return ErrInvalidDeviceName;
  it->second->windows->close();
  // Erasing the entry runs the Device destructor, which waits for the decoder and presenter
  // threads to finish.
  table.erase(it);
  return NoError;
}

// Accepts one frame past the last, since a range may be given up to the length: with 100 frames,
// 99 and 100 both give 99, and 101 is out of range.
unsigned frameArg(Words& w, const Device& d, int* out) {
  long long v;
  if (const unsigned e = integerArg(w, &v)) return e;
  if (v < 0 || v > d.length()) return ErrOutOfRange;
  *out = static_cast<int>(std::min<long long>(v, d.length() - 1));  // the end counts as the last
  return NoError;
}

unsigned cmdPlay(Entry& e, const QString& alias, Words& w) {
  Device& d = *e.device;
  // Minus one means not given; frameArg refuses negative numbers, so no command can produce it.
  int from = -1, to = -1;
  bool reverse = false, fullscreen = false, wait = false;
  while (!w.atEnd()) {
    unsigned err = NoError;
    // Tested before acceptFlag, which would also take "wait" and drop it, and play would then
    // return at once.
    if (w.accept("wait")) wait = true;
    else if (w.accept("from")) err = frameArg(w, d, &from);
    else if (w.accept("to")) err = frameArg(w, d, &to);
    else if (w.accept("reverse")) reverse = true;
    else if (w.accept("fullscreen")) fullscreen = true;
    else if (!w.accept("window") && !acceptFlag(w)) err = ErrUnrecognizedKeyword;
    if (err) return err;
  }
  if (from < 0) from = d.position();
  if (to < 0) to = reverse ? 0 : d.length() - 1;
  // The Device plays backward when to is below from, so a range written upward is turned round:
  // "from 10 to 50 reverse" runs from 50 down to 10. "from 50 to 10" runs backward even without
  // the word reverse.
  if (reverse && to > from) std::swap(from, to);
  if (fullscreen)
    e.windows->showFullScreen(fullScreenHost(), [alias] { mciSendString(QStringLiteral("stop ") + alias); });
  else if (e.style != u"child") e.windows->setViewState(DeviceWindows::State::Show);
  d.play(from, to);
  // Also returns when the play is paused, not only when it ends.
  if (wait) d.waitForStop();  // blocks by its nature, as the system's "wait" does
  return NoError;
}

unsigned cmdSeek(Device& d, Words& w) {
  // Tells a command that stops short from one with a wrong word; the other handlers make the same
  // distinction.
  if (!w.accept("to")) return w.atEnd() ? ErrMissingParameter : ErrUnrecognizedKeyword;
  int frame;
  if (w.accept("start")) frame = 0;
  else if (w.accept("end")) frame = d.length() - 1;
  else if (const unsigned err = frameArg(w, d, &frame)) return err;
  while (acceptFlag(w)) {
  }
  // Leftover words are refused before the seek, so a malformed command does not move the device.
  if (!w.atEnd()) return ErrUnrecognizedKeyword;
  // Returns before the picture is decoded; cmdUpdate is where a caller waits for it.
  d.seek(frame);
  return NoError;
}

unsigned cmdSet(Device& d, Words& w) {
  if (w.atEnd()) return ErrMissingParameter;
  if (w.accept("speed")) {
    long long v;
    if (const unsigned err = integerArg(w, &v)) return err;
    if (v < 0 || v > 10000) return ErrOutOfRange;  // 0: as fast as decoding goes
    d.setSpeed(static_cast<int>(v));
  } else if (w.acceptAll({"time", "format"})) {
    // Frames are the only unit, so the command is checked but changes nothing.
    if (!w.accept("frames")) return w.atEnd() ? ErrMissingParameter : ErrBadConstant;
  } else {
    return ErrUnrecognizedKeyword;
  }
  return acceptFlag(w) || w.atEnd() ? NoError : ErrUnrecognizedKeyword;
}

unsigned cmdSetAudio(Device& d, Words& w) {
  if (!w.accept("volume")) return w.atEnd() ? ErrMissingParameter : ErrUnrecognizedKeyword;
  // The word "to" is optional, so the result is ignored.
  w.accept("to");
  long long v;
  if (const unsigned err = integerArg(w, &v)) return err;
  if (v < 0 || v > 1000) return ErrOutOfRange;
  // The Device keeps the volume even while no sound is open and applies it when the sound starts.
  d.setVolume(static_cast<int>(v));
  return NoError;
}

unsigned cmdStatus(Entry& e, Words& w, QString* reply) {
  const Device& d = *e.device;
  auto number = [&](long long v) { *reply = QString::number(v); return NoError; };
  if (w.atEnd()) return ErrMissingParameter;
  if (w.accept("position")) return number(d.position());
  if (w.accept("length")) return number(d.length());
  if (w.accept("mode")) return *reply = d.mode(), NoError;
  // In thousandths of a frame per second, rounded: 25 gives 25000, and 30000/1001 gives 29970.
  if (w.acceptAll({"frame", "rate"})) return number(std::llround(d.frameRate() * 1000));
  if (w.accept("bitsperpel")) return number(d.bitsPerPel());
  if (w.acceptAll({"time", "format"})) return *reply = QStringLiteral("frames"), NoError;
  if (w.accept("speed")) return number(d.speed());
  if (w.accept("volume")) return number(d.volume());
  if (w.accept("ready")) return *reply = QStringLiteral("true"), NoError;
  if (w.acceptAll({"start", "position"})) return number(0);
  if (w.acceptAll({"window", "handle"})) {
    if (!e.windows->hasView()) return ErrNoWindow;
    return number(static_cast<long long>(e.windows->viewHandle()));
  }
  return ErrUnrecognizedKeyword;
}

// Source and destination give the same answer, the whole picture at its own size: a 640x480 video
// replies "0 0 640 480".
unsigned cmdWhere(const Device& d, Words& w, QString* reply) {
  if (!w.accept("source") && !w.accept("destination"))
    return w.atEnd() ? ErrMissingParameter : ErrUnrecognizedKeyword;
  *reply = QStringLiteral("0 0 %1 %2").arg(d.size().width()).arg(d.size().height());
  return NoError;
}

unsigned cmdUpdate(Device& d, Words& w) {
  if (!w.accept("hdc")) return w.atEnd() ? ErrMissingParameter : ErrUnrecognizedKeyword;
  long long hdc;
  if (const unsigned err = integerArg(w, &hdc)) return err;
  // A bad handle fails here, before the wait that may take many seconds.
  if (!gdi::hasSurface(static_cast<int>(hdc))) return ErrBadConstant;
  // After a seek the screen still holds the earlier picture until the decoder thread is done;
  // without this wait a capture would copy that one. When no seek is pending it returns
  // immediately.
  if (!d.waitForPicture(kPictureWaitMs)) return ErrDeviceLocked;
  const QImage img = d.screen()->image();
  const QSize size = gdi::surfaceSize(static_cast<int>(hdc));
  // The picture is stretched over the whole surface, whatever the surface's proportions.
  gdi::stretchBlt(static_cast<int>(hdc), QRect(QPoint(0, 0), size), img, img.rect());
  return NoError;
}

unsigned cmdWindow(Entry& e, Words& w) {
  DeviceWindows& windows = *e.windows;
  if (w.accept("handle")) {
    // Must come before integerArg, which would refuse the word as a bad integer. The present
    // window stays as it is.
    if (w.accept("default")) return NoError;
    long long h;
    if (const unsigned err = integerArg(w, &h)) return err;
    if (const unsigned err = windows.attach(static_cast<quint64>(h), e.device->size())) return err;
    // From now on cmdPlay leaves the view state alone, as for a device opened with the child
    // style.
    e.style = QStringLiteral("child");
    return NoError;
  }
  if (w.accept("state")) {
    if (!windows.hasView()) return ErrNoWindow;
    using State = DeviceWindows::State;
    if (w.accept("show")) windows.setViewState(State::Show);
    else if (w.accept("hide")) windows.setViewState(State::Hide);
    else if (w.accept("maximized") || w.accept("maximize")) windows.setViewState(State::Maximized);
    else if (w.accept("minimized") || w.accept("minimize")) windows.setViewState(State::Minimized);
    else if (w.accept("restore")) windows.setViewState(State::Restore);
    else return w.atEnd() ? ErrMissingParameter : ErrBadConstant;
    return NoError;
  }
  if (w.accept("text")) {
    if (!windows.hasView()) return ErrNoWindow;
    windows.setViewText(w.take());
    return NoError;
  }
  return w.atEnd() ? ErrMissingParameter : ErrUnrecognizedKeyword;
}

// ---- the verbs ----

// One command being carried out: its words after the verb (and the alias), the device's
// entry where the verb names one, and the reply.
struct Call {
  Words& w;
  QString alias;
  // Set by dispatch only for verbs marked Names::Device; the handlers of open and close must not
  // use it.
  Entry* e = nullptr;
  QString* reply;
};

// A verb that takes only flags that change nothing.
unsigned flagsOnly(Call& c) {
  while (acceptFlag(c.w)) {
  }
  return c.w.atEnd() ? NoError : ErrUnrecognizedKeyword;
}

unsigned runPause(Call& c) {
  const unsigned e = flagsOnly(c);
  // Acts only once every word has been accepted; resume and stop keep the same order.
  if (!e) c.e->device->pause();
  return e;
}

unsigned runResume(Call& c) {
  const unsigned e = flagsOnly(c);
  if (!e) c.e->device->resume();
  return e;
}

unsigned runStop(Call& c) {
  const unsigned e = flagsOnly(c);
  if (e) return e;
  c.e->device->stop();
  c.e->windows->hideFullScreen();
  return NoError;
}

// What a verb names after itself.
enum class Names {
  Nothing,  // open: the file comes next, with its own words
  // Not looked up by dispatch, because "all" need not be the name of a device.
  Alias,    // close: an alias, or "all", of any device
  Device,   // the alias of an open device
};

struct Verb {
  const char* name;
  Names names;
  unsigned (*run)(Call&);
  // Parsing does not read this text; mciCommandVerbs hands it out as a description, so it must be
  // changed together with the handler.
  const char* takes;  // its keywords and arguments, as it reads them
};

// Every verb the interface knows; a verb not here is an unknown command.
const Verb kVerbs[] = {
    {"open", Names::Nothing, [](Call& c) { return cmdOpen(c.w, c.reply); },
     "FILE [alias A] [type avivideo|mpegvideo] [style child|overlapped|popup] [parent HWND] "
     "[shareable] [notify] [wait] [test]"},
    {"close", Names::Alias, [](Call& c) { return cmdClose(c.alias); }, "ALIAS|all"},
    {"play", Names::Device, [](Call& c) { return cmdPlay(*c.e, c.alias, c.w); },
     "[from N] [to N] [reverse] [fullscreen] [window] [wait] [notify] [test]"},
    {"pause", Names::Device, runPause, "[notify] [wait] [test]"},
    {"resume", Names::Device, runResume, "[notify] [wait] [test]"},
    {"stop", Names::Device, runStop, "[notify] [wait] [test]"},
    {"seek", Names::Device, [](Call& c) { return cmdSeek(*c.e->device, c.w); },
     "to start|end|N [notify] [wait] [test]"},
    {"set", Names::Device, [](Call& c) { return cmdSet(*c.e->device, c.w); },
     "speed N | time format frames [notify] [wait] [test]"},
    {"setaudio", Names::Device, [](Call& c) { return cmdSetAudio(*c.e->device, c.w); },
     "volume [to] N"},
    {"status", Names::Device, [](Call& c) { return cmdStatus(*c.e, c.w, c.reply); },
     "position|length|mode|frame rate|bitsperpel|time format|speed|volume|ready|"
     "start position|window handle"},
    {"where", Names::Device, [](Call& c) { return cmdWhere(*c.e->device, c.w, c.reply); },
     "source|destination"},
    {"update", Names::Device, [](Call& c) { return cmdUpdate(*c.e->device, c.w); }, "hdc HDC"},
    {"window", Names::Device, [](Call& c) { return cmdWindow(*c.e, c.w); },
     "handle default|HWND | state show|hide|maximized|minimized|restore | text TEXT"},
};

const Verb* findVerb(const QString& word) {
  for (const Verb& v : kVerbs)
    if (isKeyword(word, v.name)) return &v;
  return nullptr;
}

unsigned dispatch(const QString& command, QString* reply) {
  // For "play clip from 10" the verb takes "play", the alias takes "clip", and cmdPlay gets the
  // same Words object with "from 10" left to read.
  Words w(command);
  if (w.atEnd()) return ErrMissingCommandString;
  if (!w.quotesBalanced()) return ErrUnrecognizedKeyword;
  const Verb* verb = findVerb(w.take());
  if (!verb) return ErrUnrecognizedCommand;
  Call call{w, {}, nullptr, reply};
  if (verb->names != Names::Nothing) {
    if (w.atEnd()) return ErrMissingParameter;
    call.alias = w.take();
  }
  if (verb->names == Names::Device) {
    auto it = devices().find(call.alias.toLower());
    if (it == devices().end()) return ErrInvalidDeviceName;
    call.e = it->second.get();
  }
  return verb->run(call);
}

}  // namespace

unsigned mciSendString(const QString& command, QString* reply) {
  // Handlers write to this local text, so they need no null check when the caller wants no reply.
  QString text;
  const unsigned code = dispatch(command, &text);
  // On an error the caller's reply is emptied, so no text from an earlier command stays in it.
  if (reply) *reply = code ? QString() : text;
  return code;
}

QString mciGetErrorString(unsigned code) { return errorText(code); }

QList<CommandVerb> mciCommandVerbs() {
  QList<CommandVerb> verbs;
  for (const Verb& v : kVerbs)
    verbs.append({QString::fromLatin1(v.name), QString::fromLatin1(v.takes)});
  return verbs;
}

void mciWaitForChange(const QString& alias, int timeoutMs) {
  const auto it = devices().find(alias.toLower());
  // An unknown alias returns at once instead of waiting out the timeout.
  if (it != devices().end()) it->second->device->waitForChange(timeoutMs);
}

// Read at each "play fullscreen", so a new value counts from the next such play; it is 0 until
// set.
void setFullScreenHost(quint64 windowId) { fullScreenHost() = windowId; }

}  // namespace platform::mci
