#pragma once
// The catalog's settings file: "<program>.ini" beside the program, section "<program>".
#include "common/VideoTypes.h"

#include <QString>

namespace catalog::settings {

// The keys of the program's section. Every reader and writer of the file names them from here.
namespace key {
// Where the catalog lives: common::Get_Path_Setting adds "Path" and "Drive" to the name.
inline const QString kCatalog = QStringLiteral("ｶﾀﾛｸﾞ");
inline const QString kCatalogPath = kCatalog + QStringLiteral("Path");
// The window: the entry shown and where, the window's height (twips), the Home entry.
inline const QString kShownEntry = QStringLiteral("Dir");
inline const QString kScroll = QStringLiteral("VScroll");
inline const QString kHeight = QStringLiteral("height");
inline const QString kHomeEntry = QStringLiteral("HOME");
inline const QString kRestorePosition = QStringLiteral("起動時に前回位置復元");
// Programs: the video editor, the thumbnail converter.
inline const QString kEditor = QStringLiteral("VSTUDIO2");
inline const QString kConverter = QStringLiteral("PELTRAN Program");
// Making: players started at once on a fixed disk.
inline const QString kPlayersAtOnce = QStringLiteral("同時作成数");
// Making: the frames of the strip made with each thumbnail (0: none).
inline const QString kStripFrames = QStringLiteral("ｽﾄﾘｯﾌﾟｺﾏ数");
// Removable disks: the monitor's interval (-1 off), the drives watched, showing a disk put in.
inline const QString kMonitor = QStringLiteral("ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸの監視(Sec)");
inline const QString kEnabledDrives = QStringLiteral("ﾘﾑｰﾊﾞﾌﾞﾙﾄﾞﾗｲﾌﾞ有効");
inline const QString kAutoShow = QStringLiteral("挿入ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸを自動表示");
// The grid's bars.
inline const QString kNameColour = QStringLiteral("FileNameBarColor");
inline const QString kTimeColour = QStringLiteral("TimeSizeBarColor");
inline const QString kSizeColour = QStringLiteral("FileSizeBarColor");
inline const QString kSizeScale = QStringLiteral("FileSizeBar(MB)");
inline const QString kTimeScale = QStringLiteral("TimeSizeBar(Sec)");
// The lists offered for marks and comments ("/" between them).
inline const QString kMarks = QStringLiteral("Mark");
inline const QString kComments = QStringLiteral("Comment");
// The comment a drag adds, and whether it adds one.
inline const QString kDragCommentOn = QStringLiteral("ﾄﾞﾗｯｸﾞでｺﾒﾝﾄ");
inline const QString kDragComment = QStringLiteral("ﾄﾞﾗｯｸﾞｺﾒﾝﾄ");
// The last folders a video was copied and moved to.
inline const QString kCopyTo = QStringLiteral("Copy");
inline const QString kMoveTo = QStringLiteral("Move");
// The kinds of video (extensions separated by blanks), shared with the player's file.
inline const QString& kVideoTypes = common::kVideoTypesKey;
}  // namespace key

// One key of the program's own section; a missing key reads as the empty text.
QString read(const QString& key);
void write(const QString& key, const QString& value);
// Numeric value of a key (empty or not a number reads as 0).
double readNumber(const QString& key);

}  // namespace catalog::settings
