// Golden seeks: after "seek to n", "status position" is n and "update" draws frame n, read
// back from the picture's block pattern, on every container and codec of the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/gdi.h"
#include "platform/mci/mci.h"
#include "tests/support/sandbox.h"
#include "tests/unit/mci/clips.h"

using namespace platform;

namespace {

struct Format {
  mcitest::ClipSpec clip;
  int gop;         // key frame distance the encoder was given
  // Without the setpts filter the index is the picture. With it, the loop finds the last source
  // picture at or before the index: picture 9 sits at 9 and picture 10 at 11, so index 10 gives 9
  // and index 11 gives 10.
  int shownFor(int index) const {  // the picture a frame number shows
    if (!clip.extraFilter.contains(u"setpts")) return index;
    // Source picture s sits at index s + s/10: index 10, 21, ... are empty and repeat.
    int s = 0;
    while ((s + 1) + (s + 1) / 10 <= index) ++s;
    return s;
  }
};

void PrintTo(const Format& f, std::ostream* os) { *os << f.clip.name; }

// Picture N is stamped (N + N/10) / 25 seconds, so picture 10 lands in slot 11 and slot 10 stays
// empty. shownFor() and the expected length repeat this formula and must change with it.
const QString kGaps = QStringLiteral(",setpts='(N+floor(N/10))/(25*TB)'");

// The last number of a row must agree with its -g option, or framesToCheck() misses the key
// frames; it is 1 where every picture is a key frame.
std::vector<Format> formats() {
  return {
      {{"xvid.avi", {"-c:v", "mpeg4", "-bf", "2", "-g", "12", "-vtag", "XVID"}, 75, "25", {}}, 12},
      {{"mjpeg.avi", {"-c:v", "mjpeg", "-q:v", "3"}, 40, "25", {}}, 1},
      {{"raw.avi", {"-c:v", "rawvideo", "-pix_fmt", "bgr24"}, 30, "25", {}}, 1},
      {{"h264.avi", {"-c:v", "libx264", "-bf", "3", "-g", "25", "-pix_fmt", "yuv420p"}, 80, "25", {}}, 25},
      {{"mpeg1.mpg", {"-c:v", "mpeg1video", "-bf", "2", "-g", "12", "-f", "mpeg"}, 90, "25", {}}, 12},
      {{"mpeg2.mpg", {"-c:v", "mpeg2video", "-bf", "2", "-g", "15", "-f", "vob"}, 95,
        "30000/1001", {}}, 15},
      {{"gaps.avi", {"-fps_mode", "passthrough", "-c:v", "mjpeg", "-r", "25"}, 50, "25", kGaps}, 1},
  };
}

// First, last, every key frame and its neighbours, every frame of the second group.
std::vector<int> framesToCheck(int length, int gop) {
  std::vector<int> f{0, 1, length - 2, length - 1};
  // The step is at least 7, so that a distance of 1 does not select the whole clip: 30 frames give
  // k = 1, 8, 15, 22, 29.
  for (int k = gop; k < length; k += std::max(gop, 7)) f.insert(f.end(), {k - 1, k, k + 1});
  for (int k = gop; k < std::min(length, 2 * gop + 1); ++k) f.push_back(k);
  std::sort(f.begin(), f.end());
  f.erase(std::unique(f.begin(), f.end()), f.end());
  // Neighbours can fall outside the clip: k = 29 of 30 frames adds 30.
  f.erase(std::remove_if(f.begin(), f.end(), [&](int n) { return n < 0 || n >= length; }),
          f.end());
  std::shuffle(f.begin(), f.end(), std::mt19937(7));  // backward and forward jumps
  return f;
}

// A failure comes back as text, so a comparison with "" fails and prints the code; toInt() on it
// gives 0.
QString send(const QString& command, unsigned* code = nullptr) {
  QString reply;
  const unsigned c = mci::mciSendString(command, &reply);
  if (code) *code = c;
  return c ? QStringLiteral("ERROR %1").arg(c) : reply;
}

// The formats share one folder, made before the first of them runs and deleted after the last.
class SeekGolden : public testing::TestWithParam<Format> {
 protected:
  static void SetUpTestSuite() { dir_ = new testsupport::SandBoxDir; }
  static void TearDownTestSuite() { delete dir_; }
  static testsupport::SandBoxDir* dir_;
};
testsupport::SandBoxDir* SeekGolden::dir_ = nullptr;

TEST_P(SeekGolden, EverySeekShowsItsFrame) {
  const Format& f = GetParam();
  const QString path = mcitest::makeClip(dir_->path(), f.clip);
  ASSERT_FALSE(path.isEmpty()) << "ffmpeg could not write " << f.clip.name;
  ASSERT_EQ(send("open " + path + " alias g"), "");
  const int length = send("status g length").toInt();
  // A large index maps to itself only when there are no gaps. With them, the last of 50 pictures
  // sits at 49 + 4 = 53, which makes 54 frames: 50 + 49 / 10.
  const int expectedLength = f.shownFor(1 << 20) == (1 << 20)
                                 ? f.clip.frames
                                 : f.clip.frames + (f.clip.frames - 1) / 10;
  EXPECT_EQ(length, expectedLength);
  const double rate = QString::fromLatin1(f.clip.rate).contains(u'/') ? 29.97 : 25.0;
  EXPECT_EQ(send("status g frame rate").toInt(), qRound(rate * 1000));
  EXPECT_EQ(send("where g source"), "0 0 160 120");

  const int hdc = gdi::registerSurface(QSize(160, 120));
  for (int n : framesToCheck(length, f.gop)) {
    ASSERT_EQ(send(QStringLiteral("seek g to %1").arg(n)), "");
    EXPECT_EQ(send("status g position").toInt(), n);
    ASSERT_EQ(send(QStringLiteral("update g hdc %1").arg(hdc)), "");
    EXPECT_EQ(mcitest::readPattern(gdi::surfaceImage(hdc)), f.shownFor(n)) << "frame " << n;
  }
  gdi::unregisterSurface(hdc);
  EXPECT_EQ(send("close g"), "");
}

INSTANTIATE_TEST_SUITE_P(Formats, SeekGolden, testing::ValuesIn(formats()),
                         [](const testing::TestParamInfo<Format>& i) {
                           // GoogleTest allows only letters, digits and underscores in a parameter
                           // name, so the dot of the file name has to go.
                           std::string n = i.param.clip.name;
                           std::replace(n.begin(), n.end(), '.', '_');
                           return n;
                         });

}  // namespace
