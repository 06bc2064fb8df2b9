#pragma once
// The fingerprint of a video: what tells two files on two disks to be the same video without
// either disk in the drive.
//
// The exact part says "the very same file": its size, its length in frames and a hash of its
// first and last 64 KiB. The perceptual part says "the same pictures": one 64-bit hash of each
// of kSamples frames taken evenly through the video, each made so that it survives what a copy
// goes through (re-encoding at another rate or with another codec, another container, scaling,
// letter- and pillar-boxing, brightness): black borders are cut off, the picture is reduced to
// 32 x 32, brought to a mean of 0 and a spread of 1, and the signs of its lowest frequencies
// against their median make the bits. A copy that lost or gained up to a tenth of its length at
// the start or the end is found by comparing the two sequences in time with an offset, never
// sample by sample.
//
// A fingerprint is one line of printable ASCII with no "=" or ";" (safe as a profile value), a
// few hundred bytes long.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class QImage;

namespace common::fingerprint {

// Frames taken through a video.
inline constexpr int kSamples = 32;
// Bytes hashed at each end of the file.
inline constexpr qint64 kEndBytes = 64 * 1024;

// A sample whose picture shows nothing to hash (black, one colour).
inline constexpr quint64 kBlank = 0;

struct Fingerprint {
  qint64 size = -1;     // bytes of the file
  qint32 frames = -1;   // length in frames
  quint64 ends = 0;     // hash of the first and last kEndBytes
  qint64 millis = 0;    // length in milliseconds
  QList<quint64> hashes;  // kSamples frame hashes (kBlank for a blank picture), in time order
  bool operator==(const Fingerprint&) const = default;
};

// The seconds of the frames to take through a video of `seconds`: the middles of kSamples
// equal stretches. A video without length gives one sample at 0.
QList<double> sampleSeconds(double seconds);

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
// Of the samples the two videos share in time (at the best offset), this part must agree,
// and at least kMinAgreeing of them.
inline constexpr double kMinAgreeingPart = 0.6;
inline constexpr int kMinAgreeing = 8;

struct Comparison {
  Match match = Match::Different;
  double offsetSeconds = 0;  // b's time of a's picture at time t is t + offsetSeconds
  int agreeing = 0;          // samples of a that agree at that offset
  int shared = 0;            // samples of a that fall inside b at that offset (not blank)
};
Comparison compare(const Fingerprint& a, const Fingerprint& b);
inline Match match(const Fingerprint& a, const Fingerprint& b) { return compare(a, b).match; }

// Bits in which two frame hashes differ.
int distance(quint64 a, quint64 b);

}  // namespace common::fingerprint
