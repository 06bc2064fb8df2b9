/*
 * Turns a video's base name into the names of its catalog files, and listings of such names back
 * into videos with and without pictures. items and sameBaseIn carry the matching: pair,
 * needsUpdate and withoutStrip build on both or on one of them, and all three first set aside the
 * bases that several kinds of video share. Those functions work on name lists alone; reading,
 * listing and deleting files happens in the user data part at the end. remove asks nothing itself,
 * so a caller consults withUserData or userDataIn, and confirmRemove, before calling it.
 */
#include "catalog/store/Thumbnails.h"

#include "catalog/store/Listing.h"
#include "common/File_Manage.h"
#include "common/InfoFile.h"
#include "common/VideoTypes.h"
#include "platform/dialogs.h"

#include <QHash>
#include <QSet>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace catalog::store::thumbnails {
namespace {

// The kinds of picture, in the order an item shows them, and the info file.
const QString kBitmap = u"bmp"_s;
const QString kJpeg = u"jpg"_s;
const QString kInfo = u"txt"_s;
const QString kStripBitmap = u"sbmp"_s;
const QString kStripJpeg = u"sjpg"_s;

QString named(const QString& base, const QString& extension) { return base + u'.' + extension; }

// Skips the base and the dot and keeps the file's own spelling: "Trip.JPG" has a base of 4
// characters, so mid(5) gives "JPG".
QString extensionOf(const QString& fileName) { return fileName.mid(common::baseOfName(fileName).size() + 1); }

// A name of that kind with a base before it ("a.bmp", not ".bmp").
bool hasExtension(const QString& fileName, const QString& extension) {
  // The dot belongs to the suffix compared, so "a.sbmp" is no "bmp" and strips stay out of the
  // thumbnails. For "bmp" the name needs more than 4 characters: ".bmp" fails, "a.bmp" passes.
  return fileName.size() > extension.size() + 1 && fileName.endsWith(u'.' + extension, Qt::CaseInsensitive);
}

QString withExtension(const QString& path, const QString& extension) {
  return common::baseOfName(path) + u'.' + extension;
}

// The bases of the videos that several kinds share, letters folded.
QSet<QString> sharedBases(const QStringList& videos) {
  QSet<QString> out;
  // The names of a group have one base in common, so its first name stands for the whole group.
  for (const QStringList& group : common::sameBaseGroups(videos))
    out.insert(common::baseOfName(group.first()).toCaseFolded());
  return out;
}

QSet<QString> foldedBases(const QStringList& names) {
  QSet<QString> out;
  for (const QString& n : names) out.insert(common::baseOfName(n).toCaseFolded());
  return out;
}

}  // namespace

QStringList pictureNames(const QString& base) { return {bitmapName(base), jpegName(base)}; }
QString bitmapName(const QString& base) { return named(base, kBitmap); }
QString jpegName(const QString& base) { return named(base, kJpeg); }
QString infoName(const QString& base) { return named(base, kInfo); }
QStringList stripNames(const QString& base) { return {stripBitmapName(base), named(base, kStripJpeg)}; }
QString stripBitmapName(const QString& base) { return named(base, kStripBitmap); }
QStringList fileNames(const QString& base) { return pictureNames(base) << stripNames(base) << infoName(base); }
// Has to keep step with fileNames: thumbnail bitmap, thumbnail JPEG, strip bitmap, strip JPEG,
// info file. A kind added to one belongs at the same place in the other.
QStringList fileExtensions() { return {kBitmap, kJpeg, kStripBitmap, kStripJpeg, kInfo}; }

QString picturePattern() { return u"*."_s + kBitmap + u";*."_s + kJpeg; }
QString bitmapPattern() { return u"*."_s + kBitmap + u";*."_s + kStripBitmap; }

bool isPicture(const QString& fileName) { return isBitmap(fileName) || hasExtension(fileName, kJpeg); }
bool isBitmap(const QString& fileName) { return hasExtension(fileName, kBitmap); }
bool isStripBitmap(const QString& fileName) { return hasExtension(fileName, kStripBitmap); }
bool isConvertible(const QString& fileName) { return isBitmap(fileName) || isStripBitmap(fileName); }
QString baseOf(const QString& fileName) { return common::baseOfName(fileName); }

QString infoOf(const QString& picturePath) { return withExtension(picturePath, kInfo); }
QString bitmapOf(const QString& picturePath) { return withExtension(picturePath, kBitmap); }
QString jpegOf(const QString& picturePath) {
  // "Clip.sbmp" gives "Clip.sjpg", "Clip.bmp" gives "Clip.jpg". Without the test a strip's JPEG
  // would get the name of the thumbnail's.
  return withExtension(picturePath, isStripBitmap(picturePath) ? kStripJpeg : kJpeg);
}
QStringList stripsOf(const QString& picturePath) {
  return {withExtension(picturePath, kStripBitmap), withExtension(picturePath, kStripJpeg)};
}
QString stripBitmapOf(const QString& picturePath) { return withExtension(picturePath, kStripBitmap); }
QString renamed(const QString& pictureName, const QString& newBase) {
  return named(newBase, extensionOf(pictureName));
}

// One pass over the listing; at holds positions in out, which stay valid while out grows. "A.jpg",
// "B.bmp", "A.bmp" give A (showing A.bmp), then B.
QList<Item> items(const QStringList& pictures) {
  QList<Item> out;
  QHash<QString, qsizetype> at;  // base → its item
  const QList<QString> order = {kBitmap, kJpeg};
  auto rank = [&](const QString& name) {
    for (qsizetype i = 0; i < order.size(); ++i)
      if (hasExtension(name, order[i])) return i;
    return order.size();
  };
  for (const QString& p : pictures) {
    if (!isPicture(p)) continue;
    const QString base = baseOf(p);
    if (const auto it = at.constFind(base); it != at.cend()) {
      // Strictly lower, so of two names of equal rank the one listed first stays.
      if (rank(p) < rank(out[*it].picture)) out[*it].picture = p;
      continue;
    }
    at.insert(base, out.size());
    out.append({base, p});
  }
  return out;
}

QString pictureOf(const QStringList& pictures, const QString& base) {
  for (const Item& i : items(pictures))
    if (i.base == base) return i.picture;
  return QString();
}

// The whole list is searched for the exact spelling before letter case is ignored: in "clip.avi",
// "Clip.avi" the base "Clip" gives 1, while "CLIP" gives 0.
qsizetype sameBaseIn(const QStringList& names, const QString& base) {
  for (qsizetype i = 0; i < names.size(); ++i)
    if (baseOf(names[i]) == base) return i;
  for (qsizetype i = 0; i < names.size(); ++i)
    if (baseOf(names[i]).compare(base, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// toMake starts with every video that shares its base with no other kind, and each picture base
// strikes off one of them; what remains has no picture. Pictures "Clip.bmp", "old.bmp" with videos
// "clip.avi", "new.avi" leave "new.avi" to make and "old" as an orphan.
Pairing pair(const QStringList& pictures, const QStringList& videos, const QStringList& playable) {
  Pairing out;
  const QSet<QString> shared = sharedBases(videos);
  for (const QString& v : videos)
    if (!shared.contains(baseOf(v).toCaseFolded())) out.toMake << v;
  const QList<Item> listed = items(pictures);
  QStringList bases;
  for (const Item& i : listed) bases << i.base;
  // Exact spellings pair first, so that "Clip" and "clip" each keep their own pictures.
  QSet<QString> exact;
  for (const QString& v : out.toMake) exact.insert(baseOf(v));
  std::stable_partition(bases.begin(), bases.end(), [&](const QString& b) { return exact.contains(b); });
  // The partition has changed the order of bases, so orphans are collected in a set first and
  // written out along listed.
  QSet<QString> orphans;
  for (const QString& base : bases) {
    // A video struck off is gone for later bases, so it pairs once. The orphan test therefore asks
    // the full lists, videos and playable: a second spelling of a paired base, or a base of
    // several kinds, is still no orphan.
    if (const qsizetype found = sameBaseIn(out.toMake, base); found >= 0) out.toMake.removeAt(found);
    else if (sameBaseIn(videos, base) < 0 && sameBaseIn(playable, base) < 0) orphans.insert(base);
  }
  // In the order of the listing.
  for (const Item& i : listed)
    if (orphans.contains(i.base)) out.orphans << i.base;
  return out;
}

bool needsUpdate(const QStringList& pictures, const QStringList& videos, const QStringList& playable) {
  // Each base pairs with a video of its base, spelled alike or else in other letters
  // (sameBaseIn): all pair up exactly when every base, letters folded, counts as many picture
  // bases as videos. Counted in one pass over each list: a folder holds thousands.
  QSet<QString> skipped = sharedBases(videos);
  const QSet<QString> taken = foldedBases(videos);
  // playable holds the kinds taken as well, so bases found in taken must stay in the count;
  // skipping them would hide videos that lack pictures.
  for (const QString& b : foldedBases(playable))
    if (!taken.contains(b)) skipped.insert(b);  // a kind not taken now keeps them
  QHash<QString, qsizetype> balance;
  for (const QString& v : videos)
    if (const QString b = baseOf(v).toCaseFolded(); !skipped.contains(b)) ++balance[b];
  // "Clip.bmp" and "Clip.jpg" are one item and count once; "Clip.bmp" and "clip.jpg" are two items
  // on the same folded key.
  for (const Item& i : items(pictures))
    if (const QString b = i.base.toCaseFolded(); !skipped.contains(b)) --balance[b];
  // Above zero a video lacks pictures, below zero there are more picture bases than videos. One
  // video "Clip" with items "Clip" and "clip" gives 1 - 2 = -1, so there is something to do.
  return std::any_of(balance.cbegin(), balance.cend(), [](qsizetype n) { return n != 0; });
}

QStringList withoutStrip(const QStringList& pictures, const QStringList& strips, const QStringList& videos) {
  const QSet<QString> shared = sharedBases(videos);
  QStringList bases;
  for (const Item& i : items(pictures)) bases << i.base;
  QStringList out;
  for (const QString& v : videos) {
    const QString b = baseOf(v);
    // A video without a thumbnail is left out here, since pair already lists it in toMake.
    if (shared.contains(b.toCaseFolded()) || sameBaseIn(bases, b) < 0) continue;
    // Either kind of strip file counts, in any letter case, because only the base is compared.
    if (sameBaseIn(strips, b) < 0) out << v;
  }
  return out;
}

QString stripPattern() { return u"*."_s + kStripBitmap + u";*."_s + kStripJpeg; }

QString playablePattern() {
  QStringList kinds = common::knownVideoTypes();
  // Compared without regard to case, so that a kind the user wrote as "AVI" does not enter the
  // pattern twice.
  for (const QString& t : common::currentVideoTypes())
    if (!kinds.contains(t, Qt::CaseInsensitive)) kinds << t;
  return common::videoPattern(kinds);
}

bool holdsUserData(const QString& infoFile) {
  const common::info::ReadResult r = common::info::read(infoFile);
  // An info file that exists but cannot be read may hold them too.
  if (r.status == common::info::ReadStatus::Unreadable) return true;
  return !r.info.comment.isEmpty() || !r.info.mark.isEmpty();
}

// The names are joined directly to catalogDir, so it must end in a backslash.
QStringList withUserData(const QString& catalogDir, const QStringList& bases) {
  QStringList out;
  for (const QString& b : bases)
    if (holdsUserData(catalogDir + infoName(b))) out << b;
  return out;
}

QStringList userDataIn(const QString& catalogDir) {
  const std::optional<QStringList> infos = filesMatching(catalogDir, u"*."_s + kInfo);
  // An empty listing gives an empty result, a failed one must not: a caller that tests for
  // emptiness would take the directory as holding no comments.
  if (!infos) return {catalogDir};
  QStringList bases;
  for (const QString& name : *infos) bases << baseOf(name);
  return withUserData(catalogDir, bases);
}

QStringList remove(const QString& catalogDir, const QString& base) {
  QStringList removed;
  for (const QString& name : fileNames(base)) {
    // Only the file spelled with this base: "clip.bmp" never takes "Clip.bmp" with it.
    const QString real = common::Get_Dir_or_Name(common::Get_Long_Name(catalogDir + name), u"F"_s);
    if (baseOf(real) != base) continue;
    // Strips and the info file are deleted too but not reported, and a failed deletion is left out
    // as well. An empty result therefore does not mean that nothing was deleted.
    if (common::Delete_File(catalogDir + real) && isPicture(real)) removed << real;
  }
  return removed;
}

QString removeQuestion(const QString& where, const QStringList& bases) {
  return u"『"_s + where + u"』のビデオが見つかりません。\n次のビデオにはコメントかマークがあります。\n"_s +
         bases.join(u'\n') + u"\n\nサムネイルと情報ファイルを削除しますか？"_s;
}

bool confirmRemove(const QString& where, const QStringList& bases) {
  using namespace platform::dialogs;
  // The second button, No, is the default, so pressing Enter by habit keeps the files.
  return msgBox(removeQuestion(where, bases), YesNo | Question | DefaultButton2) == IdYes;
}

}  // namespace catalog::store::thumbnails
