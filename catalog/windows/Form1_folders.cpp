// The folder menu: renaming the shown first-level folder with its catalog directory,
// gathering a drive root's videos into a folder, opening the folder or its catalog directory
// in the file manager, and making the shown entry the Home entry.
#include "catalog/logic/DriveEntry.h"
#include "catalog/logic/FolderOps.h"
#include "catalog/logic/ItemFiles.h"
#include "catalog/store/Settings.h"
#include "catalog/windows/Form1.h"
#include "catalog/windows/Form1Texts.h"
#include "common/File_Manage.h"
#include "common/System.h"
#include "platform/dialogs.h"

#include <QAction>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace catalog {
namespace {

using platform::dialogs::msgBox;

using form1::text;

}  // namespace

void Form1::buildFolderControls() {
  // Handled by the place of their items (separators count): the place is the identifier.
  common::addMenuItems(Menu_Folder, u"Menu_Folder"_s,
                       {{0, text(form1::kFolderRename)}, {}, {2, text(form1::kFolderOpen)},
                        {3, text(form1::kCatalogFolderOpen)}, {}, {5, text(form1::kFolderHome)}});
  // The ids are positions with separators counted, 1 and 4 here, and Menu_Folder_Click switches on
  // the same numbers. An entry put in between shifts the ones after it, so both places must change
  // together.
  connect(Menu_Folder, &QMenu::triggered, this, [this](QAction* a) { Menu_Folder_Click(common::menuItemOf(a).id); });
}

void Form1::Menu_Folder_Click(int index) {
  if (model_.isBusy() || making()) return;
  // Brings the selection up to date before the cases read it; an empty videoFolder or catalogDir
  // then means the medium is away.
  Locate_Removable();
  switch (index) {
    case 0:
      renameShownFolder();
      return;
    case 2:
      if (model_.sel().videoFolder.isEmpty()) msgBox(text(form1::kMediumAway));
      else common::Shell(u"Explorer.exe /n,/e,"_s + model_.sel().videoFolder);
      return;
    case 3:
      if (model_.sel().catalogDir.isEmpty()) msgBox(text(form1::kMediumAway));
      else common::Shell(u"Explorer.exe /n,/e,"_s + model_.sel().catalogDir);
      return;
    case 5:
      if (model_.sel().nickname.isEmpty()) return;
      // A drive root is stored as the nickname alone, a folder as nickname\folder: DISK1 with
      // Films gives DISK1\Films. The same form names an entry in rebuildListShowing.
      model_.setHomeEntry(model_.sel().nickname + (model_.sel().folderName.isEmpty() ? QString() : u"\\"_s + model_.sel().folderName));
      settings::write(settings::key::kHomeEntry, model_.homeEntry());
      return;
    default:
      return;
  }
}

// Asks for the new name, has folders::renameFolder rename both directories, then moves the
// selection and the list over to the result. A drive root has no name to change, so it goes to
// gatherShownRoot instead.
void Form1::renameShownFolder() {
  if (!mediumPresent()) return;
  const QString folder = common::Tail_Backslash(model_.sel().videoFolder, u"-"_s);
  const QString drive = common::Get_Dir_or_Name(folder, u"D"_s);
  const QString name = common::Get_Dir_or_Name(folder, u"F"_s);
  if (name.isEmpty()) {
    gatherShownRoot(drive);
    return;
  }
  // Opened after the root branch because gatherShownRoot holds a scope of its own.
  BusyScope busy(model_);
  if (common::Has_Sub_Dir(folder)) {
    msgBox(text(form1::kHasSubfolders).arg(folder));
    return;
  }
  const QString answer = platform::dialogs::inputBox(text(form1::kFolderNameTitle), text(form1::kFolderRename), name);
  if (answer.isEmpty()) return;
  if (!items::validBareName(answer)) {
    msgBox(text(form1::kBadFolderName));
    return;
  }
  closeWindows(u"Quorvix*"_s);  // the player may hold a file of the folder
  // Taken before anything changes; rebuildListShowing falls back to this place if the new name is
  // not in the list.
  const int index = model_.current();
  const folders::Renamed r = folders::renameFolder(model_.paths().catalogFolder, model_.sel().videoFolder, model_.sel().catalogDir, answer);
  switch (r.kind) {
    case folders::Renamed::TargetExists:
      msgBox(text(form1::kAlreadyThere).arg(drive + u"\\"_s + answer));
      return;
    case folders::Renamed::FolderFailed:
      msgBox(text(form1::kRenameFailed).arg(folder));
      return;
    case folders::Renamed::CatalogFailed:
      msgBox(text(form1::kCatalogDirKept).arg(model_.sel().catalogDir));
      return;
    case folders::Renamed::Done:
      break;
  }
  // The failure cases have returned by now, so the selection still names the old folder whenever
  // the rename was not completed.
  Selection sel = model_.sel();
  sel.videoFolder = r.videoFolder;
  if (!r.catalogDir.isEmpty()) sel.catalogDir = r.catalogDir;
  model_.setSelection(sel);
  // Without a new catalog directory the list is not rebuilt; only the folder path in the selection
  // has changed.
  if (r.catalogDir.isEmpty()) return;
  rebuildListShowing(model_.sel().nickname + u"\\"_s + answer, index);
}

// Moves the videos lying in the drive root into one folder, new or existing. With drive E: and the
// answer Films the target is E:\Films.
void Form1::gatherShownRoot(const QString& drive) {
  BusyScope busy(model_);
  // The number that will move, not the number drawn (the large grid shows at most 48).
  const qsizetype count = folders::rootVideos(model_.sel().videoFolder).size();
  const QString answer = platform::dialogs::inputBox(
      text(form1::kGatherPrompt).arg(count), text(form1::kGatherTitle).arg(drive), QString());
  if (answer.isEmpty()) return;
  if (!items::validBareName(answer)) {
    msgBox(text(form1::kBadFolderName));
    return;
  }
  closeWindows(u"Quorvix*"_s);
  const QString target = drive + u"\\"_s + answer;
  // An existing folder is used only after a Yes. A new one is looked for again after Make_Dir, so
  // nothing is moved towards a folder that could not be made.
  if (common::Dir_Exists(target)) {
    if (msgBox(text(form1::kAlreadyThereAsk).arg(target), platform::dialogs::YesNo) != platform::dialogs::IdYes)
      return;
  } else {
    common::Make_Dir(target);
    if (!common::Dir_Exists(target)) {
      msgBox(text(form1::kCannotMake).arg(target));
      return;
    }
  }
  // Copies from before the move: the serial check and the list rebuild below need the disk and
  // place the user started from.
  const Selection from = model_.sel();
  const int index = model_.current();
  // Files left behind, for a name already taken or a failed move, are reported but do not stop the
  // run; the catalog is still brought up to date for those that moved.
  const folders::Gathered g = folders::gatherRoot(model_.paths().catalogFolder, from.videoFolder, from.catalogDir, target);
  if (!g.skipped.isEmpty())
    msgBox(text(form1::kSameNamesLeft).arg(target, g.skipped.join(u'\n')));
  if (!g.failed.isEmpty()) msgBox(text(form1::kNotMoved).arg(g.failed.join(u'\n')));
  // The disk's catalog tree learns of the folder before the list is rebuilt from it.
  const QString letter = drive.left(1).toUpper();
  // The serial is read again so that the entry is written only if the drive still holds the disk
  // the videos were on.
  if (Get_Serial_CDROM_then_Vol(letter) == from.serial) ドライブエントリー(letter, from.serial, from.section, QString());
  rebuildListShowing(from.nickname + u"\\"_s + answer, index);
}

}  // namespace catalog
