/*
 * Deletes a video, and the text file of the same name if there is one, after checks and two
 * confirmations. The order matters: existence, folder and read-only attribute are checked before
 * the user is asked to delete, and the device is closed only once both answers allow it. Each way
 * out has its own result, so the caller can tell a refusal from a failure.
 */
#include "player/parts/VideoDelete.h"

#include "common/File_Manage.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;
namespace dialogs = platform::dialogs;

namespace player {

bool canDeleteIn(const QString& videoPath) {
  if (!common::Is_Writable(videoPath.left(2))) return false;
  const QString folder = common::Get_Dir_or_Name(videoPath, u"D"_s);
  // A bare drive such as C: needs the backslash to name its root folder.
  const QFileInfo host(platform::paths::toHost(folder.endsWith(u':') ? folder + u"\\"_s : folder));
  return host.isDir() && host.isWritable();
}

DeleteResult deleteVideo(const QString& path, const std::function<void()>& closeDevice) {
  if (!common::File_Exists(path)) return DeleteResult::Missing;
  if (!canDeleteIn(path)) {
    dialogs::msgBox(u"ファイル削除不可のメディアです"_s);
    return DeleteResult::NotWritable;
  }
  const QString info = common::Get_Chg_Filename_Ext(path, u"txt"_s);
  const bool hasInfo = common::File_Exists(info);
  const QString names = u"『"_s + path + (hasInfo ? u"』と『"_s + info : QString()) + u"』"_s;
  const QString host = platform::paths::toHost(path);
  if (platform::files::isReadOnly(host)) {
    const int answer = dialogs::msgBox(
        names + u"は読取専用属性が設定されています。\n読取専用属性を解除しますか？"_s,
        dialogs::YesNo | dialogs::Question | dialogs::DefaultButton2);
    if (answer == dialogs::IdYes) {
      if (platform::files::clearReadOnly(host))
        dialogs::msgBox(u"読取専用属性を解除しました。"_s);
      else
        dialogs::msgBox(u"『"_s + path + u"』の読取専用属性を解除できませんでした。"_s);
    }
    // Whatever the answer, this call deletes nothing; the user has to ask for the deletion again.
    return DeleteResult::AttributeAsked;
  }
  if (dialogs::msgBox(names + u"を削除します"_s,
                      dialogs::YesNo | dialogs::Question | dialogs::DefaultButton2) != dialogs::IdYes)
    return DeleteResult::Declined;
  // This question is reversed: it asks whether to stop, so only No goes on. Its default button is
  // Yes, while the first question defaults to No, so pressing Enter through both deletes nothing.
  if (dialogs::msgBox(names + u"を消すのをやめますか？"_s, dialogs::YesNo | dialogs::Question,
                      u"再確認"_s) != dialogs::IdNo)
    return DeleteResult::Declined;
  if (closeDevice) closeDevice();
  // The info file holds the video's range, comments and volume: it goes only with the video.
  if (!common::Kill_File(path) || common::File_Exists(path)) {
    // Also reached when Kill_File reports success but the file is still there.
    dialogs::msgBox(u"『"_s + path + u"』を削除できませんでした。"_s);
    return DeleteResult::Failed;
  }
  if (hasInfo && !common::Kill_File(info))
    dialogs::msgBox(u"『"_s + info + u"』を削除できませんでした。"_s);
  // A leftover info file is reported above but does not change the result, because the video is
  // gone.
  return DeleteResult::Deleted;
}

}  // namespace player
