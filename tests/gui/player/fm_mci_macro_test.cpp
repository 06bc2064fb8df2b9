// The macro play mode in the main window with the real device on the offscreen platform: a
// macro beside the clip plays 10 to 20, holds frame 25 for a second, plays 40 back to 30 and
// ends the player; the device's positions over time show each step.
#include "common/File_Manage.h"
#include "player/app/QUORVIX.h"
#include "player/engine/Settings.h"
#include "player/windows/Fm_MCI.h"
#include "player/windows/Form_EDIT.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "tests/fixtures/clip_writer.h"
#include "tests/support/sandbox.h"
#include "window_test.h"
#include "tests/support/widget_app.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <iostream>

using namespace player;

namespace {

struct Sample {
  qint64 ms;
  int position;
};

TEST(MacroWindow, PlaysStopsPlaysBackAndExits) {
  testsupport::widgetApp();
  testsupport::SandBoxDir box;
  platform::setProgramIdentity(box.path(), QStringLiteral("QUORVIX"));
  platform::dialogs::ScriptedDialogs dialogs;
  fixtures::ClipSpec params;
  params.frames = 60;
  const QString clip = box.file(QStringLiteral("clip.avi"));
  ASSERT_TRUE(fixtures::writeClip(clip, params));
  box.write(QStringLiteral("clip.mcr"),
            platform::codepage::toCp932(QStringLiteral(
                "; 10 to 20, hold 25, 40 back to 30\r\nPLAY 10 TO 20\r\nSTOP 1 AT 25\r\n"
                "PLAY 40 TO 30\r\nEXIT\r\n")));
  {
    Session session{realMciBackend(), StartFlags{}};
    Fm_MCI window{session};
    std::optional<int> leftWith;
    window.onLoopLeft = [&](int code) { leftWith = code; };
    window.Form_Load();
    window.choosePlayMode(4);
    window.runLoop();
    window.select_new_file(platform::paths::toWindows(clip));
    ASSERT_TRUE(testsupport::waitFor([&] { return window.play.loopState == kMacroStep; }));
    EXPECT_EQ(window.macroEditor()->Tex->toPlainText().count(u'\n'), 5);

    std::vector<Sample> samples;
    QElapsedTimer clock;
    clock.start();
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
      if (window.play.deviceState >= kOpenStopped && !window.play.quit)
        samples.push_back({clock.elapsed(),
                           session.mci.MCI_Status(QStringLiteral("position")).toInt()});
    });
    sampler.start(10);
    window.Mac_Play();
    ASSERT_TRUE(testsupport::waitFor([&] { return leftWith.has_value(); }, std::chrono::seconds(20)));
    EXPECT_EQ(*leftWith, 0);
    EXPECT_TRUE(dialogs.shown.empty());

    // The positions as they changed, "ms:frame", shown when a check fails (or QO_TRACE is set).
    QString trace;
    for (std::size_t i = 0; i < samples.size(); ++i)
      if (i == 0 || samples[i].position != samples[i - 1].position)
        trace += QStringLiteral("%1:%2 ").arg(samples[i].ms).arg(samples[i].position);
    SCOPED_TRACE(trace.toStdString());
    if (qEnvironmentVariableIsSet("QO_TRACE")) std::cout << trace.toStdString() << std::endl;

    // The three steps in order: up through 10..20, a hold at 25, down from 40 to about 30.
    const auto first = [&](std::size_t from, auto pred) {
      std::size_t i = from;
      while (i < samples.size() && !pred(samples[i].position)) ++i;
      return i;
    };
    const std::size_t up = first(0, [](int p) { return p >= 10 && p <= 20; });
    const std::size_t hold = first(up, [](int p) { return p == 25; });
    const std::size_t back = first(hold, [](int p) { return p >= 35 && p <= 40; });
    ASSERT_LT(back, samples.size());
    std::size_t holdEnd = hold;
    while (holdEnd + 1 < samples.size() && samples[holdEnd + 1].position == 25) ++holdEnd;
    EXPECT_GE(samples[holdEnd].ms - samples[hold].ms, 800);
    EXPECT_LT(samples[holdEnd].ms - samples[hold].ms, 1500);
    int lowest = 60;
    for (std::size_t i = back; i < samples.size(); ++i) lowest = std::min(lowest, samples[i].position);
    EXPECT_LE(lowest, 31);
    EXPECT_GE(lowest, 26);
    for (std::size_t i = back + 1; i < samples.size(); ++i)
      EXPECT_LE(samples[i].position, samples[i - 1].position) << "at " << samples[i].ms << " ms";
  }
  platform::setProgramIdentity({}, {});
}

class MacroChoice : public playertest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window.onLoopLeft = [this](int code) { leftWith = code; };
    window.Form_Load();
    window.runLoop();
  }
  void TearDown() override {
    window.close();
    WindowTest::TearDown();
  }
  // A clip of 60 frames, with its macro when one is given; its Windows path.
  QString clip(const QString& name, const QString& macro = {}) {
    fixtures::ClipSpec params;
    params.frames = 60;
    EXPECT_TRUE(fixtures::writeClip(box.file(name + QStringLiteral(".avi")), params));
    if (!macro.isEmpty()) box.write(name + QStringLiteral(".mcr"), platform::codepage::toCp932(macro));
    return platform::paths::toWindows(box.file(name + QStringLiteral(".avi")));
  }
  QString macroOf(const QString& name) {
    return platform::paths::toWindows(box.file(name + QStringLiteral(".mcr")));
  }
  void playUntilOpen(const QString& path) {
    window.select_new_file(path);
    ASSERT_TRUE(testsupport::waitFor([&] {
      return window.windowTitle().endsWith(path.mid(path.lastIndexOf(u'\\') + 1)) &&
             window.play.deviceState == kDevicePlaying;
    }));
  }

  Session session{realMciBackend(), StartFlags{}};
  Fm_MCI window{session};
  std::optional<int> leftWith;
};

// "Macro" chosen on a video that plays: that video's macro runs and the editor holds it; on a
// video without one the editor opens on a new one, and OK writes that video's file.
TEST_F(MacroChoice, ChoosingMacroTakesTheOpenVideosMacroAndOkWritesItsFile) {
  const QString a = clip(QStringLiteral("a"), QStringLiteral("MESSAGE from a\r\nSTOP 0.5 AT 5\r\n"));
  const QString b = clip(QStringLiteral("b"));
  playUntilOpen(a);
  // The comment line panned sideways comes home.
  window.commentHome_ = window.Lab_CMT->x();
  window.Lab_CMT->move(window.commentHome_ - 40, window.Lab_CMT->y());
  window.Opt_NEXT[4]->click();
  EXPECT_EQ(window.Lab_CMT->x(), window.commentHome_);
  Form_EDIT* editor = window.macroEditor();
  EXPECT_EQ(editor->macroFile(), macroOf(QStringLiteral("a")));
  EXPECT_EQ(editor->Lab_FNAM->text(), macroOf(QStringLiteral("a")));
  EXPECT_TRUE(editor->macroText().startsWith(QStringLiteral("MESSAGE from a")));
  EXPECT_FALSE(editor->isVisible());
  // a's macro runs: its message reaches the comment line.
  EXPECT_TRUE(testsupport::waitFor([&] { return window.Lab_CMT->text() == QStringLiteral("FROM A"); }));

  window.Opt_NEXT[0]->click();
  playUntilOpen(b);
  int edits = 0;
  QObject::connect(window.Cmd_AB_SAVE, &QPushButton::clicked, [&] { ++edits; });
  window.Opt_NEXT[4]->click();
  EXPECT_EQ(edits, 1);  // one click, one "EDIT"
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->macroFile(), macroOf(QStringLiteral("b")));
  EXPECT_FALSE(editor->macroText().contains(QStringLiteral("MESSAGE")));
  editor->Tex->setPlainText(QStringLiteral("MESSAGE from b"));
  editor->Cmd_Click(5);  // OK
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(box.read(QStringLiteral("b.mcr")), QByteArray("MESSAGE from b\r\n"));
  EXPECT_EQ(box.read(QStringLiteral("a.mcr")), QByteArray("MESSAGE from a\r\nSTOP 0.5 AT 5\r\n"));
  EXPECT_TRUE(window.Opt_NEXT[4]->styleSheet().contains(QStringLiteral("#0000ff")));
  EXPECT_TRUE(dialogs.shown.empty());
}

// EXIT ends the player as closing its window does: what the window keeps is written.
TEST_F(MacroChoice, ExitWritesWhatClosingTheWindowWrites) {
  const QString a = clip(QStringLiteral("a"), QStringLiteral("EXIT\r\n"));
  window.Cmd_SMALL_Click(0);  // the panel open
  window.Pic_HIKIDASI->move(200, window.Pic_HIKIDASI->y());
  for (QAction* act : window.Menu_Lab_CMT->actions())
    if (act->text() == QStringLiteral("ファイル情報")) act->trigger();
  window.choosePlayMode(4);
  window.select_new_file(a);
  ASSERT_TRUE(testsupport::waitFor([&] { return window.play.loopState == kMacroStep; }));
  window.Mac_Play();
  ASSERT_TRUE(testsupport::waitFor([&] { return leftWith.has_value(); }));
  EXPECT_EQ(*leftWith, 0);
  EXPECT_EQ(common::App_INI_Read(settings::kPanel), QStringLiteral("1"));
  EXPECT_EQ(common::App_INI_Read(settings::kFlistLeft).trimmed(), QString::number(200 * 15));
  EXPECT_EQ(common::App_INI_Read(settings::kStatus).trimmed(), QStringLiteral("2"));
  EXPECT_EQ(common::App_INI_Read(settings::kTimeUnit).trimmed(), QStringLiteral("0"));
  EXPECT_FALSE(common::App_INI_Read(settings::kTop).isEmpty());
  EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
