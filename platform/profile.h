#pragma once
// Profile strings: the INI reading and writing of the system's profile service, on files in CP932.
// Paths here are host paths; the common library maps Windows paths before calling.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>

namespace platform::profile {

// One INI file in memory: loaded once, read and changed key by key, saved once.
// Every line the changes do not touch keeps its bytes.
class Document {
 public:
  Document() = default;

  // Reads hostFile. A missing file gives an empty document (true); false when the file
  // exists but cannot be read (the document is then empty).
  bool load(const QString& hostFile);
  // Takes file content the caller has read (no file behind it until save names one).
  void loadContent(const QByteArray& content);
  // The parsed file, shared and read-only, from a small cache keyed by the file's path,
  // size, modification time and inode: a second call for an unchanged file does not read
  // it again. Never null; a missing or unreadable file gives an empty document.
  static std::shared_ptr<const Document> cached(const QString& hostFile);
  // Drops the cache's copy of hostFile (saves through this class do it themselves).
  static void forget(const QString& hostFile);
  // File times come from a coarse clock (a tick; two seconds on FAT), so a file changed twice
  // within one tick may keep its stamp: the cache keeps only files unchanged for this long
  // (3 s unless set; tests set 0).
  static void setCacheSettleTime(std::chrono::milliseconds time);
  static constexpr int kCacheEntries = 1024;

  QString hostFile() const { return hostFile_; }

  // Reads section/key. Sections and keys match without regard to case; key and value are
  // trimmed of blanks and tabs, and a value in matching quotes loses them. Only the first
  // section of a name counts. The result is cut to size - 1 bytes of CP932 (never inside a
  // double-byte character). A missing section or key gives the default, trimmed at its end.
  // Returns the number of CP932 bytes in out.
  int getString(const QString& section, const QString& key, const QString& defaultValue,
                QString& out, int size) const;
  QString getString(const QString& section, const QString& key,
                    const QString& defaultValue = {}, int size = 250) const;
  // The whole value (quotes removed, not cut), or nullopt when the key is missing.
  std::optional<QString> value(const QString& section, const QString& key) const;

  // value(section, key) of file content before it is decoded (quotes removed), without
  // building a document: one pass over the bytes, no line list, when the names are plain ASCII
  // (the names a program asks for); other names go through a document. A search that wants one
  // key of each of thousands of files reads it this way.
  static std::optional<QByteArray> valueIn(QByteArrayView content, const QString& section, const QString& key);

  // Section names in file order, each name once (its first spelling).
  QStringList sections() const;
  // Keys of a section in file order (entries without "=" included).
  QStringList keys(const QString& section) const;

  // Sets key=value in section, creating the section and the key as needed; the value is
  // written as given ("key=" when empty) and an existing key keeps its spelling. A new key
  // goes after the last non-empty line of its section. Refused (false, nothing changed) when
  // the three do not make one line that reads back as they are (refusal()).
  bool setString(const QString& section, const QString& key, const QString& value);
  void removeKey(const QString& section, const QString& key);
  void removeSection(const QString& section);
  bool isModified() const { return modified_; }

  // Writes the document to hostFile (the loaded file when empty): a new file beside it,
  // renamed over it. Returns false, leaving the file untouched, when the folder is missing
  // or the file is read-only (its owner write bit clear), or when the write fails.
  bool save(const QString& hostFile = {});

  // True when hostFile may be written by save(): its folder exists, it is not a folder,
  // and if it exists its owner write bit is set.
  static bool canWrite(const QString& hostFile);

 private:
  struct Line {
    QByteArray raw;  // the line as it stands, without its end
    enum Kind { Other, Header, Entry } kind = Other;
    QByteArray name;   // section name or key, trimmed
    QByteArray value;  // entry value after '=', trimmed
  };
  static Line classify(const QByteArray& raw);
  void parse(const QByteArray& content);
  std::pair<qsizetype, qsizetype> findSection(const QString& section) const;
  qsizetype findKey(std::pair<qsizetype, qsizetype> range, const QString& key) const;

  QString hostFile_;
  QList<Line> lines_;
  bool endsWithNewline_ = true;
  bool endsWithReturn_ = false;  // the last line, without its end, ended in a carriage return
  bool modified_ = false;
};

// Why section, key and value cannot be written as one line of a profile file, in words the user
// reads; empty when they can. A CR, LF or NUL anywhere would end the line (and could add keys or
// sections); a "]" in the section name or a "=" in the key would read back as another name.
// Such a write is refused: nothing is escaped, so every file stays as readable as before.
QString refusal(const QString& section, const QString& key, const QString& value);

// Reads section/key from the file with Document::getString's rules; a missing or unreadable
// file gives the default. Reads through Document::cached. Returns the value.
QString getString(const QString& hostFile, const QString& section, const QString& key,
                  const QString& defaultValue = {}, int size = 250);
// As getString, also telling the number of CP932 bytes returned (the system's result).
int getString(const QString& hostFile, const QString& section, const QString& key,
              const QString& defaultValue, QString& out, int size);

// Writes key=value in section, keeping every other line of the file as it is. Creates the
// file, the section and the key as needed; the value is written as given ("key=" when
// empty). value nullopt deletes the key; key empty deletes the whole section. The file is
// replaced in one step (new file beside it, renamed over it). Returns false, leaving the
// file untouched, when the folder is missing or the file is read-only, or when refusal() has
// a reason.
bool writeString(const QString& hostFile, const QString& section, const QString& key,
                 const std::optional<QString>& value);

}  // namespace platform::profile
