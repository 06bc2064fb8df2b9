/*
 * Publishes the player on the session bus as an MPRIS media player. Two adaptors translate bus
 * calls: getters of changing values ask the target for its present state, and handled playback
 * requests go to the target and end in a refresh. The refresh compares that state with the last
 * snapshot, sends the differences in one PropertiesChanged signal and reports position jumps
 * through Seeked. It does nothing until start has succeeded, since start takes the first snapshot.
 */
#include "player/mpris/Mpris.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDateTime>
#include <QUrl>
#include <cmath>
#include <limits>
#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unistd.h>

#include "common/VideoTypes.h"
#include "player/parts/FileList.h"

using namespace Qt::Literals::StringLiterals;

namespace player::mpris {
namespace {

const QString kPath = u"/org/mpris/MediaPlayer2"_s;
const QString kPlayerInterface = u"org.mpris.MediaPlayer2.Player"_s;
// A position further off than this from where playing would have taken it is a jump.
constexpr qint64 kJumpSlackUs = 1'000'000;

QVariantMap metadataOf(const State& s, const QString& trackId) {
  QVariantMap m;
  // The wrapper type makes the id travel as a D-Bus object path instead of a plain string.
  m.insert(u"mpris:trackid"_s, QVariant::fromValue(QDBusObjectPath(trackId)));
  // Without an open file the track id is the only entry.
  if (s.url.isEmpty()) return m;
  m.insert(u"mpris:length"_s, qlonglong(s.lengthUs));
  m.insert(u"xesam:title"_s, s.title);
  m.insert(u"xesam:url"_s, s.url);
  return m;
}

QString loopText(bool repeat) { return repeat ? u"Track"_s : u"None"_s; }

}  // namespace

// org.mpris.MediaPlayer2: who we are.
class RootAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
  Q_PROPERTY(bool CanQuit READ canQuit)
  Q_PROPERTY(bool CanRaise READ canRaise)
  Q_PROPERTY(bool HasTrackList READ hasTrackList)
  Q_PROPERTY(QString Identity READ identity)
  Q_PROPERTY(QString DesktopEntry READ desktopEntry)
  Q_PROPERTY(QStringList SupportedUriSchemes READ uriSchemes)
  Q_PROPERTY(QStringList SupportedMimeTypes READ mimeTypes)

 public:
  explicit RootAdaptor(Service* s) : QDBusAbstractAdaptor(s), s_(s) {}
  bool canQuit() const { return true; }
  bool canRaise() const { return true; }
  bool hasTrackList() const { return false; }
  QString identity() const { return u"Quorvix"_s; }
  QString desktopEntry() const { return u"org.quorvix.Quorvix"_s; }
  QStringList uriSchemes() const { return {u"file"_s}; }
  // What this player opens: the kinds of its settings.
  QStringList mimeTypes() const { return common::videoMimeTypes(player::videoTypes()); }

 public Q_SLOTS:
  void Raise() { s_->target().raise(); }
  void Quit() { s_->target().quit(); }

 private:
  Service* s_;
};

// org.mpris.MediaPlayer2.Player: playback.
class PlayerAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
  Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
  Q_PROPERTY(QString LoopStatus READ loopStatus WRITE setLoopStatus)
  Q_PROPERTY(double Rate READ rate WRITE setRate)
  Q_PROPERTY(bool Shuffle READ shuffle WRITE setShuffle)
  Q_PROPERTY(QVariantMap Metadata READ metadata)
  Q_PROPERTY(double Volume READ volume WRITE setVolume)
  Q_PROPERTY(qlonglong Position READ position)
  Q_PROPERTY(double MinimumRate READ minimumRate)
  Q_PROPERTY(double MaximumRate READ maximumRate)
  Q_PROPERTY(bool CanGoNext READ canGoNext)
  Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
  Q_PROPERTY(bool CanPlay READ canPlay)
  Q_PROPERTY(bool CanPause READ canPlay)
  Q_PROPERTY(bool CanSeek READ canSeek)
  Q_PROPERTY(bool CanControl READ canControl)

 public:
  explicit PlayerAdaptor(Service* s) : QDBusAbstractAdaptor(s), s_(s) {}

  QString playbackStatus() const { return statusText(now().status); }
  QString loopStatus() const { return loopText(now().repeat); }
  // "Track" and "Playlist" choose Repeat; no play mode stops at the end, so "None" leaves it.
  void setLoopStatus(const QString& v) {
    if (v == u"Track" || v == u"Playlist") s_->target().setRepeat(true);
    s_->refresh();
  }
  double rate() const { return now().rate; }
  void setRate(double r) {
    // Zero, negative and NaN rates fail this test and are ignored, not raised to the minimum.
    if (r > 0) s_->target().setRate(std::clamp(r, kMinimumRate, kMaximumRate));
    s_->refresh();
  }
  bool shuffle() const { return now().shuffle; }
  void setShuffle(bool on) {
    s_->target().setShuffle(on);
    s_->refresh();
  }
  QVariantMap metadata() const { return metadataOf(now(), s_->trackId()); }
  double volume() const { return now().volume; }
  void setVolume(double v) {
    // A NaN would pass through the clamp unchanged, because its comparisons are all false.
    if (!std::isnan(v)) s_->target().setVolume(std::clamp(v, 0.0, 1.0));
    s_->refresh();
  }
  qlonglong position() const { return now().positionUs; }
  double minimumRate() const { return kMinimumRate; }
  double maximumRate() const { return kMaximumRate; }
  bool canGoNext() const { return now().canGoNext; }
  bool canGoPrevious() const { return now().canGoPrevious; }
  bool canPlay() const { return now().canPlay; }
  bool canSeek() const { return now().canSeek; }
  bool canControl() const { return true; }

 public Q_SLOTS:
  void Play() { act([](Target& t) { t.play(); }); }
  void Pause() { act([](Target& t) { t.pause(); }); }
  void PlayPause() { act([](Target& t) { t.playPause(); }); }
  void Stop() { act([](Target& t) { t.stop(); }); }
  void Next() { act([](Target& t) { t.next(); }); }
  void Previous() { act([](Target& t) { t.previous(); }); }
  void Seek(qlonglong offset) { s_->seekBy(offset); }
  void SetPosition(const QDBusObjectPath& track, qlonglong position) {
    s_->setPosition(track.path(), position);
  }
  void OpenUri(const QString& uri) {
    const QUrl url(uri);
    // Only a file of this machine, named by its whole path ("file:" alone names none).
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    if (path.startsWith(u'/')) act([&](Target& t) { t.open(path); });
  }

 Q_SIGNALS:
  void Seeked(qlonglong Position);

 private:
  // Asked anew on every read, so clients get current values and not the snapshot that refresh
  // compares against.
  State now() const { return s_->target().state(); }
  // Runs one request and refreshes straight away, so a change already visible in the target's
  // state is signalled before the bus call returns.
  template <typename F>
  void act(F f) {
    f(s_->target());
    s_->refresh();
  }
  Service* s_;
};

// The scale has two parts: settings 1 to 100 are hundredths (50 gives 0.5), and 101 to 190 climb
// in tenths from 1.1 to 10 (105 gives 1.5).
double rateOfSpeed(int setting) {
  setting = std::clamp(setting, 1, 190);
  return setting <= 100 ? setting / 100.0 : (setting - 90) / 10.0;
}

int speedOfRate(double rate) {
  rate = std::clamp(rate, kMinimumRate, kMaximumRate);
  const long setting = rate <= 1.0 ? std::lround(rate * 100) : std::lround(rate * 10 + 90);
  return int(std::clamp(setting, 1L, 190L));
}

QString statusText(Status s) {
  switch (s) {
    case Status::Playing:
      return u"Playing"_s;
    case Status::Paused:
      return u"Paused"_s;
    case Status::Stopped:
      break;
  }
  return u"Stopped"_s;
}

Service::Service(Target& target, QObject* parent) : QObject(parent), target_(target) {
  // Adaptors attach to the object given as their parent, and registering that object exports them,
  // so both must exist before start. As children they are also deleted with the service.
  new RootAdaptor(this);
  new PlayerAdaptor(this);
}

Service::~Service() {
  // A failed start has already undone its own registrations, so there is nothing to release.
  if (!started_) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.unregisterObject(kPath);
  bus.unregisterService(busName_);
}

bool Service::start() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  // The object goes up before the name is claimed, so a client that sees the name appear can
  // already reach the interfaces.
  if (!bus.registerObject(kPath, this)) return false;
  const QString name = QString::fromLatin1(kServiceName);
  busName_ = name;
  if (!bus.registerService(busName_)) {
    // The plain name is refused when another process owns it. The process id makes a second one,
    // such as ".instance4321" at the end for process 4321.
    busName_ = name + u".instance"_s + QString::number(::getpid());
    if (!bus.registerService(busName_)) {
      bus.unregisterObject(kPath);
      busName_.clear();
      return false;
    }
  }
  started_ = true;
  // Gives the first refresh a baseline, so it reports only what changed after the start.
  last_ = target_.state();
  lastTickMs_ = QDateTime::currentMSecsSinceEpoch();
  return true;
}

// The number rises when the url changes, so a SetPosition still carrying the previous track's id
// no longer matches.
QString Service::trackId() const { return u"/org/quorvix/track/"_s + QString::number(track_); }

void Service::seekBy(qint64 offsetUs) {
  const State s = target_.state();
  if (!s.canSeek) return;
  // An offset of any size: the sum is held at the ends instead of wrapping.
  qint64 sum = 0;
  if (__builtin_add_overflow(s.positionUs, offsetUs, &sum))
    sum = offsetUs > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
  // With a length of 60 s, an offset of +20 s from 50 s ends at 60 s. The inner max keeps the
  // bounds in order should the length be negative.
  const qint64 to = std::clamp(sum, qint64(0), std::max(s.lengthUs, qint64(0)));
  target_.setPositionUs(to);
  // The position is read back, so clients are told where the target really landed and not what was
  // requested.
  announceSeek(target_.state().positionUs);
}

void Service::setPosition(const QString& trackId, qint64 us) {
  const State s = target_.state();
  // A position for another track, or outside this one, is ignored as the interface asks.
  if (!s.canSeek || trackId != this->trackId() || us < 0 || us > s.lengthUs) return;
  target_.setPositionUs(us);
  announceSeek(target_.state().positionUs);
}

void Service::announceSeek(qint64 us) {
  if (auto* a = findChild<PlayerAdaptor*>()) Q_EMIT a->Seeked(us);
  // Moving the baseline to the announced position before refreshing keeps the jump test there from
  // sending a second Seeked for the same move.
  last_.positionUs = us;
  lastTickMs_ = QDateTime::currentMSecsSinceEpoch();
  refresh();
}

void Service::refresh() {
  if (!started_) return;
  const State now = target_.state();
  const qint64 tick = QDateTime::currentMSecsSinceEpoch();
  QVariantMap changed;
  // Must come before the metadata is built below, which takes its track id from this counter.
  if (now.url != last_.url) ++track_;
  if (now.status != last_.status) changed.insert(u"PlaybackStatus"_s, statusText(now.status));
  if (now.repeat != last_.repeat) changed.insert(u"LoopStatus"_s, loopText(now.repeat));
  if (now.shuffle != last_.shuffle) changed.insert(u"Shuffle"_s, now.shuffle);
  if (now.rate != last_.rate) changed.insert(u"Rate"_s, now.rate);
  if (now.volume != last_.volume) changed.insert(u"Volume"_s, now.volume);
  if (now.url != last_.url || now.title != last_.title || now.lengthUs != last_.lengthUs)
    changed.insert(u"Metadata"_s, metadataOf(now, trackId()));
  if (now.canGoNext != last_.canGoNext) changed.insert(u"CanGoNext"_s, now.canGoNext);
  if (now.canGoPrevious != last_.canGoPrevious) changed.insert(u"CanGoPrevious"_s, now.canGoPrevious);
  // CanPause reads the same value as CanPlay, so both are reported together.
  if (now.canPlay != last_.canPlay) {
    changed.insert(u"CanPlay"_s, now.canPlay);
    changed.insert(u"CanPause"_s, now.canPlay);
  }
  if (now.canSeek != last_.canSeek) changed.insert(u"CanSeek"_s, now.canSeek);
  // The position is read when asked; a jump (a key, the bar, the next loop of Repeat) is
  // announced, as the interface asks.
  if (now.url == last_.url && now.canSeek) {
    // Elapsed milliseconds become microseconds of video: 2000 ms at rate 1.5 are 3,000,000. A
    // video that was not playing is expected to stand still.
    const double played = last_.status == Status::Playing ? double(tick - lastTickMs_) * 1000 * now.rate : 0;
    const qint64 expected = last_.positionUs + qint64(played);
    // The tolerance grows by half the distance played, to allow for late or uneven refreshes. In
    // that example, starting from 10 s, 13 s is expected and only a position more than 2.5 s away
    // from it counts as a jump.
    if (std::llabs(now.positionUs - expected) > kJumpSlackUs + qint64(played / 2))
      if (auto* a = findChild<PlayerAdaptor*>()) Q_EMIT a->Seeked(now.positionUs);
  }
  // Stored even when no property changed, because position and time must advance together for the
  // next jump test.
  last_ = now;
  lastTickMs_ = tick;
  if (changed.isEmpty()) return;
  QDBusMessage signal = QDBusMessage::createSignal(kPath, u"org.freedesktop.DBus.Properties"_s,
                                                   u"PropertiesChanged"_s);
  // The arguments are the interface name, the changed values and the names of invalidated
  // properties; that last list is empty because new values are sent along.
  signal << kPlayerInterface << changed << QStringList();
  QDBusConnection::sessionBus().send(signal);
}

}  // namespace player::mpris

#include "Mpris.moc"
