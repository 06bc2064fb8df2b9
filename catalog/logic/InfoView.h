#pragma once
// What the file information window shows and changes of one catalogued video, without the
// window: its files, the information text, the checks of a new name and date, the read-only
// state, the magnifier's placement and the turning title drum.
#include "catalog/logic/CatalogState.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>

namespace catalog::info {

// The files of one video, taken when the window is filled (Windows paths).
struct ItemFiles {
  int item = -1;          // its place in the grid when taken
  Selection sel;          // the folder shown then
  QString thumbnail;      // catalog directory + thumbnail name
  QString catalogInfo;    // the thumbnail with "txt": the info file in the catalog
  QString video;          // video folder + file name; empty while the medium is away
  QString videoInfo;      // the video with "txt", empty when there is none
  QString macro;          // the video with "mcr", empty when there is none

  bool mediumPresent() const { return !video.isEmpty(); }
  QString videoName() const;  // the file name part of the video (or what it would be)
};

// The video's file name for a thumbnail while its medium is away: its base with the first
// kind of video taken ("avi").
QString videoFileName(const QString& thumbnailName);
// The files of item, from the folder shown and the item's thumbnail name. The video's name is
// taken as it is spelled on disk when it exists.
ItemFiles itemFiles(const Selection& sel, const QString& thumbnailName, int item);

// The write test: an untested medium is probed once (Is_Writable on the video's drive).
int16_t writeTest(int16_t writeState, const QString& videoPath);

// The information text, lines ended by CR LF: the medium, the folder with its write mark,
// then (when the catalog's info file exists) the size, time, frames and sound.
QString informationText(const ItemFiles& f, int16_t writeState);
// Pieces of it, for the window and the tests.
QString videoTimeText(float seconds);      // "1分3.4秒、" or "59.9秒、"
QString audioText(const QString& sample, const QString& bits, const QString& channels);

// A new name for the video: a bare file name ending in the extension of a kind of video taken
// (any case) with a name before it.
bool validNewName(const QString& name);
// The date text the file would take; invalid when it is no date.
QDateTime dateOf(const QString& text);
// The video file's last-write time, "yyyy/mm/dd hh:nn:ss"; empty when it cannot be read.
QString fileTimeText(const QString& videoPath);

// Read-only is the file's write permission.
bool isReadOnly(const QString& videoPath);
// Sets or clears it; false when the file does not have the state afterwards.
bool setReadOnly(const QString& videoPath, bool readOnly);

// The magnifier over the 320 x 240 picture: where its 80 x 80 box sits and the 30 x 30 area it
// shows, for the mouse at (x, y).
struct Magnifier {
  int left, top;  // of the box
  int sx, sy;     // of the area
};
Magnifier magnifierAt(double x, double y);

// The turning title: a strip of W x H pixels drawn as the front half of a drum whose
// circumference is the strip, in seven slices narrowing towards the sides.
struct Drum {
  bool started = false;
  int speed = 2;   // pixels per tick, 2 to 16
  int offset = 0;  // strip column at the drum's left edge
  int left = 0, top = 0;
  int W = 0, H = 0;
  int D = 0, r = 0;
};
// The first tick: fills the drum for a strip and the title box's size; returns the box's new
// width. The strip must be widened to 1.5 W with its first W / 2 columns repeated after its end.
int startDrum(Drum& d, int stripW, int stripH, int boxW, int boxH);
struct Slice {
  int srcX, srcW;  // strip columns
  int dstX, dstW;  // drawn at (dstX, top), H high
};
QList<Slice> drumSlices(const Drum& d);
// One tick on: the offset advances by the speed and wraps at W.
void advanceDrum(Drum& d);
// A click on the drum: the left button speeds it up by 2 up to 16, another slows it by 2 down
// to 2.
int drumSpeedAfterClick(int speed, bool leftButton);

}  // namespace catalog::info
