// The progress dialog of File_Copy_Anim, drawn offscreen.
#include "common/File_Manage.h"
#include "platform/dialogs.h"
#include "platform/fileprogress.h"
#include "platform/qtservices.h"

#include "drive_sandbox.h"
#include "tests/support/widget_app.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace files = platform::files;

namespace {

class ProgressDialog : public drivetest::DriveSandbox {
 protected:
  // Runs once before the first test of the suite, because Qt needs its application object before
  // any widget is made.
  static void SetUpTestSuite() {
    testsupport::widgetApp();
    platform::useQtServices();
  }
  platform::dialogs::ScriptedDialogs dialogs;
};

TEST_F(ProgressDialog, CopiesInTheDialogAndCloses) {
  insert('C');
  setTable(driveSection('C', "FIX"));
  // The 17 bytes beyond 3 MiB make the size odd, so no even chunk size divides it and the last
  // chunk is a partial one.
  write('C', "V/clip.avi", QByteArray(3 * 1024 * 1024 + 17, 'c'));
  EXPECT_EQ(common::File_Copy_Anim(nullptr, "COPY", "C:\\V\\clip.avi", "C:\\W\\clip.avi"), 0);
  EXPECT_EQ(QFileInfo(host('C', "W/clip.avi")).size(), 3 * 1024 * 1024 + 17);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ProgressDialog, TheCancelButtonStopsTheCopy) {
  const QString source = box.write("src/big.avi", QByteArray(1024 * 1024, 'b'));
  files::FileJob job(files::Operation::Copy, source, box.mkdir("dst"));
  // 1 MiB in 1 KiB chunks takes 1024 of them, leaving the timer many chances to fire before the
  // copy ends.
  job.setChunkBytes(1024);
  int barWhenCancelled = -1;
  QString title;
  // Once the dialog shows progress, press its cancel button as the user would.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* d = qobject_cast<files::FileProgressDialog*>(QApplication::activeModalWidget());
    // The cast gives null while no progress dialog is the active modal widget; once
    // barWhenCancelled is set, later ticks return here, so the button is clicked once.
    if (!d || d->bar()->value() < 10 || barWhenCancelled >= 0) return;
    barWhenCancelled = d->bar()->value();
    title = d->windowTitle();
    d->cancelButton()->click();
  });
  // Started before runWithProgress, which returns only when the job is over; the ticks arrive
  // while it runs.
  poll.start(1);
  EXPECT_EQ(files::runWithProgress(job, nullptr), files::Cancelled);
  // Still -1 if the button was never pressed.
  EXPECT_GE(barWhenCancelled, 10);
  EXPECT_LT(barWhenCancelled, 1000);
  EXPECT_EQ(title, QString::fromUtf16(u"コピーしています..."));
  EXPECT_FALSE(QFileInfo::exists(box.file("dst/big.avi")));
  // QDir::Hidden also catches a partial file left under a dot name.
  EXPECT_TRUE(QDir(box.file("dst")).entryList(QDir::Hidden | QDir::Files).isEmpty());
}

}  // namespace
