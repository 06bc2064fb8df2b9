/*
 * Builds small AVI files in memory, writes them into a sandbox directory and checks what the
 * header reader makes of them. The helpers nest: a chunk gets its id and length, a list wraps
 * chunks, each stream builder fills one stream list, and the last helper joins everything under
 * RIFF. One test compares returned results with a table, the other passes in variables that
 * already hold values.
 */
#include "player/engine/AviHeader.h"

#include "tests/support/sandbox.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace player;

namespace {

QByteArray le32(quint32 v) {
  QByteArray b(4, '\0');
  qToLittleEndian(v, b.data());
  return b;
}
QByteArray le16(quint16 v) {
  QByteArray b(2, '\0');
  qToLittleEndian(v, b.data());
  return b;
}
// The length field leaves out the pad byte, as RIFF requires: "abc" gets length 3 but takes 12
// bytes in all, so the next chunk starts at an even offset.
QByteArray chunk(const QByteArray& id, const QByteArray& body) {
  QByteArray c = id + le32(quint32(body.size())) + body;
  if (body.size() % 2) c += '\0';
  return c;
}
QByteArray list(const QByteArray& type, const QByteArray& children) {
  return chunk("LIST", type + children);
}
// Handler and compression must be four bytes each, or the fields behind them shift and strf no
// longer has the 40 bytes it states.
QByteArray videoStream(const QByteArray& handler, const QByteArray& compression) {
  const QByteArray strh = "vids" + handler + QByteArray(48, '\0');
  const QByteArray strf = le32(40) + le32(320) + le32(240) + le16(1) + le16(24) + compression +
                          QByteArray(20, '\0');
  return list("strl", chunk("strh", strh) + chunk("strf", strf));
}
QByteArray audioStream(quint16 channels, quint32 rate, quint16 bits) {
  const QByteArray strh = "auds" + QByteArray(4, '\0') + QByteArray(48, '\0');
  // Bytes per sample frame over all channels: 6 channels of 24 bits give 18.
  const quint16 align = quint16(channels * bits / 8);
  const QByteArray strf =
      le16(1) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
  return list("strl", chunk("strh", strh) + chunk("strf", strf));
}
// Whatever is passed as before lands between the form type and the header list, so it has to be a
// complete, padded chunk.
QByteArray avi(const QByteArray& streams, const QByteArray& before = {}) {
  const QByteArray hdrl = list("hdrl", chunk("avih", QByteArray(56, '\0')) + streams);
  return chunk("RIFF", "AVI " + before + hdrl + list("movi", QByteArray()));
}

TEST(AviHeader, ReadsCodecAndAudioFormatFromTheStreams) {
  testsupport::SandBoxDir box;
  struct Row {
    int line;
    QByteArray bytes;
    const char16_t* codec;
    int rate;
    const char16_t* channels;
    int bits;
  };
  // Row 5 shows that six channels have no channel text while rate and bits are still reported. Row
  // 8 ends 28 bytes into the avih body, ahead of any stream, so nothing is found.
  const Row rows[] = {
      {1, avi(videoStream("cvid", "cvid") + audioStream(2, 44100, 16)), u"cvid", 44100, u"ｽﾃﾚｵ", 16},
      // 16-bit mono: block alignment 2, still one channel
      {2, avi(videoStream("MJPG", "MJPG") + audioStream(1, 22050, 16)), u"MJPG", 22050, u"ﾓﾉﾗﾙ", 16},
      {3, avi(videoStream("iv32", "IV32") + audioStream(1, 11025, 8)), u"iv32", 11025, u"ﾓﾉﾗﾙ", 8},
      // empty handler: the bitmap header's compression
      {4, avi(videoStream(QByteArray(4, '\0'), "XVID")), u"XVID", 0, u"", 0},
      {5, avi(videoStream("msvc", "CRAM") + audioStream(6, 48000, 24)), u"msvc", 48000, u"", 24},
      // a JUNK chunk before the header list, an odd-sized one at that
      {6, avi(videoStream("DIB ", QByteArray(4, '\0')) + audioStream(2, 8000, 8), chunk("JUNK", "abc")),
       u"DIB ", 8000, u"ｽﾃﾚｵ", 8},
      {7, QByteArray("not a video at all"), u"", 0, u"", 0},
      {8, avi(videoStream("cvid", "cvid") + audioStream(2, 44100, 16)).left(60), u"", 0, u"", 0},
      // a tag of line breaks and high bytes is kept printable: it is written as "codec=" into the
      // info file, whose lines it must not add to
      {9, avi(videoStream("a\r\n]", "cvid")), u"a..]", 0, u"", 0},
      {10, avi(videoStream(QByteArray("\n[x", 3) + '\x82', "cvid")), u".[x.", 0, u"", 0},
      {11, avi(videoStream(QByteArray(4, '\0'), "\x01\x02=\x7F")), u"..=.", 0, u"", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    const AviHeaderInfo info = readAviHeader(box.write(QStringLiteral("v.avi"), r.bytes));
    EXPECT_EQ(info.codec, QString::fromUtf16(r.codec));
    EXPECT_EQ(info.sampleRate, r.rate);
    EXPECT_EQ(info.channels, QString::fromUtf16(r.channels));
    EXPECT_EQ(info.bits, r.bits);
  }
}

TEST(AviHeader, OutputsAreResetForEveryVideo) {
  testsupport::SandBoxDir box;
  // Starting from filled variables shows that a video without sound clears them instead of leaving
  // the previous values.
  QString codec = QStringLiteral("iv32"), channels = QStringLiteral("ｽﾃﾚｵ");
  int rate = 22050, bits = 16;
  AVI_Header_Read(box.write(QStringLiteral("v.avi"), avi(videoStream("cvid", "cvid"))), codec,
                  rate, channels, bits);
  EXPECT_EQ(codec, u"cvid");
  EXPECT_EQ(rate, 0);
  EXPECT_EQ(channels, u"");
  EXPECT_EQ(bits, 0);
  // The codec still holds "cvid" from the call above, so a file that can't be opened must clear it
  // too.
  AVI_Header_Read(box.file(QStringLiteral("missing.avi")), codec, rate, channels, bits);
  EXPECT_EQ(codec, u"");
}

}  // namespace
