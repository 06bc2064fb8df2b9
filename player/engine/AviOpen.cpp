/*
 * Opens a video on the MCI device, fills the session from it, and saves its frames as bitmaps.
 * avi_open closes the previous video, opens the new one, then reads its facts and sets range,
 * volume and speed; a timed request goes on to capture, close and end the run. bmp_save draws the
 * current frame through a source and a target surface, and strip_save does the same for a row of
 * small frames. Failures are shown through the views, while state.quit marks a run that has ended.
 */
#include "player/engine/AviOpen.h"

#include "catalog/store/Thumbnails.h"
#include "common/PlayerInfo.h"
#include "common/File_Manage.h"
#include "player/engine/AviHeader.h"
#include "player/engine/Capture.h"
#include "player/engine/Numbers.h"
#include "player/engine/Settings.h"
#include "player/engine/VideoPrint.h"
#include "platform/codepage.h"
#include "platform/gdi.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/program.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

QString fileNameOf(const QString& path) { return mciFileName(path); }

// Keeps the trailing separator, so a file name can be appended directly; a bare file name gives an
// empty folder.
QString folderOf(const QString& path) {
  const QString name = fileNameOf(path);
  return path.left(path.size() - name.size());
}

// Step 11: what the device and the file tell about the video.
void readVideoFacts(MciDevice& mci, OpenedVideo& v, const QString& hostPath) {
  v.data.frames = static_cast<qint64>(textValue(mci.MCI_Status(u"length"_s)));
  v.data.frameRate = static_cast<float>(textValue(mci.MCI_Status(u"frame rate"_s)) / 1000.0);
  v.data.duration = durationOf(v.data.frames, v.data.frameRate);
  // Preset because MCI_Where_Source leaves both unchanged on a short reply; the video size is then
  // 0 x 0.
  int w = 0, h = 0;
  mci.MCI_Where_Source(w, h);
  v.size = QSize(w, h);
  v.data.width = w;
  v.data.height = h;
  v.colourDepth = mci.MCI_Status(u"bitsperpel"_s).trimmed();
  // Media_Header_Read leaves the outputs untouched when it returns false, and AVI_Header_Read then
  // sets all four, so no half-filled mix can result.
  if (!Media_Header_Read(hostPath, v.data.codec, v.data.sampleRate, v.data.channels, v.data.bits))
    AVI_Header_Read(hostPath, v.data.codec, v.data.sampleRate, v.data.channels, v.data.bits);
}

QString openByStyle(Session& s, PlayerViews& views, const QString& mciPath) {
  const qint64 parent = views.video.videoWindowHandle();
  if (!parent) return s.mci.MCI_Open_Windowless(mciPath);  // a run without a window
  if (windowModeRow(s.play.windowMode).style == u"child"_s)
    return s.mci.MCI_Open_Child(parent, mciPath);
  return s.mci.MCI_Open_Overlapped(parent, mciPath);
}

void endRun(PlaybackState& state, PlayerViews& views, int exitCode) {
  state.exitCode = exitCode;
  state.quit = true;
  views.program.endProgram(exitCode);
}

}  // namespace

// Rounds to the nearest MB: 1572864 bytes are 1.5 MB, floor(1.5 + 0.5) = 2, shown as "   2MB ". A
// number wider than four characters is not cut.
QString fileInfoHead(qint64 bytes, const QDate& date) {
  const qint64 mb = static_cast<qint64>(std::floor(double(bytes) / 1048576.0 + 0.5));
  return numberText(double(mb)).rightJustified(4) + u"MB "_s + date.toString(u"yy/MM/dd"_s);
}

// numberText supplies the blanks between the parts, plainNumberText none after the "x": H.264 at
// 640 x 480, 25 frames/s and 60.4 s gives "  H.264 640x480 25frame/s 60sec ". Without a known
// channel layout the audio part is left out.
QString fileInfoTail(const OpenedVideo& v) {
  QString t = u"  "_s + v.data.codec + numberText(v.size.width()) + u'x' +
              plainNumberText(v.size.height()) + numberText(v.data.frameRate) + u"frame/s"_s +
              numberText(std::floor(v.data.duration + 0.5)) + u"sec "_s;
  if (!v.data.channels.isEmpty())
    t += numberText(v.data.sampleRate) + u"kHz"_s + numberText(v.data.bits) + u"bit "_s +
         v.data.channels;
  return t;
}

bool avi_open(Session& s, PlayerViews& views, const OpenRequest& request) {
  PlaybackState& state = s.play;
  OpenedVideo& v = s.video;
  const QString& path = request.path;
  const QString& capture = request.capture.file;
  if (!common::File_Exists(path)) {
    state.deviceState = kNothingOpen;
    views.video.hideVideo();
    return false;
  }
  views.video.setTitle(u"Quorvix - "_s + fileNameOf(path));
  const QString hostPath = platform::paths::toHost(path);
  const QFileInfo fileInfo(hostPath);
  v = OpenedVideo();
  v.data.fileSize = fileInfo.size();
  v.data.date = fileInfo.lastModified().date();
  v.fileInfo = fileInfoHead(v.data.fileSize, v.data.date);

  v.infoFile = common::Get_Chg_Filename_Ext(path, u"txt"_s);
  views.comments.loadComments(v.infoFile);
  v.macroFile = common::Get_Chg_Filename_Ext(path, u"mcr"_s);
  if (state.playMode == kMacro) views.macro.loadMacro(v.macroFile);

  // The device takes any path; the short form keeps the command free of blanks.
  v.mciPath = common::Get_Short_Name(path);
  if (v.mciPath.isEmpty()) v.mciPath = path;
  // Must come before openByStyle: the device keeps a single alias and each open names a new one,
  // so a later close could no longer reach the previous video.
  if (state.deviceState > kDeviceClosed) {
    s.mci.MCI_Close();
    state.deviceState = kDeviceClosed;
    views.transport.resetPlayButton();
  }
  views.comments.showComment(u"open"_s);
  const QString error = openByStyle(s, views, v.mciPath);
  // Tested ahead of the error, so a run that has been ended by now shows no message and changes no
  // further state.
  if (state.quit) return false;
  if (!error.isEmpty()) {
    qCWarning(qoPlayer) << "cannot open" << path << "as" << v.mciPath << ":" << error;
    views.program.showError(u"『"_s + v.mciPath + u"』ｵｰﾌﾟﾝ失敗="_s + error);
    views.comments.showComment(QString());
    state.loopState = kReset;
    return false;
  }
  state.deviceState = kOpenStopped;
  readVideoFacts(s.mci, v, hostPath);
  state.length = static_cast<qint32>(v.data.frames);
  state.frameRate = v.data.frameRate;

  if (s.flags.textInfo) {
    const QString infoOut = common::Get_Chg_Filename_Ext(capture, u"txt"_s);
    v.infoWritten = writeTechnicalData(infoOut, v.data);
    if (!v.infoWritten) views.program.showError(u"『"_s + infoOut + u"』に書き込めません"_s);
  }

  const QString& info = v.infoFile;
  const QString program = platform::programBaseName();
  // The range starts as the whole video with both ends included: 300 frames give 0 to 299.
  state.a = 0;
  state.b = state.length - 1;
  const auto start = readRangePoint(info, program, common::playerinfo::kStart);
  views.range.showRangePoints(start, readRangePoint(info, program, common::playerinfo::kStop));
  views.transport.colourPlayModes(common::File_Exists(folderOf(path) + u"Shuffle.txt"_s),
                                  start.has_value(), common::File_Exists(v.macroFile));
  v.volume = readVolume(info, program);
  // Sent after the open because the commands address the new alias. A volume of 50 goes out as
  // 500, a speed setting of 110 as 2000, twice normal speed.
  s.mci.MCI_Set_Volume(v.volume * 10);
  views.transport.setVolume(v.volume);
  s.mci.MCI_Set_Speed(speedToMci(request.speed));
  views.video.layoutVideo(v.size);
  v.fileInfo += fileInfoTail(v);
  views.comments.showOpenedLine(v.fileInfo);
  views.transport.resetPositionBar();

  // The exit code is 0 only when both picture and info file were written, else 2. With the
  // thumbnail flag bmp_save may already have ended the run using infoWritten, so that value must
  // be final before the call, and the quit test below keeps the first exit code. A failed capture
  // still returns true here, since the video did open.
  if (request.capture.timed) {
    // Before the picture: the catalog takes a run whose picture is there for finished.
    if (s.flags.fingerprint) v.infoWritten = writeFingerprint(s, views, path, capture) && v.infoWritten;
    s.mci.MCI_Seek(timedCaptureFrame(request.capture.seconds, state.frameRate, state.length));
    v.captured = bmp_save(s, views, request.capture);
    avi_close(s, views);
    if (!state.quit) endRun(state, views, v.captured && v.infoWritten ? 0 : 2);
  }
  return true;
}

// Can be called with the device already closed: only the buttons and the position bar are then
// reset.
void avi_close(Session& s, PlayerViews& views) {
  if (s.play.deviceState > kDeviceClosed) {
    s.mci.MCI_Close();
    s.play.deviceState = kDeviceClosed;
  }
  views.transport.resetPlayButton();
  views.transport.resetPositionBar();
}

bool bmp_save(Session& s, PlayerViews& views, const CaptureRequest& request) {
  PlaybackState& state = s.play;
  const OpenedVideo& v = s.video;
  CaptureView& view = views.capture;
  const CaptureRequest r = resolvedCapture(request, v.size);
  const int choice = r.sizeChoice;
  const QString& sizeText = r.sizeText;
  const auto size = captureSize(choice, sizeText, v.size);
  // Leaves before the settings, the device or any file are touched. This path does not end the run
  // itself; a timed avi_open does so afterwards with exit code 2.
  if (!size) {
    views.program.showError(u"サイズ指定『幅×高さ』が不正です"_s);
    return false;
  }
  if (!s.flags.thumbnail) {
    settings::write(settings::kBmpSizeMode, numberText(choice));
    settings::write(settings::bmpSizeKey(choice), sizeText);
  }
  // The picture must stand still while it is copied, so the pause waits for the device. Playback
  // is not resumed afterwards.
  if (state.deviceState != kPaused) {
    s.mci.MCI_Pause(true);
    state.deviceState = kPaused;
  }
  // The device draws at the video's own size, and the scaling to the requested size happens in the
  // stretch from source to target.
  const int source = view.captureSourceHdc(v.size);
  s.mci.MCI_Update(source);
  const int target = view.captureTargetHdc(*size);
  platform::gdi::setStretchBltMode(target, platform::gdi::COLORONCOLOR);
  platform::gdi::stretchBlt(target, QRect(QPoint(0, 0), *size), source, QRect(QPoint(0, 0), v.size));
  // The file appears under its name only when complete: the catalog polls for it.
  const bool written = platform::gdi::writeBmp24(platform::gdi::surfaceImage(target),
                                                 platform::paths::toHost(r.file));
  view.captureDone();
  if (!written) views.program.showError(u"『"_s + r.file + u"』は作成できません"_s);
  // The strip follows its picture in the same open of the video; the run has written all it
  // was asked for only when the strip is there too.
  const bool whole = written && (r.stripFrames <= 0 || strip_save(s, views, r, *size));
  // A failed strip shows only in the exit code: the return value speaks for the picture alone.
  if (s.flags.thumbnail) endRun(state, views, whole && v.infoWritten ? 0 : 2);
  return written;
}

bool strip_save(Session& s, PlayerViews& views, const CaptureRequest& request, QSize picture) {
  const OpenedVideo& v = s.video;
  CaptureView& view = views.capture;
  const int n = std::clamp(request.stripFrames, 1, kMaxStripFrames);
  const QSize frame = stripFrameSize(picture);
  const QString file = catalog::store::thumbnails::stripBitmapOf(request.file);
  QList<qint32> frames;
  for (int i = 0; i < n; ++i) frames << stripFrame(i, n, s.play.length);
  // One row wide enough for all frames: a 320 x 240 picture has frames of 80 x 60, so 8 of them
  // need 640 x 60.
  const int target = view.captureTargetHdc(QSize(frame.width() * n, frame.height()));
  platform::gdi::setStretchBltMode(target, platform::gdi::COLORONCOLOR);
  const int source = view.captureSourceHdc(v.size);
  // One source surface serves all frames, so each must be stretched into its slot before the next
  // update draws over it. The device is left at the last strip frame.
  for (int i = 0; i < n; ++i) {
    s.mci.MCI_Seek(frames[i]);
    s.mci.MCI_Update(source);
    platform::gdi::stretchBlt(target, QRect(QPoint(frame.width() * i, 0), frame), source,
                              QRect(QPoint(0, 0), v.size));
  }
  const bool written =
      platform::gdi::writeBmp24(platform::gdi::surfaceImage(target), platform::paths::toHost(file));
  view.captureDone();
  if (!written) {
    views.program.showError(u"『"_s + file + u"』は作成できません"_s);
    return false;
  }
  // The frame numbers go into the info file beside the picture, where the catalog reads them
  // without the video.
  const QString info = common::Get_Chg_Filename_Ext(request.file, u"txt"_s);
  // Reached only once the strip bitmap is written, so a failed strip adds no frame numbers to the
  // info file.
  if (!common::playerinfo::writeStripFrames(info, platform::programBaseName(), frames)) {
    views.program.showError(u"『"_s + info + u"』に書き込めません"_s);
    return false;
  }
  return true;
}

}  // namespace player
