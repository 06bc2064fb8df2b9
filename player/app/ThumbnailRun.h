#pragma once
// The unattended thumbnail run: open the video, write the technical data, capture the frame
// at the given second and end. Nothing is shown and no display is opened: the widgets the
// device needs live on the offscreen platform.
#include "player/app/CommandLine.h"
#include "player/engine/MCI_Sub.h"

namespace player {

// Returns the process's exit status: 0 when the picture was written, 1 when the video
// could not be opened, 2 when the picture could not be written.
int runThumbnail(int argc, char** argv, const StartRequest& request, MciBackend backend);

}  // namespace player
