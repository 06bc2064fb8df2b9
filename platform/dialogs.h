#pragma once
// Modal questions and messages. Program logic calls these free functions; the backend is a
// Qt dialog in the programs (dialogs_qt.cpp) and a scripted double in tests, which answers from a queue and
// records the exact texts shown.
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

class QWidget;

namespace platform::dialogs {

// Message box styles and answers, numbered as the system numbers them.
enum Style : int {
  OkOnly = 0,
  OkCancel = 1,
  YesNoCancel = 3,
  YesNo = 4,
  Critical = 16,
  Question = 32,
  Exclamation = 48,
  Information = 64,
  DefaultButton2 = 256,
};
enum Answer : int { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };

struct Shown {
  QString kind;  // "message", "input", "open", "save" or "folder"
  QString text;  // the message or the prompt; a file or folder dialog's title
  QString title;
  int style = 0;
  QString defaultText;  // a file or folder dialog's start folder
};

// The open and save dialogs. Paths are Windows paths. filter is the system's form:
// description and pattern pairs separated by NUL characters ("AVI\0*.avi;*.mpg\0").
struct FileRequest {
  QWidget* owner = nullptr;
  bool save = false;  // save: the file may be new, an existing one is confirmed first
  QString title;      // empty: the dialog's own title
  QString filter;
  int filterIndex = 1;
  QString folder;     // the folder shown first
  QString fileName;   // the name proposed
};
struct FileAnswer {
  QString file;  // a Windows path
  int filterIndex = 1;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual int message(const QString& text, int style, const QString& title) = 0;
  // nullopt for Cancel.
  virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                       const QString& defaultText) = 0;
  // nullopt for Cancel.
  virtual std::optional<FileAnswer> file(const FileRequest&) { return std::nullopt; }
  // The folder chooser; a Windows path. nullopt for Cancel.
  virtual std::optional<QString> folder(QWidget* /*owner*/, const QString& /*title*/,
                                        const QString& /*startFolder*/) {
    return std::nullopt;
  }
};

// Installs a backend (not owned); nullptr restores the default one.
void setBackend(Backend* backend);
// The default backend (not owned): the Qt dialogs once a program has called useQtDialogs();
// before that (and in window-free tools), texts go to standard error and nothing is chosen.
void setDefaultBackend(Backend* backend);
// The real Qt dialogs as the default (platform_ui; needs a QApplication).
void useQtDialogs();
Backend& backend();

// Shows a message box; returns the answer. An empty title shows the program's name.
int msgBox(const QString& text, int style = OkOnly, const QString& title = {});
// Shows an input box; Cancel gives the empty text, as the system's input box does.
QString inputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});

// Shows the open or save dialog.
std::optional<FileAnswer> fileDialog(const FileRequest& request);
// Shows the folder chooser, starting at startFolder when it is not empty.
std::optional<QString> folderDialog(QWidget* owner, const QString& title, const QString& startFolder);

// Description and pattern pairs of a filter in the system's form; patterns split at ";".
struct FilterPair {
  QString description;
  QStringList patterns;
};
std::vector<FilterPair> parseFilter(const QString& filter);

// The double for tests: answers from queues (OK / the default text / Cancel for file and
// folder dialogs when empty) and records.
class ScriptedDialogs : public Backend {
 public:
  ScriptedDialogs() { setBackend(this); }
  ~ScriptedDialogs() override { setBackend(nullptr); }

  std::deque<int> messageAnswers;
  std::deque<std::optional<QString>> inputAnswers;
  std::deque<std::optional<FileAnswer>> fileAnswers;
  std::deque<std::optional<QString>> folderAnswers;
  std::vector<Shown> shown;
  std::vector<FileRequest> fileRequests;  // every open and save dialog shown, in order

  int message(const QString& text, int style, const QString& title) override;
  std::optional<QString> input(const QString& prompt, const QString& title,
                               const QString& defaultText) override;
  std::optional<FileAnswer> file(const FileRequest& request) override;
  std::optional<QString> folder(QWidget* owner, const QString& title,
                                const QString& startFolder) override;
  QStringList texts() const;  // the texts of everything shown, in order
};

}  // namespace platform::dialogs
