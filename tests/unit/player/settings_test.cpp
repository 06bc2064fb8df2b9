/*
 * Checks how settings are stored and read back. One test writes through the settings functions and
 * compares the whole ini file after decoding it from CP932; the other gives the reader a lookup
 * over made-up keys and a fixed time. The first relies on the program identity, which outlives the
 * test, so it is set before the first write and emptied at the end.
 */
#include "player/engine/Settings.h"

#include "platform/codepage.h"
#include "platform/program.h"
#include "tests/support/sandbox.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace player;

namespace {

TEST(PlayerSettings, KeysLandInTheProgramSectionBesideTheProgram) {
  testsupport::SandBoxDir box;
  platform::setProgramIdentity(box.path(), QStringLiteral("QUORVIX"));
  settings::write(settings::kBmpSizeMode, QStringLiteral(" 1"));
  settings::write(settings::bmpSizeKey(1), QStringLiteral("320x240"));
  // An empty value still leaves its key in the file, and keys stand in the order written, so size
  // 1 comes before size 0.
  settings::write(settings::bmpSizeKey(0), QStringLiteral(""));
  settings::write(settings::kTitle1, settings::kDefaultTitle1);
  EXPECT_EQ(platform::codepage::fromCp932(box.read(QStringLiteral("QUORVIX.ini"))),
            u"[QUORVIX]\r\nbmp size mode= 1\r\nbmp size 1=320x240\r\nbmp size 0=\r\n"
            u"title1=ＱＵＯＲ☆\r\n");
  EXPECT_EQ(settings::readNumber(settings::kBmpSizeMode), 1);
  EXPECT_EQ(settings::read(settings::kPanel), u"");
  EXPECT_EQ(settings::readNumber(settings::kPanel), 0);
  platform::setProgramIdentity({}, {});
}

TEST(PlayerSettings, ScreenSaverSettings) {
  const QDateTime now(QDate(2026, 1, 2), QTime(10, 0));
  struct Row {
    QMap<QString, QString> keys;
    std::optional<QDateTime> off;
    int mode;
    const char16_t* folder;
  } rows[] = {
      {{{"poff", "1"}, {"timer", "1"}}, now.addSecs(5 * 60), 0, u""},
      {{{"poff", " 1"}, {"timer", "30"}, {"mode", "1"}, {"folder", "D:\\V"}}, now.addSecs(30 * 60), 1, u"D:\\V\\"},
      {{{"poff", "0"}, {"timer", "30"}, {"folder", "D:\\V\\"}}, std::nullopt, 0, u"D:\\V\\"},
      {{{"mode", "7"}}, std::nullopt, 1, u""},  // a hand-edited mode shuffles
  };
  // A timer of 1 is raised to 5 minutes, and a folder without a final backslash gains one.
  for (const Row& r : rows) {
    const auto s = settings::readSaverSettings([&](const QString& k) { return r.keys.value(k); }, now);
    EXPECT_EQ(s.powerOffTime, r.off);
    EXPECT_EQ(s.mode, r.mode);
    EXPECT_EQ(s.folder, QString::fromUtf16(r.folder));
  }
}

}  // namespace
