// The real open and save dialogs, answered by typing into them: Windows paths go in and come
// out, the filter index is written back.
#include "common/Dialog.h"
#include "common/Key_Mouse_Manegemant.h"
#include "common/System.h"
#include "tests/unit/drives/drive_sandbox.h"

#include <QTimer>

using namespace common;

namespace {

class RealDialogs : public drivetest::DriveSandbox {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X display";
    setTable(driveSection('C', "FIX"));
    insert('C');
    write('C', "clips/a.avi");
    write('C', "clips/B.AVI");
  }
  // Types keys into the dialog titled title as soon as it shows.
  void answer(const QString& title, const QString& keys) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [=, this] {
      const WindowHandle w = Find_Wild_Window({}, title);
      if (!w) return;
      poll->stop();
      poll->deleteLater();
      typed = Send_Keys_To_Window(keys, w, 1);
    });
    poll->start(50);
  }
  bool typed = false;
};

}  // namespace

TEST_F(RealDialogs, OpenDialogTakesAndGivesWindowsPaths) {
  const QString filter = QStringLiteral("ビデオ(AVI)") + QChar(0) + "*.avi" + QChar(0) +
                         QStringLiteral("すべて") + QChar(0) + "*.*";
  int index = 0;
  answer(QStringLiteral("再生ファイルの指定"), "B.AVI{ENTER}");
  EXPECT_EQ(Open_File_Dialog(nullptr, filter, "C:\\CLIPS\\", QStringLiteral("再生ファイルの指定"), index),
            "C:\\clips\\B.AVI");
  EXPECT_TRUE(typed);
  EXPECT_EQ(index, 1);
}

TEST_F(RealDialogs, SaveDialogAcceptsANewName) {
  int index = 2;
  answer("BMP", "^a{DEL}new.bmp{ENTER}");
  EXPECT_EQ(Save_File_Dialog(nullptr, "BMP" + QString(QChar(0)) + "*.BMP", "C:\\clips\\old.bmp",
                             "BMP", index),
            "C:\\clips\\new.bmp");
  EXPECT_EQ(index, 1);  // the one filter there is
}
