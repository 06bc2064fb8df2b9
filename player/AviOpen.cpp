/*
 * Opens a video on the playback device, gathers its facts for the window and the playback state,
 * and captures single frames as bitmaps. avi_open closes the previous device before it opens the
 * next, and reads lengths and sizes only once the device is open. PlaybackState carries the device
 * state, frame range and quit flag between the functions, while OpenedVideo holds what was learned
 * about the file. With a timed capture selected, avi_open goes on to seek, call bmp_save, close
 * the device and end the run with an exit code.
 */
#include "player/AviOpen.h"

#include "common/File_Manage.h"
#include "player/AviHeader.h"
#include "player/Capture.h"
#include "player/MCI_Sub.h"
#include "player/Numbers.h"
#include "player/Settings.h"
#include "platform/codepage.h"
#include "platform/gdi.h"
#include "platform/paths.h"
#include "platform/program.h"

#include <QFileInfo>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

QString fileNameOf(const QString& path) { return mciFileName(path); }

// Cuts only the name off, so what precedes it stays as written and a sibling file name can be
// appended directly.
QString folderOf(const QString& path) {
  const QString name = fileNameOf(path);
  return path.left(path.size() - name.size());
}

// Step 6: a file system without short names gives a long name here.
bool hasShortName(const QString& mciPath) {
  QString base = fileNameOf(mciPath);
  const int dot = base.lastIndexOf(u'.');
  if (dot >= 0) base.truncate(dot);
  // The extension does not count, and the length is taken in code page bytes rather than
  // characters.
  return !base.isEmpty() && platform::codepage::byteLength(base) <= 9;
}

// Looks the volume up by the first two characters of the path, the drive and its colon; label and
// serial are required outputs that are dropped here.
QString fileSystemOf(const QString& path) {
  QString label;
  int32_t serial = 0;
  return common::Get_Volume_Info(path.left(2), label, serial);
}

// Step 11: what the device and the file tell about the video.
void readVideoFacts(OpenedVideo& v, const QString& hostPath) {
  v.data.frames = static_cast<qint64>(textValue(MCI_Status(u"length"_s)));
  // The device reports frames per thousand seconds: 29970 becomes 29.97.
  v.data.frameRate = static_cast<float>(textValue(MCI_Status(u"frame rate"_s)) / 1000.0);
  v.data.duration = durationOf(v.data.frames, v.data.frameRate);
  int w = 0, h = 0;
  MCI_Where_Source(w, h);
  v.size = QSize(w, h);
  v.data.width = w;
  v.data.height = h;
  v.colourDepth = MCI_Status(u"bitsperpel"_s).trimmed();
  AVI_Header_Read(hostPath, v.data.codec, v.data.sampleRate, v.data.channels, v.data.bits);
}

// Returns the device's error text, empty on success. An unknown style ends the program and returns
// a non-empty text, so it can't pass for an open device.
QString openByStyle(const PlaybackState& state, AviView& view, const QString& mciPath) {
  const QString& style = state.windowStyle;
  if (style == u"child") return MCI_Open_Child(view.videoWindowHandle(), mciPath);
  if (style == u"overlapped" || style == u"fullscreen" || style == u"maxwindow")
    return MCI_Open_Overlapped(view.videoWindowHandle(), mciPath);
  view.showError(u"program error AVI_WIN_STYLE$="_s + style);
  view.endProgram(3);
  return u"style"_s;
}

// Exit code and quit flag are set before the view is told, so code reached from endProgram already
// sees them.
void endRun(PlaybackState& state, AviView& view, int exitCode) {
  state.exitCode = exitCode;
  state.quit = true;
  view.endProgram(exitCode);
}

}  // namespace

QString fileInfoHead(qint64 bytes, const QDate& date) {
  // Rounds to the nearest whole megabyte, halves upward: 1572864 bytes are 1.5 MB and show as 2,
  // and less than half a megabyte shows as 0.
  const qint64 mb = static_cast<qint64>(std::floor(double(bytes) / 1048576.0 + 0.5));
  return numberText(double(mb)).rightJustified(4) + u"MB "_s + date.toString(u"yy/MM/dd"_s);
}

QString fileInfoTail(const OpenedVideo& v) {
  QString t = u"  "_s + v.data.codec + numberText(v.size.width()) + u'x' +
              plainNumberText(v.size.height()) + numberText(v.data.frameRate) + u"frame/s"_s +
              numberText(std::floor(v.data.duration + 0.5)) + u"sec "_s;
  if (!v.data.channels.isEmpty())
    t += numberText(v.data.sampleRate) + u"kHz"_s + numberText(v.data.bits) + u"bit "_s +
         v.data.channels;
  return t;
}

bool avi_open(PlaybackState& state, OpenedVideo& v, AviView& view, const StartFlags& flags) {
  const QString path = view.videoPath();
  const QString capture = view.captureFile();
  if (!common::File_Exists(path)) {
    state.deviceState = kNothingOpen;
    view.hideVideo();
    return false;
  }
  view.setTitle(u"Quorvix - "_s + fileNameOf(path));
  const QString hostPath = platform::paths::toHost(path);
  const QFileInfo fileInfo(hostPath);
  // Clears the facts of the previous video, so an opening that fails further down leaves none of
  // them behind.
  v = OpenedVideo();
  v.data.fileSize = fileInfo.size();
  v.data.date = fileInfo.lastModified().date();
  v.fileInfo = fileInfoHead(v.data.fileSize, v.data.date);

  v.infoFile = common::Get_Chg_Filename_Ext(path, u"txt"_s);
  view.loadComments(v.infoFile);
  v.macroFile = common::Get_Chg_Filename_Ext(path, u"mcr"_s);
  if (state.playMode == kMacro) view.loadMacro(v.macroFile);

  v.mciPath = common::Get_Short_Name(path);
  // Tested before the close below, so a refused name leaves the device with the video it had.
  if (!hasShortName(v.mciPath)) {
    view.showError(u"このﾌｧｲﾙｼｽﾃﾑ("_s + fileSystemOf(path) +
                   u")上のﾛﾝｸﾞﾌｧｲﾙ名は再生できません。\n"_s +
                   u"短いﾌｧｲﾙ名にﾘﾈｰﾑするか、ﾊｰﾄﾞﾃﾞｨｽｸにｺﾋﾟｰして下さい。"_s);
    view.showComment(QString());
    state.loopState = kReset;
    return false;
  }
  if (state.deviceState > kDeviceClosed) {
    MCI_Close();
    state.deviceState = kDeviceClosed;
    view.resetPlayButton();
  }
  view.showComment(u"open"_s);
  const QString error = openByStyle(state, view, v.mciPath);
  // When the run was ended during the open, no failure message follows.
  if (state.quit) return false;
  if (!error.isEmpty()) {
    view.showError(u"『"_s + v.mciPath + u"』ｵｰﾌﾟﾝ失敗="_s + error);
    view.showComment(QString());
    state.loopState = kReset;
    return false;
  }
  state.deviceState = kOpenStopped;
  readVideoFacts(v, hostPath);
  state.length = static_cast<qint32>(v.data.frames);
  state.frameRate = v.data.frameRate;

  if (flags.textInfo)
    writeTechnicalData(common::Get_Chg_Filename_Ext(capture, u"txt"_s), v.data);

  const QString& info = v.infoFile;
  const QString program = platform::programBaseName();
  // The range starts as the whole video, last frame included: 250 frames give 0 to 249. The points
  // read from the info file below go to the view and leave this range as it is.
  state.a = 0;
  state.b = state.length - 1;
  const auto start = readRangePoint(info, program, u"start"_s);
  view.showRangePoints(start, readRangePoint(info, program, u"stop"_s));
  view.colourPlayModes(common::File_Exists(folderOf(path) + u"Shuffle.txt"_s), start.has_value(),
                       common::File_Exists(v.macroFile));
  view.setVolume(readVolume(info, program));
  const int speed = view.speedSetting();
  // Two scales that meet at normal speed, 1000: up to 100 a step is worth 10, above it 100. So 50
  // gives 500, 100 gives 1000, 101 gives 1100 and 110 gives 2000.
  MCI_Set_Speed(speed <= 100 ? speed * 10 : (speed - 90) * 100);
  view.layoutVideo(v.size);
  // The second half has to wait until here because it needs the device's size, rate and duration.
  v.fileInfo += fileInfoTail(v);
  view.showOpenedLine(v.fileInfo);
  view.resetPositionBar();

  if (view.timedCaptureSelected()) {
    MCI_Seek(timedCaptureFrame(view.captureSeconds(), state.frameRate, state.length));
    v.captured = bmp_save(state, v, view, flags);
    avi_close(state, view);
    // In a thumbnail run bmp_save has normally ended the run already; the quit test keeps it from
    // ending twice. It still ends here, with code 2, when bmp_save returned early over a bad size.
    // The function returns true either way, and v.captured tells whether a picture was written.
    if (!state.quit) endRun(state, view, v.captured ? 0 : 2);
  }
  return true;
}

void avi_close(PlaybackState& state, AviView& view) {
  if (state.deviceState > kDeviceClosed) {
    MCI_Close();
    state.deviceState = kDeviceClosed;
  }
  view.resetPlayButton();
  view.resetPositionBar();
}

bool bmp_save(PlaybackState& state, const OpenedVideo& v, AviView& view, const StartFlags& flags) {
  const int choice = view.captureSizeChoice();
  const QString sizeText = view.captureSizeText();
  const auto size = captureSize(choice, sizeText, v.size);
  // Checked first, so a bad size changes neither the settings nor the playback.
  if (!size) {
    view.showError(u"サイズ指定『幅×高さ』が不正です"_s);
    return false;
  }
  // A thumbnail run leaves the user's stored capture size alone.
  if (!flags.thumbnail) {
    settings::write(settings::kBmpSizeMode, numberText(choice));
    settings::write(settings::bmpSizeKey(choice), sizeText);
  }
  // The picture must stand still while it is copied; playback stays paused afterwards.
  if (state.deviceState != kPaused) {
    MCI_Pause(true);
    state.deviceState = kPaused;
  }
  const int source = view.captureSourceHdc(v.size);
  // Has the device draw the current frame into the source surface, which the stretch below reads.
  MCI_Update(source);
  const int target = view.captureTargetHdc(*size);
  // This mode drops surplus rows and columns instead of blending them.
  platform::gdi::setStretchBltMode(target, platform::gdi::COLORONCOLOR);
  platform::gdi::stretchBlt(target, QRect(QPoint(0, 0), *size), source, QRect(QPoint(0, 0), v.size));
  // The file appears under its name only when complete: the catalog polls for it.
  const bool written = platform::gdi::writeBmp24(platform::gdi::surfaceImage(target),
                                                 platform::paths::toHost(view.captureFile()));
  view.captureDone();
  // A failed write ends the thumbnail run too, with code 2, so it never waits for a picture.
  if (flags.thumbnail) endRun(state, view, written ? 0 : 2);
  return written;
}

}  // namespace player
