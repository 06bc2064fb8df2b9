#pragma once
// The fingerprint of a video: what tells two files on two disks to be the same video without
// either disk in the drive.
//
// The exact part says "the very same file": its size, its length in frames and a hash of its
// first and last 64 KiB. The perceptual part says "the same pictures": one 64-bit hash of each
// of up to kSamples frames, each made so that it survives what a copy goes through (re-encoding
// at another rate or with another codec, another container, scaling, letter- and
// pillar-boxing, brightness): black borders are cut off, the picture is reduced to 32 x 32,
// brought to a mean of 0 and a spread of 1, and the signs of its lowest frequencies against
// their median make the bits.
//
// The frames are taken at seconds of one fixed ladder (0.2 s x 1.25^k), counted from the start
// for one half and from the end for the other: the highest steps below half the length, so
// that they reach into the middle of the video. A copy that lost or gained a part at its start
// still has the very same frames at the same seconds from its end, and one changed at its end
// the same from its start; whatever the length, the frames of the two copies are the same
// frames, never neighbours that may lie in another scene.
//
// A fingerprint is one line of printable ASCII with no "=" or ";" (safe as a profile value), a
// few hundred bytes long.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class QImage;

namespace common::fingerprint {

// Frames taken through a video at the most: half from the start, half from the end.
inline constexpr int kSamples = 32;
inline constexpr int kLadderSteps = kSamples / 2;
// Bytes hashed at each end of the file.
inline constexpr qint64 kEndBytes = 64 * 1024;

// A sample whose picture shows nothing to hash (black, one colour).
inline constexpr quint64 kBlank = 0;

struct Fingerprint {
  qint64 size = -1;     // bytes of the file
  qint32 frames = -1;   // length in frames
  quint64 ends = 0;     // hash of the first and last kEndBytes
  qint64 millis = 0;    // length in milliseconds
  // The frame hashes at sampleSeconds (kBlank for a blank picture): the half from the start,
  // then the half from the end.
  QList<quint64> hashes;
  bool operator==(const Fingerprint&) const = default;
};

// The seconds of the frames to take through a video of `seconds`: the ladder's steps below half
// the length (the highest kLadderSteps of them) from the start, then the same from the end. A
// video without length, or shorter than two steps, gives one sample at 0.
QList<double> sampleSeconds(double seconds);
// The ladder's steps sampled in a video of `seconds`: first and count.
struct Steps {
  int first = 0;
  int count = 0;
};
Steps ladderSteps(double seconds);
double ladderSecond(int step);

// The hash of one picture; kBlank when the picture (its borders cut) has nothing to tell.
quint64 frameHash(const QImage& picture);
// The part of a picture that is not black border (rows and columns at its edges that are dark
// and plain), at most kMaxBorder of each side cut; the whole picture when nothing is cut.
inline constexpr double kMaxBorder = 0.35;
struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};
Rect contentRect(const QImage& picture);

// The hash of a file's first and last kEndBytes (the whole file when it is shorter), and its
// size; nullopt when the file (a host path) cannot be read.
struct Ends {
  qint64 size = 0;
  quint64 hash = 0;
};
std::optional<Ends> endsOf(const QString& hostPath);

// The line and back; nullopt for a line that is not a fingerprint of this kind.
QString toLine(const Fingerprint& print);
std::optional<Fingerprint> fromLine(const QString& line);

// ---- matching ----

enum class Match { Different, Similar, Exact };
// "exact", "similar", "different".
QString matchName(Match match);

// The thresholds of the match rule (chosen from the measurements of the accuracy benchmark).
// Two frame hashes agree when they differ in at most kBitsAgree bits.
inline constexpr int kBitsAgree = 12;
// Lengths further apart than this ratio are different videos (a cut or an addition of up to a
// tenth of the length, with room for a short clip's intro).
inline constexpr double kMaxLengthRatio = 1.3;
// Two videos are similar when one half (from the start or from the end) agrees: of the steps
// both sampled (neither blank) this part, and at least kMinAgreeing of them.
inline constexpr double kMinAgreeingPart = 0.6;
inline constexpr int kMinAgreeing = 6;

enum class Anchor { None, Start, End, Both };
struct Comparison {
  Match match = Match::Different;
  Anchor anchor = Anchor::None;  // the half that agreed
  int agreeing = 0;              // in the half that agreed best
  int shared = 0;
};
Comparison compare(const Fingerprint& a, const Fingerprint& b);
inline Match match(const Fingerprint& a, const Fingerprint& b) { return compare(a, b).match; }

// Bits in which two frame hashes differ.
int distance(quint64 a, quint64 b);

}  // namespace common::fingerprint
