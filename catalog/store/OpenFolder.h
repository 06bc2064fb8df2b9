#pragma once
// A host folder held open by its descriptor while its files are listed and read: the kernel
// finds the folder once, and each file is opened relative to it by its own name, so a search
// over thousands of folders does not walk every path from the root again for every file.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace catalog::store {

class OpenFolder {
 public:
  explicit OpenFolder(const QString& hostFolder);
  ~OpenFolder();
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  // Names of the files (not folders; names beginning with "." left out) matching a pattern
  // ("*.txt", "*.bmp;*.jpg"), sorted, by their directory entries alone; nullopt when the
  // folder could not be opened or listed.
  std::optional<QStringList> filesMatching(const QString& pattern) const;
  // The whole content of a file of this folder named as listed, read in one call when it is
  // small; nullopt when it cannot be read. A name is taken literally: one holding "/" or
  // naming "." or ".." is refused, so nothing outside the folder is reached.
  std::optional<QByteArray> read(const QString& name) const;

 private:
  int fd_ = -1;
};

}  // namespace catalog::store
