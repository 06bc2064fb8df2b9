// Media mounted and unmounted while the program runs change the drive table. The test runs in
// a child process with a mount namespace of its own, so the host's mounts never change; it is
// skipped where the system does not allow that (no root).
#include "platform/volumes.h"
#include "platform/program.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::volumes::driveTable;

// The checks of the child; returns the number of the first that failed, 0 when all held.
int childChecks(const QString& mountPoint) {
  if (::unshare(CLONE_NEWNS) != 0) return 100;
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 101;
  auto find = [&]() -> std::optional<platform::volumes::Drive> {
    for (const auto& d : driveTable())
      if (d.hostDir == mountPoint) return d;
    return std::nullopt;
  };
  if (find()) return 1;
  const qsizetype before = driveTable().size();
  // A tmpfs named like a device stands in for an inserted medium.
  if (::mount("/dev/qo-test-medium", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=1m") != 0)
    return 102;
  const auto inserted = find();
  if (!inserted) return 2;
  if (driveTable().size() != before + 1) return 3;
  if (inserted->fileSystem != "TMPFS" || inserted->letter < QChar('E')) return 4;
  if (::umount(QFile::encodeName(mountPoint).constData()) != 0) return 103;
  if (find()) return 5;
  return driveTable().size() == before ? 0 : 6;
}

TEST(Mounts, MediaMountedWhileRunningAppearAndGo) {
  testsupport::SandBoxDir box;  // empty program folder: the host's table, no drive table file
  const QString mountPoint = QStringLiteral("/mnt/qo-test-%1").arg(::getpid());
  if (!QDir().mkpath(mountPoint)) GTEST_SKIP() << "cannot create " << mountPoint.toStdString();
  const pid_t child = ::fork();
  if (child == 0) {
    platform::setProgramIdentity(box.path(), "QUORVIX");
    ::_exit(childChecks(mountPoint));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  QDir().rmdir(mountPoint);
  ASSERT_TRUE(WIFEXITED(status));
  const int code = WEXITSTATUS(status);
  if (code == 100 || code == 101 || code == 102) GTEST_SKIP() << "no mount namespace here (" << code << ")";
  EXPECT_EQ(code, 0) << "check " << code << " failed";
}

}  // namespace
