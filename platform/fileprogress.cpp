/*
 * Shows a running job in a modal dialog and drives it from there. A zero-interval timer calls
 * runStep(), which does one job step and refreshes the name and the bar, until the job reports its
 * end and the dialog closes. Cancelling only sets a flag in the job, so the dialog stays up until
 * the next step has acted on it.
 */
#include "platform/fileprogress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace platform::files {
namespace {

QString titleOf(Operation op) {
  switch (op) {
    case Operation::Move: return QStringLiteral("移動しています...");
    case Operation::Copy: return QStringLiteral("コピーしています...");
    case Operation::Delete: return QStringLiteral("削除しています...");
    case Operation::Rename: return QStringLiteral("名前を変更しています...");
  }
  return QString();
}

}  // namespace

// The timer starts here, but no step runs before an event loop does. The job is held by reference
// and must outlive the dialog.
FileProgressDialog::FileProgressDialog(FileJob& job, QWidget* owner)
    : QDialog(owner), job_(job), name_(new QLabel(this)), bar_(new QProgressBar(this)),
      cancel_(new QPushButton(QStringLiteral("キャンセル"), this)), timer_(new QTimer(this)) {
  setWindowTitle(titleOf(job.operation()));
  setModal(true);
  // Thousandths of the work: a progress of 0.25 shows as 250.
  bar_->setRange(0, 1000);
  name_->setMinimumWidth(360);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(name_);
  layout->addWidget(bar_);
  layout->addWidget(cancel_, 0, Qt::AlignRight);
  connect(cancel_, &QPushButton::clicked, this, &FileProgressDialog::reject);
  // One step per pass of the event loop: the window stays responsive, the machine idle after.
  timer_->setInterval(0);
  connect(timer_, &QTimer::timeout, this, &FileProgressDialog::runStep);
  timer_->start();
}

// The base class is not called, since closing here would stop the steps before the job had cleaned
// up.
void FileProgressDialog::reject() { job_.cancel(); }

void FileProgressDialog::runStep() {
  const bool more = job_.step();
  name_->setText(job_.currentName());
  bar_->setValue(int(job_.progress() * 1000));
  if (!more) {
    timer_->stop();
    done(job_.result() == Success ? Accepted : Rejected);
  }
}

int runWithProgress(FileJob& job, QWidget* owner) {
  // The confirmations appear before the dialog exists, and a job that is refused or already done
  // by a rename never shows it.
  if (!job.start()) return job.result();
  FileProgressDialog dialog(job, owner);
  dialog.exec();
  return job.result();
}

}  // namespace platform::files

namespace platform::files {

void useProgressDialogs() { setJobPresenter(&runWithProgress); }

}  // namespace platform::files
