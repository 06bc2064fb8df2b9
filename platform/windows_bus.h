#pragma once
// Where no X display is reachable (a Wayland session without Xwayland) one program cannot see
// another's windows. There each player window is also published on the session bus: the name
// "org.quorvix.Player.pid<process id>" (a name's part may not begin with a digit) owns the object "/org/quorvix/Player" of the interface
// "org.quorvix.Player", with the window's title and class as the properties "Title" and
// "Class" and the methods "Raise" and "Close". platform::windows lists, reads, raises and
// closes these windows then, under handles of their own (busWindowHandle).
#include "platform/windows.h"

#include <QObject>
#include <QString>
#include <functional>

namespace platform::windows {

inline const QString kBusWindowPrefix = QStringLiteral("org.quorvix.Player.pid");
inline const QString kBusWindowPath = QStringLiteral("/org/quorvix/Player");
inline const QString kBusWindowInterface = QStringLiteral("org.quorvix.Player");

// The handle of a published window: the process id with bit 30 set, above every X window id
// (they fit in 29 bits); 0 for a name that is no published window.
Handle busWindowHandle(const QString& busName);
bool isBusWindow(Handle window);

// The windows published on the session bus, ordered by process id; empty without a bus.
std::vector<Handle> busWindows();
// Each empty, false or 0 when the window is not (or no longer) there.
QString busWindowProperty(Handle window, const QString& property);
bool callBusWindow(Handle window, const QString& method);

// One published window, until it is destroyed. The callbacks run on the window thread.
class BusWindow : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.quorvix.Player")
  Q_PROPERTY(QString Title READ title)
  Q_PROPERTY(QString Class READ windowClass)

 public:
  struct Actions {
    std::function<QString()> title;
    std::function<QString()> windowClass;
    std::function<void()> raise;
    std::function<void()> close;
  };
  explicit BusWindow(Actions actions, QObject* parent = nullptr);
  ~BusWindow() override;
  // Takes the name and exports the object; false without a session bus (nothing published).
  bool publish();

  QString title() const { return actions_.title(); }
  QString windowClass() const { return actions_.windowClass(); }

 public Q_SLOTS:
  Q_SCRIPTABLE void Raise();
  Q_SCRIPTABLE void Close();

 private:
  Actions actions_;
  QString name_;
};

}  // namespace platform::windows
