#pragma once
// What the fuzz targets share: a property check that stops the run with a message (the fuzzer
// keeps the input that broke it), a scratch folder for inputs that must be files, and the
// cutting of one input into several texts.
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// Prints what did not hold and aborts: libFuzzer reports it as a crash with the input.
[[noreturn]] void fail(const char* what, const QString& detail = {});
inline void check(bool holds, const char* what, const QString& detail = {}) {
  if (!holds) fail(what, detail);
}

// A folder of this process for the files the targets write; removed at exit.
QString scratch();
// Writes bytes to scratch()/relative (folders made as needed) and returns its host path. The
// file is replaced, never written in place, so a reader keyed on the inode sees a new file.
QString writeScratch(const QString& relative, const QByteArray& bytes);
// Empties scratch()/relative (a folder), creating it when missing; returns its host path.
QString freshFolder(const QString& relative);

// Makes the scratch folder the program folder of a run whose drive table has one drive, E:,
// on the folder scratch()/names (the targets that work on names and paths).
void useNamesDrive();

// The input cut at each "\n--\n" into at most `parts` pieces (the last keeps the rest);
// missing pieces are empty.
QList<QByteArray> pieces(const uint8_t* data, size_t size, int parts);

}  // namespace fuzz
