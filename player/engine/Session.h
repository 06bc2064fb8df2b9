#pragma once
// One player session: the media device with its alias, the shared playback state and what is
// known of the open video. The program owns one and hands it to the loop, to avi_open and to
// the window; nothing of it lives in file-level statics.
#include "player/engine/MCI_Sub.h"
#include "player/engine/PlaybackState.h"
#include "player/engine/VideoInfo.h"

#include <QSize>
#include <QString>

namespace player {

// What avi_open learns about the current video.
struct OpenedVideo {
  QString mciPath;       // the path given to the device
  QString infoFile;      // beside the video, extension "txt"
  QString macroFile;     // extension "mcr"
  QSize size;            // pixels, from "where source"
  QString colourDepth;   // "bitsperpel"
  TechnicalData data;
  QString fileInfo;      // one-line summary for the comment line
  bool captured = false; // the timed capture wrote its picture
  bool infoWritten = true;  // the technical data asked for ("/TXT") was written
  int volume = 100;         // 0..100, from the info file
};

struct StartFlags {
  bool thumbnail = false;   // "/BMP=" given
  bool textInfo = false;    // "/TXT" with "/BMP="
  bool fingerprint = false; // "/PRINT" with "/BMP=": the fingerprint in the capture's info file
};

struct Session {
  Session(MciBackend backend, StartFlags startFlags)
      : mci(std::move(backend)), flags(startFlags) {
    play.thumbnail = flags.thumbnail;
  }

  MciDevice mci;
  PlaybackState play;
  OpenedVideo video;
  StartFlags flags;
};

}  // namespace player
