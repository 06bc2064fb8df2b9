/*
 * Finds videos that are copies of one another by their fingerprints. Videos are added under ids
 * that are their positions in videos_; build then turns the bands of their hashes into a table
 * from band key to ids, so it has to run after the last add. copiesOf and groups use that table
 * and the exact keys to pick candidates, and fp::match decides on those. fromCatalog fills an
 * index from a catalog's info files, taking the fingerprint line from a cache file where a file's
 * stamp is unchanged.
 */
#include "catalog/store/PrintIndex.h"

#include "common/PlayerInfo.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <algorithm>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace catalog::store {

namespace fp = common::fingerprint;

namespace {

// A band held by more videos than this tells nothing (a pattern many pictures share, a title
// card): it proposes no candidates.
constexpr qsizetype kCommonBand = 4096;
// Videos sharing fewer bands than this are not compared.
constexpr int kMinSharedBands = 2;

QString placeKey(const QString& serial, const QString& folder, const QString& base) {
  return serial + u'\n' + folder + u'\n' + base;
}

// Gives a text such as "700 25 9"; equal texts make two videos candidates, not yet copies. A
// negative size gives an empty key, which callers skip, so that videos of unknown size do not all
// meet under one key.
QByteArray exactKey(const fp::Fingerprint& p) {
  if (p.size < 0) return {};
  return QByteArray::number(p.size) + ' ' + QByteArray::number(p.frames) + ' ' + QByteArray::number(p.ends);
}

}  // namespace

int PrintIndex::add(Video video) {
  const int id = int(videos_.size());
  // A second video at the same place takes over the key, so find gives the id added last; the
  // earlier one stays in videos_.
  byPlace_.insert(placeKey(video.serial, video.folder, video.base), id);
  const QByteArray exact = exactKey(video.print);
  if (!exact.isEmpty()) byExact_.insert(exact, id);
  videos_.push_back(std::move(video));
  return id;
}

// Cuts each hash that is not blank into kBands groups of kBandBits bits and puts the band's number
// above them, so equal bits in different bands give different keys. Duplicates are removed: a
// video then stands at most once under a key, and counting common keys counts distinct bands.
std::vector<quint32> PrintIndex::bandKeys(const fp::Fingerprint& print) {
  constexpr quint32 mask = (quint32(1) << kBandBits) - 1;
  std::vector<quint32> keys;
  for (quint64 h : print.hashes) {
    if (h == fp::kBlank) continue;
    for (int b = 0; b < kBands; ++b)
      keys.push_back((quint32(b) << kBandBits) | (quint32(h >> (b * kBandBits)) & mask));
  }
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

// Lays the ids out sorted by key, with the ids of key k at start_[k] up to, not including,
// start_[k + 1]. The counts go one slot higher so that the running sum turns them into starts. For
// keys 5, 5, 7 the counts are start_[6] = 2 and start_[8] = 1; after the sum key 5 has positions 0
// to 1, key 6 none and key 7 position 2. The extra slot gives the last key an end too.
void PrintIndex::build() {
  std::vector<std::pair<quint32, qint32>> all;
  for (size_t id = 0; id < videos_.size(); ++id)
    for (quint32 key : bandKeys(videos_[id].print)) all.emplace_back(key, qint32(id));
  std::sort(all.begin(), all.end());
  start_.assign(kKeys + 1, 0);
  for (const auto& [key, id] : all) ++start_[key + 1];
  for (quint32 k = 0; k < kKeys; ++k) start_[k + 1] += start_[k];
  ids_.resize(all.size());
  for (size_t i = 0; i < all.size(); ++i) ids_[i] = all[i].second;
}

int PrintIndex::find(const QString& serial, const QString& folder, const QString& base) const {
  return byPlace_.value(placeKey(serial, folder, base), -1);
}

QList<PrintIndex::Copy> PrintIndex::copiesOf(int id) const {
  if (id < 0 || id >= size()) return {};
  return copiesOf(videos_[size_t(id)].print, id);
}

// Counts the bands shared with each stored video, then compares those that reach kMinSharedBands:
// one common band is not enough, two are. A negative self leaves nobody out, as ids start at 0.
// Before build the table is empty, and candidates come from the exact keys alone.
QList<PrintIndex::Copy> PrintIndex::copiesOf(const fp::Fingerprint& print, int self) const {
  QHash<int, int> shared;
  for (quint32 key : bandKeys(print)) {
    if (start_.empty()) break;
    const qint32 lo = start_[key], hi = start_[key + 1];
    if (hi - lo > kCommonBand) continue;
    for (qint32 k = lo; k < hi; ++k)
      if (ids_[size_t(k)] != self) ++shared[ids_[size_t(k)]];
  }
  const QByteArray exact = exactKey(print);
  if (!exact.isEmpty())
    for (auto it = byExact_.find(exact); it != byExact_.end() && it.key() == exact; ++it)
      if (it.value() != self) shared[it.value()] += kMinSharedBands;
  QList<Copy> out;
  for (auto it = shared.cbegin(); it != shared.cend(); ++it) {
    if (it.value() < kMinSharedBands) continue;
    const fp::Match m = fp::match(print, videos_[size_t(it.key())].print);
    if (m != fp::Match::Different) out << Copy{it.key(), m};
  }
  std::sort(out.begin(), out.end(), [](const Copy& a, const Copy& b) {
    return a.match != b.match ? a.match == fp::Match::Exact : a.id < b.id;
  });
  return out;
}

// Joins matching pairs into sets, each known by its root in parent. Membership passes along: if 0
// matches 1 and 1 matches 2, the group is 0, 1, 2 even when 0 and 2 do not match directly.
QList<QList<int>> PrintIndex::groups() const {
  std::vector<int> parent(videos_.size());
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&](int x) {
    while (parent[size_t(x)] != x) x = parent[size_t(x)] = parent[size_t(parent[size_t(x)])];
    return x;
  };
  // Pairs that share bands, counted per video on a reused table.
  std::vector<int> count(videos_.size(), 0);
  std::vector<int> touched;
  for (int id = 0; id < size(); ++id) {
    const fp::Fingerprint& p = videos_[size_t(id)].print;
    for (quint32 key : bandKeys(p)) {
      if (start_.empty()) break;
      const qint32 lo = start_[key], hi = start_[key + 1];
      if (hi - lo < 2 || hi - lo > kCommonBand) continue;
      for (qint32 k = lo; k < hi; ++k) {
        const int other = ids_[size_t(k)];
        // Taking higher ids alone meets each pair once and leaves out the video itself.
        if (other <= id) continue;
        if (count[size_t(other)]++ == 0) touched.push_back(other);
      }
    }
    const QByteArray exact = exactKey(p);
    if (!exact.isEmpty())
      for (auto it = byExact_.find(exact); it != byExact_.end() && it.key() == exact; ++it)
        if (it.value() > id) {
          if (count[size_t(it.value())] == 0) touched.push_back(it.value());
          count[size_t(it.value())] += kMinSharedBands;
        }
    for (int other : touched) {
      // The roots are looked at before the costly comparison: two videos already in one set need
      // none. The count goes back to 0 either way, since the table serves the next id.
      if (count[size_t(other)] >= kMinSharedBands && root(id) != root(other) &&
          fp::match(p, videos_[size_t(other)].print) != fp::Match::Different)
        parent[size_t(root(other))] = root(id);
      count[size_t(other)] = 0;
    }
    touched.clear();
  }
  QHash<int, QList<int>> byRoot;
  // Ids are appended in rising order, so a group's first is its lowest; sorting by it below makes
  // the result independent of the hash's order.
  for (int id = 0; id < size(); ++id) byRoot[root(id)] << id;
  QList<QList<int>> out;
  for (auto& g : byRoot)
    if (g.size() > 1) out << g;
  std::sort(out.begin(), out.end(), [](const QList<int>& a, const QList<int>& b) { return a.first() < b.first(); });
  return out;
}

bool PrintIndex::hasCopyElsewhere(int id) const {
  if (id < 0 || id >= size()) return false;
  const QList<Copy> copies = copiesOf(id);
  return std::any_of(copies.begin(), copies.end(),
                     [&](const Copy& c) { return videos_[size_t(c.id)].serial != videos_[size_t(id)].serial; });
}

// ---- made from a catalog ----

namespace {

constexpr const char* kCacheTag = "PRINTINDEX 1";
// What a cache entry was read from: the info file's size and times.
struct Stamp {
  qint64 size = -1;
  qint64 modified = 0;
  qint64 changed = 0;
  bool operator==(const Stamp&) const = default;
};
struct Cached {
  Stamp stamp;
  QString line;  // empty: the file holds no fingerprint
};

Stamp stampOf(const QFileInfo& f) {
  return Stamp{f.size(), f.lastModified().toMSecsSinceEpoch(), f.metadataChangeTime().toMSecsSinceEpoch()};
}

qint64 settleMs = 3000;

// A file changed in the last seconds may change again within the clock's tick: not kept.
bool settled(const Stamp& s) {
  // The later of the two times counts, since a modification time can be set back by a copying
  // tool. With 3000 ms, a file changed 2500 ms ago is not settled and one changed 3000 ms ago is;
  // a time in the future is not.
  return QDateTime::currentMSecsSinceEpoch() - std::max(s.modified, s.changed) >= settleMs;
}

QHash<QString, Cached> readCache(const QString& host) {
  QHash<QString, Cached> out;
  QFile f(host);
  if (host.isEmpty() || !f.open(QIODevice::ReadOnly)) return out;
  if (f.readLine().trimmed() != kCacheTag) return out;
  while (!f.atEnd()) {
    const QList<QByteArray> parts = f.readLine().chopped(1).split('\t');
    if (parts.size() != 5) return {};  // damaged: none of it is used
    bool ok1 = false, ok2 = false, ok3 = false;
    Cached c{Stamp{parts[1].toLongLong(&ok1), parts[2].toLongLong(&ok2), parts[3].toLongLong(&ok3)},
             QString::fromLatin1(parts[4])};
    if (!ok1 || !ok2 || !ok3) return {};
    out.insert(QString::fromUtf8(parts[0]), c);
  }
  return out;
}

// Writes through QSaveFile, so a failed write leaves the former cache in place. Entries left out
// cost one more reading of their file.
bool writeCache(const QString& host, const QList<std::pair<QString, Cached>>& entries) {
  QSaveFile f(host);
  if (!f.open(QIODevice::WriteOnly)) return false;
  QByteArray data = QByteArray(kCacheTag) + '\n';
  for (const auto& [rel, c] : entries) {
    const QByteArray name = rel.toUtf8();
    // A name that would break its line is read again next time instead.
    if (name.contains('\t') || name.contains('\n') || name.contains('\r') || !settled(c.stamp)) continue;
    data += name + '\t' + QByteArray::number(c.stamp.size) + '\t' + QByteArray::number(c.stamp.modified) + '\t' +
            QByteArray::number(c.stamp.changed) + '\t' + c.line.toLatin1() + '\n';
  }
  return f.write(data) == data.size() && f.commit();
}

}  // namespace

void PrintIndex::setSettleTime(qint64 ms) { settleMs = ms; }

std::optional<PrintIndex> PrintIndex::fromCatalog(const QString& catalogHost, const QString& section,
                                                  const QString& cacheHost, Scan* scan) {
  const QDir root(catalogHost);
  if (catalogHost.isEmpty() || !root.exists() || !root.isReadable()) return std::nullopt;
  const QHash<QString, Cached> cache = readCache(cacheHost);
  Scan counts;
  QList<std::pair<QString, Cached>> fresh;
  PrintIndex index;
  const QStringList disks = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& serial : disks) {
    if (serial.size() != 8) continue;  // one folder per disk, named by its serial
    QDirIterator it(root.filePath(serial), {u"*.txt"_s}, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext()) files << it.next();
    // Sorted, as the iterator promises no order: ids then follow disk name and path, the same from
    // run to run.
    files.sort();
    for (const QString& file : files) {
      const QFileInfo info(file);
      const QString rel = root.relativeFilePath(file);
      // Taken before the file is read: if it changes in between, the entry carries the older stamp
      // and does not match next time.
      const Stamp stamp = stampOf(info);
      Cached c;
      const auto hit = cache.constFind(rel);
      if (hit != cache.cend() && hit->stamp == stamp) {
        c = *hit;
        ++counts.filesCached;
      } else {
        c = Cached{stamp, common::playerinfo::readFingerprintHost(file, section)};
        ++counts.filesRead;
      }
      // Kept before the fingerprint is checked, so files without one are cached too. As the new
      // cache is made from this list alone, entries of files that are gone drop out.
      fresh << std::pair{rel, c};
      const auto print = fp::fromLine(c.line);
      if (!print) continue;
      // "SERIAL/Movies/Sub/a.txt": the folder "\Movies\Sub\" of disk SERIAL, the base "a".
      const QString inside = rel.mid(serial.size());
      const qsizetype slash = inside.lastIndexOf(u'/');
      QString folder = inside.left(slash + 1);
      folder.replace(u'/', u'\\');
      index.add(Video{serial, folder, info.completeBaseName(), *print});
    }
  }
  index.build();
  if (!cacheHost.isEmpty()) counts.cacheWritten = writeCache(cacheHost, fresh);
  if (scan) *scan = counts;
  return index;
}

}  // namespace catalog::store
