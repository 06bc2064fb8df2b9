// The player's command line, and what the program then does with its switches' texts (the
// capture size, the timed capture frame). The first byte tells which texts count as files
// of this machine.
#include "player/app/CommandLine.h"
#include "player/engine/Numbers.h"
#include "player/engine/Capture.h"
#include "tests/fuzz/fuzz_support.h"

using namespace player;
using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool hostFiles = data[0] & 1;
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);
  const StartRequest r = parseCommandLine(text, [&](const QString& t) {
    return hostFiles && t.startsWith(QLatin1Char('/')) && t.endsWith(QLatin1String(".avi"));
  });
  check(r.thumbnail == (r.mode == RunMode::Thumbnail), "a thumbnail run is the thumbnail mode");
  check(!r.textInfo || r.thumbnail, "text information only with a thumbnail");
  check(r.mode == RunMode::Preview || r.previewHandle == 0, "a preview handle only in preview");
  check(!r.captureChoice || *r.captureChoice == 0 || *r.captureChoice == 1, "capture choice 0 or 1");
  check(!r.sizeChoice || (*r.sizeChoice >= 1 && *r.sizeChoice <= 3), "size choice 1 to 3");

  if (r.sizeChoice) {
    const auto picture = captureSize(*r.sizeChoice, r.sizeText.value_or(QString()), QSize(160, 120));
    check(!picture || (picture->width() > 0 && picture->height() > 0), "a capture size has pixels");
  }
  if (r.seconds) {
    for (const qint32 length : {0, 1, 100}) {
      const qint32 frame = timedCaptureFrame(*r.seconds, 15, length);
      check(frame >= 0 && (length == 0 ? frame == 0 : frame < length), "the timed frame lies in the video",
            *r.seconds);
    }
    (void)numberText(textValue(*r.seconds));
  }
  return 0;
}
