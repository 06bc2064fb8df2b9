/*
 * Resolves one catalogued video to its paths, builds the text describing it, and computes the
 * magnifier and title drum geometry. itemFiles takes a snapshot that informationText later
 * formats; an empty video path in it stands for an absent medium throughout. The write state is
 * passed in and handed back, so the caller has to keep what writeTest returns and give it to
 * informationText. The drum works the same way: the caller owns the Drum, fills it with startDrum,
 * then alternates drumSlices and advanceDrum.
 */
#include "catalog/logic/InfoView.h"

#include "catalog/store/Thumbnails.h"
#include "common/File_Manage.h"
#include "common/VideoTypes.h"
#include "common/InfoFile.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace catalog::info {
namespace {

// Indents the lines that continue an entry and have no heading of their own.
const QString kEight = u"        "_s;

// Under the default rounding mode halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int rounded(double v) { return int(std::nearbyint(v)); }

// Unreadable text, infinity and NaN all become 0, which audioText takes as "leave this part out".
double numberOf(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  return ok && std::isfinite(v) ? v : 0;
}

// "0.0": one decimal, halves away from zero.
QString oneDecimal(double v) { return QString::number(std::round(v * 10) / 10, 'f', 1); }

}  // namespace

QString ItemFiles::videoName() const {
  return video.isEmpty() ? videoFileName(common::Get_Dir_or_Name(thumbnail, u"F"_s))
                         : common::Get_Dir_or_Name(video, u"F"_s);
}

QString videoFileName(const QString& thumbnailName) {
  return store::thumbnails::baseOf(thumbnailName) + u'.' + common::currentVideoTypes().value(0).toLower();
}

// Folder and name are joined as they are, so both folders in sel must already end with a
// backslash.
ItemFiles itemFiles(const Selection& sel, const QString& thumbnailName, int item) {
  ItemFiles f;
  f.item = item;
  f.sel = sel;
  f.thumbnail = sel.catalogDir + thumbnailName;
  f.catalogInfo = store::thumbnails::infoOf(f.thumbnail);
  if (sel.videoFolder.isEmpty()) return f;
  // A provisional name, kept when the loop below finds no video on disk.
  f.video = sel.videoFolder + videoFileName(thumbnailName);
  // The name as the disk spells it: a clip named "A.AVI" has its thumbnail under the base "A".
  // The kinds are tried in the order of the setting; the first video found under the base is
  // the item's.
  const QString base = store::thumbnails::baseOf(thumbnailName);
  for (const QString& type : common::currentVideoTypes()) {
    const QString onDisk = common::Get_Long_Name(sel.videoFolder + base + u'.' + type.toLower());
    if (onDisk.isEmpty()) continue;
    f.video = sel.videoFolder + common::Get_Dir_or_Name(onDisk, u"F"_s);
    break;
  }
  // Runs after the loop because the side names derive from the final spelling of the video. The
  // pairs hold pointers into f, so the assignment fills its fields directly.
  for (auto [ext, path] : {std::pair{u"txt"_s, &f.videoInfo}, std::pair{u"mcr"_s, &f.macro}}) {
    const QString side = common::Get_Chg_Filename_Ext(f.video, ext);
    if (common::File_Exists(side)) *path = side;
  }
  return f;
}

// Only an untested state reaches the drive; a known result comes back unchanged.
int16_t writeTest(int16_t writeState, const QString& videoPath) {
  if (writeState != WriteUntested) return writeState;
  return common::Is_Writable(videoPath.left(1)) ? Writable : WriteProtected;
}

QString videoTimeText(float seconds) {
  if (seconds >= 60) {
    const int m = int(seconds) / 60;
    // Whole minutes are taken off first: 125.25 seconds gives m = 2 and 5.25 left, shown as
    // 2分5.3秒.
    return QString::number(m) + u"分"_s + oneDecimal(double(seconds - 60.0f * float(m))) + u"秒、"_s;
  }
  return oneDecimal(double(seconds)) + u"秒、"_s;
}

QString audioText(const QString& sample, const QString& bits, const QString& channels) {
  QString out;
  auto join = [&out](const QString& part) { out += (out.isEmpty() ? QString() : u"、"_s) + part; };
  // Samples per second shown in kHz: 22050 as 22.05kHz.
  if (const double rate = numberOf(sample); rate != 0) join(QString::number(rate / 1000, 'g', 6) + u"kHz"_s);
  if (numberOf(bits) != 0) join(bits.trimmed() + u"ﾋﾞｯﾄ"_s);
  if (!channels.isEmpty()) join(channels.trimmed());
  return out;
}

QString informationText(const ItemFiles& f, int16_t writeState) {
  QStringList lines;
  lines << u"メディア： "_s + (f.sel.section == u"FIX"_s ? u"固定ﾃﾞｨｽｸ、"_s : u"ﾘﾑｰﾊﾞﾌﾞﾙ、"_s) + u"ｼﾘｱﾙNo."_s +
               f.sel.serial;
  if (!f.mediumPresent()) {
    lines << kEight + u"(ﾒﾃﾞｨｱ未装着)"_s;
  } else {
    // An untested medium gets no mark, so writeTest has to run before this for one to appear.
    const QString mark = writeState == WriteProtected ? u"(ﾗｲﾄﾌﾟﾛﾃｸﾄ)"_s
                         : writeState == Writable     ? u"(書き込み可)"_s
                                                      : QString();
    lines << kEight + f.sel.videoFolder + mark;
  }
  // This info file lies in the catalog, so these lines can appear even while the medium is away.
  if (const common::info::ReadResult read = common::info::read(f.catalogInfo); read.read()) {
    const common::info::Technical& t = read.info.technical;
    if (const double s = t.bytes(); s > 0)
      lines << u"ファイル： "_s + QString::number(s, 'f', 0) + u"ﾊﾞｲﾄ("_s + common::Byte_Text(s, u"0.0"_s) + u")"_s;
    lines << u"ビデオ： "_s + videoTimeText(float(t.seconds())) + t.picSize;
    lines << kEight + t.frames + u"ﾌﾚｰﾑ、"_s + t.frameRate + u"ﾌﾚｰﾑ/秒、"_s + t.codec;
    const QString audio = audioText(t.audioRate, t.audioBits, t.audioChannels);
    if (!audio.isEmpty()) lines << u"オーディオ： "_s + audio;
  }
  return lines.join(u"\r\n"_s) + u"\r\n"_s;
}

bool validNewName(const QString& name) {
  return !common::baseOfName(name).isEmpty() && common::Check_Path_Name(name, u"F"_s) &&
         common::isVideoFile(name);
}

QDateTime dateOf(const QString& text) { return common::Parse_Date_Text(text); }

QString fileTimeText(const QString& videoPath) {
  const QFileInfo fi(platform::paths::toHost(videoPath));
  return fi.exists() ? fi.lastModified().toString(u"yyyy/MM/dd HH:mm:ss"_s) : QString();
}

bool isReadOnly(const QString& videoPath) {
  return platform::files::isReadOnly(platform::paths::toHost(videoPath));
}

bool setReadOnly(const QString& videoPath, bool readOnly) {
  const QString host = platform::paths::toHost(videoPath);
  if (host.isEmpty() || !QFileInfo::exists(host)) return false;
  if (!readOnly) return platform::files::clearReadOnly(host);
  QFile f(host);
  const QFile::Permissions write = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
  // Only the write bits are dropped and the other permissions stay. The state is read back because
  // success means the file really is read-only now.
  return f.setPermissions(f.permissions() & ~write) && platform::files::isReadOnly(host);
}

// Box and area are centred on the mouse, then clamped separately. At x = 300 the box would start
// at 260 and is pulled back to 240, while the area still starts at 285.
Magnifier magnifierAt(double x, double y) {
  Magnifier m{std::max(0, rounded(x - 40)), std::max(0, rounded(y - 40)), std::max(0, rounded(x - 15)),
              std::max(0, rounded(y - 15))};
  if (m.left + 80 > 320) m.left = 240;
  if (m.top + 80 > 240) m.top = 160;
  if (m.sx + 30 > 318) m.sx = 288;
  if (m.sy + 30 > 238) m.sy = 208;
  return m;
}

// The strip is the circumference, so its width over 3.14 is the diameter: 314 gives D = 100, r =
// 50 and a returned width of 120. The offset is left as it was.
int startDrum(Drum& d, int stripW, int stripH, int boxW, int boxH) {
  d.started = true;
  d.speed = 2;
  d.W = stripW;
  d.H = stripH;
  d.D = rounded(stripW / 3.14);
  d.r = d.D / 2;
  d.left = (boxW - d.D) / 2;
  d.top = (boxH - d.H) / 2;
  return rounded(d.r * 2.4);
}

// The source widths add up to W / 2, the visible half: for W = 360 they are 30, 20, 20, 40, 20,
// 20, 30. Reading can therefore run to about 1.5 W from a late offset, which is why the strip
// needs its repeated columns.
QList<Slice> drumSlices(const Drum& d) {
  const double W = d.W, r = d.r;
  const double source[7] = {W / 12, W / 18, W / 18, W / 9, W / 18, W / 18, W / 12};
  const double drawn[7] = {0.134 * r, 0.223 * r, 0.301 * r, W / 9, 0.301 * r, 0.223 * r, 0.134 * r};
  QList<Slice> out;
  int x = d.left, s = d.offset;
  for (int i = 0; i < 7; ++i) {
    const Slice slice{s, rounded(source[i]), x, rounded(drawn[i])};
    out << slice;
    // Advancing by the rounded widths keeps neighbouring slices touching, without gaps or
    // overlaps.
    x += slice.dstW;
    s += slice.srcW;
  }
  return out;
}

void advanceDrum(Drum& d) {
  d.offset += d.speed;
  // The overshoot is dropped, not carried over: with W = 100 and speed 16, offset 96 goes to 0,
  // not 12.
  if (d.offset >= d.W) d.offset = 0;
}

// Steps of 2 from the starting speed of 2 keep it even: 14 rises to 16 and stays there, 4 falls to
// 2 and stays there. It never reaches 0, so the drum keeps turning.
int drumSpeedAfterClick(int speed, bool leftButton) {
  if (leftButton) return speed > 15 ? speed : speed + 2;
  return speed < 4 ? speed : speed - 2;
}

}  // namespace catalog::info
