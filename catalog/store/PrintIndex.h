#pragma once
// The fingerprints of every video of the catalog, and the copies they tell: a derived index.
// The fingerprints themselves live in the catalog info files (the player's section); this
// index is made from them and kept in one cache file outside the catalog, each entry with the
// stamp of the info file it was read from: an entry is used only while its file keeps that
// stamp, everything else is read again. It is never the only copy of anything: deleting the
// cache costs one reading of the info files.
//
// Finding copies does not compare every pair: each frame hash is cut into bands, and only
// videos that share at least two bands (or the same exact part) are compared by the match rule.
#include "common/Fingerprint.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace catalog::store {

class PrintIndex {
 public:
  struct Video {
    QString serial;  // the disk's serial (the catalog folder's first level)
    QString folder;  // the folder on the disk, a Windows path from its root ("\Movies\")
    QString base;    // the video's base name (the info file's name without ".txt")
    common::fingerprint::Fingerprint print;
  };
  struct Copy {
    int id = -1;
    common::fingerprint::Match match = common::fingerprint::Match::Different;
  };

  // Adds a video; its id is its position. build() must follow before a query.
  int add(Video video);
  // Makes the bands of every video added.
  void build();

  int size() const { return int(videos_.size()); }
  const Video& video(int id) const { return videos_[size_t(id)]; }
  // The id of a video by disk, folder and base (the folder's letter case kept); -1 when none.
  int find(const QString& serial, const QString& folder, const QString& base) const;

  // The other videos that are the same video as id (any disk, this one too), exact ones first.
  QList<Copy> copiesOf(int id) const;
  // The same for a fingerprint that is not in the index.
  QList<Copy> copiesOf(const common::fingerprint::Fingerprint& print, int self = -1) const;
  // Every group of two or more videos that are the same video (joined through any pair of
  // them), each group in id order, the groups by their first id.
  QList<QList<int>> groups() const;
  // Whether id has a copy on another disk.
  bool hasCopyElsewhere(int id) const;

  // ---- made from a catalog ----

  struct Scan {
    int filesRead = 0;    // info files read (not taken from the cache)
    int filesCached = 0;  // entries taken from the cache
    bool cacheWritten = false;
  };
  // The index of every catalog info file below catalogHost (the catalog folder: one folder per
  // disk serial), using and rewriting the cache file cacheHost (a host path; empty: none).
  // section is the player's section of the info files. nullopt when the catalog folder cannot
  // be read.
  static std::optional<PrintIndex> fromCatalog(const QString& catalogHost, const QString& section,
                                               const QString& cacheHost, Scan* scan = nullptr);
  // Only an info file unchanged for this long is kept in the cache (3 s unless set; a test
  // that gives every version its own stamp sets 0).
  static void setSettleTime(qint64 ms);

 private:
  static constexpr int kBands = 3;
  static constexpr int kBandBits = 21;
  std::vector<Video> videos_;
  static constexpr quint32 kKeys = quint32(kBands) << kBandBits;
  // The band keys of a fingerprint's frame hashes, sorted, each once.
  static std::vector<quint32> bandKeys(const common::fingerprint::Fingerprint& print);
  // Bands: the ids that hold each key (band number and bits) are ids_[start_[key]] up to
  // ids_[start_[key + 1]], in id order.
  std::vector<qint32> start_;
  std::vector<qint32> ids_;
  QHash<QString, int> byPlace_;
  QMultiHash<QByteArray, int> byExact_;
};

}  // namespace catalog::store
