// How the installed QUORVIX starts: it becomes QUORVIX.thumbnail for the runs that may need no
// window (here the catalog's worker), a process without the widgets, the window system's
// plugin, the sound libraries or any connection to a display or server, and QUORVIX.window for
// every other command line, with the same arguments; a missing half fails plainly.
#include "platform/paths.h"
#include "platform/windows.h"
#include "tests/fixtures/clip_reader.h"
#include "tests/fixtures/clip_writer.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace fixtures;
using namespace Qt::Literals::StringLiterals;

namespace {

const bool kQuiet = (quietFfmpegLog(), true);

QString procFile(qint64 pid, const char* name) { return QStringLiteral("/proc/%1/%2").arg(pid).arg(name); }

// File names of the shared objects mapped into the process (the files', "libQt6Core.so.6.4.2").
QStringList mappedLibraries(qint64 pid) {
  QFile maps(procFile(pid, "maps"));
  if (!maps.open(QIODevice::ReadOnly)) return {};
  QStringList names;
  for (const QByteArray& line : maps.readAll().split('\n')) {
    const int slash = line.indexOf('/');
    if (slash < 0) continue;
    const QString name = QFileInfo(QString::fromLocal8Bit(line.mid(slash))).fileName();
    if (name.contains(u".so") && !names.contains(name)) names << name;
  }
  return names;
}

// Mapped files of Qt's plugin folders (a window system's platform plugin, image formats...).
QStringList mappedPlugins(qint64 pid) {
  QFile maps(procFile(pid, "maps"));
  if (!maps.open(QIODevice::ReadOnly)) return {};
  QStringList plugins;
  for (const QByteArray& line : maps.readAll().split('\n'))
    if (line.contains("/plugins/")) plugins << QString::fromLocal8Bit(line.mid(line.indexOf('/')));
  return plugins;
}

// The process's open descriptors that are sockets (a display, a bus, a sound server).
QStringList socketsOf(qint64 pid) {
  QStringList sockets;
  const QString fds = procFile(pid, "fd");
  for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    const QString target = QFile::symLinkTarget(fds + '/' + fd);
    if (target.contains(u"socket:")) sockets << fd + " -> " + target;
  }
  return sockets;
}

QString exeOf(qint64 pid) { return QFile::symLinkTarget(procFile(pid, "exe")); }

QStringList commandLineOf(qint64 pid) {
  QFile f(procFile(pid, "cmdline"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList args;
  for (const QByteArray& arg : f.readAll().split('\0')) args << QString::fromLocal8Bit(arg);
  if (!args.isEmpty() && args.last().isEmpty()) args.removeLast();
  return args;
}

// Libraries that only the windows and the sound bring: a process without them has neither.
const char* const kWindowAndSoundLibraries[] = {"libQt6Widgets", "libQt6XcbQpa", "libSDL2", "libasound",
                                                "libpulse", "libXtst", "libXi.", "libXrandr", "libXcursor",
                                                "libwayland-client"};

QStringList windowAndSoundLibrariesIn(const QStringList& libraries) {
  QStringList found;
  for (const QString& lib : libraries)
    for (const char* prefix : kWindowAndSoundLibraries)
      if (lib.startsWith(QLatin1String(prefix))) found << lib;
  return found;
}

// A program folder of the test's own holding QUORVIX and the halves named by their suffixes.
QString programFolder(const testsupport::SandBoxDir& box, const QStringList& halves) {
  const QString prog = box.mkdir("prog");
  for (const QString& suffix : QStringList{QString()} + halves) {
    const QString from = QStringLiteral(QUORVIX_EXE) + suffix, to = prog + "/QUORVIX" + suffix;
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0 && !QFile::copy(from, to))
      return {};
  }
  return prog;
}

const QStringList kBothHalves = {".thumbnail", ".window"};

TEST(LeanStart, AThumbnailWorkerHasNoWidgetsWindowSystemSoundOrConnection) {
  testsupport::SandBoxDir box;
  // A clip with sound: opening it must not wake a sound library either.
  ASSERT_TRUE(writeClip(box.file("a.avi"), ClipSpec{VideoCodec::Mjpeg, 160, 120, {15, 1}, 60, AudioKind::Pcm16Stereo}));
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(QStringLiteral(QUORVIX_EXE), {QStringLiteral("--worker")});
  ASSERT_TRUE(p.waitForStarted());
  p.write(" AVI=" + platform::paths::toWindows(box.file("a.avi")).toUtf8() + "/TIMR=3/BMP=" +
          platform::paths::toWindows(box.file("a.bmp")).toUtf8() + "/BS50%/TXT\n");
  // Once it has answered, everything a thumbnail run loads is loaded; the worker waits for more.
  QByteArray answer;
  while (!answer.endsWith('\n') && p.waitForReadyRead(30000)) answer += p.readAllStandardOutput();
  ASSERT_EQ(answer, "0\n");
  EXPECT_TRUE(QFileInfo(box.file("a.bmp")).isFile());
  const qint64 pid = p.processId();
  EXPECT_EQ(exeOf(pid), QFileInfo(QStringLiteral(QUORVIX_EXE ".thumbnail")).canonicalFilePath());
  const QStringList libraries = mappedLibraries(pid);
  EXPECT_FALSE(libraries.filter(QRegularExpression(u"^libQt6Core\\.so"_s)).isEmpty()) << libraries.join(' ').toStdString();
  EXPECT_EQ(windowAndSoundLibrariesIn(libraries).join(u' ').toStdString(), "");
  EXPECT_EQ(mappedPlugins(pid).join(u' ').toStdString(), "");
  EXPECT_EQ(socketsOf(pid).join(u' ').toStdString(), "");
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0);
}

TEST(LeanStart, AClipToPlayGoesOnToTheWindowProgramWithItsArguments) {
  testsupport::SandBoxDir box;
  const QString clip = box.file("a b.avi");
  ASSERT_TRUE(writeClip(clip, ClipSpec{VideoCodec::Mjpeg, 160, 120, {15, 1}, 150}));
  const QString prog = programFolder(box, kBothHalves);
  ASSERT_FALSE(prog.isEmpty());
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", box.path());
  env.insert("XDG_CONFIG_HOME", box.file("config"));
  env.insert("SDL_AUDIODRIVER", "dummy");
  env.remove("DBUS_SESSION_BUS_ADDRESS");
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start(prog + "/QUORVIX", {clip});
  ASSERT_TRUE(p.waitForStarted());
  const qint64 pid = p.processId();
  // The same process, now the window program, with its window and sound libraries.
  const QString window = QFileInfo(prog + "/QUORVIX.window").canonicalFilePath();
  EXPECT_TRUE(testsupport::waitFor(
      [&] { return exeOf(pid) == window && !mappedLibraries(pid).filter(QRegularExpression(u"^libQt6Widgets\\.so"_s)).isEmpty(); },
      std::chrono::seconds(30)))
      << exeOf(pid).toStdString();
  EXPECT_EQ(commandLineOf(pid).join(u'|').toStdString(), (prog + "/QUORVIX|" + clip).toStdString());
  EXPECT_FALSE(windowAndSoundLibrariesIn(mappedLibraries(pid)).isEmpty());
  // Its window shows the clip; then the player ends as by its close box.
  EXPECT_TRUE(testsupport::waitFor([] {
    for (platform::windows::Handle h : platform::windows::topLevelWindows())
      if (platform::windows::windowTitle(h) == u"Quorvix - a b.avi") return true;
    return false;
  }, std::chrono::seconds(30)));
  p.terminate();
  EXPECT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
}

TEST(LeanStart, AFileNamedByBytesNoWindowsPathCarriesPlays) {
  testsupport::SandBoxDir box;
  const QString prog = programFolder(box, kBothHalves);
  ASSERT_FALSE(prog.isEmpty());
  const QString clip = box.file("clip.avi");
  ASSERT_TRUE(writeClip(clip, ClipSpec{VideoCodec::Mjpeg, 160, 120, {15, 1}, 150}));
  const QByteArray folder = QFile::encodeName(box.mkdir("names"));
  const struct {
    QByteArray name;
    QString title;
  } rows[] = {
      {"line\nbreak.avi", u"Quorvix - line_break.avi"_s},
      {QByteArray("\x83N\x83\x8a\x83") + "b\x83v.avi", u"Quorvix - _N___b_v.avi"_s},  // CP932
  };
  const QByteArray temporary = QFile::encodeName(box.mkdir("tmp"));
  for (const auto& r : rows) {
    SCOPED_TRACE(r.title.toStdString());
    QByteArray video = folder + '/' + r.name;
    ASSERT_EQ(::link(QFile::encodeName(clip).constData(), video.constData()), 0);
    QList<QByteArray> env;
    for (char** e = environ; *e; ++e) {
      const QByteArray var(*e);
      if (!var.startsWith("DBUS_SESSION_BUS_ADDRESS=") && !var.startsWith("TMPDIR=") && !var.startsWith("HOME=") &&
          !var.startsWith("XDG_CONFIG_HOME="))
        env << var;
    }
    env << "SDL_AUDIODRIVER=dummy" << "HOME=" + QFile::encodeName(box.path())
        << "XDG_CONFIG_HOME=" + QFile::encodeName(box.file("config")) << "TMPDIR=" + temporary;
    std::vector<char*> envp;
    for (QByteArray& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    QByteArray exe = QFile::encodeName(prog + "/QUORVIX");
    char* argv[] = {exe.data(), video.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, exe.constData(), nullptr, nullptr, argv, envp.data()), 0);
    // Its window shows the clip under a name every path carries.
    EXPECT_TRUE(testsupport::waitFor([&] {
      for (platform::windows::Handle h : platform::windows::topLevelWindows())
        if (platform::windows::windowTitle(h) == r.title) return true;
      return false;
    }, std::chrono::seconds(30)));
    EXPECT_EQ(QDir(QFile::decodeName(temporary)).entryList({"quorvix-play-*"}, QDir::Dirs).size(), 1);
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    // Its folder of links goes with it.
    EXPECT_EQ(QDir(QFile::decodeName(temporary)).entryList({"quorvix-play-*"}, QDir::Dirs), QStringList());
  }
}

TEST(LeanStart, EachCommandLineReachesTheHalfItNeedsAndAMissingHalfFailsPlainly) {
  // "/A" ends at once in the window program; a file manager's thumbnail needs no window; a
  // catalog line for the user's own capture ("/TIMR=-1") goes through QUORVIX.thumbnail on to
  // the window program.
  struct Case {
    QStringList args;
    QStringList halves;
    int exitCode;
    QString missing;  // the program the error output names; empty: none
  };
  testsupport::SandBoxDir clips;
  const QString clip = clips.file("a.avi");
  ASSERT_TRUE(writeClip(clip, ClipSpec{VideoCodec::Mjpeg, 160, 120, {15, 1}, 60}));
  const QString png = clips.file("a.png");
  const QString manual = " AVI=" + platform::paths::toWindows(clip) + "/TIMR=-1/BMP=" +
                         platform::paths::toWindows(clips.file("m.bmp"));
  const Case cases[] = {
      {{"/A"}, kBothHalves, 0, {}},
      {{"/A"}, {".window"}, 0, {}},
      {{"/A"}, {".thumbnail"}, 127, "QUORVIX.window"},
      {{"--thumbnail", "64", clip, png}, {".thumbnail"}, 0, {}},
      {{"--thumbnail", "64", clip, png}, {".window"}, 127, "QUORVIX.thumbnail"},
      {{manual}, {".thumbnail"}, 127, "QUORVIX.window"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString() + " with " + c.halves.join(' ').toStdString());
    testsupport::SandBoxDir box;
    const QString prog = programFolder(box, c.halves);
    ASSERT_FALSE(prog.isEmpty());
    QProcess p;
    p.start(prog + "/QUORVIX", c.args);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), c.exitCode);
    const QString errors = QString::fromLocal8Bit(p.readAllStandardError());
    if (c.missing.isEmpty()) EXPECT_FALSE(errors.contains(u"cannot start"_s)) << errors.toStdString();
    else EXPECT_TRUE(errors.contains(prog + '/' + c.missing)) << errors.toStdString();
  }
  EXPECT_TRUE(QFileInfo(png).isFile());
}

}  // namespace
