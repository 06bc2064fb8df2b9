#pragma once
// What keeps the file managers' thumbnailer bounded on any file a desktop shows it: the size of
// the pictures it agrees to decode, the memory of the whole run, its work folder, and how its
// picture reaches the output's name. Host paths as bytes throughout: a name is used as the file
// system holds it, never decoded and built again.
#include <QByteArray>
#include <QSize>
#include <QString>
#include <optional>

class QImage;

namespace player::thumbnailer {

// Larger pictures are not decoded: 8192 on a side, or more pixels than 8K (7680 x 4320).
inline constexpr int kMaxSide = 8192;
inline constexpr qint64 kMaxPixels = qint64(7680) * 4320;
// The ceiling of the run's data (heap, thread stacks, the decoder's pictures).
inline constexpr qint64 kMemoryCeiling = qint64(768) << 20;

// The largest picture the file's video declares: its container's size and the size its first
// packets' parameter sets give (a container can tell one size and carry another). Reads a few
// packets and decodes nothing. nullopt when no video stream tells a size.
std::optional<QSize> declaredPictureSize(const QString& hostPath);
// The message refusing a picture of that size; empty when it may be decoded.
QString sizeRefusal(QSize size);

// Puts the memory ceiling on this process (not under the sanitizers, whose shadow memory is
// counted as data). False when the system refused it.
bool limitMemory();

// The work folders are named "quorvix-thumb-<pid>-XXXXXX". Removes those in folder whose
// process has ended (a killed run's); returns how many went.
// The player's folder for a file named on its command line is "quorvix-play-<pid>-XXXXXX".
inline constexpr const char* kWorkPrefix = "quorvix-thumb-";
inline constexpr const char* kPlayPrefix = "quorvix-play-";
int removeDeadWorkFolders(const QByteArray& folder, const char* prefix = kWorkPrefix);
// A new work folder in folder for this process; empty on failure. removeWorkFolder removes it
// with what it holds.
QByteArray makeWorkFolder(const QByteArray& folder, const char* prefix = kWorkPrefix);
void removeWorkFolder(const QByteArray& path);

// Writes the picture as PNG to a new file in the output's folder and renames it to output. An
// existing output must be a regular file (never a link, a device or a folder): anything else is
// left alone and the write fails. False on failure, with nothing left behind.
bool writePng(const QImage& picture, const QByteArray& output, QString* error = nullptr);

// A name every Windows path carries for a host file name of any bytes: what does not decode, a
// control character and a back-slash become "_" ("video" when nothing is left).
QString carriedNameOf(const QByteArray& hostName);

// A host path made absolute against the working folder, as bytes.
QByteArray absoluteHostPath(const QByteArray& path);

}  // namespace player::thumbnailer
