// file_fault_helper: runs one file operation for the fault tests, in a process of its own that
// the test can stop part-way. Writes past LIMIT bytes of any file stop it: it prints
// "stalled" and waits for the test to kill it, leaving the file as far as it got.
//   file_fault_helper LIMIT PROGRAM-FOLDER OPERATION ARG...
//   copy HOST-FROM HOST-TO | move HOST-FROM HOST-TO | copy-as-ext WINDOWS-PATH EXT
//   move-files WINDOWS-SOURCE WINDOWS-TARGET | info WINDOWS-INFO-FILE | bmp HOST-PATH
// Exit status: 0 the operation succeeded, 1 it failed, 2 wrong arguments.
#include "common/File_Manage.h"
#include "platform/fileop.h"
#include "platform/gdi.h"
#include "platform/program.h"
#include "player/engine/VideoInfo.h"

#include <QImage>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

void stall(int) {
  static const char text[] = "stalled\n";
  (void)!::write(STDOUT_FILENO, text, sizeof text - 1);
  for (;;) ::pause();
}

bool runJob(platform::files::Operation op, const QString& from, const QString& to) {
  platform::files::FileJob job(op, from, to);
  job.setChunkBytes(16 * 1024);
  return job.start() ? platform::files::runToEnd(job) == platform::files::Success
                     : job.result() == platform::files::Success;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return 2;
  const rlim_t limit = std::strtoull(argv[1], nullptr, 10);
  struct sigaction sa {};
  sa.sa_handler = stall;
  ::sigaction(SIGXFSZ, &sa, nullptr);
  const rlimit r{limit, limit};
  if (::setrlimit(RLIMIT_FSIZE, &r) != 0) return 2;
  platform::setProgramIdentity(QString::fromLocal8Bit(argv[2]), QStringLiteral("QUORVIX"));
  const QString op = QString::fromLatin1(argv[3]);
  const QString a = QString::fromLocal8Bit(argv[4]);
  const QString b = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();
  bool ok = false;
  if (op == QLatin1String("copy")) ok = runJob(platform::files::Operation::Copy, a, b);
  else if (op == QLatin1String("move")) ok = runJob(platform::files::Operation::Move, a, b);
  else if (op == QLatin1String("copy-as-ext")) ok = !common::Copy_As_Ext(a, b).isEmpty();
  else if (op == QLatin1String("move-files")) {
    common::Move_Files(a, b);
    ok = true;
  } else if (op == QLatin1String("info")) {
    player::TechnicalData d;
    d.width = 160;
    d.height = 120;
    d.codec = QStringLiteral("MJPG");
    ok = player::writeTechnicalData(a, d);
  } else if (op == QLatin1String("bmp")) {
    QImage picture(160, 120, QImage::Format_RGB888);
    picture.fill(Qt::darkCyan);
    ok = platform::gdi::writeBmp24(picture, a);
  } else {
    return 2;
  }
  std::printf("finished\n");
  return ok ? 0 : 1;
}
