#pragma once
// The argv_recorder started in place of another program, and what it recorded.
#include "tests/support/sandbox.h"

#include <QFile>
#include <QStringList>
#include <QtGlobal>

namespace testsupport {

class Recorder {
 public:
  explicit Recorder(const SandBoxDir& box) : file_(box.file("record.txt")) {
    qputenv("QO_RECORD", file_.toUtf8());
  }
  ~Recorder() { qunsetenv("QO_RECORD"); }
  static QString program() { return QStringLiteral(ARGV_RECORDER); }

  // The argument lists of the runs so far, once at least count runs have been recorded.
  QList<QStringList> runs(int count) const {
    waitFor([&] { return read().size() >= count; });
    return read();
  }

 private:
  QList<QStringList> read() const {
    QFile f(file_);
    QList<QStringList> out;
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : f.readAll().split('\n'))
      if (!line.isEmpty()) out << QString::fromUtf8(line).split(QLatin1Char('\t')).mid(1);
    return out;
  }
  QString file_;
};

}  // namespace testsupport
