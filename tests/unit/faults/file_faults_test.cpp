// File operations under faults: the target file system fills up part-way, the source goes
// away part-way, the process is killed part-way. After each the source is intact, no half file
// stands under a final name, and the failure is reported as one.
//
// The target drive E: is a small tmpfs mounted in a mount namespace of this test process (as
// root, or as root of a user namespace of its own), so the host's mounts never change; the
// tests are skipped where the system allows neither. C: is a folder of the sandbox on another
// file system, so a move between them copies.
#include "common/File_Manage.h"
#include "platform/dialogs.h"
#include "platform/fileop.h"
#include "platform/gdi.h"
#include "platform/paths.h"
#include "player/engine/VideoInfo.h"
#include "tests/unit/drives/drive_sandbox.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// Lists print as their texts in failure messages.
inline void PrintTo(const QStringList& list, std::ostream* os) {
  *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace {

using drivetest::u;
using platform::files::FileJob;
using platform::files::Operation;

bool writeProc(const char* file, const QByteArray& text) {
  QFile f(QString::fromLatin1(file));
  return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Empty when this process has a mount namespace of its own; otherwise why not.
QString privateMounts() {
  static const QString reason = []() -> QString {
    if (::unshare(CLONE_NEWNS) != 0) {
      const uid_t uid = ::geteuid();
      const gid_t gid = ::getegid();
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return QStringLiteral("no mount namespace allowed here: ") + QString::fromLocal8Bit(std::strerror(errno));
      if (!writeProc("/proc/self/setgroups", "deny") ||
          !writeProc("/proc/self/uid_map", QByteArray("0 ") + QByteArray::number(uid) + " 1") ||
          !writeProc("/proc/self/gid_map", QByteArray("0 ") + QByteArray::number(gid) + " 1"))
        return QStringLiteral("the user namespace could not be mapped");
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return QStringLiteral("mounts could not be made private: ") + QString::fromLocal8Bit(std::strerror(errno));
    return QString();
  }();
  return reason;
}

QByteArray pattern(qsizetype size, char seed) {
  QByteArray b(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i) b[i] = char(seed + i * 7 + i / 251);
  return b;
}

QByteArray readAll(const QString& host) {
  QFile f(host);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every entry of a folder, hidden ones included.
QStringList entries(const QString& hostDir) {
  return QDir(hostDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

constexpr qint64 kDiskBytes = 512 * 1024;
constexpr qint64 kBig = 256 * 1024;

class FileFaults : public drivetest::DriveSandbox {
 protected:
  void SetUp() override {
    const QString reason = privateMounts();
    if (!reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    disk_ = insert('E');
    const QByteArray options = "size=" + QByteArray::number(kDiskBytes) + ",mode=0755";
    ASSERT_EQ(::mount("qo-test-disk", QFile::encodeName(disk_).constData(), "tmpfs", 0, options.constData()), 0)
        << std::strerror(errno);
    mounted_ = true;
    src_ = insert('C');
    setTable(driveSection('C', "FIX") + driveSection('E', "REMOVE"));
  }
  void TearDown() override {
    if (mounted_) ::umount2(QFile::encodeName(disk_).constData(), MNT_DETACH);
  }

  // Fills E: so that about `room` bytes stay free.
  void fill(qint64 room) {
    struct statvfs st {};
    ASSERT_EQ(::statvfs(QFile::encodeName(disk_).constData(), &st), 0);
    const qint64 free = qint64(st.f_bavail) * qint64(st.f_frsize);
    ASSERT_GT(free, room);
    write('E', ".filler", QByteArray(free - room, 'f'));
  }
  // E:'s entries other than the filler and what the test put there.
  QStringList leftOnDisk(const QStringList& expected = {}) {
    QStringList left = entries(disk_);
    left.removeAll(QStringLiteral(".filler"));
    for (const QString& e : expected) left.removeAll(e);
    return left;
  }

  // C:\BIG.AVI, and on E: a file to back up, an info file and a picture, all as they were.
  void prepareFiles() {
    QDir(disk_).removeRecursively();  // the mount point stays; its files go
    write('C', "BIG.AVI", big_);
    write('E', "BIG.INI", big_);
    write('E', "INFO.TXT", oldInfo_);
    write('E', "A.BMP", oldBmp_);
    write('E', "BIG.Bak", oldBak_);
  }

  const QByteArray big_ = pattern(kBig, 'a');
  const QByteArray oldInfo_ = "[AVI]\r\nmark=1\r\nedit=beach\r\n";
  const QByteArray oldBmp_ = pattern(4096, 'b');
  const QByteArray oldBak_ = "[previous backup]\r\n";
  QString disk_, src_;
  bool mounted_ = false;
  platform::dialogs::ScriptedDialogs dialogs_;
};

// ---- the target file system fills up part-way ----

TEST_F(FileFaults, FullDiskFailsEveryWriterAndLeavesNoHalfFile) {
  struct Row {
    const char* name;
    qint64 room;                // bytes left free on E:, less than the operation writes
    std::function<bool()> run;  // true when the operation says it succeeded
  } rows[] = {
      {"FileJob copy", 64 * 1024, [&] {
         FileJob job(Operation::Copy, src_ + "/BIG.AVI", disk_);
         job.setChunkBytes(16 * 1024);
         return job.start() && platform::files::runToEnd(job) == platform::files::Success;
       }},
      {"FileJob move", 64 * 1024, [&] {
         FileJob job(Operation::Move, src_ + "/BIG.AVI", disk_);
         return job.start() && platform::files::runToEnd(job) == platform::files::Success;
       }},
      {"Copy_As_Ext", 64 * 1024, [&] { return !common::Copy_As_Ext("E:\\BIG.INI", "Bak").isEmpty(); }},
      {"Move_Files", 64 * 1024, [&] {
         const size_t shown = dialogs_.shown.size();
         common::Move_Files("C:\\*.AVI", "E:\\");
         return dialogs_.shown.size() == shown;  // a failure is said in a message
       }},
      {"info file", 0, [&] {
         player::TechnicalData d;
         d.codec = "MJPG";
         d.width = 160;
         return player::writeTechnicalData("E:\\INFO.TXT", d);
       }},
      {"BMP", 64 * 1024, [&] {
         QImage picture(320, 240, QImage::Format_RGB888);
         picture.fill(Qt::red);
         return platform::gdi::writeBmp24(picture, disk_ + "/A.BMP");
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    prepareFiles();
    fill(r.room);
    EXPECT_FALSE(r.run()) << "a full disk is a failure";
    EXPECT_EQ(readAll(src_ + "/BIG.AVI"), big_) << "the source is intact";
    // Nothing new on E:, and what was there keeps its bytes.
    EXPECT_EQ(leftOnDisk({"BIG.INI", "INFO.TXT", "A.BMP", "BIG.Bak"}), QStringList());
    EXPECT_EQ(readAll(disk_ + "/BIG.INI"), big_);
    EXPECT_EQ(readAll(disk_ + "/BIG.Bak"), oldBak_) << "the previous backup stays";
    EXPECT_EQ(readAll(disk_ + "/INFO.TXT"), oldInfo_);
    EXPECT_EQ(readAll(disk_ + "/A.BMP"), oldBmp_);
  }
  EXPECT_TRUE(dialogs_.texts().join("\n").contains(u(u"『C:\\BIG.AVI』の移動はできませんでした")))
      << dialogs_.texts().join("\n").toStdString();
}

TEST_F(FileFaults, FullDiskPartWayThroughAFolderKeepsTheWholeFilesBefore) {
  write('C', "SET/1.AVI", pattern(32 * 1024, '1'));
  write('C', "SET/2.AVI", pattern(kBig, '2'));
  fill(128 * 1024);
  for (const Operation op : {Operation::Copy, Operation::Move}) {
    SCOPED_TRACE(int(op));
    FileJob job(op, src_ + "/SET", disk_);
    ASSERT_TRUE(job.start());
    EXPECT_NE(platform::files::runToEnd(job), platform::files::Success);
    EXPECT_EQ(readAll(src_ + "/SET/2.AVI"), pattern(kBig, '2'));
    EXPECT_EQ(readAll(src_ + "/SET/1.AVI"), pattern(32 * 1024, '1'));
    // A copy keeps the file it finished; a move that failed puts back everything it made.
    if (op == Operation::Copy) {
      EXPECT_EQ(entries(disk_ + "/SET"), QStringList{"1.AVI"});
      EXPECT_EQ(readAll(disk_ + "/SET/1.AVI"), pattern(32 * 1024, '1'));
      QDir(disk_ + "/SET").removeRecursively();
    }
    EXPECT_EQ(leftOnDisk(), QStringList());
  }
}

// ---- the source goes away part-way ----

TEST_F(FileFaults, SourceGoingAwayPartWayIsAFailureWithNoHalfCopy) {
  struct Row {
    const char* name;
    Operation op;
    const char* from;              // below C:
    std::function<void()> vanish;  // done after the first step
  } rows[] = {
      {"copy, source cut short", Operation::Copy, "BIG.AVI", [&] { ::truncate(QFile::encodeName(src_ + "/BIG.AVI").constData(), 1000); }},
      {"move, source cut short", Operation::Move, "BIG.AVI", [&] { ::truncate(QFile::encodeName(src_ + "/BIG.AVI").constData(), 1000); }},
      {"copy, folder's second file removed", Operation::Copy, "SET", [&] { QFile::remove(src_ + "/SET/2.AVI"); }},
      {"move, folder's second file removed", Operation::Move, "SET", [&] { QFile::remove(src_ + "/SET/2.AVI"); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    QDir(disk_).removeRecursively();
    write('C', "BIG.AVI", pattern(kBig, 'a'));
    write('C', "SET/1.AVI", pattern(1000, '1'));
    write('C', "SET/2.AVI", pattern(1000, '2'));
    FileJob job(r.op, src_ + "/" + r.from, disk_);
    job.setChunkBytes(16 * 1024);
    ASSERT_TRUE(job.start());
    ASSERT_TRUE(job.step());
    if (QString(r.from) == "SET") {
      ASSERT_TRUE(job.step());  // the folder, then its first file
    }
    r.vanish();
    EXPECT_NE(platform::files::runToEnd(job), platform::files::Success);
    if (QString(r.from) == "BIG.AVI") {
      EXPECT_EQ(leftOnDisk(), QStringList()) << "no copy of a file that changed while copied";
      EXPECT_TRUE(QFileInfo::exists(src_ + "/BIG.AVI")) << "what is left of the source stays";
    } else {
      EXPECT_EQ(readAll(src_ + "/SET/1.AVI"), pattern(1000, '1'));
      const QStringList copied = QDir(disk_ + "/SET").exists() ? entries(disk_ + "/SET") : QStringList();
      EXPECT_EQ(copied, r.op == Operation::Copy ? QStringList{"1.AVI"} : QStringList());
      for (const QString& name : copied) EXPECT_EQ(readAll(disk_ + "/SET/" + name), pattern(1000, '1'));
    }
  }
}

// A work list that removes one file itself the first time the walk reads its name, as another
// program deleting it while Del_Dir runs.
class VanishingList : public common::TextWorkList {
 public:
  QString victim, victimHost;
  mutable bool gone = false;
  QString List(int index) const override {
    const QString item = TextWorkList::List(index);
    if (!gone && item.compare(victim, Qt::CaseInsensitive) == 0) {
      gone = QFile::remove(victimHost);
    }
    return item;
  }
};

TEST_F(FileFaults, DelDirFinishesWhenAFileGoesAwayWhileItRuns) {
  write('E', "TREE/A.AVI", "a");
  write('E', "TREE/SUB/B.AVI", "b");
  VanishingList list;
  list.victim = "E:\\TREE\\SUB\\B.AVI";
  list.victimHost = disk_ + "/TREE/SUB/B.AVI";
  EXPECT_TRUE(common::Del_Dir(list, "E:\\TREE", 1));
  EXPECT_TRUE(list.gone);
  EXPECT_FALSE(QFileInfo::exists(disk_ + "/TREE"));
  EXPECT_EQ(dialogs_.texts(), QStringList()) << "nothing to report: the folder is gone";
}

// ---- the process is killed part-way ----

struct Helper {
  pid_t pid = -1;
  int out = -1;
};

// Starts the helper with its output on a pipe.
Helper startHelper(const QStringList& args) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  QList<QByteArray> bytes{QByteArray(FILE_FAULT_HELPER)};
  for (const QString& a : args) bytes << QFile::encodeName(a);
  std::vector<char*> argv;
  for (QByteArray& b : bytes) argv.push_back(b.data());
  argv.push_back(nullptr);
  Helper h;
  if (::posix_spawn(&h.pid, FILE_FAULT_HELPER, &actions, nullptr, argv.data(), environ) != 0) h.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  h.out = fds[0];
  return h;
}

// The helper's first line: "stalled" once a write reached its limit, "finished" when it ended.
QByteArray firstLine(int fd) {
  QByteArray line;
  char c;
  while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

TEST_F(FileFaults, KilledWhileWritingLeavesTheSourceAndNoHalfFileUnderItsName) {
  struct Row {
    const char* name;
    QStringList args;     // operation and its arguments
    qint64 limit;         // bytes a file may reach before the helper stops
    QString finalName;    // below E:
    QByteArray before;    // its contents before (empty: it did not exist)
  } rows[] = {
      {"FileJob copy", {"copy", src_ + "/BIG.AVI", disk_}, 64 * 1024, "BIG.AVI", {}},
      {"FileJob move", {"move", src_ + "/BIG.AVI", disk_}, 64 * 1024, "BIG.AVI", {}},
      {"Copy_As_Ext", {"copy-as-ext", "E:\\BIG.INI", "Bak"}, 64 * 1024, "BIG.Bak", oldBak_},
      {"Move_Files", {"move-files", "C:\\*.AVI", "E:\\"}, 64 * 1024, "BIG.AVI", {}},
      {"info file", {"info", "E:\\INFO.TXT"}, 64, "INFO.TXT", oldInfo_},
      {"BMP", {"bmp", disk_ + "/A.BMP"}, 4096, "A.BMP", oldBmp_},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    prepareFiles();
    const QStringList before = entries(disk_);
    Helper h = startHelper(QStringList{QString::number(r.limit), box.file("prog")} + r.args);
    ASSERT_GT(h.pid, 0);
    const QByteArray said = firstLine(h.out);
    ::close(h.out);
    // The destination has started to grow: a file of E: that was not there before holds bytes.
    QStringList grown = entries(disk_);
    for (const QString& e : before) grown.removeAll(e);
    const bool growing = std::any_of(grown.begin(), grown.end(),
                                     [&](const QString& e) { return QFileInfo(disk_ + "/" + e).size() > 0; });
    ::kill(h.pid, SIGKILL);
    int status = 0;
    ::waitpid(h.pid, &status, 0);
    ASSERT_EQ(said, "stalled") << "the helper stopped part-way";
    EXPECT_TRUE(growing) << grown.join(' ').toStdString();
    EXPECT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(readAll(src_ + "/BIG.AVI"), big_) << "the source is intact";
    EXPECT_EQ(readAll(disk_ + "/BIG.INI"), big_);
    // The final name holds what it held before, or nothing.
    const QString target = disk_ + "/" + r.finalName;
    if (r.before.isEmpty()) EXPECT_FALSE(QFileInfo::exists(target));
    else EXPECT_EQ(readAll(target), r.before);
    // What the killed process left is hidden (a name beginning with "."), never a final name.
    for (const QString& e : grown) EXPECT_TRUE(e.startsWith('.')) << e.toStdString();
  }
}

}  // namespace
