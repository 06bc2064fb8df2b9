// The real ORBELLE process on a drive table of the test's own, on this test's X display: the
// first start with its folder question, the files it writes, the list read through the window
// caption while the keys walk it, and the removable-disk monitor with auto-show.
#include "catalog/logic/DriveEntry.h"
#include "catalog/store/DiskEntry.h"
#include "common/Rot_sub.h"
#include "platform/windows.h"
#include "tests/support/catalog_sandbox.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <unistd.h>

namespace {

using namespace Qt::Literals::StringLiterals;
namespace win = platform::windows;

constexpr int kTickSec = 2;  // the shortest monitor interval the settings allow

class CatalogProcess : public catalogtest::CatalogSandbox {
 protected:
  QProcess p;

  void SetUp() override {
    // Two fixed folder drives and one removable drive. C: holds the program folder.
    setDrives({{'C', "FIX", "0000C0DE"}, {'D', "FIX", "0000D15C"}, {'E', "REMOVE", "AB12CD34", "MOVIES"}});
    clip('C', "Clips/a.avi");
    clip('D', "d.avi");
    clip('D', "Movies/m.avi");
    mkdir('D', "Empty");  // no video: never catalogued
    clip('E', "Films/e.avi");
    // The program folder holds the catalog itself (a real file: the program finds its folder
    // through /proc/self/exe with links resolved), its help text and the player.
    const QString exe = programFolder() + "/ORBELLE";
    if (::link(ORBELLE_EXE, exe.toLocal8Bit().constData()) != 0) {
      ASSERT_TRUE(QFile::copy(ORBELLE_EXE, exe));
    }
    ASSERT_TRUE(QFile::copy(ORBELLE_HELP, programFolder() + "/ORBELLE.txt"));
    installPlayer();
  }
  void TearDown() override {
    if (p.state() != QProcess::NotRunning) p.kill(), p.waitForFinished();
  }

  void start() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", box.path());
    env.insert("XDG_CONFIG_HOME", box.file("config"));
    env.insert("XDG_DATA_HOME", box.file("data"));
    env.insert("QT_QPA_PLATFORM", "xcb");
    p.setProgram(programFolder() + "/ORBELLE");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start();
    ASSERT_TRUE(p.waitForStarted());
  }
  // The top-level window of ours with this title, 0 when there is none.
  static win::Handle windowTitled(const QString& title) {
    for (win::Handle h : win::topLevelWindows())
      if (win::windowTitle(h) == title) return h;
    return 0;
  }
  // The main window shows the chosen folder in full-width characters as its caption.
  static QString caption(const QString& videoFolder) { return common::Rot_Wide(videoFolder); }
  bool waitForTitle(const QString& title, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    return testsupport::waitFor([&] { return windowTitled(title) != 0; }, timeout);
  }
  // Types keys into the main window, known by the caption it has now.
  void keys(const QString& now, const QString& strokes) {
    const win::Handle h = windowTitled(now);
    ASSERT_NE(h, 0u) << now.toStdString();
    win::bringToFront(h);
    ASSERT_TRUE(testsupport::waitFor([&] { return win::foregroundWindow() == h; }));
    const auto parsed = win::parseKeys(strokes);
    ASSERT_TRUE(parsed);
    ASSERT_TRUE(win::typeKeys(*parsed));
  }
  void closeMain(const QString& now) {
    const win::Handle h = windowTitled(now);
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(win::closeWindow(h));
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0);
  }
  QStringList diskEntryLines() const {
    return diskEntryText().split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
  }
};

TEST_F(CatalogProcess, FirstStartAsksForTheFolderWritesTheCatalogAndListsDisksAndFolders) {
  start();
  // The first start asks for the catalog folder; Enter takes the offered one beside the program.
  ASSERT_TRUE(waitForTitle(u"カタログファイルの置き場所"_s));
  keys(u"カタログファイルの置き場所"_s, u"{ENTER}"_s);

  // The first entry is shown once the scan is over.
  ASSERT_TRUE(waitForTitle(caption(u"C:\\Clips"_s)));
  EXPECT_EQ(setting(u"ｶﾀﾛｸﾞPath"_s), u"C:\\prog\\Cat\\"_s);
  EXPECT_EQ(setting(u"ｶﾀﾛｸﾞDrive"_s), u"0000C0DE"_s);
  EXPECT_EQ(setting(u"VSTUDIO2"_s), u"[]\\VSTUDIO2\\VEDITOR.EXE"_s);
  EXPECT_EQ(setting(u"FileSizeBar(MB)"_s), u"200"_s);
  EXPECT_EQ(setting(u"TimeSizeBar(Sec)"_s), u"120"_s);

  const QString cat = host('C', u"prog/Cat"_s);
  QFile entryFile(cat + u"/Disk_Ent.ini"_s);
  ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
  EXPECT_EQ(platform::codepage::fromCp932(entryFile.readAll())
                .split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts),
            QStringList({u"[FIX]"_s, u"0000C0DE=001C"_s, u"0000D15C=101D"_s, u"[REMOVE]"_s}));
  EXPECT_TRUE(QFileInfo(cat + u"/0000C0DE/Clips"_s).isDir());
  EXPECT_TRUE(QFileInfo(cat + u"/0000D15C/Movies"_s).isDir());
  EXPECT_FALSE(QFileInfo(cat + u"/0000D15C/Empty"_s).exists());
  EXPECT_FALSE(QFileInfo(cat + u"/AB12CD34"_s).exists());  // removable disks are registered by hand

  // The list: C:\Clips, the root of D and D:\Movies, in this order (→ walks it, ← goes back).
  keys(caption(u"C:\\Clips"_s), u"{RIGHT}"_s);
  ASSERT_TRUE(waitForTitle(caption(u"D:"_s)));
  keys(caption(u"D:"_s), u"{RIGHT}"_s);
  ASSERT_TRUE(waitForTitle(caption(u"D:\\Movies"_s)));
  keys(caption(u"D:\\Movies"_s), u"{RIGHT}"_s);  // the last entry: stays
  keys(caption(u"D:\\Movies"_s), u"{LEFT}"_s);
  ASSERT_TRUE(waitForTitle(caption(u"D:"_s)));
  keys(caption(u"D:"_s), u"{BACKSPACE}"_s);  // back to the entry shown before
  ASSERT_TRUE(waitForTitle(caption(u"D:\\Movies"_s)));

  // Closing keeps the entry and the window state for the next start.
  closeMain(caption(u"D:\\Movies"_s));
  EXPECT_EQ(setting(u"Dir"_s), u"D\\Movies"_s);
  EXPECT_EQ(setting(u"VScroll"_s), u"0"_s);
  EXPECT_GT(setting(u"height"_s).toInt(), 0);
}

TEST_F(CatalogProcess, RemovableDiskComesAndGoesWithinTwoTicksAndAutoShowSelectsIt) {
  // The catalog folder is known (no question), the monitor runs every 2 s, auto-show is on.
  useCatalogFolder();
  setSetting(u"ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸの監視(Sec)"_s, QString::number(kTickSec));
  setSetting(u"挿入ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸを自動表示"_s, u"1"_s);
  // The removable disk registered under a full-width nickname, as the registration window does.
  const catalog::CatalogPaths paths{catalogFolder(), catalogFolder() + u"Disk_Ent.ini"_s, {}, {}};
  ASSERT_TRUE(catalog::store::ensureDiskEntryFile(paths.diskEntryFile));
  ASSERT_EQ(catalog::driveEntry(paths, u"E"_s, u"AB12CD34"_s, u"REMOVE"_s, u"ムービー"_s), 0);

  start();
  ASSERT_TRUE(waitForTitle(caption(u"C:\\Clips"_s)));
  EXPECT_EQ(setting(u"ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸの監視(Sec)"_s), u"2"_s);  // in range: kept
  // The drive letter key shows the disk in E:.
  keys(caption(u"C:\\Clips"_s), u"e"_s);
  ASSERT_TRUE(waitForTitle(caption(u"E:\\Films"_s)));

  // Taken out while shown: ● turns ○ and the entry loses its folder at the next ticks.
  // Two ticks are 4 s; the wait is a guard for a loaded machine (a sanitizer build beside other
  // builds), not a measurement: the window test counts the ticks themselves.
  const std::chrono::milliseconds guard(30000);
  eject('E');
  EXPECT_TRUE(waitForTitle(u"Orbelle"_s, guard));

  // Inserted again while another disk is shown: auto-show selects its first entry.
  keys(u"Orbelle"_s, u"c"_s);
  ASSERT_TRUE(waitForTitle(caption(u"C:\\Clips"_s)));
  insert('E');
  clip('E', u"Films/e.avi"_s);
  EXPECT_TRUE(waitForTitle(caption(u"E:\\Films"_s), guard));

  closeMain(caption(u"E:\\Films"_s));
  EXPECT_EQ(setting(u"Dir"_s), u"ムービー\\Films"_s);
  EXPECT_EQ(diskEntryLines(),
            QStringList({u"[FIX]"_s, u"0000C0DE=001C"_s, u"0000D15C=101D"_s, u"[REMOVE]"_s,
                         u"AB12CD34=001ムービー"_s}));
}

}  // namespace
