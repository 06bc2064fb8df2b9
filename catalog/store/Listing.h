#pragma once
// Folder listings that tell a failed listing from an empty one: the catalog removes its own
// directories only on the word of a listing that succeeded.
#include <QStringList>
#include <optional>

namespace catalog::store {

// Names of the sub-folders of a Windows folder (names beginning with "." left out), in the
// order of the file system's listing; nullopt when the folder cannot be listed.
std::optional<QStringList> subFolders(const QString& folder);
// Names of the files of a folder matching a pattern ("*.avi", "*.avi;*.mpg"); nullopt when
// the folder cannot be listed. Names no Windows path can carry are left out; leftOut, when
// given, receives them as the user can read them.
std::optional<QStringList> filesMatching(const QString& folder, const QString& pattern,
                                         QStringList* leftOut = nullptr);
// The same for a host folder, by names alone: no file is looked at beyond its directory
// entry (the search lists thousands of folders). nullopt when the folder cannot be listed.
std::optional<QStringList> hostFilesMatching(const QString& hostFolder, const QString& pattern);
// The same (without the names left out), by one listing of the folder whatever the pattern's
// parts, the names sorted; for answers that do not follow the parts' order.
std::optional<QStringList> namesMatching(const QString& folder, const QString& pattern);
// Whether the folder holds a file matching the pattern; nullopt when it cannot be listed.
std::optional<bool> holdsFiles(const QString& folder, const QString& pattern);

}  // namespace catalog::store
