#pragma once
// The player's command line: what the catalog and the screen-saver host pass.
#include <QString>
#include <functional>
#include <optional>

namespace player {

enum class RunMode {
  Interactive,     // no argument, or a path
  Thumbnail,       // "/BMP=" among the catalog switches
  ScreenSaver,     // "/S"
  Preview,         // "/P handle"
  SaverSettings,   // "/C"
  EndAtOnce,       // "/A", "/W"
};

struct StartRequest {
  RunMode mode = RunMode::Interactive;
  QString videoPath;                  // bare path or "AVI="; empty opens nothing
  std::optional<QString> seconds;     // "/TIMR=" text for Tex_SEC
  std::optional<int> captureChoice;   // Opt_TMG index: 0 "   Sec", 1 current picture
  std::optional<QString> bmpFile;     // "/BMP=" text for Tex_BMP
  bool thumbnail = false;             // "/BMP=" given
  bool textInfo = false;              // "/TXT" together with "/BMP="
  bool fingerprint = false;           // "/PRINT" together with "/BMP="
  std::optional<int> sizeChoice;      // Combo_BMPSIZ index from "/BS"
  std::optional<QString> sizeText;    // Tex_BMPSIZ text from "/BS"
  qint64 previewHandle = 0;           // "/P": the host's preview window
  int stripFrames = 0;                // "/STRIP=n" with "/BMP=": a strip of n frames (1..64)
  std::optional<qint32> startFrame;   // "/FRAME=n" before the video: open paused at frame n
};

// The start-frame switch: an argument of its own before the video's ("/FRAME=1012"), outside
// the argument text the other switches are read from, so that no path or switch of theirs
// can be taken for it. nullopt for any other argument.
std::optional<qint32> startFrameArgument(const QString& argument);

// Reads the whole argument text. isHostFile tells whether a text names an existing file on
// this machine: such an argument is a path even when it holds "/" (a Linux path).
StartRequest parseCommandLine(const QString& arguments,
                              const std::function<bool(const QString&)>& isHostFile = {});

}  // namespace player
