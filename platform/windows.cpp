// The X11 half of platform/windows. One Xlib connection of our own (Qt keeps its xcb one);
// used from the window thread only.
#include "platform/windows.h"

#include "platform/windows_bus.h"

#include <QByteArray>
#include <QHash>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <unistd.h>
#include <map>

namespace platform::windows {
namespace {

int (*previousHandler)(Display*, XErrorEvent*) = nullptr;
Display* ownDisplay = nullptr;

// Errors on our connection (a window that went away meanwhile) are expected answers, not
// reasons to end the program.
int ignoreOwnErrors(Display* d, XErrorEvent* e) {
  if (d == ownDisplay) return 0;
  return previousHandler ? previousHandler(d, e) : 0;
}

class Connection {
 public:
  Connection() {
    dpy = XOpenDisplay(nullptr);
    if (!dpy) return;
    ownDisplay = dpy;
    previousHandler = XSetErrorHandler(ignoreOwnErrors);
    root = DefaultRootWindow(dpy);
  }
  ~Connection() {
    if (!dpy) return;
    XCloseDisplay(dpy);
    ownDisplay = nullptr;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Atom atom(const char* name) {
    auto it = atoms.find(name);
    if (it != atoms.end()) return it->second;
    return atoms[name] = XInternAtom(dpy, name, False);
  }

  Display* dpy = nullptr;
  Window root = 0;

 private:
  std::map<std::string, Atom> atoms;
};

Connection& x() {
  static Connection c;
  return c;
}

// A window property as Xlib returns it: format 8 gives bytes, format 32 longs.
struct Property {
  int format = 0;
  unsigned long count = 0;
  unsigned char* data = nullptr;
  Property(Window w, Atom prop, Atom type) {
    Atom actual = 0;
    unsigned long after = 0;
    if (XGetWindowProperty(x().dpy, w, prop, 0, 65536, False, type, &actual, &format, &count,
                           &after, &data) != Success)
      data = nullptr;
  }
  ~Property() {
    if (data) XFree(data);
  }
  Property(const Property&) = delete;
  Property& operator=(const Property&) = delete;
};

std::vector<unsigned long> longProperty(Window w, Atom prop, Atom type) {
  const Property p(w, prop, type);
  if (!p.data || p.format != 32) return {};
  const auto* longs = reinterpret_cast<const unsigned long*>(p.data);
  return {longs, longs + p.count};
}

QByteArray byteProperty(Window w, Atom prop, Atom type) {
  const Property p(w, prop, type);
  if (!p.data || p.format != 8) return {};
  return QByteArray(reinterpret_cast<const char*>(p.data), int(p.count));
}

bool hasWmState(Window w) { return !longProperty(w, x().atom("WM_STATE"), AnyPropertyType).empty(); }

// An EWMH window manager is running when its check window names itself.
bool ewmh() {
  const Atom check = x().atom("_NET_SUPPORTING_WM_CHECK");
  const auto onRoot = longProperty(x().root, check, XA_WINDOW);
  if (onRoot.empty() || onRoot[0] == 0) return false;
  const auto onChild = longProperty(onRoot[0], check, XA_WINDOW);
  return !onChild.empty() && onChild[0] == onRoot[0];
}

bool wmSupports(const char* name) {
  if (!ewmh()) return false;
  const auto supported = longProperty(x().root, x().atom("_NET_SUPPORTED"), XA_ATOM);
  return std::find(supported.begin(), supported.end(), x().atom(name)) != supported.end();
}

std::vector<Window> children(Window w) {
  Window rootRet = 0, parent = 0, *kids = nullptr;
  unsigned int n = 0;
  std::vector<Window> out;
  if (XQueryTree(x().dpy, w, &rootRet, &parent, &kids, &n) && kids) {
    out.assign(kids, kids + n);  // bottom to top
    XFree(kids);
  }
  return out;
}

Window parentOf(Window w) {
  Window rootRet = 0, parent = 0, *kids = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(x().dpy, w, &rootRet, &parent, &kids, &n)) return 0;
  if (kids) XFree(kids);
  return parent;
}

// The client window inside a window manager's frame.
Window clientBelow(Window frame, int depth = 0) {
  if (hasWmState(frame)) return frame;
  if (depth >= 3) return 0;
  const auto kids = children(frame);
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (Window c = clientBelow(*it, depth + 1)) return c;
  return 0;
}

// The top-level window (client when managed) that holds w.
Window topLevelOf(Window w) {
  for (Window cur = w; cur && cur != x().root;) {
    if (hasWmState(cur)) return cur;
    const Window up = parentOf(cur);
    if (up == x().root) {
      const Window client = clientBelow(cur);
      return client ? client : cur;
    }
    cur = up;
  }
  return 0;
}

void sendToRoot(Window about, const char* message, long l0, long l1 = 0, long l2 = 0) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = about;
  e.xclient.message_type = x().atom(message);
  e.xclient.format = 32;
  e.xclient.data.l[0] = l0;
  e.xclient.data.l[1] = l1;
  e.xclient.data.l[2] = l2;
  XSendEvent(x().dpy, x().root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

constexpr long kSourcePager = 2;  // EWMH source indication: a pager acting for the user

}  // namespace

void preferX11() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
}

std::vector<Handle> topLevelWindows() {
  std::vector<Handle> out;
  if (!x().dpy) return busWindows();  // no X display: the windows published on the session bus
  if (ewmh()) {
    const auto stacking =
        longProperty(x().root, x().atom("_NET_CLIENT_LIST_STACKING"), XA_WINDOW);
    if (!stacking.empty()) {
      for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) out.push_back(Handle(*it));
      return out;
    }
  }
  const auto kids = children(x().root);
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(x().dpy, *it, &a) || a.override_redirect || a.c_class == InputOnly)
      continue;
    if (Window client = clientBelow(*it)) {
      if (a.map_state == IsViewable || isMinimized(Handle(client))) out.push_back(Handle(client));
    } else if (a.map_state == IsViewable) {
      out.push_back(Handle(*it));
    }
  }
  return out;
}

bool isWindow(Handle window) {
  if (isBusWindow(window)) return !x().dpy && !busWindowProperty(window, QStringLiteral("Class")).isEmpty();
  XWindowAttributes a{};
  return window && x().dpy && XGetWindowAttributes(x().dpy, window, &a);
}

// A window that is gone answers with an error, which reads as no property: no need to ask
// whether it exists first (one round trip less per window of a search).
QString windowTitle(Handle window) {
  if (isBusWindow(window)) return x().dpy ? QString() : busWindowProperty(window, QStringLiteral("Title"));
  if (!window || !x().dpy) return {};
  const QByteArray utf8 =
      byteProperty(window, x().atom("_NET_WM_NAME"), x().atom("UTF8_STRING"));
  if (!utf8.isEmpty()) return QString::fromUtf8(utf8);
  XTextProperty prop{};
  QString title;
  if (XGetWMName(x().dpy, window, &prop) && prop.value) {
    if (prop.encoding == XA_STRING) {
      title = QString::fromLatin1(reinterpret_cast<const char*>(prop.value), int(prop.nitems));
    } else {
      char** list = nullptr;
      int n = 0;
      if (Xutf8TextPropertyToTextList(x().dpy, &prop, &list, &n) >= Success && list) {
        if (n > 0) title = QString::fromUtf8(list[0]);
        XFreeStringList(list);
      }
    }
    XFree(prop.value);
  }
  return title;
}

QString className(Handle window) {
  if (isBusWindow(window)) return x().dpy ? QString() : busWindowProperty(window, QStringLiteral("Class"));
  if (!window || !x().dpy) return {};
  XClassHint hint{};
  QString cls;
  if (XGetClassHint(x().dpy, window, &hint)) {
    cls = QString::fromUtf8(hint.res_class ? hint.res_class : "");
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
  }
  return cls;
}

// The close message goes to the window itself when it takes part in WM_DELETE_WINDOW, as the
// system posts its close message to the window; a window manager relaying _NET_CLOSE_WINDOW
// was seen to drop the request (Openbox, after keys had been typed).
bool closeWindow(Handle window) {
  if (isBusWindow(window)) return !x().dpy && callBusWindow(window, QStringLiteral("Close"));
  if (!isWindow(window)) return false;
  const auto protocols = longProperty(window, x().atom("WM_PROTOCOLS"), XA_ATOM);
  const Atom del = x().atom("WM_DELETE_WINDOW");
  if (std::find(protocols.begin(), protocols.end(), del) != protocols.end()) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = x().atom("WM_PROTOCOLS");
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(del);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(x().dpy, window, False, NoEventMask, &e);
  } else if (wmSupports("_NET_CLOSE_WINDOW")) {
    sendToRoot(window, "_NET_CLOSE_WINDOW", CurrentTime, kSourcePager);
  } else {
    return false;
  }
  XFlush(x().dpy);
  return true;
}

bool isMinimized(Handle window) {
  if (!window || !x().dpy) return false;
  const auto state = longProperty(window, x().atom("WM_STATE"), AnyPropertyType);
  if (!state.empty() && state[0] == IconicState) return true;
  const auto net = longProperty(window, x().atom("_NET_WM_STATE"), XA_ATOM);
  return std::find(net.begin(), net.end(), x().atom("_NET_WM_STATE_HIDDEN")) != net.end();
}

bool isManaged(Handle window) {
  if (!window || !x().dpy) return false;
  const auto state = longProperty(window, x().atom("WM_STATE"), AnyPropertyType);
  return !state.empty() && state[0] != WithdrawnState;
}

void restore(Handle window) {
  if (isBusWindow(window)) {
    if (!x().dpy) callBusWindow(window, QStringLiteral("Raise"));  // shown normal and raised
    return;
  }
  if (!isWindow(window)) return;
  // ICCCM: mapping an iconic client asks for the normal state.
  XMapWindow(x().dpy, window);
  if (wmSupports("_NET_ACTIVE_WINDOW"))
    sendToRoot(window, "_NET_ACTIVE_WINDOW", kSourcePager, CurrentTime);
  XSync(x().dpy, False);
}

void bringToFront(Handle window) {
  if (isBusWindow(window)) {
    if (!x().dpy) callBusWindow(window, QStringLiteral("Raise"));
    return;
  }
  if (!isWindow(window)) return;
  if (wmSupports("_NET_ACTIVE_WINDOW")) {
    sendToRoot(window, "_NET_ACTIVE_WINDOW", kSourcePager, CurrentTime);
  } else {
    XRaiseWindow(x().dpy, window);
    XSetInputFocus(x().dpy, window, RevertToParent, CurrentTime);
  }
  XSync(x().dpy, False);
}

// The keyboard focus decides where typed keys go; a window manager's _NET_ACTIVE_WINDOW may
// name a window before the focus has moved to it.
Handle foregroundWindow() {
  if (!x().dpy) return 0;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(x().dpy, &focus, &revert);
  if (focus != None && focus != PointerRoot) return Handle(topLevelOf(focus));
  if (ewmh()) {
    const auto active = longProperty(x().root, x().atom("_NET_ACTIVE_WINDOW"), XA_WINDOW);
    if (!active.empty()) return Handle(active[0]);
  }
  return 0;
}

std::optional<Rect> windowRect(Handle window) {
  XWindowAttributes a{};
  if (!window || !x().dpy || !XGetWindowAttributes(x().dpy, window, &a)) return std::nullopt;
  int rx = 0, ry = 0;
  Window child = 0;
  XTranslateCoordinates(x().dpy, window, x().root, 0, 0, &rx, &ry, &child);
  // _NET_FRAME_EXTENTS: left, right, top, bottom border widths of the manager's frame; only
  // a managed window has a frame (the property may outlive a reparenting).
  std::vector<unsigned long> frame;
  if (isManaged(window)) frame = longProperty(window, x().atom("_NET_FRAME_EXTENTS"), XA_CARDINAL);
  frame.resize(4, 0);
  return Rect{rx - int(frame[0]), ry - int(frame[2]), rx + a.width + int(frame[1]),
              ry + a.height + int(frame[3])};
}

std::optional<std::pair<int, int>> cursorPos() {
  if (!x().dpy) return std::nullopt;
  Window root = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  if (!XQueryPointer(x().dpy, x().root, &root, &child, &rx, &ry, &wx, &wy, &mask))
    return std::nullopt;
  return std::pair{rx, ry};
}

bool setCursorPos(int px, int py) {
  if (!x().dpy) return false;
  XWarpPointer(x().dpy, None, x().root, 0, 0, 0, 0, px, py);
  XFlush(x().dpy);
  return true;
}

bool setParent(Handle child, Handle parent) {
  if (!isWindow(child) || !isWindow(parent)) return false;
  XWindowAttributes a{};
  XGetWindowAttributes(x().dpy, child, &a);
  const bool wasMapped = a.map_state != IsUnmapped;
  if (isManaged(child)) {
    // A window manager that lets a window go puts it back on the root window; withdraw it
    // first and move it only once the manager has let go (bounded: about a second).
    XWithdrawWindow(x().dpy, child, DefaultScreen(x().dpy));
    for (int i = 0; i < 100 && isManaged(child); ++i) {
      XSync(x().dpy, False);
      usleep(10000);
    }
  }
  XReparentWindow(x().dpy, child, parent, 0, 0);
  if (wasMapped) XMapWindow(x().dpy, child);
  XSync(x().dpy, False);
  return isWindow(child) && parentOf(child) == parent;
}

// ---- typed keys ----

namespace {

KeySym namedKeySym(const QString& name) {
  static const QHash<QString, KeySym> table = [] {
    QHash<QString, KeySym> t{
        {"BACKSPACE", XK_BackSpace}, {"BS", XK_BackSpace},       {"BKSP", XK_BackSpace},
        {"BREAK", XK_Break},         {"CAPSLOCK", XK_Caps_Lock}, {"CLEAR", XK_Clear},
        {"DELETE", XK_Delete},       {"DEL", XK_Delete},         {"DOWN", XK_Down},
        {"END", XK_End},             {"ENTER", XK_Return},       {"ESC", XK_Escape},
        {"ESCAPE", XK_Escape},       {"HELP", XK_Help},          {"HOME", XK_Home},
        {"INSERT", XK_Insert},       {"INS", XK_Insert},         {"LEFT", XK_Left},
        {"NUMLOCK", XK_Num_Lock},    {"PGDN", XK_Page_Down},     {"PGUP", XK_Page_Up},
        {"PRTSC", XK_Print},         {"RIGHT", XK_Right},        {"SCROLLLOCK", XK_Scroll_Lock},
        {"TAB", XK_Tab},             {"UP", XK_Up},              {"ADD", XK_KP_Add},
        {"SUBTRACT", XK_KP_Subtract}, {"MULTIPLY", XK_KP_Multiply}, {"DIVIDE", XK_KP_Divide}};
    for (int f = 1; f <= 16; ++f) t.insert(QStringLiteral("F%1").arg(f), XK_F1 + f - 1);
    return t;
  }();
  return table.value(name, NoSymbol);
}

KeySym charKeySym(char32_t c) {
  if (c == U'\n' || c == U'\r') return XK_Return;
  if (c == U'\t') return XK_Tab;
  if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) return KeySym(c);
  return KeySym(0x01000000u | c);  // the Unicode key symbols
}

struct KeyMap {
  int minCode = 0, maxCode = 0, perCode = 0;
  KeySym* syms = nullptr;
  KeyMap() { reload(); }
  ~KeyMap() {
    if (syms) XFree(syms);
  }
  void reload() {
    if (syms) XFree(syms);
    XDisplayKeycodes(x().dpy, &minCode, &maxCode);
    syms = XGetKeyboardMapping(x().dpy, KeyCode(minCode), maxCode - minCode + 1, &perCode);
  }
  KeyMap(const KeyMap&) = delete;
  KeyMap& operator=(const KeyMap&) = delete;
  KeySym at(int code, int level) const {
    return level < perCode ? syms[(code - minCode) * perCode + level] : NoSymbol;
  }
  // Key code and whether Shift is needed; code 0 when the map lacks the symbol.
  std::pair<KeyCode, bool> find(KeySym sym) const {
    for (int level = 0; level < 2; ++level)
      for (int code = minCode; code <= maxCode; ++code)
        if (at(code, level) == sym) return {KeyCode(code), level == 1};
    return {0, false};
  }
  bool unused(int code) const {
    for (int level = 0; level < perCode; ++level)
      if (at(code, level) != NoSymbol) return false;
    return true;
  }
};

// A key code we gave a key symbol earlier: the same Unicode symbol on both levels, nothing else.
bool spareOfOurs(const KeyMap& map, int code) {
  const KeySym sym = map.at(code, 0);
  if (sym < 0x01000000 || map.at(code, 1) != sym) return false;
  for (int level = 2; level < map.perCode; ++level)
    if (map.at(code, level) != NoSymbol) return false;
  return true;
}

// Key codes this process gave a symbol, to be emptied again by restoreKeyMapping.
std::vector<std::pair<KeyCode, KeySym>>& changedCodes() {
  static std::vector<std::pair<KeyCode, KeySym>> codes;
  return codes;
}

// Puts sym on a key code without a key: an unused one, else one of ours that this run does not
// use. The mapping stays until restoreKeyMapping: a client reads the map when it sees the
// change, which may be after the keys were sent, and window managers stall on a stream of map
// changes.
KeyCode spareKeyFor(const KeyMap& map, KeySym sym, std::vector<KeyCode>& taken) {
  auto pick = [&](bool reuse) -> KeyCode {
    for (int code = map.maxCode; code >= map.minCode; --code) {
      if (std::find(taken.begin(), taken.end(), code) != taken.end()) continue;
      if (reuse ? spareOfOurs(map, code) : map.unused(code)) return KeyCode(code);
    }
    return 0;
  };
  KeyCode code = pick(false);
  if (!code) code = pick(true);
  if (!code) return 0;
  KeySym both[2] = {sym, sym};
  XChangeKeyboardMapping(x().dpy, code, 2, both, 1);
  XSync(x().dpy, False);
  taken.push_back(code);
  auto& changed = changedCodes();
  const auto at = std::find_if(changed.begin(), changed.end(), [&](const auto& c) { return c.first == code; });
  if (at == changed.end()) changed.emplace_back(code, sym);
  else at->second = sym;
  return code;
}

void tap(KeyCode code, bool down) { XTestFakeKeyEvent(x().dpy, code, down ? True : False, CurrentTime); }

}  // namespace

bool typeKeys(const std::vector<KeyStroke>& strokes) {
  if (!x().dpy) return false;
  int ev = 0, er = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(x().dpy, &ev, &er, &major, &minor)) return false;
  KeyMap map;
  std::vector<KeyCode> taken;  // spare codes given a symbol during this run
  const KeyCode shift = XKeysymToKeycode(x().dpy, XK_Shift_L);
  const KeyCode ctrl = XKeysymToKeycode(x().dpy, XK_Control_L);
  const KeyCode alt = XKeysymToKeycode(x().dpy, XK_Alt_L);
  for (const KeyStroke& k : strokes) {
    const KeySym sym = k.ch ? charKeySym(k.ch) : namedKeySym(k.name);
    auto [code, needsShift] = map.find(sym);
    if (!code) {
      code = spareKeyFor(map, sym, taken);
      needsShift = false;
      map.reload();  // so that a later stroke of the same symbol finds it
    }
    if (!code) return false;
    std::vector<KeyCode> mods;
    if ((k.mods & KeyStroke::Ctrl) && ctrl) mods.push_back(ctrl);
    if ((k.mods & KeyStroke::Alt) && alt) mods.push_back(alt);
    if (((k.mods & KeyStroke::Shift) || needsShift) && shift) mods.push_back(shift);
    for (KeyCode m : mods) tap(m, true);
    tap(code, true);
    tap(code, false);
    for (auto it = mods.rbegin(); it != mods.rend(); ++it) tap(*it, false);
  }
  XSync(x().dpy, False);
  return true;
}

void restoreKeyMapping() {
  auto& changed = changedCodes();
  if (!x().dpy || changed.empty()) return;
  const KeyMap map;
  for (const auto& [code, sym] : changed) {
    if (map.at(code, 0) != sym || map.at(code, 1) != sym) continue;  // changed by someone since
    KeySym none[2] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(x().dpy, code, 2, none, 1);
  }
  XSync(x().dpy, False);
  changed.clear();
}

}  // namespace platform::windows
