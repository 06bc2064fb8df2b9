#pragma once
// A derived copy of what a comment search reads in one catalog folder: the info files' names in
// listing order and each one's comment bytes, with the stamps that tell whether they still hold.
// It lives outside the catalog (one file per folder in an index folder of this machine) and is
// never the only copy of anything: an entry is used only while its file's stamp is the one it
// was read with, the listing only while the folder's stamp is; everything else is read from the
// info files again and the index rewritten. A missing, damaged or foreign index file counts as
// none.
#include "catalog/store/OpenFolder.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <optional>

namespace catalog::store {

struct InfoIndex {
  struct Entry {
    QString name;
    bool known = false;  // stamp and comment hold; false: read the file
    FileStamp stamp;
    QByteArray comment;
    bool operator==(const Entry&) const = default;
  };
  QString folder;             // the host folder it describes
  FileStamp stamp;            // the folder's, when the listing was taken
  bool listingHolds = false;  // the names are the listing while the folder keeps its stamp
  QList<Entry> entries;       // in listing order

  bool operator==(const InfoIndex&) const = default;

  // The index of hostFolder kept in indexFolder; nullopt when there is none that can be used.
  static std::optional<InfoIndex> load(const QString& indexFolder, const QString& hostFolder);
  // Writes it (a new file renamed over the old, not flushed: it can be made again); false when
  // it could not.
  bool save(const QString& indexFolder) const;

  // Time stamps come from a coarse clock, so a file changed twice within one tick may keep its
  // stamp: only what has been unchanged (by its change time) for this long is kept (3 s unless
  // set; a test that gives every version its own stamp sets 0).
  static bool settled(const FileStamp& stamp);
  static void setSettleTime(std::chrono::milliseconds time);
};

}  // namespace catalog::store
