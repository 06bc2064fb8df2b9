#pragma once
// Profile strings: the INI reading and writing of the system's profile service, on files in CP932.
// Paths here are host paths; the common library maps Windows paths before calling.
#include <QString>
#include <optional>

namespace platform::profile {

// Reads section/key. Sections and keys match without regard to case; key and value are
// trimmed of blanks and tabs, and a value in matching quotes loses them. The result is cut
// to size - 1 bytes of CP932 (never inside a double-byte character). A missing file,
// section or key gives the default, trimmed at its end. Returns the value.
QString getString(const QString& hostFile, const QString& section, const QString& key,
                  const QString& defaultValue = {}, int size = 250);
// As getString, also telling the number of CP932 bytes returned (the system's result).
int getString(const QString& hostFile, const QString& section, const QString& key,
              const QString& defaultValue, QString& out, int size);

// Writes key=value in section, keeping every other line of the file as it is. Creates the
// file, the section and the key as needed; the value is written as given ("key=" when
// empty). value nullopt deletes the key; key empty deletes the whole section. The file is
// replaced in one step (new file beside it, renamed over it). Returns false, leaving the
// file untouched, when the folder is missing or the file is read-only.
bool writeString(const QString& hostFile, const QString& section, const QString& key,
                 const std::optional<QString>& value);

}  // namespace platform::profile
