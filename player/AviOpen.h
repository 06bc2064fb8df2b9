#pragma once
// Opening, closing and capturing the current video: avi_open's 21 steps, avi_close and
// bmp_save, over the window they touch (AviView). The main window implements AviView with its
// controls; the unattended thumbnail run implements it without any window.
#include "player/PlayLoop.h"
#include "player/VideoInfo.h"

#include <QSize>
#include <QString>
#include <optional>

namespace player {

// The window side of opening and capturing.
class AviView {
 public:
  virtual ~AviView() = default;
  virtual QString videoPath() = 0;              // Tex_AVI, a Windows path
  virtual QString captureFile() = 0;            // Tex_BMP, a Windows path
  virtual void hideVideo() = 0;                 // Pic1 hidden
  virtual void setTitle(const QString& title) = 0;
  virtual void loadComments(const QString& infoFile) = 0;  // infoFile: Windows path
  virtual void loadMacro(const QString& macroFile) = 0;    // only in play mode Macro
  virtual void resetPlayButton() = 0;           // Chk_PLAY cleared, play picture
  virtual void showComment(const QString& text) = 0;       // Lab_CMT, repainted
  virtual qint64 videoWindowHandle() = 0;       // Pic1: parent of the device's picture
  virtual void showRangePoints(std::optional<qint32> a, std::optional<qint32> b) = 0;
  // Colours of the play-mode options: light blue when the file or the point exists.
  virtual void colourPlayModes(bool shuffleList, bool rangeShown, bool macroFile) = 0;
  virtual void setVolume(int volume) = 0;       // the control sends the volume itself
  virtual int speedSetting() = 0;               // the speed control's value
  virtual void layoutVideo(QSize videoPixels) = 0;
  virtual void showOpenedLine(const QString& fileInfo) = 0;  // comment line by its mode
  virtual void resetPositionBar() = 0;
  virtual bool timedCaptureSelected() = 0;      // Opt_TMG 0 "   Sec"
  virtual QString captureSeconds() = 0;         // Tex_SEC
  virtual int captureSizeChoice() = 0;          // Combo_BMPSIZ
  virtual QString captureSizeText() = 0;        // Tex_BMPSIZ
  // Surfaces for a capture: the device draws into the source at the video's size; the
  // target receives the scaled picture. Handles of platform::gdi.
  virtual int captureSourceHdc(QSize videoPixels) = 0;
  virtual int captureTargetHdc(QSize picturePixels) = 0;
  virtual void captureDone() = 0;               // Pic2 hidden again
  virtual void showError(const QString& text) = 0;
  virtual void endProgram(int exitCode) = 0;    // the window closes; the loop is left
};

// What avi_open learns about the current video.
struct OpenedVideo {
  QString mciPath;       // short form given to the device
  QString infoFile;      // beside the video, extension "txt"
  QString macroFile;     // extension "mcr"
  QSize size;            // pixels, from "where source"
  QString colourDepth;   // "bitsperpel"
  TechnicalData data;
  QString fileInfo;      // one-line summary for the comment line
  bool captured = false; // the timed capture wrote its picture
};

struct StartFlags {
  bool thumbnail = false;   // "/BMP=" given
  bool textInfo = false;    // "/TXT" with "/BMP="
};

// Returns success; fills video. May end the program (thumbnail capture, bad window style).
bool avi_open(PlaybackState& state, OpenedVideo& video, AviView& view, const StartFlags& flags);
void avi_close(PlaybackState& state, AviView& view);
// Captures the current frame into the file named by the view; false when nothing was written.
bool bmp_save(PlaybackState& state, const OpenedVideo& video, AviView& view,
              const StartFlags& flags);

// The file-information line's first part: size in MB and date.
QString fileInfoHead(qint64 bytes, const QDate& date);
// Its second part: codec, size, rate, seconds and the audio format.
QString fileInfoTail(const OpenedVideo& video);

}  // namespace player
