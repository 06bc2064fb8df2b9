#pragma once
// The unattended thumbnail run: open the video, write the technical data, capture the frame
// at the given second and end. Nothing is shown and no display is opened: the widgets the
// device needs live on the offscreen platform.
#include "player/app/CommandLine.h"
#include "player/engine/Capture.h"  // fitInto
#include "player/engine/MCI_Sub.h"

#include <QSize>
#include <functional>
#include <optional>

namespace player {

// Returns the process's exit status: 0 when the picture was written, 1 when the video
// could not be opened, 2 when the picture could not be written.
int runThumbnail(int argc, char** argv, const StartRequest& request, MciBackend backend);

// The catalog's worker: thumbnail runs one after another in this one process. Each line of the
// standard input is the argument text of one run; each answer, one line on the standard output,
// is the exit status that run would have ended with, or 4 for a line that asks for no automatic
// thumbnail run (request gives nullopt). Returns 0 at the end of the input.
int runThumbnailWorker(int argc, char** argv,
                       const std::function<std::optional<StartRequest>(const QString&)>& request,
                       const std::function<MciBackend()>& backend);

// The second of the video the catalog's thumbnails show ("/TIMR=3").
inline constexpr const char* kCatalogThumbnailSecond = "3";

// A file manager's thumbnail: the catalog's picture of a host file, fitted into size x size,
// written as PNG. The paths are the host's bytes as the file manager gave them.
struct DesktopThumbnail {
  QByteArray video;  // host path
  QByteArray png;    // host path of the picture to write
  int size = 0;      // pixels, the longer side at most
};
// Exit status: 0 written, 1 the video could not be opened (or its picture is too large to be
// decoded), 2 no picture was captured, 3 the PNG could not be written, 4 a wrong request.
// Bounded in memory (a ceiling on the process) and in the part of a file it reads.
int runDesktopThumbnail(int argc, char** argv, const DesktopThumbnail& job, MciBackend backend);
// The same in a running application, without the process's bounds.
int makeDesktopThumbnail(const DesktopThumbnail& job, MciBackend backend);

}  // namespace player
