#pragma once
// The current video and the videos of its folder: what the file list shows and which entry a
// chosen path selects. Paths are Windows paths.
#include <QString>
#include <QStringList>
#include <optional>

namespace player {

// The kinds of video the player opens: the setting "VideoTypes" (extensions separated by
// blanks), read once at start; AVI, MPG and MPEG until then or when it names none.
void useVideoTypes(const QString& setting);
const QStringList& videoTypes();
// The one rule for the names the player opens, wherever a name comes from (the file list, a
// drop, the command line, the file dialog, the screen saver's folder): an extension of
// videoTypes(), in any letter case.
bool isVideoName(const QString& path);
// The same rule as wildcard patterns: "*.avi", "*.mpg", "*.mpeg".
QStringList videoPatterns();
// The file dialogs' filter of videos: description, NUL, the patterns joined by ";", NUL.
QString videoDialogFilter(const QString& description);
// A video name of an existing file.
bool isPlayableVideo(const QString& path);
// The answer to an existing file whose kind the player does not take (a file named on the
// command line or dropped): names its extension and the setting that adds it. Empty for a
// kind taken, a missing file or a folder.
QString untakenKindNote(const QString& path);

struct FolderListing {
  QString folder;      // ends in "\"
  QStringList videos;  // file names, sorted without regard to case
  int row = -1;        // the chosen video's entry; -1 when it is not listed
};
// The folder of a playable video with its videos; nullopt for anything else. The entry is
// found by name without regard to case, else by the short (8.3) form of its path, so that a
// short path from a command line finds its long-named entry.
std::optional<FolderListing> listFolderOf(const QString& videoPath);

// The videos of a folder (Windows path ending in "\"). A name no Windows path can carry (a
// "\", a line break, bytes that do not decode) is left out of it.
QStringList videosIn(const QString& folder);
// The videos left out of videosIn, as the user can read their names.
QStringList leftOutVideosIn(const QString& folder);
// What the file list tells about them (its tool tip); empty when there are none.
QString leftOutNote(const QStringList& names);

// The videos of the current folder, the chosen one and the shuffle ticks: the model the file
// list and the shuffle list show, and what Shuffle chooses from.
class VideoList {
 public:
  // A new listing: nothing chosen; the ticks as the folder's shuffle file keeps them.
  void show(const FolderListing& listing);
  const QString& folder() const { return folder_; }
  const QStringList& videos() const { return videos_; }
  int count() const { return int(videos_.size()); }
  int current() const { return current_; }  // -1: none chosen
  void choose(int row) { current_ = row >= 0 && row < count() ? row : -1; }
  QString currentName() const { return current_ >= 0 ? videos_[current_] : QString(); }
  // The entry of a name (without regard to case); -1 when not listed.
  int indexOf(const QString& name) const;

  // The shuffle ticks, one per video.
  const QList<bool>& ticks() const { return ticks_; }
  void loadTicks();  // again from the folder's shuffle file
  void setTick(int row, bool ticked);
  void setAllTicks(bool ticked);
  // The videos Shuffle may choose; empty when none is ticked.
  QStringList ticked() const;
  QStringList unticked() const;

 private:
  QString folder_;
  QStringList videos_;
  QList<bool> ticks_;
  int current_ = -1;
};

}  // namespace player
