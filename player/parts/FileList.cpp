/*
 * Decides by extension which files count as videos, lists those of a folder, and keeps the shown
 * list with its shuffle ticks. One list of extensions, shared by the whole program, feeds the name
 * test, the search patterns and the messages, so useVideoTypes has to run before folders are
 * listed. listFolderOf yields a listing that VideoList::show takes over. show does not take the
 * listing's row: the caller passes it to choose afterwards.
 */
#include "player/parts/FileList.h"

#include "player/parts/Shuffle.h"

#include "common/File_Manage.h"
#include "common/VideoTypes.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace player {

namespace {
// The static is built on first use with the default kinds; the reference lets useVideoTypes
// replace it in place.
QStringList& types() {
  static QStringList kinds = common::kPlayerVideoTypes;
  return kinds;
}
}  // namespace

void useVideoTypes(const QString& setting) { types() = common::videoTypes(setting, common::kPlayerVideoTypes); }

const QStringList& videoTypes() { return types(); }

bool isVideoName(const QString& path) { return common::isVideoFile(path, types()); }

QStringList videoPatterns() { return common::videoPatterns(types()); }

QString videoDialogFilter(const QString& description) {
  // QChar(0) puts real NUL characters inside the string, so it must be handled by its length, not
  // as text ending at the first NUL.
  return description + QChar(0) + videoPatterns().join(u';') + QChar(0);
}

bool isPlayableVideo(const QString& path) {
  return isVideoName(path) && common::File_Exists(path);
}

QString untakenKindNote(const QString& path) {
  if (isVideoName(path) || !common::File_Exists(path)) return QString();
  // Without a backslash lastIndexOf gives -1, and mid(0) keeps the whole path as the name.
  const QString name = path.mid(path.lastIndexOf(u'\\') + 1);
  const int dot = name.lastIndexOf(u'.');
  const QString kind = dot < 0 ? QString() : name.mid(dot + 1).toUpper();
  return u"『"_s + name + u"』"_s + (kind.isEmpty() ? u"は種類を表す拡張子がないため"_s : u"の種類 "_s + kind + u" は"_s) +
         u"再生するビデオの種類にありません。\n"_s
         u"カタログ(Orbelle)の『設定』の「ビデオの種類」(QUORVIX.ini の "_s + common::kVideoTypesKey +
         u")に加えると再生できます。\n今の種類: "_s + common::videoTypesText(types());
}

namespace {

// Searches once per pattern and gathers the names in one list; names that cannot be listed go to
// leftOut when it is given. A folder without a host path gives an empty list.
QStringList listVideos(const QString& folder, QStringList* leftOut) {
  QStringList names;
  const QString host = platform::paths::toHost(folder);
  if (host.isEmpty()) return names;
  for (const QString& pattern : videoPatterns())
    for (const platform::files::Entry& e : platform::files::search(host, pattern, leftOut))
      if (!e.isDir) names << e.name;
  // Names differing only in case compare equal at first, so the exact comparison fixes their
  // order: "A.avi" comes before "a.avi". Rows thus do not depend on the order of the search.
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
  });
  return names;
}

}  // namespace

QStringList videosIn(const QString& folder) { return listVideos(folder, nullptr); }

QStringList leftOutVideosIn(const QString& folder) {
  QStringList leftOut;
  listVideos(folder, &leftOut);
  return leftOut;
}

QString leftOutNote(const QStringList& names) {
  if (names.isEmpty()) return QString();
  return u"名前に「\\」・改行・読めない文字があるため一覧に載せないビデオ：\n"_s + names.join(u'\n');
}

std::optional<FolderListing> listFolderOf(const QString& videoPath) {
  if (!isPlayableVideo(videoPath)) return std::nullopt;
  FolderListing l;
  const int cut = videoPath.lastIndexOf(u'\\');
  l.folder = videoPath.left(cut + 1);
  const QString name = videoPath.mid(cut + 1);
  l.videos = videosIn(l.folder);
  for (int i = 0; i < l.videos.size() && l.row < 0; ++i)
    if (l.videos[i].compare(name, Qt::CaseInsensitive) == 0) l.row = i;
  // Runs only when no long name matched, because it asks for the short path of one entry after
  // another. A name such as "HOLIDA~1.AVI" is found here; if this fails too, row stays -1.
  for (int i = 0; i < l.videos.size() && l.row < 0; ++i) {
    const QString shortPath = common::Get_Short_Name(l.folder + l.videos[i]);
    if (shortPath.mid(shortPath.lastIndexOf(u'\\') + 1).compare(name, Qt::CaseInsensitive) == 0)
      l.row = i;
  }
  return l;
}

void VideoList::show(const FolderListing& listing) {
  folder_ = listing.folder;
  videos_ = listing.videos;
  current_ = -1;
  // Must come after folder_ and videos_ are set, as the ticks are built from both.
  loadTicks();
}

int VideoList::indexOf(const QString& name) const {
  for (int i = 0; i < count(); ++i)
    if (videos_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Replaces the ticks as a whole, so changes made by setTick since the last load are lost unless
// the shuffle file holds them.
void VideoList::loadTicks() { ticks_ = shuffle::ticks(videos_, shuffle::readExcluded(folder_)); }

void VideoList::setTick(int row, bool ticked) {
  if (row >= 0 && row < ticks_.size()) ticks_[row] = ticked;
}

void VideoList::setAllTicks(bool ticked) { ticks_.fill(ticked); }

// ticks_ and videos_ are matched by index, so they must change together.
QStringList VideoList::ticked() const { return shuffle::withTick(videos_, ticks_, true); }

QStringList VideoList::unticked() const { return shuffle::withTick(videos_, ticks_, false); }

}  // namespace player
