/*
 * Checks how the text after the program name becomes a start request: a run mode, a video path and
 * optional values for a capture. Catalog switches such as "AVI=" and "BMP=" may come in different
 * orders, and the two together turn an interactive start into a thumbnail run. Short switches
 * select the screen saver modes or an immediate end, and other text is taken as a path. The start
 * frame is read by a separate function from an argument of its own. The tests pass text only and
 * need no files.
 */
#include "player/app/CommandLine.h"

#include <gtest/gtest.h>

using namespace player;
using namespace Qt::Literals::StringLiterals;

namespace {

// One command line and the request it must give. Optional fields use nullptr or -1 for "not
// given", which differs from an empty string or 0; the video path is no optional, so there "none"
// is the empty string.
struct Row {
  int line;
  const char16_t* args;
  RunMode mode;
  const char16_t* video;
  const char16_t* seconds;   // nullptr: not given
  // Follows the seconds: "3" and "0" give 0, "-1" gives 1.
  int capture;               // -1: not given
  const char16_t* bmp;
  bool text;
  // Set by the sign in the switch: "BS=" gives 1, "BS>" gives 2 and a closing "%" gives 3. "BS50"
  // has none of these and sets neither choice nor text.
  int sizeChoice;            // -1: not given
  const char16_t* sizeText;
};

std::optional<QString> opt(const char16_t* s) {
  return s ? std::optional<QString>(QString::fromUtf16(s)) : std::nullopt;
}
// Negative numbers stand for "not given", so a row cannot expect a negative choice.
std::optional<int> opt(int v) { return v < 0 ? std::nullopt : std::optional<int>(v); }

TEST(CommandLine, GrammarTable) {
  using M = RunMode;
  // Row 4 traced: "AVI=" gives the path, "TIMR=3" the seconds "3" with choice 0, "BS50%" choice 3
  // with the text "50", and "BMP=" makes it a thumbnail run. Without "BMP=" the switch "TXT" has
  // no effect (row 6), though time and size are still read (rows 9 and 11). In row 8 the empty
  // value keeps the choice but leaves the text not given. In row 3 the path is dropped, because a
  // catalog switch follows and no "AVI=" names the video.
  const Row rows[] = {
      {1, u"", M::Interactive, u"", nullptr, -1, nullptr, false, -1, nullptr},
      {2, u"  C:\\A B\\x.avi  ", M::Interactive, u"C:\\A B\\x.avi", nullptr, -1, nullptr, false, -1, nullptr},
      {3, u"x.avi/TXT", M::Interactive, u"", nullptr, -1, nullptr, false, -1, nullptr},
      {4, u" AVI=D:\\CLIP\\A.AVI/TIMR=3/BMP=C:\\CAT\\A.BMP/BS50%/TXT", M::Thumbnail,
       u"D:\\CLIP\\A.AVI", u"3", 0, u"C:\\CAT\\A.BMP", true, 3, u"50"},
      // order in the text does not matter; values are trimmed
      {5, u"/TXT/BS=320x240/BMP= C:\\B.BMP /TIMR=-1/AVI=D:\\V.AVI", M::Thumbnail,
       u"D:\\V.AVI", u"-1", 1, u"C:\\B.BMP", true, 1, u"320x240"},
      {6, u"AVI=D:\\V.AVI/TXT", M::Interactive, u"D:\\V.AVI", nullptr, -1, nullptr, false, -1, nullptr},
      {7, u"AVI=D:\\V.AVI/BMP=C:\\B.BMP", M::Thumbnail, u"D:\\V.AVI", nullptr, -1, u"C:\\B.BMP", false, -1, nullptr},
      {8, u"AVI=D:\\V.AVI/BS=", M::Interactive, u"D:\\V.AVI", nullptr, -1, nullptr, false, 1, nullptr},
      {9, u"AVI=D:\\V.AVI/BS>640x480", M::Interactive, u"D:\\V.AVI", nullptr, -1, nullptr, false, 2, u"640x480"},
      {10, u"AVI=D:\\V.AVI/BS50", M::Interactive, u"D:\\V.AVI", nullptr, -1, nullptr, false, -1, nullptr},
      {11, u"AVI=D:\\V.AVI/TIMR=0", M::Interactive, u"D:\\V.AVI", u"0", 0, nullptr, false, -1, nullptr},
      {12, u"/c", M::SaverSettings, u"", nullptr, -1, nullptr, false, -1, nullptr},
      {13, u"/S", M::ScreenSaver, u"", nullptr, -1, nullptr, false, -1, nullptr},
      {14, u"/w", M::EndAtOnce, u"", nullptr, -1, nullptr, false, -1, nullptr},
      {15, u"/A", M::EndAtOnce, u"", nullptr, -1, nullptr, false, -1, nullptr},
      // switches are case-sensitive
      {16, u"avi=D:\\V.AVI/bmp=C:\\B.BMP", M::Interactive, u"", nullptr, -1, nullptr, false, -1, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    const StartRequest q = parseCommandLine(QString::fromUtf16(r.args));
    EXPECT_EQ(q.mode, r.mode);
    EXPECT_EQ(q.videoPath, QString::fromUtf16(r.video));
    EXPECT_EQ(q.seconds, opt(r.seconds));
    EXPECT_EQ(q.captureChoice, opt(r.capture));
    EXPECT_EQ(q.bmpFile, opt(r.bmp));
    // The flag must agree with the presence of a picture file.
    EXPECT_EQ(q.thumbnail, r.bmp != nullptr);
    EXPECT_EQ(q.textInfo, r.text);
    EXPECT_EQ(q.sizeChoice, opt(r.sizeChoice));
    EXPECT_EQ(q.sizeText, opt(r.sizeText));
  }
}

TEST(CommandLine, AStripGoesWithAThumbnailOnly) {
  const QString thumbnail = u" AVI=D:\\V.AVI/TIMR=3/BMP=C:\\B.BMP/BS50%/TXT"_s;
  struct Case {
    QString args;
    // 0 means no strip. A count out of range is not moved to the nearest allowed one: 65 gives 0,
    // not 64.
    int frames;
  } cases[] = {
      {thumbnail, 0},                      // the command line without it: no strip
      {thumbnail + u"/STRIP=8"_s, 8},
      {u" AVI=D:\\V.AVI/STRIP=16/TIMR=3/BMP=C:\\B.BMP/BS50%/TXT"_s, 16},  // anywhere
      {thumbnail + u"/STRIP= 4 "_s, 4},
      {thumbnail + u"/STRIP=0"_s, 0},
      {thumbnail + u"/STRIP=65"_s, 0},     // more than a strip holds
      {thumbnail + u"/STRIP=-2"_s, 0},
      {thumbnail + u"/STRIP=x"_s, 0},
      {u"AVI=D:\\V.AVI/STRIP=8"_s, 0},   // without "/BMP=" nothing is captured
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.toStdString());
    const StartRequest q = parseCommandLine(c.args);
    EXPECT_EQ(q.stripFrames, c.frames);
    // Skips the one case without a picture, which has none of these values.
    if (c.args.contains(u"BMP"_s)) {
      // The other switches read as they do without it.
      EXPECT_EQ(q.bmpFile, std::optional<QString>(u"C:\\B.BMP"_s));
      EXPECT_EQ(q.sizeText, std::optional<QString>(u"50"_s));
      EXPECT_TRUE(q.textInfo);
    }
  }
}

// The whole argument must match, so a leading blank, lower case, trailing text or a path
// containing "FRAME=1" gives nothing. 1234567890 would fit a qint32 and is still refused, so the
// accepted range is narrower than the type.
TEST(CommandLine, TheStartFrameIsAnArgumentOfItsOwn) {
  EXPECT_EQ(startFrameArgument(u"/FRAME=1012"_s), std::optional<qint32>(1012));
  EXPECT_EQ(startFrameArgument(u"/FRAME=0"_s), std::optional<qint32>(0));
  for (const char16_t* other : {u"/FRAME=", u"/FRAME=-1", u"/FRAME=12x", u" /FRAME=12", u"/frame=12",
                                u"/FRAME=1234567890", u"C:\\V\\FRAME=1.AVI", u"/FRAME=1/TXT"})
    EXPECT_EQ(startFrameArgument(QString::fromUtf16(other)), std::nullopt) << QString::fromUtf16(other).toStdString();
}

// The blank before the number is required: "/p1234" is read as a path in the table of exact
// switches below.
TEST(CommandLine, PreviewHandleInBothCases) {
  for (const char* args : {"/p 1234", "/P 1234"}) {
    const StartRequest q = parseCommandLine(QString::fromLatin1(args));
    EXPECT_EQ(q.mode, RunMode::Preview) << args;
    EXPECT_EQ(q.previewHandle, 1234) << args;
  }
  // A number no handle can be is kept at the largest one.
  EXPECT_EQ(parseCommandLine(u"/p 99999999999999999999"_s).previewHandle, std::numeric_limits<qint64>::max());
}

TEST(CommandLine, ExistingLinuxPathIsAPathEvenWithSlashes) {
  // Stands in for the file system, so the result does not depend on what this machine holds.
  const auto exists = [](const QString& p) { return p == u"/srv/Videos/clip.avi"; };
  StartRequest q = parseCommandLine(QStringLiteral(" /srv/Videos/clip.avi "), exists);
  EXPECT_EQ(q.mode, RunMode::Interactive);
  EXPECT_EQ(q.videoPath, u"/srv/Videos/clip.avi");
}

// A switch is exactly one of its forms; any other text that begins with "/" and holds no
// catalog switch is a path of this machine, whether the file exists or not.
TEST(CommandLine, OnlyExactSwitchesLeaveThePath) {
  // The first paths begin with the letters of real switches: "/srv" with "/s", "/cdrom" with "/c",
  // "/Private" with "/P", "/wide" with "/w". Matching by prefix would start a saver mode or end
  // the program instead of opening the video. The last row shows the exception: once catalog
  // switches are present, the text before "AVI=" is dropped and the video is "a.avi".
  const struct {
    const char* args;
    RunMode mode;
    const char* video;
  } rows[] = {
      {"/srv/gone.avi", RunMode::Interactive, "/srv/gone.avi"},
      {"/cdrom/x.avi", RunMode::Interactive, "/cdrom/x.avi"},
      {"/Private/a.avi", RunMode::Interactive, "/Private/a.avi"},
      {"/wide/a.avi", RunMode::Interactive, "/wide/a.avi"},
      {" /S ", RunMode::ScreenSaver, ""},
      {"/c:4242", RunMode::SaverSettings, ""},
      {"/p1234", RunMode::Interactive, "/p1234"},
      {"/media/x/AVI=a.avi/BMP=b.bmp", RunMode::Thumbnail, "a.avi"},
  };
  for (const auto& r : rows) {
    const StartRequest q = parseCommandLine(QString::fromLatin1(r.args));
    EXPECT_EQ(q.mode, r.mode) << r.args;
    EXPECT_EQ(q.videoPath, QString::fromLatin1(r.video)) << r.args;
  }
}

}  // namespace

// The fingerprint is asked beside the picture only; without "/PRINT" nothing else changes.
TEST(CommandLine, FingerprintSwitch) {
  // Apart from "/PRINT" this is row 4 of the grammar table, so the expected values are the same; a
  // switch that disturbed its neighbours would show here.
  const StartRequest asked =
      parseCommandLine(u" AVI=D:\\CLIP\\A.AVI/TIMR=3/BMP=C:\\CAT\\A.BMP/BS50%/TXT/PRINT"_s);
  EXPECT_EQ(asked.mode, RunMode::Thumbnail);
  EXPECT_TRUE(asked.fingerprint);
  EXPECT_TRUE(asked.textInfo);
  EXPECT_EQ(asked.bmpFile, u"C:\\CAT\\A.BMP"_s);
  EXPECT_EQ(asked.sizeText, u"50"_s);
  EXPECT_FALSE(parseCommandLine(u" AVI=D:\\A.AVI/TIMR=3/BMP=C:\\A.BMP/BS50%/TXT"_s).fingerprint);
  // Not without a picture.
  EXPECT_FALSE(parseCommandLine(u"AVI=D:\\A.AVI/PRINT"_s).fingerprint);
}
