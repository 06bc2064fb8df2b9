#pragma once
// A host folder held open by its descriptor while its files are listed and read: the kernel
// finds the folder once, and each file is opened relative to it by its own name, so a search
// over thousands of folders does not walk every path from the root again for every file.
#include "platform/files.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace catalog::store {

using FileStamp = platform::files::Stamp;

class OpenFolder {
 public:
  explicit OpenFolder(const QString& hostFolder);
  ~OpenFolder();
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  // Names of the files (not folders; names beginning with "." left out) matching a pattern
  // ("*.txt", "*.avi;*.mpg"), sorted, by their directory entries alone; nullopt when the
  // folder could not be opened or listed. *onlyFiles (when given) tells whether every name
  // listed is a regular file by its entry (no link, nothing of unknown kind).
  std::optional<QStringList> filesMatching(const QString& pattern, bool* onlyFiles = nullptr) const;
  // Names of its folders (links to folders included; names beginning with "." left out),
  // sorted; nullopt when the folder could not be opened or listed.
  std::optional<QStringList> folders() const;
  // The stamp of the folder; of a regular file of it named as listed (links followed), nullopt
  // when it is not one.
  std::optional<FileStamp> stamp() const;
  std::optional<FileStamp> stamp(const QString& name) const;
  // The whole content of a file of this folder named as listed, read in one call when it is
  // small; nullopt when it cannot be read. A name is taken literally: one holding "/" or
  // naming "." or ".." is refused, so nothing outside the folder is reached.
  std::optional<QByteArray> read(const QString& name) const;

 private:
  int fd_ = -1;
};

}  // namespace catalog::store
