#pragma once
// The progress dialog of a file operation: what is being worked on, a bar, and a cancel button.
#include "platform/fileop.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace platform::files {

class FileProgressDialog : public QDialog {
  Q_OBJECT
 public:
  // The job must be started; the dialog drives its steps from the event loop and does not own it.
  FileProgressDialog(FileJob& job, QWidget* owner = nullptr);

  QPushButton* cancelButton() const { return cancel_; }
  QProgressBar* bar() const { return bar_; }

 protected:
  void reject() override;  // Esc and the close box cancel, as the button does

 private:
  void runStep();

  FileJob& job_;
  QLabel* name_;
  QProgressBar* bar_;
  QPushButton* cancel_;
  QTimer* timer_;
};

// Starts the job and runs it in the dialog (modal to owner); returns the job's result.
int runWithProgress(FileJob& job, QWidget* owner);
// Makes runJob show this dialog (needs a QApplication).
void useProgressDialogs();

}  // namespace platform::files
