#include "catalog/logic/VideoEditor.h"

#include "common/File_Manage.h"
#include "common/Key_Mouse_Manegemant.h"
#include "common/System.h"
#include "platform/paths.h"
#include "platform/shell.h"

#include <QFileInfo>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace catalog::editor {
namespace {

constexpr int kPollMs = 100;
// A Windows program through Wine may take a while to show its first window; its dialog
// follows the keys at once.
constexpr int kMainWindowLimitMs = 30000;
constexpr int kDialogLimitMs = 5000;

}  // namespace

QString resolve(const QString& setting) {
  const QString value = setting.trimmed();
  if (value.isEmpty()) return QString();
  if (!value.contains(u'\\') && !value.contains(u':') && !value.contains(u'/')) {
    const QString host = platform::shell::resolveProgram(value);
    return host.isEmpty() ? QString() : platform::paths::toWindows(host);
  }
  const QString path = common::Resolve_Drive_Path(value, 0);
  return !path.isEmpty() && common::File_Exists(path) ? path : QString();
}

bool isWindowsProgram(const QString& program) { return program.endsWith(u".exe"_s, Qt::CaseInsensitive); }

QString winePath(const QString& hostPath) {
  QString p = QFileInfo(hostPath).absoluteFilePath();
  p.replace(u'/', u'\\');
  return u"Z:"_s + p;
}

QList<KeyStep> keySteps(const QString& typedPath) {
  return {{kMainTitle, u"%CLV"_s, 1}, {kLoadTitle, typedPath, 0}, {kLoadTitle, u"{ENTER}"_s, 1}};
}

EditorRun::EditorRun(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
  timer_->setInterval(kPollMs);
  connect(timer_, &QTimer::timeout, this, &EditorRun::poll);
}

bool EditorRun::start(const QString& program, const QString& video) {
  if (running_) return false;
  const QString host = platform::paths::toHost(program);
  const QString videoHost = platform::paths::toHost(video);
  const bool windows = isWindowsProgram(program);
  const qint64 pid = windows ? platform::shell::startWindowsProgram(host)
                             : platform::shell::start(host, {videoHost});
  running_ = true;
  if (pid == 0) {
    QTimer::singleShot(0, this, [this, program] { end(u"『"_s + program + u"』を起動できません。"_s); });
    return true;
  }
  steps_ = windows ? keySteps(winePath(videoHost)) : QList<KeyStep>();
  elapsedMs_ = 0;
  if (steps_.isEmpty()) QTimer::singleShot(0, this, [this] { end(QString()); });
  else timer_->start();
  return true;
}

void EditorRun::poll() {
  elapsedMs_ += kPollMs;
  const KeyStep step = steps_.first();
  const common::WindowHandle w = common::Find_Wild_Window(QString(), step.window);
  if (w == 0 || !common::Send_Keys_To_Window(step.keys, w, step.literal)) {
    const int limit = step.window == kMainTitle ? kMainWindowLimitMs : kDialogLimitMs;
    if (elapsedMs_ >= limit) end(step.window + u" Not Found"_s);
    return;
  }
  steps_.removeFirst();
  elapsedMs_ = 0;
  if (steps_.isEmpty()) end(QString());
}

void EditorRun::end(const QString& message) {
  timer_->stop();
  steps_.clear();
  running_ = false;
  Q_EMIT finished(message);
}

}  // namespace catalog::editor
