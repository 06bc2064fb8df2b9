#include "player/engine/AviHeader.h"

#include "platform/mci/mediainfo.h"

#include <QFile>
#include <QtEndian>

namespace player {
namespace {

// The header list of any real AVI is a few kilobytes; a bigger claim is not believed.
constexpr qint64 kMaxHeaderList = 4 * 1024 * 1024;

// Little-endian fields; a field that does not lie wholly inside the bytes reads as 0.
quint32 u32(const QByteArray& b, qsizetype at) {
  if (at < 0 || at + 4 > b.size()) return 0;
  return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 u16(const QByteArray& b, qsizetype at) {
  if (at < 0 || at + 2 > b.size()) return 0;
  return qFromLittleEndian<quint16>(b.constData() + at);
}

// The four bytes of a code as printable ASCII: cut at a NUL, any other byte outside
// 0x20-0x7E becomes "." (the tag is shown and stored as one line of the info file).
QString fourCc(const QByteArray& b, qsizetype at) {
  QByteArray code = b.mid(at, 4);
  const int nul = code.indexOf('\0');
  if (nul >= 0) code.truncate(nul);
  for (char& c : code)
    if (uchar(c) < 0x20 || uchar(c) > 0x7E) c = '.';
  return QString::fromLatin1(code);
}

// Walks the chunks of one "strl" list body; fills info from a video or audio stream.
void readStreamList(const QByteArray& list, AviHeaderInfo& info, bool& videoSeen,
                    bool& audioSeen) {
  QByteArray type;
  QString handler;
  for (qsizetype at = 0; at + 8 <= list.size();) {
    const QByteArray id = list.mid(at, 4);
    const qint64 size = u32(list, at + 4);
    const qsizetype body = at + 8;
    if (size > list.size() - body) break;
    if (id == "strh" && size >= 8) {
      type = list.mid(body, 4);
      handler = fourCc(list, body + 4);
    } else if (id == "strf" && type == "vids" && !videoSeen) {
      videoSeen = true;
      info.codec = handler.trimmed().isEmpty() && size >= 20 ? fourCc(list, body + 16) : handler;
    } else if (id == "strf" && type == "auds" && !audioSeen && size >= 16) {
      audioSeen = true;
      const int channels = u16(list, body + 2);
      info.channels = channels == 1 ? QStringLiteral("ﾓﾉﾗﾙ")
                      : channels == 2 ? QStringLiteral("ｽﾃﾚｵ") : QString();
      info.sampleRate = static_cast<int>(u32(list, body + 4));
      info.bits = u16(list, body + 14);
    }
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
}

}  // namespace

AviHeaderInfo readAviHeader(const QString& hostPath) {
  AviHeaderInfo info;
  QFile file(hostPath);
  if (!file.open(QIODevice::ReadOnly)) return info;
  const QByteArray riff = file.read(12);
  if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "AVI ") return info;
  // Find "LIST" "hdrl" among the top-level chunks.
  QByteArray hdrl;
  for (;;) {
    const QByteArray head = file.read(12);
    if (head.size() < 12) return info;
    const qint64 size = u32(head, 4);
    if (head.startsWith("LIST") && head.mid(8, 4) == "hdrl") {
      if (size < 4 || size > kMaxHeaderList) return info;
      hdrl = file.read(size - 4);
      break;
    }
    if (!file.seek(file.pos() - 4 + size + (size & 1))) return info;
  }
  bool videoSeen = false;
  bool audioSeen = false;
  for (qsizetype at = 0; at + 8 <= hdrl.size();) {
    const qint64 size = u32(hdrl, at + 4);
    const qsizetype body = at + 8;
    if (size > hdrl.size() - body) break;
    if (hdrl.mid(at, 4) == "LIST" && size >= 4 && hdrl.mid(body, 4) == "strl")
      readStreamList(hdrl.mid(body + 4, size - 4), info, videoSeen, audioSeen);
    at = body + size + (size & 1);
  }
  return info;
}

void AVI_Header_Read(const QString& hostPath, QString& codec, int& sampleRate,
                     QString& channels, int& bits) {
  const AviHeaderInfo info = readAviHeader(hostPath);
  codec = info.codec;
  sampleRate = info.sampleRate;
  channels = info.channels;
  bits = info.bits;
}

bool Media_Header_Read(const QString& hostPath, QString& codec, int& sampleRate,
                       QString& channels, int& bits) {
  const auto facts = platform::mci::readMediaFacts(hostPath);
  if (!facts || !facts->ownHeader) return false;
  codec = facts->videoCodec;
  sampleRate = facts->sampleRate;
  channels = facts->channels == 1   ? QStringLiteral("ﾓﾉﾗﾙ")
             : facts->channels == 2 ? QStringLiteral("ｽﾃﾚｵ")
             : facts->channels > 2  ? QString::number(facts->channels) + QStringLiteral("ch")
                                    : QString();
  bits = facts->bits;
  return true;
}

}  // namespace player
