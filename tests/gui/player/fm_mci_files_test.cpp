// The main window's file list on sandbox drives: choosing and replaying, the shuffle subset
// with its file, deleting the current video.
#include "player/app/QUORVIX.h"
#include "player/windows/Fm_MCI.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "tests/fixtures/clip_writer.h"
#include "tests/unit/mci/clips.h"
#include "player/parts/FileList.h"
#include "tests/unit/drives/drive_sandbox.h"

#include "tests/support/menu_items.h"
#include "tests/support/widget_app.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>

using namespace player;
using platform::dialogs::IdNo;
using platform::dialogs::IdYes;

namespace {

class FileList : public drivetest::DriveSandbox {
 protected:
  static void SetUpTestSuite() { testsupport::widgetApp(); }
  void SetUp() override {
    insert('C');
    insert('R');
    // P: holds the program folder, so that the settings file can be written.
    setTable(driveSection('C', "FIX") + driveSection('R', "FIX") + "ReadOnly=1\r\n" +
             "[P]\r\nFolder=" + box.file("prog") + "\r\nKind=FIX\r\n");
    for (const char* n : {"V/a.AVI", "V/b.avi"}) clip('C', n);
    write('C', "V/c.txt");
    window = std::make_unique<Fm_MCI>(session);
    window->onLoopLeft = [](int) {};
    window->Form_Load();
    window->runLoop();
  }
  void TearDown() override { window->close(); }
  void clip(char drive, const QString& relative) {
    fixtures::ClipSpec params;
    params.frames = 200;
    box.mkdir(QString("drive_%1/").arg(drive) + relative.left(relative.lastIndexOf('/')));
    ASSERT_TRUE(fixtures::writeClip(host(drive, relative), params));
  }
  QStringList names(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  // A drop: the drag comes in, then the file is let go. Whether the drag was accepted.
  bool dropFile(const QString& hostPath) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(hostPath)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &drop);
    return enter.isAccepted();
  }
  bool playing(const QString& path) {
    return window->Tex_AVI->text() == path && window->play.deviceState == kDevicePlaying;
  }
  // The file dialog (offering filter) opens C:\V\picked, then a drop opens C:\V\dropped.
  void dialogAndDrop(const QString& picked, const QString& filter, const QString& dropped) {
    dialogs.fileAnswers.push_back(platform::dialogs::FileAnswer{"C:\\V\\" + picked});
    window->Cmd_FILE_Click();
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_TRUE(dialogs.fileRequests[0].filter.contains(filter));
    ASSERT_TRUE(testsupport::waitFor([&] { return playing("C:\\V\\" + picked); }));
    EXPECT_TRUE(dropFile(host('C', "V/" + dropped)));
    ASSERT_TRUE(testsupport::waitFor([&] { return playing("C:\\V\\" + dropped); }));
  }

  platform::dialogs::ScriptedDialogs dialogs;
  Session session{realMciBackend(), StartFlags{}};
  std::unique_ptr<Fm_MCI> window;
};

TEST_F(FileList, ListsTheVideosAndChoosingOnePlaysOrRestartsIt) {
  window->select_new_file("C:\\v\\A.avi");
  EXPECT_EQ(names(window->File1), (QStringList{"a.AVI", "b.avi"}));
  ASSERT_TRUE(testsupport::waitFor([&] { return playing("C:\\v\\a.AVI"); }));
  window->File1->setCurrentRow(1);
  ASSERT_TRUE(testsupport::waitFor([&] { return playing("C:\\v\\b.avi") && window->play.position >= 20; }));
  // Choosing the playing video again starts it from the beginning.
  window->select_new_file("C:\\V\\b.avi");
  EXPECT_TRUE(testsupport::waitFor([&] { return window->play.position < 10; }));
  EXPECT_TRUE(playing("C:\\V\\b.avi"));
  EXPECT_EQ(common::App_INI_Read("Drive"), "C:");
  EXPECT_TRUE(dialogs.shown.empty());
}

// ".avi", ".mpg" and ".mpeg" alike, whichever way the name comes in: the file list, the file
// dialog, a drop and a path typed in.
TEST_F(FileList, MpegFilesComeInThroughEveryDoor) {
  fixtures::ClipSpec mpeg(fixtures::VideoCodec::Mpeg1, 160, 120, {25, 1}, 100);
  ASSERT_EQ(fixtures::checkSpec(mpeg), QString());
  for (const char* n : {"V/m.mpg", "V/n.MPEG"}) ASSERT_TRUE(fixtures::writeClip(host('C', n), mpeg));
  write('C', "V/o.mp4");
  window->select_new_file("C:\\V\\m.mpg");
  EXPECT_EQ(names(window->File1), (QStringList{"a.AVI", "b.avi", "m.mpg", "n.MPEG"}));
  ASSERT_TRUE(testsupport::waitFor([&] { return playing("C:\\V\\m.mpg"); }));
  EXPECT_EQ(window->windowTitle(), u"Quorvix - m.mpg"_qs);

  // The dialog offers all three and opens what is chosen; a drop opens its file.
  ASSERT_NO_FATAL_FAILURE(dialogAndDrop("n.MPEG", u"*.avi;*.mpg;*.mpeg"_qs, "m.mpg"));

  // Anything else opens nothing: the video plays on.
  window->select_new_file("C:\\V\\o.mp4");
  window->Tex_AVI->setText("C:\\V\\o.mp4");
  EXPECT_FALSE(window->Chk_PLAY->isEnabled());
  EXPECT_EQ(window->play.deviceState, kDevicePlaying);
  window->Tex_AVI->setText("C:\\V\\n.MPEG");
  EXPECT_TRUE(testsupport::waitFor([&] { return playing("C:\\V\\n.MPEG"); }));
  EXPECT_TRUE(dialogs.shown.size() == 1 && dialogs.shown[0].kind == "open");
}

// With MP4 and MKV among the kinds of the setting, a real MP4 comes in as an AVI file does;
// a kind left out of the setting opens nothing.
TEST_F(FileList, TheKindsOfTheSettingComeInThroughEveryDoor) {
  player::useVideoTypes(u"avi mp4 MKV"_qs);
  struct Back {  // the other tests take the default kinds
    ~Back() { player::useVideoTypes(QString()); }
  } back;
  ASSERT_FALSE(mcitest::makeClip(host('C', "V"),
                                 {"m.mp4", {"-c:v", "libx264", "-bf", "2", "-pix_fmt", "yuv420p"}, 250, "25", {}})
                   .isEmpty());
  write('C', "V/n.mpg");
  window->select_new_file("C:\\V\\m.mp4");
  EXPECT_EQ(names(window->File1), (QStringList{"a.AVI", "b.avi", "m.mp4"}));
  ASSERT_TRUE(testsupport::waitFor([&] { return playing("C:\\V\\m.mp4"); }));

  ASSERT_NO_FATAL_FAILURE(dialogAndDrop("b.avi", u"*.avi;*.mp4;*.mkv"_qs, "m.mp4"));

  // MPG is not among them now.
  window->Tex_AVI->setText("C:\\V\\n.mpg");
  EXPECT_FALSE(window->Chk_PLAY->isEnabled());
  EXPECT_EQ(window->play.deviceState, kDevicePlaying);
}

TEST_F(FileList, TheShuffleFileKeepsTheTicksOnceSaved) {
  window->select_new_file("C:\\V\\a.AVI");
  window->Menu_File1_Click(testsupport::itemCaptioned(window->Menu_File1, u"シャッフル対象"_qs));
  ASSERT_TRUE(window->List_FILE1->isVisible() || !window->isVisible());
  ASSERT_EQ(window->List_FILE1->count(), 2);
  window->List_FILE1->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(window->videoList().ticked(), QStringList{"b.avi"});
  EXPECT_FALSE(QFile::exists(host('C', "V/Shuffle.txt")));  // not saved yet: nothing written
  window->Menu_List_FILE1_Click(testsupport::itemCaptioned(window->Menu_List_FILE1, u"設定を保存する"_qs));
  EXPECT_EQ(box.read("drive_C/V/Shuffle.txt"), "A.AVI\r\n");
  EXPECT_TRUE(dialogs.texts().last().startsWith(u"設定を保存しました。(C:\\V\\Shuffle.txt)"_qs));
  // From now on every change is written at once, "全部非選択" too.
  window->List_FILE1->item(0)->setCheckState(Qt::Checked);
  EXPECT_EQ(box.read("drive_C/V/Shuffle.txt"), "");
  window->Menu_List_FILE1_Click(testsupport::itemCaptioned(window->Menu_List_FILE1, u"全部非選択"_qs));
  EXPECT_EQ(box.read("drive_C/V/Shuffle.txt"), "A.AVI\r\nB.AVI\r\n");
  EXPECT_TRUE(window->videoList().ticked().isEmpty());
  // A new start reads them back.
  window->close();
  Session next{realMciBackend(), StartFlags{}};
  Fm_MCI again{next};
  again.onLoopLeft = [](int) {};
  again.Form_Load();
  again.select_new_file("C:\\V\\b.avi");
  EXPECT_EQ(again.List_FILE1->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(again.List_FILE1->item(1)->checkState(), Qt::Unchecked);
  again.Menu_List_FILE1_Click(testsupport::itemCaptioned(again.Menu_List_FILE1, u"全部選択"_qs));
  EXPECT_EQ(box.read("drive_C/V/Shuffle.txt"), "");
  again.close();
}

TEST_F(FileList, ASaveThatFailsSaysSoAndShowsNoSuccess) {
  box.mkdir("drive_C/V/Shuffle.txt");  // a folder in the file's place
  window->select_new_file("C:\\V\\a.AVI");
  window->Menu_List_FILE1_Click(testsupport::itemCaptioned(window->Menu_List_FILE1, u"設定を保存する"_qs));
  EXPECT_EQ(dialogs.texts(), QStringList{u"『C:\\V\\Shuffle.txt』に保存できません。"_qs});
}

TEST_F(FileList, DeletingTheVideoWithAndWithoutItsInfoFile) {
  write('C', "V/a.txt", "[QUORVIX]\r\nvolume= 50\r\n");
  window->select_new_file("C:\\V\\a.AVI");
  ASSERT_TRUE(testsupport::waitFor([&] { return playing("C:\\V\\a.AVI"); }));
  dialogs.messageAnswers = {IdYes, IdNo};
  window->Cmd_DEL->click();
  EXPECT_EQ(dialogs.texts().first(), u"『C:\\V\\a.AVI』と『C:\\V\\a.txt』を削除します"_qs);
  EXPECT_FALSE(QFile::exists(host('C', "V/a.AVI")));
  EXPECT_FALSE(QFile::exists(host('C', "V/a.txt")));
  EXPECT_EQ(names(window->File1), QStringList{"b.avi"});
  ASSERT_TRUE(testsupport::waitFor([&] { return playing("C:\\V\\b.avi"); }));
  // The last one: the list empties and the file dialog opens.
  dialogs.shown.clear();
  dialogs.messageAnswers = {IdYes, IdNo};
  window->Cmd_DEL->click();
  EXPECT_EQ(dialogs.texts().first(), u"『C:\\V\\b.avi』を削除します"_qs);
  EXPECT_FALSE(QFile::exists(host('C', "V/b.avi")));
  EXPECT_EQ(window->File1->count(), 0);
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs.fileRequests[0].title, u"再生ファイルの指定"_qs);
  EXPECT_TRUE(QFile::exists(host('C', "V/c.txt")));
}

// The volume saved is playback's, whatever a label shows; the rest of the file stays.
TEST_F(FileList, TheVolumeSavedIsPlaybacksValue) {
  write('C', "V/a.txt", "[AVI]\r\nedit=x\r\n[QUORVIX]\r\nvolume= 50\r\nstart=3\r\n");
  window->select_new_file("C:\\V\\a.AVI");
  ASSERT_TRUE(testsupport::waitFor([&] { return playing("C:\\V\\a.AVI"); }));
  EXPECT_EQ(window->Lab_VOL->text(), u"50"_qs);
  window->HScroll_VOL->setValue(73);
  EXPECT_EQ(window->Lab_VOL->text(), u"73"_qs);
  window->Lab_VOL->setText(u"999"_qs);  // a label is no state
  ASSERT_TRUE(window->Cmd_VOL_SAVE->isEnabled());
  window->Cmd_VOL_SAVE->click();
  QFile saved(host('C', "V/a.txt"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), QByteArray("[AVI]\r\nedit=x\r\n[QUORVIX]\r\nvolume=73\r\nstart=3\r\n"));
  EXPECT_FALSE(window->Cmd_VOL_SAVE->isEnabled());
  EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(FileList, AReadOnlyVideoOrDriveIsNotDeleted) {
  QFile::setPermissions(host('C', "V/b.avi"), QFile::ReadOwner);
  window->select_new_file("C:\\V\\b.avi");
  dialogs.messageAnswers = {IdNo};
  window->Cmd_DEL->click();
  EXPECT_TRUE(dialogs.texts().last().endsWith(u"読取専用属性を解除しますか？"_qs));
  EXPECT_TRUE(QFile::exists(host('C', "V/b.avi")));
  clip('R', "W/r.avi");
  window->select_new_file("R:\\W\\r.avi");
  ASSERT_TRUE(testsupport::waitFor([&] { return playing("R:\\W\\r.avi"); }));
  window->Cmd_DEL->click();
  EXPECT_EQ(dialogs.texts().last(), u"ファイル削除不可のメディアです"_qs);
  EXPECT_TRUE(QFile::exists(host('R', "W/r.avi")));
}

TEST_F(FileList, AFailedDeleteKeepsTheInfoFileAndTheVideoPlaysOn) {
  write('C', "V/a.txt", "[QUORVIX]\r\nvolume= 50\r\n");
  window->select_new_file("C:\\V\\a.AVI");
  ASSERT_TRUE(testsupport::waitFor([&] { return playing("C:\\V\\a.AVI"); }));
  // Answering the second question, something puts a folder in the video's place.
  struct Swap : platform::dialogs::ScriptedDialogs {
    std::function<void()> atSecond;
    int message(const QString& t, int s, const QString& title) override {
      if (title == u"再確認"_qs && atSecond) atSecond();
      return ScriptedDialogs::message(t, s, title);
    }
  } swap;
  swap.messageAnswers = {IdYes, IdNo};
  swap.atSecond = [&] {
    QFile::rename(host('C', "V/a.AVI"), host('C', "V/moved.bin"));
    box.mkdir("drive_C/V/a.AVI/inside");
  };
  window->Cmd_DEL->click();
  EXPECT_EQ(swap.texts().last(), u"『C:\\V\\a.AVI』を削除できませんでした。"_qs);
  EXPECT_TRUE(QFile::exists(host('C', "V/a.txt")));
}

TEST_F(FileList, AMaximisedWindowPlaysFullScreen) {
  window->show();
  window->showMaximized();
  EXPECT_TRUE(testsupport::waitFor([&] { return window->play.windowMode == kFull; }));
  EXPECT_TRUE(window->Opt_WIN[kFull]->isChecked());
  EXPECT_TRUE(testsupport::waitFor([&] { return !window->isMaximized(); }));
}

TEST_F(FileList, ThePanelOpensInTwoStepsAndTheDrawerSnapsBack) {
  window->select_new_file("C:\\V\\a.AVI");
  ASSERT_TRUE(testsupport::waitFor([&] { return playing("C:\\V\\a.AVI"); }));
  const int closed = window->height();
  window->Cmd_SMALL_Click(0);
  EXPECT_EQ(window->Cmd_SMALL[0]->text(), u"▲"_qs);
  const int half = window->height();
  window->Cmd_SMALL_Click(1);
  EXPECT_LT(closed, half);
  EXPECT_LT(half, window->height());
  EXPECT_EQ(window->File1->y(), window->Frame4->y());
  EXPECT_EQ(window->File1->x(), window->Pic_HIKIDASI->x() + 8);
  EXPECT_EQ(window->List_FILE1->geometry(), window->File1->geometry());
  EXPECT_GT(window->File1->height(), 20);
}

}  // namespace
