#pragma once
// Registering, renaming and removing disks, and the free-space list: the work of the disk
// windows, without a window. Messages are returned as texts for the window to show.
#include "catalog/logic/CatalogState.h"
#include "common/File_Manage.h"

#include <QList>
#include <QString>
#include <functional>

namespace catalog {

// A registered disk as the registration window lists it: "NICK : SECTION/SERIAL".
struct RegisteredDisk {
  QString nickname;
  QString section;
  QString serial;
  QString itemText() const { return nickname + QStringLiteral(" : ") + section + QLatin1Char('/') + serial; }
};
QList<RegisteredDisk> registeredDisks(const QString& diskEntryFile);

// Typed nickname text: a to z upper-cased, "\" taken out.
QString typedNickname(const QString& text);
// Why a nickname cannot be given (empty, "\", a control character, a character the file's code
// page cannot hold, or the nickname of another disk); empty when it can. exceptSerial is the
// disk being renamed (its own nickname is no clash).
QString nicknameRefusal(const QString& diskEntryFile, const QString& nickname,
                        const QString& exceptSerial = {});

// The checks of a registration that come before the drive entry: the nickname, the medium in
// the drive map of its kind, the drive being ready. Empty message and *drive set when the
// registration may go on.
QString registrationRefusal(const CatalogPaths& paths, const DriveMaps& maps, const QString& section,
                            const QString& serial, const QString& nickname, QString* drive);

// Gives a registered disk a new nickname; root flag and folder count stay. Empty on success,
// else the message.
QString renameDisk(const CatalogPaths& paths, const QString& section, const QString& serial,
                   const QString& nickname);

// Empties the disk's line and removes its catalog directory. False when the line could not be
// written (the catalog directory is then kept).
bool removeDisk(const CatalogPaths& paths, const QString& section, const QString& serial,
                common::WorkList& workList);
// Whether removing asks first: the disk's catalog directory holds more than one entry.
bool removalAsks(const CatalogPaths& paths, const QString& serial);

// ---- free space ----

// Free megabytes right-aligned in a field wide enough for any disk: "      1536.0".
QString freeSpaceField(double freeBytes);
struct FreeSpaceItem {
  QString text;    // field + "MByte - " + mark + nickname (+ " (" + memo + ")")
  QString serial;  // empty for a fixed drive without catalogued videos
  double freeBytes = 0;
};
// Every catalogued disk (sub-folder of 8 characters of the catalog folder), then the fixed
// drives of the map that hold no catalogued videos; largest free space first.
// freeOfDrive gives the current free bytes of a drive letter.
QList<FreeSpaceItem> freeSpaceList(const CatalogPaths& paths, const DriveMap& fixedMap,
                                   const std::function<double(const QString&)>& freeOfDrive);
// The nickname a free-space item stands for: after " - " and the mark, before " (".
QString freeSpaceNickname(const QString& itemText);

}  // namespace catalog
