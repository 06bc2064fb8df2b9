/*
 * Routes each question to a backend chosen at the moment of the call: the installed one, else the
 * default one, else a headless one that writes messages to standard error. The installed and
 * default backends have separate slots, so removing a test's double brings the program's own
 * dialogs back. ScriptedDialogs records each request before it looks for an answer, so a request
 * is on record even when its queue is empty. Its queues are independent and are used up from the
 * front.
 */
#include "platform/dialogs.h"

#include "platform/paths.h"
#include "platform/program.h"

#include <QDir>

#include <cstdio>

namespace platform::dialogs {
namespace {

// Without a window system: the text goes to standard error and the answer is the one that
// changes nothing (Cancel, else No, else OK); dialogs are cancelled.
class HeadlessDialogs : public Backend {
 public:
  int message(const QString& text, int style, const QString& title) override {
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title.isEmpty() ? programBaseName() : title),
                 qUtf8Printable(text));
    // The low three bits hold the buttons and the icon lies above them: YesNo with Question is 36,
    // and 36 & 7 is 4, so the answer is No.
    switch (style & 7) {
      case OkCancel:
      case YesNoCancel: return IdCancel;
      case YesNo: return IdNo;
      default: return IdOk;
    }
  }
  std::optional<QString> input(const QString&, const QString&, const QString&) override {
    return std::nullopt;
  }
};

Backend*& installed() {
  static Backend* b = nullptr;
  return b;
}

Backend*& fallback() {
  static Backend* b = nullptr;
  return b;
}

}  // namespace

void setBackend(Backend* b) { installed() = b; }

void setDefaultBackend(Backend* b) { fallback() = b; }

Backend& backend() {
  // Built on first use and kept for the program's life, so the returned reference stays valid.
  static HeadlessDialogs headless;
  if (installed()) return *installed();
  return fallback() ? *fallback() : headless;
}

int msgBox(const QString& text, int style, const QString& title) {
  return backend().message(text, style, title);
}

QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  // Cancel and an accepted empty text look the same here; a caller that must tell them apart needs
  // backend().input.
  return backend().input(prompt, title, defaultText).value_or(QString());
}

int ScriptedDialogs::message(const QString& text, int style, const QString& title) {
  shown.push_back({QStringLiteral("message"), text, title, style, {}});
  if (messageAnswers.empty()) {
    // With no answer queued, a yes/no question takes its default button: YesNo with DefaultButton2
    // is 260, which leaves 4 for the buttons and gives No. A question with OK and Cancel gives OK
    // whatever its default.
    const int buttons = style & 0x0F;
    if (buttons == YesNo || buttons == YesNoCancel)
      return (style & DefaultButton2) ? IdNo : IdYes;
    return IdOk;
  }
  // A queued answer is returned as it is, without a check that the box has such a button.
  int a = messageAnswers.front();
  messageAnswers.pop_front();
  return a;
}

std::optional<QString> ScriptedDialogs::input(const QString& prompt, const QString& title,
                                              const QString& defaultText) {
  shown.push_back({QStringLiteral("input"), prompt, title, 0, defaultText});
  // An empty queue accepts the default text; a queued nullopt stands for Cancel.
  if (inputAnswers.empty()) return defaultText;
  const bool cancelled = !inputAnswers.front().has_value();
  // Copied before pop_front, which destroys the queued element.
  const QString text = inputAnswers.front().value_or(QString());
  inputAnswers.pop_front();
  if (cancelled) return std::nullopt;
  return text;
}

std::optional<FileAnswer> fileDialog(const FileRequest& request) {
  return backend().file(request);
}

std::optional<QString> folderDialog(QWidget* owner, const QString& title,
                                    const QString& startFolder) {
  return backend().folder(owner, title, startFolder);
}

std::vector<FilterPair> parseFilter(const QString& filter) {
  // "AVI\0*.avi;*.mpg\0" splits into "AVI", "*.avi;*.mpg" and an empty part. Empty parts at the
  // end are only terminators; left in, two of them would form a blank pair.
  QStringList parts = filter.split(QChar(0));
  while (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
  std::vector<FilterPair> out;
  // Stops before a last description that has no patterns, so it is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    out.push_back({parts[i], parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)});
  return out;
}

std::optional<FileAnswer> ScriptedDialogs::file(const FileRequest& r) {
  Shown s;
  s.kind = r.save ? QStringLiteral("save") : QStringLiteral("open");
  s.text = s.title = r.title;
  s.defaultText = r.folder;
  shown.push_back(s);
  // The whole request is kept as well, because Shown has no place for the filter, its index or the
  // proposed name.
  fileRequests.push_back(r);
  // An empty queue means Cancel here, unlike in input, as there is no default answer to accept.
  if (fileAnswers.empty()) return std::nullopt;
  const bool cancelled = !fileAnswers.front().has_value();
  const FileAnswer a = fileAnswers.front().value_or(FileAnswer{});
  fileAnswers.pop_front();
  if (cancelled) return std::nullopt;
  return a;
}

std::optional<QString> ScriptedDialogs::folder(QWidget*, const QString& title,
                                               const QString& startFolder) {
  Shown s;
  s.kind = QStringLiteral("folder");
  s.text = s.title = title;
  s.defaultText = startFolder;
  shown.push_back(s);
  // As with files, an empty queue means Cancel.
  if (folderAnswers.empty()) return std::nullopt;
  const bool cancelled = !folderAnswers.front().has_value();
  const QString a = folderAnswers.front().value_or(QString());
  folderAnswers.pop_front();
  if (cancelled) return std::nullopt;
  return a;
}

QStringList ScriptedDialogs::texts() const {
  QStringList out;
  for (const auto& s : shown) out << s.text;
  return out;
}

}  // namespace platform::dialogs
