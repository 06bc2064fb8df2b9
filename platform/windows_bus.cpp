#include "platform/windows_bus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTimer>
#include <algorithm>
#include <unistd.h>

namespace platform::windows {
namespace {

constexpr Handle kBusBit = Handle(1) << 30;
// A published window answers at once; one that hangs must not hold the caller for long.
constexpr int kCallTimeoutMs = 2000;

QString busNameOf(Handle window) { return kBusWindowPrefix + QString::number(window & ~kBusBit); }

}  // namespace

Handle busWindowHandle(const QString& busName) {
  if (!busName.startsWith(kBusWindowPrefix)) return 0;
  bool ok = false;
  const uint pid = busName.mid(kBusWindowPrefix.size()).toUInt(&ok);
  if (!ok || pid == 0 || pid >= kBusBit) return 0;
  return kBusBit | Handle(pid);
}

bool isBusWindow(Handle window) { return (window & kBusBit) != 0; }

std::vector<Handle> busWindows() {
  std::vector<Handle> out;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface()) return out;
  const QStringList names = bus.interface()->registeredServiceNames().value();
  for (const QString& name : names)
    if (const Handle h = busWindowHandle(name)) out.push_back(h);
  std::sort(out.begin(), out.end());
  return out;
}

QString busWindowProperty(Handle window, const QString& property) {
  if (!isBusWindow(window)) return {};
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return {};
  QDBusMessage get = QDBusMessage::createMethodCall(busNameOf(window), kBusWindowPath,
                                                    QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("Get"));
  get << kBusWindowInterface << property;
  const QDBusMessage reply = bus.call(get, QDBus::Block, kCallTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  return reply.arguments().first().value<QDBusVariant>().variant().toString();
}

bool callBusWindow(Handle window, const QString& method) {
  if (!isBusWindow(window)) return false;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  const QDBusMessage reply = bus.call(
      QDBusMessage::createMethodCall(busNameOf(window), kBusWindowPath, kBusWindowInterface, method),
      QDBus::Block, kCallTimeoutMs);
  return reply.type() == QDBusMessage::ReplyMessage;
}

BusWindow::BusWindow(Actions actions, QObject* parent) : QObject(parent), actions_(std::move(actions)) {}

BusWindow::~BusWindow() {
  if (name_.isEmpty()) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.unregisterObject(kBusWindowPath);
  bus.unregisterService(name_);
}

bool BusWindow::publish() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  const QString name = kBusWindowPrefix + QString::number(::getpid());
  if (!bus.registerObject(kBusWindowPath, this,
                          QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAllProperties))
    return false;
  if (!bus.registerService(name)) {
    bus.unregisterObject(kBusWindowPath);
    return false;
  }
  name_ = name;
  return true;
}

// The caller gets its answer first; the window acts from the event loop.
void BusWindow::Raise() { QTimer::singleShot(0, this, [this] { actions_.raise(); }); }
void BusWindow::Close() { QTimer::singleShot(0, this, [this] { actions_.close(); }); }

}  // namespace platform::windows
