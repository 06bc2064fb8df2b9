#pragma once
// The desktop's media controls (MPRIS, org.mpris.MediaPlayer2.quorvix on the session bus):
// media keys and media widgets play, pause, step through the file list, seek, change speed and
// volume and choose Repeat or Shuffle. The service knows playback only through Target, a
// narrow face that the player's window gives it today and the playback owner can give later.
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>


namespace player::mpris {

enum class Status { Stopped, Paused, Playing };

// What the desktop is told. Times in microseconds.
struct State {
  Status status = Status::Stopped;
  qint64 positionUs = 0;
  qint64 lengthUs = 0;
  QString title;   // the file's name
  QString url;     // file:// URL of the host file; empty when nothing is chosen
  double rate = 1.0;
  double volume = 1.0;  // 0 to 1
  bool repeat = false;  // play mode Repeat
  bool shuffle = false; // play mode Shuffle
  bool canPlay = false;
  bool canSeek = false;
  bool canGoNext = false;
  bool canGoPrevious = false;
  bool operator==(const State&) const = default;
};

// The player as the service drives it. Every command acts as the player's own control does.
class Target {
 public:
  virtual ~Target() = default;
  virtual State state() = 0;
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual void playPause() = 0;
  virtual void stop() = 0;        // pause at the start of the video
  virtual void next() = 0;        // the next file of the list, wrapping
  virtual void previous() = 0;
  virtual void setPositionUs(qint64 us) = 0;
  virtual void setRate(double rate) = 0;
  virtual void setVolume(double volume) = 0;
  virtual void setRepeat(bool on) = 0;
  virtual void setShuffle(bool on) = 0;
  virtual void open(const QString& hostPath) = 0;
  virtual void raise() = 0;
  virtual void quit() = 0;
};

inline constexpr double kMinimumRate = 0.01;
inline constexpr double kMaximumRate = 10.0;
// The speed control's setting (1 to 190; 100 is normal) and the rate it plays at.
double rateOfSpeed(int setting);
// The setting nearest to a rate, within 1 and 190.
int speedOfRate(double rate);
// "Playing", "Paused", "Stopped".
QString statusText(Status s);

class Service : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kServiceName = "org.mpris.MediaPlayer2.quorvix";

  explicit Service(Target& target, QObject* parent = nullptr);
  ~Service() override;

  // Takes the name on the session bus (a second player takes the name with
  // ".instance<pid>"); false without a bus: the player runs on without media controls.
  bool start();
  QString busName() const { return busName_; }

  // Reads the state and announces what changed (PropertiesChanged, Seeked on a jump). The
  // player calls it when playback reports a change; nothing here polls.
  void refresh();

  // For the adaptors.
  Target& target() { return target_; }
  const State& last() const { return last_; }
  QString trackId() const;
  void seekBy(qint64 offsetUs);
  void setPosition(const QString& trackId, qint64 us);
  void announceSeek(qint64 us);

 private:
  Target& target_;
  State last_;
  bool started_ = false;
  int track_ = 0;        // changes with the file: the desktop's track id
  qint64 lastTickMs_ = 0;
  QString busName_;
};

}  // namespace player::mpris
