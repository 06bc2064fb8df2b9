/*
 * Turns the process's raw arguments into a request and settles whether it can run without a
 * window. runWithoutWindow tries the two fixed argument forms first, then the joined text through
 * parseCommandLine; it returns an exit status, or nullopt, on which Main goes on to its window
 * modes. The path helpers hand back their input when a conversion yields nothing, so callers keep
 * a usable text.
 */
#include "player/app/Start.h"

#include "common/File_Manage.h"
#include "player/app/ThumbnailBounds.h"
#include "player/app/ThumbnailRun.h"
#include "platform/clock.h"
#include "platform/mci/mci.h"
#include "platform/paths.h"
#include "platform/program.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTime>
#include <QDir>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

// A Windows path: a drive ("C:"), a drive label ("[CD]") or a share ("\\server").
bool isWindowsPath(const QString& path) {
  return (path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter()) ||
         path.startsWith(u'[') || path.startsWith(u"\\"_s);
}

// A thumbnail run at a given second needs no window: its request with the video's full path;
// nullopt for any other request.
std::optional<StartRequest> automaticThumbnail(const StartRequest& r) {
  // An unset captureChoice also differs from 0. So "/BMP=" without "/TIMR=" is refused here, as is
  // "/TIMR=-1" (choice 1), while "/TIMR=12" (choice 0) passes.
  if (r.mode != RunMode::Thumbnail || r.captureChoice != 0) return std::nullopt;
  StartRequest headless = r;
  headless.videoPath = longPathOf(windowsPathOf(r.videoPath));
  return headless;
}

}  // namespace

MciBackend realMciBackend() {
  MciBackend b;
  b.send = [](const QString& command, QString* reply) {
    return platform::mci::mciSendString(command, reply);
  };
  b.errorString = [](unsigned code) { return platform::mci::mciGetErrorString(code); };
  b.tickMs = [] { return qint64(platform::clock::tickCount()); };
  b.waitForChange = [](const QString& alias, int ms) { platform::mci::mciWaitForChange(alias, ms); };
  b.timeOfDay = [] { return QTime::currentTime(); };
  return b;
}

QString argumentText(int argc, char** argv) {
  QStringList parts;
  // Starts behind the program's name. After "/FRAME=n" Main passes argv moved on by one, so that
  // switch takes the name's place and is left out too.
  for (int i = 1; i < argc; ++i) parts << QString::fromLocal8Bit(argv[i]);
  return parts.join(u' ');
}

QString windowsPathOf(const QString& path) {
  if (path.isEmpty() || isWindowsPath(path)) return path;
  const QString win = platform::paths::toWindows(QFileInfo(path).absoluteFilePath());
  return win.isEmpty() ? path : win;
}

QString longPathOf(const QString& path) {
  const QString longPath = common::Get_Long_Name(path);
  return longPath.isEmpty() ? path : longPath;
}

bool isHostFile(const QString& path) { return QFileInfo(path).isFile(); }

std::optional<QString> linkedHostFile(int argc, char** argv) {
  using namespace thumbnailer;
  if (argc != 2) return std::nullopt;
  const QByteArray given(argv[1]);
  struct stat st {};
  // Works on the raw bytes, so a name that does not survive decoding is still found.
  if (::stat(given.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const QString decoded = QFile::decodeName(given);
  // A name that comes back byte for byte and has a Windows path needs no link; nullopt leaves it
  // to the ordinary parsing.
  if (QFile::encodeName(decoded) == given &&
      !platform::paths::toWindows(QFileInfo(decoded).absoluteFilePath()).isEmpty())
    return std::nullopt;
  const QByteArray temporary = QFile::encodeName(QDir::tempPath());
  removeDeadWorkFolders(temporary, kPlayPrefix);
  // Static because the exit handler, a plain function without captures, needs it after this call
  // has returned.
  static QByteArray folder;
  folder = makeWorkFolder(temporary, kPlayPrefix);
  if (folder.isEmpty()) return std::nullopt;
  // Registered before the link is made, so the folder is also removed when a later step fails.
  std::atexit([] { removeWorkFolder(folder); });
  // Without a "/" lastIndexOf gives -1, and mid(0) takes the whole name.
  const QByteArray link = folder + '/' + QFile::encodeName(carriedNameOf(given.mid(given.lastIndexOf('/') + 1)));
  // The target must be absolute: a relative one would be resolved from the link's folder, not the
  // current one.
  if (::symlink(absoluteHostPath(given).constData(), link.constData()) != 0) return std::nullopt;
  const QString windows = platform::paths::toWindows(QFile::decodeName(link));
  if (windows.isEmpty()) return std::nullopt;
  return windows;
}

std::optional<int> runWithoutWindow(int argc, char** argv) {
  // A file manager's thumbnailer: "--thumbnail SIZE INPUT OUTPUT", each its own argument, so
  // the names are never read as switches.
  if (argc == 5 && qstrcmp(argv[1], "--thumbnail") == 0) {
    bool ok = false;
    // A size that is no number is passed on as 0.
    const int size = QByteArray(argv[2]).toInt(&ok);
    return runDesktopThumbnail(argc, argv,
                               DesktopThumbnail{QByteArray(argv[3]), QByteArray(argv[4]), ok ? size : 0},
                               realMciBackend());
  }
  if (argc == 2 && qstrcmp(argv[1], "--worker") == 0)
    return runThumbnailWorker(
        argc, argv, [](const QString& text) { return automaticThumbnail(parseCommandLine(text, isHostFile)); },
        realMciBackend);
  const StartRequest r = parseCommandLine(argumentText(argc, argv), isHostFile);
  if (const auto headless = automaticThumbnail(r)) return runThumbnail(argc, argv, *headless, realMciBackend());
  return std::nullopt;
}

QString windowProgramPath() {
  return platform::programHostDir() + u'/' + platform::programBaseName() + u".window"_s;
}

int startWindowProgram(int, char** argv) {
  const QByteArray program = QFile::encodeName(windowProgramPath());
  // The arguments go on as they came (the program's name included): no shell reads them.
  ::execv(program.constData(), argv);
  // Reached only when execv fails, since on success it does not return.
  std::fprintf(stderr, "QUORVIX: cannot start %s: %s\n", program.constData(), std::strerror(errno));
  return 127;
}

}  // namespace player
