// The folder menu: renaming the shown first-level folder with its catalog directory,
// gathering a drive root's videos into a folder, opening the folder or its catalog directory
// in the file manager, and making the shown entry the Home entry.
#include "catalog/logic/DriveEntry.h"
#include "catalog/logic/FolderOps.h"
#include "catalog/logic/ItemFiles.h"
#include "catalog/store/Settings.h"
#include "catalog/windows/Form1.h"
#include "common/File_Manage.h"
#include "common/System.h"
#include "platform/dialogs.h"

#include <QAction>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace catalog {
namespace {

using platform::dialogs::msgBox;

const QString kMediumAway = u"このﾒﾃﾞｨｱは外されています"_s;
const QString kBadName = u"フォルダ名が不適切です。"_s;

}  // namespace

void Form1::buildFolderControls() {
  const QStringList captions = {u"フォルダ名の変更"_s, u"-"_s, u"フォルダを開く"_s, u"カタログフォルダを開く"_s,
                                u"-"_s, u"Homeｷｰでこのﾌｫﾙﾀﾞを表示"_s};
  for (int i = 0; i < captions.size(); ++i) {
    QAction* a = captions[i] == u"-"_s ? Menu_Folder->addSeparator() : Menu_Folder->addAction(captions[i]);
    a->setObjectName(QStringLiteral("Menu_Folder(%1)").arg(i));
    if (!a->isSeparator()) connect(a, &QAction::triggered, this, [this, i] { Menu_Folder_Click(i); });
  }
}

void Form1::Menu_Folder_Click(int index) {
  if (model_.isBusy() || making()) return;
  Locate_Removable();
  switch (index) {
    case 0:
      renameShownFolder();
      return;
    case 2:
      if (model_.sel().videoFolder.isEmpty()) msgBox(kMediumAway);
      else common::Shell(u"Explorer.exe /n,/e,"_s + model_.sel().videoFolder);
      return;
    case 3:
      if (model_.sel().catalogDir.isEmpty()) msgBox(kMediumAway);
      else common::Shell(u"Explorer.exe /n,/e,"_s + model_.sel().catalogDir);
      return;
    case 5:
      if (model_.sel().nickname.isEmpty()) return;
      model_.setHomeEntry(model_.sel().nickname + (model_.sel().folderName.isEmpty() ? QString() : u"\\"_s + model_.sel().folderName));
      settings::write(settings::key::kHomeEntry, model_.homeEntry());
      return;
    default:
      return;
  }
}

void Form1::renameShownFolder() {
  if (!mediumPresent()) return;
  const QString folder = common::Tail_Backslash(model_.sel().videoFolder, u"-"_s);
  const QString drive = common::Get_Dir_or_Name(folder, u"D"_s);
  const QString name = common::Get_Dir_or_Name(folder, u"F"_s);
  if (name.isEmpty()) {
    gatherShownRoot(drive);
    return;
  }
  BusyScope busy(model_);
  if (common::Has_Sub_Dir(folder)) {
    msgBox(u"ｻﾌﾞﾌｫﾙﾀﾞが存在するのでﾌｫﾙﾀﾞ名『"_s + folder + u"』を変更できません"_s);
    return;
  }
  const QString answer = platform::dialogs::inputBox(u"Folder Name"_s, u"フォルダ名の変更"_s, name);
  if (answer.isEmpty()) return;
  if (!items::validBareName(answer)) {
    msgBox(kBadName);
    return;
  }
  closeWindows(u"Quorvix*"_s);  // the player may hold a file of the folder
  const int index = model_.current();
  const folders::Renamed r = folders::renameFolder(model_.paths().catalogFolder, model_.sel().videoFolder, model_.sel().catalogDir, answer);
  switch (r.kind) {
    case folders::Renamed::TargetExists:
      msgBox(u"『"_s + drive + u"\\"_s + answer + u"』は既に存在します。"_s);
      return;
    case folders::Renamed::FolderFailed:
      msgBox(u"フォルダ名『"_s + folder + u"』を変更できませんでした。"_s);
      return;
    case folders::Renamed::CatalogFailed:
      msgBox(u"『"_s + model_.sel().catalogDir + u"』の名前を変更できないので、フォルダ名は元のままです。"_s);
      return;
    case folders::Renamed::Done:
      break;
  }
  Selection sel = model_.sel();
  sel.videoFolder = r.videoFolder;
  if (!r.catalogDir.isEmpty()) sel.catalogDir = r.catalogDir;
  model_.setSelection(sel);
  if (r.catalogDir.isEmpty()) return;
  rebuildListShowing(model_.sel().nickname + u"\\"_s + answer, index);
}

void Form1::gatherShownRoot(const QString& drive) {
  BusyScope busy(model_);
  // The number that will move, not the number drawn (the large grid shows at most 48).
  const qsizetype count = folders::rootVideos(model_.sel().videoFolder).size();
  const QString answer = platform::dialogs::inputBox(
      QString::number(count) + u"個のAVIﾌｧｲﾙを指定ﾌｫﾙﾀﾞに移動します"_s, drive + u":  Folder Name"_s, QString());
  if (answer.isEmpty()) return;
  if (!items::validBareName(answer)) {
    msgBox(kBadName);
    return;
  }
  closeWindows(u"Quorvix*"_s);
  const QString target = drive + u"\\"_s + answer;
  if (common::Dir_Exists(target)) {
    if (msgBox(target + u" は既に存在します。よろしいですか？"_s, platform::dialogs::YesNo) != platform::dialogs::IdYes)
      return;
  } else {
    common::Make_Dir(target);
    if (!common::Dir_Exists(target)) {
      msgBox(u"『"_s + target + u"』が作れません。"_s);
      return;
    }
  }
  const Selection from = model_.sel();
  const int index = model_.current();
  const folders::Gathered g = folders::gatherRoot(model_.paths().catalogFolder, from.videoFolder, from.catalogDir, target);
  if (!g.skipped.isEmpty())
    msgBox(u"『"_s + target + u"』に同じ名前のﾌｧｲﾙがあるので、次のﾌｧｲﾙは移動しませんでした。\n"_s +
           g.skipped.join(u'\n'));
  if (!g.failed.isEmpty()) msgBox(u"次のﾌｧｲﾙは移動できませんでした。\n"_s + g.failed.join(u'\n'));
  // The disk's catalog tree learns of the folder before the list is rebuilt from it.
  const QString letter = drive.left(1).toUpper();
  if (Get_Serial_CDROM_then_Vol(letter) == from.serial) ドライブエントリー(letter, from.serial, from.section, QString());
  rebuildListShowing(from.nickname + u"\\"_s + answer, index);
}

}  // namespace catalog
