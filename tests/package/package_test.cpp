// The Debian package as a user gets it: built by scripts/package the Debian way (a copy of the
// source tree through dpkg-buildpackage into the build folder), read with dpkg-deb, checked by
// lintian at every level (clean but for the package's own justified overrides), then unpacked with dpkg -x into a root of the test's own
// and run from there with a home folder of the test's own: the catalog's first start, the
// desktop files, and the thumbnailer entry as a file manager runs it.
#include "common/Rot_sub.h"
#include "platform/codepage.h"
#include "platform/windows.h"
#include "tests/fixtures/clip_reader.h"
#include "tests/fixtures/clip_writer.h"
#include "tests/fixtures/frame_pattern.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The initializer runs the call during static initialization, before any test; the comma
// expression only gives the constant a value.
const bool kQuiet = (fixtures::quietFfmpegLog(), true);

// A finished program's exit code and its whole output; the code stays -1 when the program was
// killed at the limit or crashed.
struct Result {
  int code = -1;
  QString out;
};

// Runs a program to its end with the event loop turning (windows of this process stay live).
Result run(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
           std::chrono::seconds limit = std::chrono::seconds(300)) {
  QProcess p;
  p.setProcessEnvironment(env);
  // Error output is merged into the same stream, so that a failed check can print everything the
  // program said.
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  Result r;
  QByteArray out;
  // Each poll empties the pipe as well as testing the state, so the output gathers while the
  // program is still running.
  const bool done = testsupport::waitFor([&] {
    out += p.readAll();
    return p.state() == QProcess::NotRunning;
  }, limit);
  // The wait after the kill lets the process really end before its last output is read and the
  // QProcess is destroyed.
  if (!done) p.kill(), p.waitForFinished();
  out += p.readAll();
  // The bytes are decoded once at the end, since a UTF-8 character may be split between two reads.
  r.out = QString::fromUtf8(out);
  r.code = done && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return r;
}

// Every file and link below root, relative, with its size.
QStringList treeOf(const QString& root) {
  QStringList out;
  QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    out << QDir(root).relativeFilePath(it.filePath()) + " " + QString::number(it.fileInfo().size());
  }
  // QDirIterator promises no order, so the list is sorted to let two listings of the same tree
  // compare equal.
  out.sort();
  return out;
}

class Package : public ::testing::Test {
 protected:
  inline static QString deb;
  inline static Result packaging;

  // One package for every test of the suite.
  static void SetUpTestSuite() {
    // A first build compiles everything with the packaging flags (ccache serves the next).
    packaging = run(QStringLiteral(SOURCE_DIR "/scripts/package"), {QStringLiteral(BUILD_DIR)},
                    QProcessEnvironment::systemEnvironment(), std::chrono::seconds(840));
    const QStringList lines = packaging.out.split('\n', Qt::SkipEmptyParts);
    if (packaging.code == 0 && !lines.isEmpty()) deb = lines.last().trimmed();
  }

  testsupport::SandBoxDir box;
  QString root, home;

  void SetUp() override {
    ASSERT_EQ(packaging.code, 0) << packaging.out.toStdString();
    ASSERT_TRUE(deb.endsWith(".deb") && QFileInfo(deb).isFile()) << deb.toStdString();
  }
  // dpkg -x into a fresh root. Its program folder keeps its owner's write bit, as under /usr
  // for root: the package's marker alone makes it an installed copy.
  void unpack() {
    root = box.mkdir("root");
    home = box.mkdir("home");
    const Result x = run("dpkg", {"-x", deb, root});
    ASSERT_EQ(x.code, 0) << x.out.toStdString();
  }
  // A key of a desktop entry of the unpacked root.
  QString entryKey(const QString& entry, const QString& key) const {
    QFile f(root + "/usr/share/applications/" + entry);
    if (!f.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : f.readAll().split('\n'))
      if (line.startsWith(key.toUtf8() + "=")) return QString::fromUtf8(line.mid(key.size() + 1));
    return {};
  }
  QProcessEnvironment userEnv() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.remove("XDG_CONFIG_HOME");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("PATH", root + "/usr/bin:" + env.value("PATH"));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("SDL_AUDIODRIVER", "dummy");
    return env;
  }
};

TEST_F(Package, HoldsTheProgramsTheirDesktopFilesAndDependencies) {
  const Result info = run("dpkg-deb", {"-I", deb});
  ASSERT_EQ(info.code, 0);
  EXPECT_TRUE(info.out.contains(QRegularExpression("^ Package: quorvix$", QRegularExpression::MultilineOption)));
  const QRegularExpression depends("^ Depends: (.*)$", QRegularExpression::MultilineOption);
  const QString deps = depends.match(info.out).captured(1);
  for (const char* lib : {"libqt6widgets6", "libqt6dbus6", "libsdl2", "libavcodec", "libswscale", "qt6-qpa-plugins"})
    EXPECT_TRUE(deps.contains(lib)) << lib << " in " << deps.toStdString();
  const QString recommends =
      QRegularExpression("^ Recommends: (.*)$", QRegularExpression::MultilineOption).match(info.out).captured(1);
  for (const char* p : {"qt6-wayland", "xdg-utils", "fonts-noto-cjk"})
    EXPECT_TRUE(recommends.contains(p)) << p << " in " << recommends.toStdString();

  const Result contents = run("dpkg-deb", {"-c", deb});
  ASSERT_EQ(contents.code, 0);
  const QString list = contents.out;
  for (const char* path :
       {"./usr/bin/quorvix -> ../lib/quorvix/QUORVIX", "./usr/bin/orbelle -> ../lib/quorvix/ORBELLE",
        "./usr/lib/quorvix/QUORVIX", "./usr/lib/quorvix/QUORVIX.thumbnail", "./usr/lib/quorvix/QUORVIX.window",
        "./usr/lib/quorvix/ORBELLE", "./usr/lib/quorvix/PELTRAN", "./usr/lib/quorvix/installed",
        "./usr/lib/quorvix/QUORVIX.txt", "./usr/lib/quorvix/ORBELLE.txt", "./usr/lib/quorvix/ReadMe.jpg",
        "./usr/share/man/man1/quorvix.1.gz", "./usr/share/man/man1/orbelle.1.gz",
        "./usr/share/applications/org.quorvix.Quorvix.desktop", "./usr/share/applications/org.quorvix.Orbelle.desktop",
        "./usr/share/metainfo/org.quorvix.Quorvix.metainfo.xml", "./usr/share/metainfo/org.quorvix.Orbelle.metainfo.xml",
        "./usr/share/thumbnailers/quorvix.thumbnailer",
        "./usr/share/icons/hicolor/scalable/apps/org.quorvix.Quorvix.svg",
        "./usr/share/icons/hicolor/48x48/apps/org.quorvix.Quorvix.png",
        "./usr/share/icons/hicolor/256x256/apps/org.quorvix.Orbelle.png",
        "./usr/share/doc/quorvix/copyright", "./usr/share/doc/quorvix/changelog.gz"})
    EXPECT_TRUE(list.contains(QString::fromUtf8(path))) << path;
}

// Every level, pedantic and experimental included: no tag but those the package overrides
// (hardening-no-bindnow and hardening-no-fortify-functions among what must not come back), and
// no override that has nothing left to override.
TEST_F(Package, LintianFindsNothingAtAnyLevel) {
  const Result lint = run("lintian", {"-EIL", "+pedantic", "--fail-on", "error,warning,info,pedantic,experimental",
                                      "--tag-display-limit", "0", deb});
  EXPECT_EQ(lint.code, 0) << lint.out.toStdString();
  EXPECT_FALSE(lint.out.contains(QRegularExpression("^[EWIPX]: ", QRegularExpression::MultilineOption)))
      << lint.out.toStdString();
}

// The licence travels with the package.
TEST_F(Package, TheCopyrightFileSaysMit) {
  unpack();
  QFile copyright(root + "/usr/share/doc/quorvix/copyright");
  ASSERT_TRUE(copyright.open(QIODevice::ReadOnly));
  const QByteArray text = copyright.readAll();
  EXPECT_TRUE(text.contains("License: Expat")) << text.toStdString();
  EXPECT_TRUE(text.contains("Permission is hereby granted, free of charge")) << text.toStdString();
  EXPECT_FALSE(text.contains("all rights")) << text.toStdString();
}

TEST_F(Package, DesktopEntriesAndMetadataOfTheUnpackedPackageValidate) {
  unpack();
  for (const QString& entry : QDir(root + "/usr/share/applications").entryList({"*.desktop"}, QDir::Files)) {
    const Result r = run("desktop-file-validate", {root + "/usr/share/applications/" + entry});
    EXPECT_EQ(r.code, 0) << entry.toStdString() << r.out.toStdString();
    EXPECT_EQ(r.out.trimmed(), QString()) << r.out.toStdString();  // not even a hint
  }
  for (const QString& info : QDir(root + "/usr/share/metainfo").entryList({"*.xml"}, QDir::Files)) {
    const Result r = run("appstreamcli", {"validate", "--no-net", root + "/usr/share/metainfo/" + info});
    EXPECT_EQ(r.code, 0) << info.toStdString() << r.out.toStdString();
  }
  // Each icon the entries name is in the hicolor theme, drawn and rendered at every size.
  for (const char* icon : {"org.quorvix.Quorvix", "org.quorvix.Orbelle"}) {
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
      // Every %2 is replaced at once, so size 48 gives the folder 48x48. A missing or unreadable
      // file gives a null image of size 0x0 and fails the comparison.
      const QImage png(QString("%1/usr/share/icons/hicolor/%2x%2/apps/%3.png").arg(root).arg(size).arg(icon));
      EXPECT_EQ(png.size(), QSize(size, size)) << icon << " " << size;
    }
  }
}

TEST_F(Package, CatalogsFirstStartFromTheUnpackedRootWritesOnlyInTheHomesConfigAndDataFolders) {
  unpack();
  const QStringList before = treeOf(root);
  // The drive table lives with the settings too: drive C is the unpacked root, as / is for an
  // installed copy, and D the home with a folder of clips.
  ASSERT_TRUE(fixtures::writeClip(box.mkdir("home/Videos") + "/a.avi", fixtures::ClipSpec{}));
  const QString config = home + "/.config/quorvix";
  ASSERT_TRUE(QDir().mkpath(config));
  QFile table(config + "/drives.ini");
  ASSERT_TRUE(table.open(QIODevice::WriteOnly));
  table.write("[Table]\r\nBuiltin=0\r\n[A]\r\nKind=REMOVE\r\n[C]\r\nFolder=" + QFile::encodeName(root) +
              "\r\nKind=FIX\r\nSerial=0000C0DE\r\n[D]\r\nFolder=" + QFile::encodeName(home) +
              "\r\nKind=FIX\r\nSerial=0000D15C\r\n");
  table.close();

  QProcess catalog;
  catalog.setProcessEnvironment(userEnv());
  catalog.setProcessChannelMode(QProcess::ForwardedChannels);
  catalog.start(root + "/usr/bin/orbelle", {});
  ASSERT_TRUE(catalog.waitForStarted());
  namespace win = platform::windows;
  const auto titled = [](const QString& title) -> win::Handle {
    for (win::Handle h : win::topLevelWindows())
      if (win::windowTitle(h) == title) return h;
    return 0;
  };
  // The first start asks for the catalog folder; Enter takes the one offered beside the settings.
  const QString question = u"カタログファイルの置き場所"_s;
  ASSERT_TRUE(testsupport::waitFor([&] { return titled(question) != 0; }, std::chrono::seconds(30)));
  win::bringToFront(titled(question));
  ASSERT_TRUE(testsupport::waitFor([&] { return win::foregroundWindow() == titled(question); }));
  ASSERT_TRUE(win::typeKeys(*win::parseKeys(u"{ENTER}"_s)));
  const QString shown = common::Rot_Wide(u"D:\\Videos"_s);
  ASSERT_TRUE(testsupport::waitFor([&] { return titled(shown) != 0; }, std::chrono::seconds(30)));
  // The desktop matches the window to its menu entry by its class.
  EXPECT_EQ(win::className(titled(shown)), entryKey("org.quorvix.Orbelle.desktop", "StartupWMClass"));
  ASSERT_TRUE(win::closeWindow(titled(shown)));
  ASSERT_TRUE(catalog.waitForFinished(20000));
  EXPECT_EQ(catalog.exitCode(), 0);

  QFile ini(config + "/ORBELLE.ini");
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  const QString settings = platform::codepage::fromCp932(ini.readAll());
  // The catalog is data: it goes to the data folder, the settings stay in the config folder.
  EXPECT_TRUE(settings.contains(u"ｶﾀﾛｸﾞPath=D:\\.local\\share\\quorvix\\Cat\\"_s)) << settings.toStdString();
  // A first start takes today's kinds, for the catalog and for the player it starts.
  EXPECT_TRUE(settings.contains(u"VideoTypes=AVI MPG MPEG MP4 MKV MOV WEBM TS"_s)) << settings.toStdString();
  QFile player(config + "/QUORVIX.ini");
  ASSERT_TRUE(player.open(QIODevice::ReadOnly));
  EXPECT_EQ(player.readAll(), "[QUORVIX]\r\nVideoTypes=AVI MPG MPEG MP4 MKV MOV WEBM TS\r\n");
  const QString data = home + "/.local/share/quorvix";
  EXPECT_TRUE(QFileInfo(data + "/Cat/Disk_Ent.ini").isFile());
  EXPECT_TRUE(QFileInfo(data + "/Cat/0000D15C/Videos").isDir());
  EXPECT_FALSE(QFileInfo::exists(config + "/Cat"));
  EXPECT_EQ(treeOf(root), before);  // nothing written beside the programs
}

TEST_F(Package, BothCommandsAnswerHelpAndVersionWithoutADisplay) {
  unpack();
  QProcessEnvironment env = userEnv();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.remove("QT_QPA_PLATFORM");
  for (const char* command : {"quorvix", "orbelle"}) {
    const QString program = root + "/usr/bin/" + command;
    const Result version = run(program, {"--version"}, env);
    EXPECT_EQ(version.code, 0) << command;
    EXPECT_EQ(version.out, QString(command) + " 1.0.0\n");
    const Result help = run(program, {"--help"}, env);
    EXPECT_EQ(help.code, 0) << command;
    EXPECT_TRUE(help.out.startsWith(QString("Usage: ") + command)) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("--version")) << help.out.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(home + "/.config"));  // no settings for an answer
}

TEST_F(Package, ThumbnailerEntryOfTheUnpackedRootMakesTheCatalogsFrame) {
  unpack();
  QFile entry(root + "/usr/share/thumbnailers/quorvix.thumbnailer");
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
  QStringList exec;
  for (const QByteArray& line : entry.readAll().split('\n'))
    if (line.startsWith("Exec=")) exec = QString::fromUtf8(line.mid(5)).split(' ', Qt::SkipEmptyParts);
  ASSERT_FALSE(exec.isEmpty());
  // The space in the name shows whether the path reaches the program as one argument.
  const QString clip = box.file("clip one.avi");
  ASSERT_TRUE(fixtures::writeClip(clip, fixtures::ClipSpec{fixtures::VideoCodec::Mjpeg, 320, 240, {15, 1}, 60}));
  const QString png = box.file("thumb.png");
  // The placeholders are filled in after the line was split at spaces, so the clip's path stays a
  // single argument.
  for (QString& field : exec) field = field == "%i" ? clip : field == "%o" ? png : field == "%s" ? "128" : field;
  QProcessEnvironment env = userEnv();
  // With no display and no platform plugin named, the thumbnailer has to work without a window
  // system.
  env.remove("DISPLAY");
  env.remove("QT_QPA_PLATFORM");
  // takeFirst() removes the program's name, which leaves only its arguments in exec; the search
  // covers just the unpacked bin folder.
  const QString program = QStandardPaths::findExecutable(exec.takeFirst(), {root + "/usr/bin"});
  ASSERT_FALSE(program.isEmpty());
  const Result r = run(program, exec, env);
  ASSERT_EQ(r.code, 0) << r.out.toStdString();
  QImageReader reader(png);
  EXPECT_EQ(reader.format(), "png");
  const QImage image = reader.read();
  // The 320x240 clip is fitted to a width of 128 with its shape kept: 240 * 128 / 320 = 96.
  EXPECT_EQ(image.size(), QSize(128, 96));
  EXPECT_EQ(fixtures::readFrameNumber(image.convertToFormat(QImage::Format_RGB888)), 45);
  EXPECT_FALSE(QFileInfo::exists(home + "/.config/quorvix"));  // a thumbnail keeps no settings
}

}  // namespace
