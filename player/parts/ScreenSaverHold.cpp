/*
 * Holds at most one inhibit cookie from the bus while playback is wanted. setPlaying records the
 * wish, then gives back the cookie it has or asks for one. The answer comes through a callback,
 * which looks at the wish again before it keeps the cookie.
 */
#include "player/parts/ScreenSaverHold.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

const QString kService = u"org.freedesktop.ScreenSaver"_s;
const QString kPath = u"/org/freedesktop/ScreenSaver"_s;

class SessionBus : public InhibitBus {
 public:
  void inhibit(const QString& application, const QString& reason,
               std::function<void(std::optional<quint32>)> done) override {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return done(std::nullopt);
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kService, u"Inhibit"_s);
    m << application << reason;
    // The call does not block; after 5000 ms without an answer it finishes with an error, and done
    // gets nothing.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(m, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [done](QDBusPendingCallWatcher* w) {
                       QDBusPendingReply<quint32> reply = *w;
                       done(reply.isValid() ? std::optional<quint32>(reply.value()) : std::nullopt);
                       w->deleteLater();
                     });
  }
  void uninhibit(quint32 cookie) override {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kService, u"UnInhibit"_s);
    m << cookie;
    bus.send(m);  // no answer awaited; the service also drops our holds when we disconnect
  }
};

}  // namespace

std::unique_ptr<InhibitBus> sessionInhibitBus() { return std::make_unique<SessionBus>(); }

ScreenSaverHold::ScreenSaverHold(std::unique_ptr<InhibitBus> bus) : bus_(std::move(bus)) {}

ScreenSaverHold::~ScreenSaverHold() {
  *alive_ = false;
  if (cookie_) bus_->uninhibit(*cookie_);
}

void ScreenSaverHold::setPlaying(bool playing) {
  wanted_ = playing;
  if (!playing && cookie_) {
    bus_->uninhibit(*cookie_);
    cookie_.reset();
  }
  // Stopping and starting again during a pending request ends here: wanted_ is true once more, so
  // the answer on its way serves and no second cookie is requested.
  if (!playing || cookie_ || asking_) return;
  // This must be set before the call: without a bus, done runs inside inhibit and clears the flag
  // there. Set afterwards, it would stay true and block later requests.
  asking_ = true;
  std::weak_ptr<bool> alive = alive_;
  bus_->inhibit(u"QUORVIX"_s, u"ビデオの再生中"_s, [this, alive](std::optional<quint32> cookie) {
    if (alive.expired()) {
      return;
    }
    asking_ = false;
    if (!cookie) return;
    // Stopped while the service was answering: let go at once.
    if (!wanted_) return bus_->uninhibit(*cookie);
    cookie_ = cookie;
  });
}

}  // namespace player
