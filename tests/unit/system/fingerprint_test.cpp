// The fingerprint alone: frame hashes through what a copy goes through, the line, the match rule.
#include "common/Fingerprint.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <random>

namespace fp = common::fingerprint;

namespace {

// A made-up video: scenes of a few seconds, each a coloured background with shapes that move.
QImage scene(int seed, double t, int width = 320, int height = 180) {
  // The picture depends only on seed and t. The generator is seeded anew from the seed and the
  // shot number, so each moment of a shot draws the same shapes and only their places differ: t =
  // 4 gives shot 1 with local = 0.3.
  const int shot = int(t / 3.7);
  std::mt19937 rng(quint32(seed * 7919 + shot * 104729));
  std::uniform_int_distribution<int> colour(0, 255);
  std::uniform_real_distribution<double> unit(0, 1);
  QImage img(width, height, QImage::Format_RGB32);
  img.fill(QColor(colour(rng), colour(rng), colour(rng)));
  QPainter p(&img);
  p.setPen(Qt::NoPen);
  const double local = t - shot * 3.7;
  // unit stays below 1, so a shot has 4 to 8 shapes.
  const int shapes = 4 + int(unit(rng) * 5);
  for (int k = 0; k < shapes; ++k) {
    p.setBrush(QColor(colour(rng), colour(rng), colour(rng)));
    const double x = unit(rng) * width, y = unit(rng) * height;
    // A shape moves at most 2.5 % of the width or height per second, which is 8 pixels a second at
    // 320 wide.
    const double vx = (unit(rng) - 0.5) * width * 0.05, vy = (unit(rng) - 0.5) * height * 0.05;
    const double w = (0.1 + unit(rng) * 0.4) * width, h = (0.1 + unit(rng) * 0.4) * height;
    const QRectF r(x + vx * local - w / 2, y + vy * local - h / 2, w, h);
    if (k % 2) p.drawEllipse(r); else p.drawRect(r);
  }
  return img;
}

QImage jpegAgain(const QImage& img, int quality) {
  QByteArray data;
  QBuffer buf(&data);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "JPEG", quality);
  QImage out;
  out.loadFromData(data, "JPEG");
  return out;
}

// Keeps the proportions and centres the picture on nearly black bars: 320x180 in 320x240 leaves 30
// rows above and below, in 400x180 it leaves 40 columns on each side.
QImage boxed(const QImage& img, int width, int height) {
  QImage out(width, height, QImage::Format_RGB32);
  out.fill(QColor(2, 2, 2));
  const QImage fitted = img.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QPainter p(&out);
  p.drawImage((width - fitted.width()) / 2, (height - fitted.height()) / 2, fitted);
  return out;
}

QImage brighter(const QImage& img) {
  // The conversion guarantees four bytes per pixel, which the cast to QRgb below relies on.
  QImage out = img.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      // Values from 223 up reach 255 and stay there. Without the limit qRgb would keep only the
      // low eight bits, and white would come out dark.
      auto up = [](int v) { return std::min(255, int(v * 1.1 + 10)); };
      row[x] = qRgb(up(qRed(row[x])), up(qGreen(row[x])), up(qBlue(row[x])));
    }
  }
  return out;
}

struct Video {
  int seed = 1;
  double seconds = 60;
  double from = 0;      // second of the source the copy starts at (a cut start)
  double intro = 0;     // seconds of another picture before the source
  // The default hands the picture back unchanged, so printOf can call look without asking whether
  // it is set.
  std::function<QImage(const QImage&)> look = [](const QImage& i) { return i; };
};

// Builds the fingerprint without a video file: each sampled second is drawn, passed through look
// and hashed. The field ends keeps its default, so prints of different videos are told apart by
// size, length and hashes alone.
fp::Fingerprint printOf(const Video& v, qint64 size = 1000) {
  fp::Fingerprint p;
  p.size = size;
  p.frames = qint32(v.seconds * 25);
  p.millis = qint64(v.seconds * 1000);
  for (double t : fp::sampleSeconds(v.seconds)) {
    // Copy time is turned into source time. With a 3 s intro, t = 10 shows source second 7; with 3
    // s cut from the start, it shows second 13.
    const QImage frame = t < v.intro ? scene(v.seed + 5000, t) : scene(v.seed, t - v.intro + v.from);
    p.hashes << fp::frameHash(v.look(frame));
  }
  return p;
}

}  // namespace

TEST(Fingerprint, CopiesThroughWhatCopiesGoThroughAreSimilar) {
  struct Case {
    const char* kind;
    Video copy;
  };
  const double L = 60;
  // The values are seed, seconds, from, intro and look. A cut start needs both a shorter length
  // and a matching from, so that the copy still ends where the source does: 57 s starting at 3
  // ends at 60.
  const Case cases[] = {
      {"re-encoded at a low rate", {1, L, 0, 0, [](const QImage& i) { return jpegAgain(i, 15); }}},
      {"half size", {1, L, 0, 0, [](const QImage& i) {
         return i.scaled(i.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation); }}},
      {"letterboxed", {1, L, 0, 0, [](const QImage& i) { return boxed(i, 320, 240); }}},
      {"pillarboxed", {1, L, 0, 0, [](const QImage& i) { return boxed(i, 400, 180); }}},
      {"brighter", {1, L, 0, 0, brighter}},
      {"5 % cut from the start", {1, L * 0.95, L * 0.05, 0}},
      {"10 % cut from the end", {1, L * 0.9, 0, 0}},
      {"3 s intro added", {1, L + 3, 0, 3}},
      {"10 % added at the start", {1, L * 1.1, 0, L * 0.1}},
      {"re-encoded, scaled and cut", {1, L * 0.93, L * 0.07, 0, [](const QImage& i) {
         return jpegAgain(i.scaled(i.size() * 3 / 4, Qt::IgnoreAspectRatio,
                                   Qt::SmoothTransformation), 25); }}},
  };
  const fp::Fingerprint original = printOf(Video{1, L});
  for (const Case& c : cases) {
    // The size of 2000 differs from the original's 1000, as a real copy's would.
    const fp::Comparison r = fp::compare(original, printOf(c.copy, 2000));
    EXPECT_EQ(r.match, fp::Match::Similar)
        << c.kind << ": " << r.agreeing << " of " << r.shared;
    // The other way round as well.
    EXPECT_EQ(fp::match(printOf(c.copy, 2000), original), fp::Match::Similar) << c.kind;
  }
  // A change at the start leaves the frames counted from the end; one at the end, those from
  // the start; a re-encoding both.
  EXPECT_EQ(fp::compare(original, printOf(Video{1, L * 0.95, L * 0.05, 0})).anchor, fp::Anchor::End);
  // Ten seconds before the end is t = 53 in the copy and source second 50, the same picture as in
  // the original. Counted from the start, t = 10 shows second 7 instead.
  EXPECT_EQ(fp::compare(original, printOf(Video{1, L + 3, 0, 3})).anchor, fp::Anchor::End);
  EXPECT_EQ(fp::compare(original, printOf(Video{1, L * 0.9, 0, 0})).anchor, fp::Anchor::Start);
  EXPECT_EQ(fp::compare(original, printOf(cases[0].copy)).anchor, fp::Anchor::Both);
}

TEST(Fingerprint, UnrelatedVideosOfTheSameLengthDiffer) {
  QList<fp::Fingerprint> prints;
  // With equal lengths only the pictures can tell the videos apart. Thirty seeds give 435 pairs.
  for (int seed = 10; seed < 40; ++seed) prints << printOf(Video{seed, 45});
  for (qsizetype i = 0; i < prints.size(); ++i)
    for (qsizetype j = i + 1; j < prints.size(); ++j) {
      const fp::Comparison r = fp::compare(prints[i], prints[j]);
      EXPECT_EQ(r.match, fp::Match::Different) << i << " " << j << ": " << r.agreeing << "/" << r.shared;
    }
  // Lengths too far apart are never the same video, even with the same pictures.
  EXPECT_EQ(fp::match(printOf(Video{1, 60}), printOf(Video{1, 30})), fp::Match::Different);
}

TEST(Fingerprint, TheSameFileIsExact) {
  const fp::Fingerprint a = printOf(Video{3, 20});
  EXPECT_EQ(fp::match(a, a), fp::Match::Exact);
  fp::Fingerprint other = a;
  other.ends ^= 1;  // another file of the same pictures: similar, not exact
  EXPECT_EQ(fp::match(a, other), fp::Match::Similar);
  // Starts again from the exact copy, so that the size is the only thing changed. Both sides then
  // get -1, and even equal unknown sizes must not count as equal.
  other = a;
  other.size = -1;  // an unknown size is never exact
  fp::Fingerprint unknown = a;
  unknown.size = -1;
  EXPECT_EQ(fp::match(unknown, other), fp::Match::Similar);
}

TEST(Fingerprint, BordersAreCutAndBlankPicturesTellNothing) {
  QImage black(320, 240, QImage::Format_RGB32);
  black.fill(Qt::black);
  EXPECT_EQ(fp::frameHash(black), fp::kBlank);
  QImage grey(64, 64, QImage::Format_RGB32);
  grey.fill(QColor(128, 128, 128));
  EXPECT_EQ(fp::frameHash(grey), fp::kBlank);
  EXPECT_EQ(fp::frameHash(QImage()), fp::kBlank);

  const QImage boxedPicture = boxed(scene(4, 1.0), 320, 240);  // 320x180 in the middle
  const fp::Rect r = fp::contentRect(boxedPicture);
  EXPECT_NEAR(r.y, 30, 2);
  EXPECT_NEAR(r.height, 180, 3);
  // The picture fills the whole width, so nothing may be cut at the sides.
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.width, 320);
  // A dark scene is not cut away.
  QImage dark(100, 100, QImage::Format_RGB32);
  dark.fill(QColor(10, 10, 10));
  EXPECT_EQ(fp::contentRect(dark), (fp::Rect{0, 0, 100, 100}));
  // A tiny picture hashes without reading outside itself.
  EXPECT_NE(fp::frameHash(scene(4, 1.0, 3, 2)), quint64(42));
}

TEST(Fingerprint, TheLineGoesBackAndIsSafe) {
  const fp::Fingerprint a = printOf(Video{5, 33});
  const QString line = fp::toLine(a);
  EXPECT_LT(line.size(), 400);
  for (QChar c : line) {
    // The conditional binds last: a printable character other than a space must not be = or ;, and
    // whatever falls outside that range must be a plain space.
    EXPECT_TRUE(c.unicode() > 32 && c.unicode() < 127 ? c != u'=' && c != u';' : c == u' ')
        << line.toStdString();
  }
  EXPECT_EQ(fp::fromLine(line), a);
  // Apart from the first two, each line departs in one place from a tag, four numbers and a group
  // of 11 characters: another tag, a letter for a number, a stray $, a short group, a negative
  // number, or no group.
  for (const char* bad : {"", "F1", "F2 1 2 0 3 AAAAAAAAAAA", "F1 x 2 0 3 AAAAAAAAAAA",
                          "F1 1 2 0 3 A$AAAAAAAAA", "F1 1 2 0 3 AAAA", "F1 1 2 0 -5 AAAAAAAAAAA",
                          "F1 1 2 0 3"}) {
    EXPECT_FALSE(fp::fromLine(QString::fromLatin1(bad))) << bad;
  }
  // toLine writes the doubled list of hashes without complaint; the limit on their number is
  // enforced when the line is read.
  fp::Fingerprint tooMany = a;
  tooMany.hashes << a.hashes;
  EXPECT_FALSE(fp::fromLine(fp::toLine(tooMany)));
}

TEST(Fingerprint, EndsHashTheFirstAndLastBytes) {
  QTemporaryDir dir;
  // The file is closed when f goes out of scope, so its bytes are on disk before endsOf opens it.
  // EXPECT is used because ASSERT cannot return from a function that gives a value.
  auto write = [&](const QString& name, const QByteArray& data) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_EQ(f.write(data), data.size());
    return f.fileName();
  };
  QByteArray big(300 * 1024, 'a');
  const auto first = fp::endsOf(write("a", big));
  big[150 * 1024] = 'b';  // the middle is not read
  const auto middle = fp::endsOf(write("b", big));
  // The changes add up: this file has the b in the middle as well, which the comparison of first
  // and middle shows to make no difference.
  big[big.size() - 1] = 'c';
  const auto last = fp::endsOf(write("c", big));
  ASSERT_TRUE(first && middle && last);
  EXPECT_EQ(first->size, 300 * 1024);
  EXPECT_EQ(first->hash, middle->hash);
  EXPECT_NE(first->hash, last->hash);
  // A file of only four bytes still gives a result, while a missing one gives none.
  const auto small = fp::endsOf(write("d", "tiny"));
  ASSERT_TRUE(small);
  EXPECT_EQ(small->size, 4);
  EXPECT_FALSE(fp::endsOf(dir.filePath("missing")));
}
