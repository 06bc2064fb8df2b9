// Only real containers open: a playlist, a list of files or a picture under a video's name is
// a file the device cannot play and whose technical data does not exist, even where what it
// names is a real clip beside it.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/mci/device.h"
#include "platform/mci/errors.h"
#include "platform/mci/mediainfo.h"
#include "tests/support/sandbox.h"
#include "tests/unit/mci/clips.h"

using namespace platform;

namespace {

TEST(RealContainers, PlaylistsListsAndPicturesUnderVideoNamesDoNotOpen) {
  testsupport::SandBoxDir dir;
  const QString real = mcitest::makeClip(
      dir.path(),
      {"real.ts", {"-c:v", "libx264", "-g", "25", "-pix_fmt", "yuv420p", "-f", "mpegts"}, 50, "25", {}});
  ASSERT_FALSE(real.isEmpty());
  {
    mci::Device device;  // what the others name opens by itself
    ASSERT_EQ(device.open(real, mci::MediaKind::Mpeg), 0u);
    ASSERT_TRUE(mci::readMediaFacts(real));
  }
  QImage picture(160, 120, QImage::Format_RGB32);
  picture.fill(Qt::gray);
  ASSERT_TRUE(picture.save(dir.file("picture.mkv"), "PNG"));
  ASSERT_TRUE(picture.save(dir.file("picture.avi"), "JPG"));
  const QByteArray hls = "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\n";
  const struct {
    const char* name;
    QByteArray bytes;  // empty: written above
  } rows[] = {
      {"playlist.avi", hls + real.toUtf8() + "\n#EXT-X-ENDLIST\n"},  // by its full path
      {"playlist.mp4", hls + "real.ts\n#EXT-X-ENDLIST\n"},
      {"playlist.mkv", "#EXTM3U\nreal.ts\n"},
      {"list.mp4", "ffconcat version 1.0\nfile real.ts\n"},
      {"list.avi", "ffconcat version 1.0\nfile 'real.ts'\nfile 'real.ts'\n"},
      {"picture.mkv", {}},
      {"picture.avi", {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const QString path = r.bytes.isEmpty() ? dir.file(r.name) : dir.write(r.name, r.bytes);
    for (const mci::MediaKind kind : {mci::MediaKind::Avi, mci::MediaKind::Mpeg}) {
      mci::Device device;
      EXPECT_EQ(device.open(path, kind), mci::ErrInvalidFile);
    }
    EXPECT_FALSE(mci::readMediaFacts(path));
  }
}

}  // namespace
