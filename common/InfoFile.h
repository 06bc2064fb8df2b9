#pragma once
// The info file of a video: section [AVI] of "<base>.txt", beside a thumbnail in the catalog
// directory (and beside the video). The player writes the technical data; the catalog adds the
// mark and the comment. This module is the only reader and writer of the section: the key
// names below appear nowhere else.
//
// The file is a profile file in CP932 (platform/profile): a read takes the whole file once, a
// write changes only its own keys (every other line, section and key keeps its bytes) and
// replaces the file in one step. Values stay one line: a value holding a line break or a NUL is
// refused, never escaped or written in part.
#include <QByteArray>
#include <QString>
#include <span>

namespace common::info {

inline const QString kSection = QStringLiteral("AVI");

// Technical data, in the order the player writes them.
inline const QString kTimes = QStringLiteral("times");          // seconds, one decimal
inline const QString kPicSize = QStringLiteral("picsize");      // "320x240"
inline const QString kFrames = QStringLiteral("frames");
inline const QString kFrameRate = QStringLiteral("framerate");
inline const QString kFileSize = QStringLiteral("filesize");    // bytes
inline const QString kDate = QStringLiteral("date");            // "yy/MM/dd"
inline const QString kCodec = QStringLiteral("codec");
inline const QString kAudioRate = QStringLiteral("Asample");
inline const QString kAudioChannels = QStringLiteral("Amono/ste");
inline const QString kAudioBits = QStringLiteral("Abit");

// What the catalog adds.
inline const QString kMark = QStringLiteral("mark");
inline const QString kComment = QStringLiteral("edit");  // words joined by "/"

// The technical data as the file holds it: the player's texts (a read trims the blanks around
// a value, as every profile read does). Empty: the key is missing or empty.
struct Technical {
  QString times, picSize, frames, frameRate, fileSize, date, codec, audioRate, audioChannels, audioBits;

  // The numbers in them; 0 when empty or not a number.
  double seconds() const;      // times
  double frameCount() const;   // frames
  double framesPerSecond() const;
  double bytes() const;        // fileSize
  double audioSampleRate() const;
  double audioBitCount() const;

  bool operator==(const Technical&) const = default;
};

// One technical key and the member that holds it. To add a key: a constant above, a member
// of Technical, a row in the table (InfoFile.cpp); readers and the writer follow.
struct TechnicalField {
  const QString& key;
  QString Technical::*member;
};
// The technical keys in the order they are written.
std::span<const TechnicalField> technicalFields();

// The whole section.
struct Info {
  Technical technical;
  QString mark;
  QString comment;  // words joined by "/"

  bool operator==(const Info&) const = default;
};

enum class ReadStatus {
  Read,        // the file was read (a file without the section gives empty values)
  Missing,     // there is no such file
  Unreadable,  // it exists but could not be read (or is not a file); values empty
};
struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  Info info;
  bool read() const { return status == ReadStatus::Read; }
};

// Reads the section of a Windows path (mapped to the host) or of a host path; one read of the
// file.
ReadResult read(const QString& windowsFile);
ReadResult readHost(const QString& hostFile);
// The section of file content the caller has read itself.
Info parse(const QByteArray& content);
// The comment of such content undecoded, as parse(content).comment holds it decoded (empty when
// missing), found without parsing the rest: what a search over every info file reads.
QByteArray commentBytes(QByteArrayView content);

// What a write did: ok, or why not in words the user reads.
struct Written {
  bool ok = false;
  QString why;
  explicit operator bool() const { return ok; }
};

// Each write loads the file once (a missing file is created, a missing section added), changes
// its keys and saves once. Refused, with the file untouched, when a value would not stay one
// line, the file cannot be read or written, or its folder is missing. Paths are Windows paths.
Written writeTechnical(const QString& windowsFile, const Technical& technical);
Written writeMark(const QString& windowsFile, const QString& mark);
Written writeComment(const QString& windowsFile, const QString& comment);
// Adds a word to the comment: "old/word", or word alone when the comment is empty and
// alwaysSlash is false ("/word" when it is true).
Written appendComment(const QString& windowsFile, const QString& word, bool alwaysSlash);

}  // namespace common::info
