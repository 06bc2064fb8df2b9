#pragma once
// The A-B range: two frames the user marks, kept as frame numbers (the labels only show them),
// the range playback uses, and the range stored in the video info file ("start", "stop").
#include <QString>
#include <optional>
#include <utility>

namespace player {

class ABRange {
 public:
  // A video of length frames opened: nothing marked; a stored range is shown, not used.
  void load(qint32 length, std::optional<qint32> storedStart, std::optional<qint32> storedStop);
  // The A and B buttons at frame p. Setting A on an empty range makes B the last frame;
  // setting B on an empty range makes A the first.
  void setA(qint32 p);
  void setB(qint32 p);
  // Both points gone.
  void clear();
  // Takes back the stored points that are there.
  void restore(std::optional<qint32> storedStart, std::optional<qint32> storedStop);

  bool shown() const { return a_.has_value(); }  // label A holds a point
  std::optional<qint32> a() const { return a_; }
  std::optional<qint32> b() const { return b_; }
  qint32 length() const { return length_; }
  // The range played in the A-B modes: from the smaller point to the larger; an empty B is
  // the last frame; the whole video when nothing is marked.
  std::pair<qint32, qint32> playRange() const;

 private:
  qint32 length_ = 0;
  std::optional<qint32> a_;
  std::optional<qint32> b_;
};

// The stored range of the player's section (programName) of a video info file (Windows path).
struct StoredRange {
  std::optional<qint32> start;
  std::optional<qint32> stop;
};
StoredRange readStoredRange(const QString& infoFile, const QString& programName);
// Writes "start" and "stop" (an empty B as the empty value); false when the write failed.
bool saveRange(const QString& infoFile, const QString& programName, const ABRange& range);
// Empties "start" and "stop" of an existing info file; a missing file is not created.
// False when the file exists and could not be written.
bool clearStoredRange(const QString& infoFile, const QString& programName);

}  // namespace player
