#pragma once
// Modal questions and messages. Program logic calls these free functions; the backend is a
// Qt dialog in the programs and a scripted double in tests, which answers from a queue and
// records the exact texts shown.
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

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
  QString kind;  // "message" or "input"
  QString text;  // the message or the prompt
  QString title;
  int style = 0;
  QString defaultText;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual int message(const QString& text, int style, const QString& title) = 0;
  // nullopt for Cancel.
  virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                       const QString& defaultText) = 0;
};

// Installs a backend (not owned); nullptr restores the Qt one.
void setBackend(Backend* backend);
Backend& backend();

// Shows a message box; returns the answer. An empty title shows the program's name.
int msgBox(const QString& text, int style = OkOnly, const QString& title = {});
// Shows an input box; Cancel gives the empty text, as the system's input box does.
QString inputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});

// The double for tests: answers from queues (OK / the default text when empty) and records.
class ScriptedDialogs : public Backend {
 public:
  ScriptedDialogs() { setBackend(this); }
  ~ScriptedDialogs() override { setBackend(nullptr); }

  std::deque<int> messageAnswers;
  std::deque<std::optional<QString>> inputAnswers;
  std::vector<Shown> shown;

  int message(const QString& text, int style, const QString& title) override;
  std::optional<QString> input(const QString& prompt, const QString& title,
                               const QString& defaultText) override;
  QStringList texts() const;  // the texts of everything shown, in order
};

}  // namespace platform::dialogs
