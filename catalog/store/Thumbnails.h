#pragma once
// What the catalog keeps for a video in its catalog directory, named in one place: the pictures
// (the bitmap the player writes, "<base>.bmp", and the JPEG the converter makes of it,
// "<base>.jpg") and the catalog info file ("<base>.txt"). Every file of a video carries the
// video's base name (its file name without the extension); a grid item, a rename, a copy and the
// making run all know a video's files by that base. Further pictures of one video (a strip of
// frames, a fingerprint) get their names here and are paired and pruned with the rest.
//
// The one orphan rule: a file of the catalog directory belongs to no video when no file of any
// kind the player can play (not only the kinds the catalog takes now) carries its base in the
// video folder, which must have been listed. An orphan whose info file holds the user's comment
// or mark is deleted only when the user says so.
#include <QList>
#include <QString>
#include <QStringList>

namespace catalog::store::thumbnails {

// ---- names ----

// The pictures of a video, in the order an item shows the first one found: the bitmap first (a
// remade bitmap is newer than the JPEG it replaces until the converter has run).
QStringList pictureNames(const QString& base);
QString bitmapName(const QString& base);
QString jpegName(const QString& base);
// The catalog info file of a video (technical data, mark, comment).
QString infoName(const QString& base);
// The strip of a video: a row of small frames spread over it, the bitmap the player writes
// ("<base>.sbmp") and the JPEG the converter makes of it ("<base>.sjpg"), bitmap first. Its
// names end in kinds of their own, so that no video's thumbnail ("X.strip.bmp" of the video
// "X.strip") can be taken for another video's strip; a strip is never one of pictureNames.
QStringList stripNames(const QString& base);
QString stripBitmapName(const QString& base);
// Every file the catalog keeps for a video: its pictures, its strip, then its info file.
QStringList fileNames(const QString& base);
// The extensions of fileNames in the same order, as they are written ("bmp", "jpg", "sbmp",
// "sjpg", "txt").
QStringList fileExtensions();

// Listing patterns: every picture ("*.bmp;*.jpg"), and the bitmaps the converter takes (the
// thumbnails' and the strips': "*.bmp;*.sbmp").
QString picturePattern();
QString bitmapPattern();

// Whether a file name is a picture the catalog keeps (any letter case), or its bitmap; a
// strip is neither.
bool isPicture(const QString& fileName);
bool isBitmap(const QString& fileName);
// Whether a file name is a strip's bitmap; a bitmap the converter takes (thumbnail or strip).
bool isStripBitmap(const QString& fileName);
bool isConvertible(const QString& fileName);
// The video base a catalog file belongs to: "Trip 01" of "Trip 01.bmp" and "Trip 01.txt".
QString baseOf(const QString& fileName);

// Paths (Windows or host) beside a picture: its info file, its bitmap and its JPEG. jpegOf of a
// strip's bitmap is the strip's JPEG: the converter's output for either bitmap.
QString infoOf(const QString& picturePath);
QString bitmapOf(const QString& picturePath);
QString jpegOf(const QString& picturePath);
// The strip's names beside a picture (or beside anything named by the base): bitmap, JPEG.
QStringList stripsOf(const QString& picturePath);
QString stripBitmapOf(const QString& picturePath);
// A picture's name under another base, keeping its kind as the file spells it ("A.JPG" and
// "B" give "B.JPG").
QString renamed(const QString& pictureName, const QString& newBase);

// ---- pairing ----

// One video's pictures in a listing of its catalog directory.
struct Item {
  QString base;     // the video's base, spelled as its pictures are
  QString picture;  // the file name of the picture shown
};
// The videos a listing of pictures shows, one per base (spelled exactly alike), in the order of
// their first picture; each shows its first picture in the order of pictureNames.
QList<Item> items(const QStringList& pictures);
// The picture shown for base in a listing; empty when it has none.
QString pictureOf(const QStringList& pictures, const QString& base);

// The entry of names whose base is base: the one spelled exactly alike, else the first equal
// without regard to case; -1 when none. "Clip" and "clip" are two videos, each with its own
// pictures; an old picture spelled in other letters still finds its video.
qsizetype sameBaseIn(const QStringList& names, const QString& base);

struct Pairing {
  QStringList toMake;   // videos (of the kinds taken) without a picture
  QStringList orphans;  // bases whose pictures and info file belong to no video
};
// Pairs the pictures of a catalog directory with the videos of its folder. videos are the files
// of the kinds the catalog takes, playable every file of a kind the player can play. Videos of
// one base and several kinds (common::sameBaseGroups) are never made and their pictures never
// orphans. Exact spellings pair first, so that "Clip" and "clip" each keep their own pictures;
// a base is an orphan only when no video and no playable file carries it in any letters.
Pairing pair(const QStringList& pictures, const QStringList& videos, const QStringList& playable);
// Whether an update of the directory has something to do: a video without pictures, or picture
// bases counted more often than their videos (spelled in other letters, or orphans). Bases that
// only a playable file of a kind not taken carries, and videos of one base and several kinds,
// count for nothing.
bool needsUpdate(const QStringList& pictures, const QStringList& videos, const QStringList& playable);

// The videos (of the kinds taken, not sharing a base with another kind) that have a picture but
// no strip, in the order of videos; strips is a listing by stripPattern.
QStringList withoutStrip(const QStringList& pictures, const QStringList& strips, const QStringList& videos);
// The listing pattern of the strips ("*.sbmp;*.sjpg").
QString stripPattern();

// The listing pattern of every file a video can be: the kinds the player's device plays and the
// kinds taken now.
QString playablePattern();

// ---- the user's data, and pruning ----

// Whether a catalog info file (Windows path) holds the user's comment or mark.
bool holdsUserData(const QString& infoFile);
// The bases among bases whose info file in catalogDir holds the user's comment or mark.
QStringList withUserData(const QString& catalogDir, const QStringList& bases);
// The bases of every info file in catalogDir that holds the user's comment or mark; a directory
// that cannot be listed counts as one that holds them (its own name stands for them).
QStringList userDataIn(const QString& catalogDir);

// Deletes every file the catalog keeps for base in catalogDir (a Windows path ending in "\");
// returns the names of the pictures deleted.
QStringList remove(const QString& catalogDir, const QString& base);

// The question asked before the pictures and comments of videos that are gone are deleted;
// where is the catalog directory or folder shown, bases the videos.
QString removeQuestion(const QString& where, const QStringList& bases);
// Asks it through the dialogs (Yes deletes; anything else keeps).
bool confirmRemove(const QString& where, const QStringList& bases);

}  // namespace catalog::store::thumbnails
