// The AVI header reader on any file.
#include "player/engine/AviHeader.h"
#include "tests/fuzz/fuzz_support.h"

using fuzz::check;

// Writes the input to a scratch file, has readAviHeader parse it and checks the result's limits: a
// codec of at most four characters, one of two channel texts or none, and bits from 0 to 65535.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString file = fuzz::writeScratch(QStringLiteral("header.avi"),
      QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  const player::AviHeaderInfo info = player::readAviHeader(file);
  check(info.codec.size() <= 4, "a codec is four characters at most", info.codec);
  check(info.channels.isEmpty() || info.channels == QStringLiteral("ﾓﾉﾗﾙ") ||
        info.channels == QStringLiteral("ｽﾃﾚｵ"), "channels mono, stereo or nothing");
  check(info.bits >= 0 && info.bits <= 0xFFFF, "bits from a 16-bit field");
  return 0;
}
