/*
 * Reduces pictures sampled from a video to 64-bit hashes and judges from two sets of them whether
 * the videos are the same file, similar or different. The sample times follow from the length
 * alone, and the hashes must be stored in the order sampleSeconds gives: the start half, then the
 * end half. compare works out the same steps again from the stored length to pair the hashes, so
 * the ladder, the order and the length have to stay in agreement. A hash of kBlank marks a picture
 * with nothing to compare and is left out of the counts. Fingerprints travel as single text lines,
 * which are checked strictly when read back.
 */
#include "common/Fingerprint.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>

namespace common::fingerprint {

namespace {

constexpr int kSide = 32;     // the reduced picture
constexpr int kFreqs = 9;     // frequencies 0..8 of each direction are looked at
// Leads each stored line, and fromLine refuses any other tag. A change to the hash or the fields
// needs a new tag, or old lines would be compared as if they were alike.
constexpr const char* kTag = "F1";

// A border row or column: dark on average, and plain (compression leaves a little noise).
constexpr int kBorderMean = 48;
constexpr int kBorderSpread = 40;
// A picture whose reduced form spreads less than this (of 255) is blank.
constexpr double kBlankSpread = 2.0;

// A borrowed view: the QImage behind bits must outlive it. Rows are stepped by stride, not width,
// because QImage pads its scan lines.
struct Gray {
  int width = 0, height = 0;
  const uchar* bits = nullptr;
  qsizetype stride = 0;
  uchar at(int x, int y) const { return bits[y * stride + x]; }
};

// With row set, index is a y and from..to runs over x; otherwise the reverse. Both tests must
// hold: a dark line with a bright spot has a low mean but a wide spread, and stays content.
bool plainDark(const Gray& g, bool row, int index, int from, int to) {
  int sum = 0, lo = 255, hi = 0;
  for (int k = from; k < to; ++k) {
    const int v = row ? g.at(k, index) : g.at(index, k);
    sum += v;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // Avoids a division by zero when the range is empty.
  const int n = std::max(1, to - from);
  return sum / n < kBorderMean && hi - lo < kBorderSpread;
}

Rect contentOf(const Gray& g) {
  Rect r{0, 0, g.width, g.height};
  if (g.width < 4 || g.height < 4) return r;
  // Each side loses at most this share of the picture, however dark it is.
  const int maxRows = int(g.height * kMaxBorder), maxCols = int(g.width * kMaxBorder);
  int top = 0, bottom = 0;
  while (top < maxRows && plainDark(g, true, top, 0, g.width)) ++top;
  while (bottom < maxRows && plainDark(g, true, g.height - 1 - bottom, 0, g.width)) ++bottom;
  // Columns are judged only between the top and bottom borders; otherwise black bars would pull
  // down the mean of a dim column and it could be cut as border.
  int left = 0, right = 0;
  while (left < maxCols && plainDark(g, false, left, top, g.height - bottom)) ++left;
  while (right < maxCols && plainDark(g, false, g.width - 1 - right, top, g.height - bottom))
    ++right;
  // A picture dark everywhere is not cut: it is blank, or a dark scene.
  if (top == maxRows && bottom == maxRows) return r;
  return Rect{left, top, g.width - left - right, g.height - top - bottom};
}

// The unscaled cosine basis, row u holding frequency u at the 32 sample centres. It is built once,
// on first use, and shared by later calls.
const std::array<std::array<double, kSide>, kFreqs>& cosines() {
  static const auto table = [] {
    std::array<std::array<double, kSide>, kFreqs> t{};
    for (int u = 0; u < kFreqs; ++u)
      for (int x = 0; x < kSide; ++x)
        t[u][x] = std::cos((2 * x + 1) * u * std::numbers::pi / (2 * kSide));
    return t;
  }();
  return table;
}

double lengthOf(const Fingerprint& p) { return p.millis / 1000.0; }

}  // namespace

// Steps lie at 0.2, 0.25, 0.3125 seconds and so on, each 1.25 times the last. They do not depend
// on the video's length, so videos of different lengths still share sample times.
double ladderSecond(int step) { return 0.2 * std::pow(1.25, step); }

// Picks the highest steps below half the length, up to kLadderSteps of them. For 1 second the
// limit is 0.5, so the top is step 4 at about 0.488. The negated test also turns away NaN.
Steps ladderSteps(double seconds) {
  if (!(seconds > 0)) return {};
  int top = -1;
  while (ladderSecond(top + 1) < seconds / 2) ++top;
  // Fewer than two steps are not used, so a length of 0.5 seconds or less has no ladder.
  if (top < 1) return {};
  const int first = std::max(0, top - kLadderSteps + 1);
  return Steps{first, top - first + 1};
}

// Without a ladder the single sample is at 0. Otherwise the second half counts back from the end,
// so its times fall as k rises; compare indexes both halves by step.
QList<double> sampleSeconds(double seconds) {
  const Steps steps = ladderSteps(seconds);
  if (steps.count == 0) return {0.0};
  QList<double> out;
  for (int k = 0; k < steps.count; ++k) out << ladderSecond(steps.first + k);
  for (int k = 0; k < steps.count; ++k) out << seconds - ladderSecond(steps.first + k);
  return out;
}

Rect contentRect(const QImage& picture) {
  if (picture.isNull()) return {};
  const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
  return contentOf(Gray{gray.width(), gray.height(), gray.constBits(), gray.bytesPerLine()});
}

// Cuts the borders, averages to 32 by 32, normalises, and sets one bit for each low frequency
// above the median. Equal scenes at other sizes or brightness thus get close hashes.
quint64 frameHash(const QImage& picture) {
  if (picture.isNull()) return kBlank;
  const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
  const Gray g{gray.width(), gray.height(), gray.constBits(), gray.bytesPerLine()};
  const Rect r = contentOf(g);
  if (r.width <= 0 || r.height <= 0) return kBlank;

  // Reduced by averaging boxes of the content.
  std::array<double, kSide * kSide> p{};
  for (int cy = 0; cy < kSide; ++cy) {
    const int y0 = r.y + cy * r.height / kSide;
    const int y1 = std::max(y0 + 1, r.y + (cy + 1) * r.height / kSide);
    for (int cx = 0; cx < kSide; ++cx) {
      // A content width of 100 gives box 1 the columns 3 to 5. Below 32 the boxes would be empty,
      // so each takes at least one pixel and neighbours may share it.
      const int x0 = r.x + cx * r.width / kSide;
      const int x1 = std::max(x0 + 1, r.x + (cx + 1) * r.width / kSide);
      int sum = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += g.at(x, y);
      p[cy * kSide + cx] = double(sum) / ((y1 - y0) * (x1 - x0));
    }
  }
  // Brightness and contrast taken out.
  double mean = 0;
  for (double v : p) mean += v;
  mean /= p.size();
  double var = 0;
  for (double v : p) var += (v - mean) * (v - mean);
  const double spread = std::sqrt(var / p.size());
  // Must come before the division: a flat picture has a spread near zero, and dividing would blow
  // noise up into a hash.
  if (spread < kBlankSpread) return kBlank;
  for (double& v : p) v = (v - mean) / spread;

  // The lowest frequencies (a separable cosine transform, only the rows needed).
  const auto& c = cosines();
  std::array<std::array<double, kSide>, kFreqs> tmp{};  // [v][x]
  for (int v = 0; v < kFreqs; ++v)
    for (int x = 0; x < kSide; ++x) {
      double s = 0;
      for (int y = 0; y < kSide; ++y) s += c[v][y] * p[y * kSide + x];
      tmp[v][x] = s;
    }
  std::array<double, 64> coef{};
  int n = 0;
  for (int v = 0; v < 8; ++v)
    for (int u = 0; u < 8; ++u) {
      // With the mean removed the constant term is about zero and tells nothing, so it is skipped;
      // one further frequency below brings the count back to 64.
      if (u == 0 && v == 0) continue;
      double s = 0;
      for (int x = 0; x < kSide; ++x) s += c[u][x] * tmp[v][x];
      coef[n++] = s;
    }
  {
    double s = 0;  // (u, v) = (8, 0) in place of the constant term
    for (int x = 0; x < kSide; ++x) s += c[8][x] * tmp[0][x];
    coef[n++] = s;
  }
  // The median is taken from a copy because nth_element reorders its input, and the position in
  // coef decides the bit.
  std::array<double, 64> sorted = coef;
  std::nth_element(sorted.begin(), sorted.begin() + 32, sorted.end());
  const double median = sorted[32];
  quint64 h = 0;
  // Index 32 is the 33rd smallest value, so at most 31 coefficients lie above it and at most 31
  // bits are set.
  for (int i = 0; i < 64; ++i)
    if (coef[i] > median) h |= quint64(1) << i;
  // A real picture must not be mistaken for a blank one, so that one value is moved to 1.
  return h == kBlank ? 1 : h;
}

// Identifies a file by its size and a hash of its first and last kEndBytes, so the reading stays
// bounded for large files. The middle of a larger file does not enter the value.
std::optional<Ends> endsOf(const QString& hostPath) {
  QFile f(hostPath);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const qint64 size = f.size();
  QCryptographicHash hash(QCryptographicHash::Sha256);
  auto take = [&](qint64 from, qint64 bytes) {
    if (!f.seek(from)) return false;
    const QByteArray data = f.read(bytes);
    // A short read fails the whole call, since a hash of partial data would look like a valid one.
    if (data.size() != bytes) return false;
    hash.addData(data);
    return true;
  };
  // Up to twice kEndBytes the two blocks would meet or overlap, so the file is hashed once in
  // full.
  const bool ok = size <= 2 * kEndBytes ? take(0, size)
                                        : take(0, kEndBytes) && take(size - kEndBytes, kEndBytes);
  if (!ok) return std::nullopt;
  const QByteArray d = hash.result();
  // The first 8 bytes of the digest, read in a fixed byte order so that the number is the same on
  // every machine.
  return Ends{size, qFromBigEndian<quint64>(d.constData())};
}

// Six fields separated by single spaces, the hashes last as URL-safe base64 of 8 big-endian bytes
// each. No field can contain a space, which fromLine splits on, or a percent sign, which a later
// arg would replace.
QString toLine(const Fingerprint& print) {
  QByteArray packed(print.hashes.size() * 8, '\0');
  for (qsizetype i = 0; i < print.hashes.size(); ++i)
    qToBigEndian(print.hashes[i], packed.data() + i * 8);
  return QStringLiteral("%1 %2 %3 %4 %5 %6")
      .arg(QLatin1String(kTag))
      .arg(print.size)
      .arg(print.frames)
      .arg(print.ends, 16, 16, QLatin1Char('0'))
      .arg(print.millis)
      .arg(QString::fromLatin1(packed.toBase64(QByteArray::Base64UrlEncoding |
                                                QByteArray::OmitTrailingEquals)));
}

// The inverse of toLine. A fingerprint without hashes does not survive the round trip: its last
// field is empty, trimming removes the space, and five fields are refused.
std::optional<Fingerprint> fromLine(const QString& line) {
  const QStringList f = line.trimmed().split(QLatin1Char(' '));
  if (f.size() != 6 || f[0] != QLatin1String(kTag)) return std::nullopt;
  Fingerprint p;
  bool ok1 = false, ok2 = false, ok3 = false, ok4 = false;
  p.size = f[1].toLongLong(&ok1);
  p.frames = f[2].toInt(&ok2);
  p.ends = f[3].toULongLong(&ok3, 16);
  p.millis = f[4].toLongLong(&ok4);
  // -1 is accepted for size and frames, but compare never calls a negative size exact.
  if (!ok1 || !ok2 || !ok3 || !ok4 || p.size < -1 || p.frames < -1 || p.millis < 0)
    return std::nullopt;
  const auto decoded = QByteArray::fromBase64Encoding(
      f[5].toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.size() % 8 != 0 ||
      decoded.decoded.size() > kSamples * 8)
    return std::nullopt;
  for (qsizetype i = 0; i < decoded.decoded.size(); i += 8)
    p.hashes << qFromBigEndian<quint64>(decoded.decoded.constData() + i);
  return p;
}

QString matchName(Match match) {
  switch (match) {
    case Match::Exact: return QStringLiteral("exact");
    case Match::Similar: return QStringLiteral("similar");
    case Match::Different: break;
  }
  return QStringLiteral("different");
}

// The number of differing bits, 0 to 64: 1011 and 0010 differ in two.
int distance(quint64 a, quint64 b) { return std::popcount(a ^ b); }

Comparison compare(const Fingerprint& a, const Fingerprint& b) {
  Comparison out;
  // Exact needs a known size and every stored value equal. It is decided before the length checks,
  // so videos too short for a ladder can still match this way.
  if (a.size >= 0 && a.size == b.size && a.frames == b.frames && a.ends == b.ends &&
      a.hashes == b.hashes) {
    out.match = Match::Exact;
    out.anchor = Anchor::Both;
    out.agreeing = out.shared = int(std::count_if(a.hashes.begin(), a.hashes.end(),
                                                  [](quint64 h) { return h != kBlank; }));
    return out;
  }
  const double la = lengthOf(a), lb = lengthOf(b);
  if (!(la > 0) || !(lb > 0)) return out;
  if (std::max(la, lb) / std::min(la, lb) > kMaxLengthRatio) return out;
  const Steps sa = ladderSteps(la), sb = ladderSteps(lb);
  // Both lists must hold exactly two halves of the ladder their length gives, or the indexing
  // below would pair wrong samples or run past the end.
  if (sa.count == 0 || sb.count == 0 || a.hashes.size() != 2 * sa.count || b.hashes.size() != 2 * sb.count)
    return out;
  // The steps both sampled: the same seconds from the start, and from the end.
  const int from = std::max(sa.first, sb.first);
  const int to = std::min(sa.first + sa.count, sb.first + sb.count);
  bool startAgrees = false, endAgrees = false;
  // The halves are judged separately, so a video with a different opening can still agree from its
  // end.
  for (int half = 0; half < 2; ++half) {
    int shared = 0, agreeing = 0;
    for (int k = from; k < to; ++k) {
      const quint64 ha = a.hashes[half * sa.count + k - sa.first];
      const quint64 hb = b.hashes[half * sb.count + k - sb.first];
      // A sample blank on either side counts neither for nor against.
      if (ha == kBlank || hb == kBlank) continue;
      ++shared;
      if (distance(ha, hb) <= kBitsAgree) ++agreeing;
    }
    const bool agrees = agreeing >= kMinAgreeing && agreeing >= kMinAgreeingPart * shared;
    (half == 0 ? startAgrees : endAgrees) = agrees;
    // Reports the half with more agreeing samples, the start on a tie, even when neither half is
    // enough for a match.
    if (agreeing > out.agreeing) {
      out.agreeing = agreeing;
      out.shared = shared;
    }
  }
  out.anchor = startAgrees && endAgrees ? Anchor::Both
               : startAgrees            ? Anchor::Start
               : endAgrees              ? Anchor::End
                                        : Anchor::None;
  if (out.anchor != Anchor::None) out.match = Match::Similar;
  return out;
}

}  // namespace common::fingerprint
