// The main window as assistive tools see it: the position label and the comment line give
// their text (a few names a second while playing, always the last), and a play or window mode
// chosen through the accessibility bus acts as a click does.
#include "player/app/QUORVIX.h"
#include "player/windows/Fm_MCI.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "tests/fixtures/clip_writer.h"
#include "tests/support/sandbox.h"
#include "window_test.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>

using namespace player;
using namespace Qt::Literals::StringLiterals;

namespace {

// The name-change events sent, per object.
std::map<QObject*, int>& nameEvents() {
  static std::map<QObject*, int> events;
  return events;
}

}  // namespace

// Every accessibility event of this program, Qt's own included, comes here: this definition
// stands in for the library's, which sends nothing while no reader listens (as in a test).
void QAccessible::updateAccessibility(QAccessibleEvent* event) {
  if (event->type() == QAccessible::NameChanged) ++nameEvents()[event->object()];
}

namespace {

class Assistive : public playertest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window.onLoopLeft = [](int) {};
    // The names passed on to assistive tools (each with its name-change event).
    window.spokenPos->said = [this](const QString&) { ++posNamings; };
    window.spokenCmt->said = [this](const QString&) { ++cmtNamings; };
    window.Form_Load();
    window.runLoop();
  }
  void TearDown() override {
    window.close();
    WindowTest::TearDown();
  }
  QString clip() {
    fixtures::ClipSpec params(fixtures::VideoCodec::Mjpeg, 160, 120, {25, 1}, 500);
    const QString path = box.file(u"clip.avi"_s);
    EXPECT_TRUE(fixtures::writeClip(path, params));
    return platform::paths::toWindows(path);
  }
  static QString heard(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
  }
  static void act(QWidget* w, const QString& action) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    ASSERT_TRUE(a && a->actionInterface());
    ASSERT_TRUE(a->actionInterface()->actionNames().contains(action));
    a->actionInterface()->doAction(action);
  }

  Session session{realMciBackend(), StartFlags{}};
  Fm_MCI window{session};
  int posNamings = 0;
  int cmtNamings = 0;
};

TEST_F(Assistive, ThePositionAndTheCommentLineAreHeardWithTheirText) {
  // At set-up the position label shows the version, and is heard with it.
  EXPECT_TRUE(QRegularExpression(u"^Ver \\d+\\.\\d+\\.\\d+$"_s).match(window.Lab_POS->text()).hasMatch())
      << window.Lab_POS->text().toStdString();
  EXPECT_TRUE(testsupport::waitFor([&] { return heard(window.Lab_POS) == u"位置 "_s + window.Lab_POS->text(); }))
      << heard(window.Lab_POS).toStdString() << "|" << window.Lab_POS->text().toStdString();

  // A storm of positions (the wheel, a drag on the bar): a few names, the last one heard.
  posNamings = 0;
  QElapsedTimer storm;
  storm.start();
  for (int i = 0; i < 300; ++i) window.spokenPos->setText(QString::number(i) + u" / 500"_s);
  const qint64 ms = storm.elapsed();
  EXPECT_LE(posNamings, 1 + ms / kSpokenGapMs);
  EXPECT_TRUE(testsupport::waitFor([&] { return heard(window.Lab_POS) == u"位置 299 / 500"_s; }));
  EXPECT_GE(posNamings, 1);
  EXPECT_LE(posNamings, 2 + ms / kSpokenGapMs);

  window.spokenCmt->setText(u"hello"_s);
  EXPECT_TRUE(testsupport::waitFor([&] { return heard(window.Lab_CMT) == u"コメント行 hello"_s; }));
  EXPECT_GE(cmtNamings, 1);

  // Playing, then paused: the position where it stopped is heard.
  window.select_new_file(clip());
  ASSERT_TRUE(testsupport::waitFor([&] {
    return window.play.deviceState == kDevicePlaying && window.play.position >= 10;
  }));
  window.Chk_PLAY->click();
  EXPECT_TRUE(window.Lab_POS->text().contains(u" / 500"_s));
  EXPECT_TRUE(testsupport::waitFor([&] { return heard(window.Lab_POS) == u"位置 "_s + window.Lab_POS->text(); }));
  EXPECT_TRUE(testsupport::waitFor([&] { return heard(window.Lab_CMT) == u"コメント行 "_s + window.Lab_CMT->text(); }));
}

// What a screen reader is sent: one name-change event for each name passed on.
TEST_F(Assistive, EachNameReachesTheReaderOnce) {
  nameEvents().clear();
  posNamings = cmtNamings = 0;
  for (int i = 0; i < 3; ++i) {
    const int before = posNamings;
    window.spokenPos->setText(QString::number(i) + u" / 9"_s);
    window.spokenCmt->setText(u"line "_s + QString::number(i));
    ASSERT_TRUE(testsupport::waitFor([&] { return posNamings > before; }));
  }
  ASSERT_TRUE(testsupport::waitFor([&] { return heard(window.Lab_CMT) == u"コメント行 line 2"_s; }));
  EXPECT_GE(posNamings, 3);
  EXPECT_EQ(nameEvents()[window.Lab_POS], posNamings);
  EXPECT_EQ(nameEvents()[window.Lab_CMT], cmtNamings);
}

TEST_F(Assistive, AnOptionChosenThroughTheBusActsAsAClick) {
  window.select_new_file(clip());
  ASSERT_TRUE(testsupport::waitFor([&] { return window.play.deviceState == kDevicePlaying; }));
  const QString toggle = QAccessibleActionInterface::toggleAction();
  act(window.Opt_NEXT[1], toggle);  // "Shuffle": its check list shows
  EXPECT_TRUE(window.Opt_NEXT[1]->isChecked());
  EXPECT_EQ(window.play.playMode, kShuffle);
  EXPECT_TRUE(window.List_FILE1->isVisibleTo(&window));
  act(window.Opt_NEXT[2], toggle);  // "A⇒B"
  EXPECT_EQ(window.play.playMode, kABForward);
  EXPECT_FALSE(window.List_FILE1->isVisibleTo(&window));
  EXPECT_TRUE(window.Cmd_AB[0]->isVisibleTo(&window));
  act(window.Opt_WIN[kWindow], toggle);  // "Window": the video reopens in its own window
  EXPECT_EQ(window.play.windowMode, kWindow);
  EXPECT_FALSE(window.Frame3->isEnabled());
  EXPECT_TRUE(testsupport::waitFor([&] {
    return window.play.deviceState == kDevicePlaying && !window.Pic1->isVisible();
  }));
  act(window.Opt_WIN[kFixed], toggle);
  EXPECT_EQ(window.play.windowMode, kFixed);
  EXPECT_TRUE(window.Frame3->isEnabled());
  EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
