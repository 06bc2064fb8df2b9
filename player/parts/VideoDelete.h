#pragma once
// Deleting the current video with its info file: the questions, the read-only step and the
// order of the deletions. The questions go through platform::dialogs.
#include <QString>
#include <functional>

namespace player {

enum class DeleteResult {
  Missing,         // no such file: nothing asked
  NotWritable,     // the medium or the folder cannot be written
  AttributeAsked,  // read-only: only clearing the attribute was offered
  Declined,        // an answer kept the video
  Failed,          // the video is still there; its info file too
  Deleted,
};

// A delete also needs the folder to be writable, not only the medium.
bool canDeleteIn(const QString& videoPath);

// Asks and deletes the video (a Windows path) and then its info file ("txt" beside it); the
// macro file stays. closeDevice runs once the user has confirmed, before the deletion.
DeleteResult deleteVideo(const QString& videoPath, const std::function<void()>& closeDevice);

}  // namespace player
