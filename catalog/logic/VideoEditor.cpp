/*
 * Launches the configured video editor and, for a Windows program, feeds the video's path to it by
 * simulated typing. start() launches the process and queues key steps; the timer then has poll()
 * retry the first step until its window takes the keys, and drop it. With the queue empty, poll()
 * waits for the load dialog to vanish. An accepted run finishes through end(), which resets the
 * shared state and emits finished().
 */
#include "catalog/logic/VideoEditor.h"

#include "common/File_Manage.h"
#include "common/Key_Mouse_Manegemant.h"
#include "common/System.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "platform/windows.h"

#include <QFileInfo>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace catalog::editor {
namespace {

// This is also the amount poll() adds per tick, so the limits below count ticks, not measured
// time: 30000 means 300 ticks.
constexpr int kPollMs = 100;
// A Windows program through Wine may take a while to show its first window; its dialog
// follows the keys at once.
constexpr int kMainWindowLimitMs = 30000;
constexpr int kDialogLimitMs = 5000;

}  // namespace

QString resolve(const QString& setting) {
  const QString value = setting.trimmed();
  if (value.isEmpty()) return QString();
  // A value without a separator or colon, such as "shotcut", is looked up as a program name;
  // "C:\Edit\a.exe" goes to the file check below.
  if (!value.contains(u'\\') && !value.contains(u':') && !value.contains(u'/')) {
    const QString host = platform::shell::resolveProgram(value);
    return host.isEmpty() ? QString() : platform::paths::toWindows(host);
  }
  const QString path = common::Resolve_Drive_Path(value, 0);
  return !path.isEmpty() && common::File_Exists(path) ? path : QString();
}

bool isWindowsProgram(const QString& program) { return program.endsWith(u".exe"_s, Qt::CaseInsensitive); }

QString winePath(const QString& hostPath) {
  // Made absolute first, because the result is rooted at Z: "/home/a/v.avi" becomes
  // "Z:\home\a\v.avi".
  QString p = QFileInfo(hostPath).absoluteFilePath();
  p.replace(u'/', u'\\');
  return u"Z:"_s + p;
}

QList<KeyStep> keySteps(const QString& typedPath) {
  // The path is a step of its own with literal 0, so a "%" or "{" in a file name is not taken for
  // a key command.
  return {{kMainTitle, u"%CLV"_s, 1, true},
          {kLoadTitle, typedPath, 0, false},
          {kLoadTitle, u"{ENTER}"_s, 1, false}};
}

Desk realDesk() {
  return {[](const QString& title) { return common::Find_Wild_Window(QString(), title); },
          common::Send_Keys_To_Window, common::Send_Keys_To_Focused,
          [] { platform::windows::restoreKeyMapping(); }};
}

QString focusLostText(const QString& window) {
  return u"『"_s + window + u"』にキーボードのフォーカスがないため、入力を中止しました。"_s;
}

EditorRun::EditorRun(QObject* parent, Desk desk)
    : QObject(parent), desk_(std::move(desk)), timer_(new QTimer(this)) {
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
    // Reported from the event loop, so the caller has its true before finished() arrives; running_
    // is already set and refuses another start meanwhile.
    QTimer::singleShot(0, this, [this, program] { end(u"『"_s + program + u"』を起動できません。"_s); });
    return true;
  }
  steps_ = windows ? keySteps(winePath(videoHost)) : QList<KeyStep>();
  elapsedMs_ = 0;
  closing_ = false;
  if (steps_.isEmpty()) QTimer::singleShot(0, this, [this] { end(QString()); });
  else timer_->start();
  return true;
}

void EditorRun::poll() {
  elapsedMs_ += kPollMs;
  if (closing_) {  // the dialog read the path and Enter once it has gone
    if (desk_.find(kLoadTitle) == 0 || elapsedMs_ >= kDialogLimitMs) end(QString());
    return;
  }
  const KeyStep step = steps_.first();
  const common::WindowHandle w = desk_.find(step.window);
  const bool typed = w != 0 && (step.raise ? desk_.raiseAndType(step.keys, w, step.literal)
                                           : desk_.typeIfFocused(step.keys, w, step.literal));
  // A step that was not typed stays first in the queue and is tried again at the next tick.
  if (!typed) {
    const int limit = step.window == kMainTitle ? kMainWindowLimitMs : kDialogLimitMs;
    if (elapsedMs_ >= limit) end(w == 0 ? step.window + u" Not Found"_s : focusLostText(step.window));
    return;
  }
  steps_.removeFirst();
  // Each step gets its full limit, and so does the wait for the dialog to close.
  elapsedMs_ = 0;
  if (steps_.isEmpty()) closing_ = true;
}

void EditorRun::end(const QString& message) {
  timer_->stop();
  if (desk_.restoreKeys) desk_.restoreKeys();
  steps_.clear();
  closing_ = false;
  // Cleared before the signal, so a directly connected slot may call start() again.
  running_ = false;
  Q_EMIT finished(message);
}

}  // namespace catalog::editor
