// The catalog list (the model's entries, shown in Combo1): the start-up scan, the drive entry,
// choosing an entry, the keys of the main window and the removable-disk monitor.
#include "catalog/logic/CatalogList.h"
#include "catalog/logic/DriveEntry.h"
#include "catalog/store/DiskEntry.h"
#include "catalog/logic/Grid.h"
#include "catalog/logic/Options.h"
#include "catalog/store/Settings.h"
#include "catalog/windows/Canvas.h"
#include "catalog/windows/Form1.h"
#include "common/File_Manage.h"
#include "common/Rot_sub.h"
#include "platform/dialogs.h"
#include "platform/volumes.h"

#include <QComboBox>
#include <QTimer>
#include <QPushButton>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

namespace catalog {
namespace {

using platform::dialogs::msgBox;

// Letters of the drives of kind REMOVE or CDROM now, in drive order (from the second letter).
QString removableLettersNow() {
  const QString letters = common::Get_Drive_Letters();
  QString out;
  for (qsizetype i = 1; i < letters.size(); ++i) {
    const QString kind = common::Get_Drive_Kind(QString(letters[i]));
    if (kind == u"REMOVE"_s || kind == u"CDROM"_s) out += letters[i];
  }
  return out;
}

}  // namespace

void Form1::Scan_Drives() {
  Pic_AVI->clear();
  Pic_AVI->print(10, 60, u"ディスク検索中"_s);
  if (!store::ensureDiskEntryFile(model_.paths.diskEntryFile))
    msgBox(u"『"_s + model_.paths.diskEntryFile + u"』が書き込めません。"_s);
  const ScanResult r = scanDrives(model_.paths, [this](const QString& text) {
    Pic_AVI->clear();
    Pic_AVI->print(10, 60, text);
  });
  if (!r.failedLetters.isEmpty())
    msgBox(u"ﾄﾞﾗｲﾌﾞ "_s + r.failedLetters + u" はアクセスできません。"_s);
  model_.drives.fixedMap = r.fixedMap;
  model_.drives.removableLetters = r.removableLetters;
  readEnabledRemovable();
  Pic_AVI->clear();
}

void Form1::readEnabledRemovable() {
  model_.drives.enabledRemovable = enabledLetters(model_.drives.removableLetters, settings::read(settings::key::kEnabledDrives));
}

int16_t Form1::ドライブエントリー(const QString& drive, const QString& serial, const QString& section,
                            const QString& nickname) {
  BusyScope busy(model_);
  ScanProgress progress;
  if (scanning_ || model_.current() < 0)
    progress = [this](const QString& text) {
      Pic_AVI->clear();
      Pic_AVI->print(10, 60, text);
    };
  return driveEntry(model_.paths, drive, serial, section, nickname, progress);
}

void Form1::コンボリスト() {
  const CatalogEntries e = buildCatalogEntries(model_.paths.catalogFolder, model_.paths.diskEntryFile,
                                               model_.drives.fixedMap, model_.drives.removableMap);
  model_.setEntries(e.entries, e.firstRemovableIndex);
}

void Form1::entriesToList() {
  Combo1->clear();
  for (const ListEntry& e : model_.entries()) Combo1->addItem(e.text());
  Combo1->setCurrentIndex(model_.current());
}

bool Form1::selectEntry(int index) {
  if (model_.isBusy() || index < 0 || index >= model_.count()) return false;
  Combo1->setCurrentIndex(index);
  Combo1_Click();
  return true;
}

bool Form1::selectEntryText(const QString& name) {
  const int i = model_.indexOfName(name);
  return i >= 0 && selectEntry(i);
}

void Form1::Combo1_Click() {
  BusyScope busy(model_);
  Combo1->hide();
  Cmd_MAK->setEnabled(false);
  const int index = Combo1->currentIndex();
  auto done = [this] { Combo1->show(); };
  if (index < 0 || index >= model_.count()) return done();

  const ListEntry p = model_.entry(index);
  Selection s;
  s.nickname = p.nickname;
  s.folderName = p.folder;
  s.section = p.section;
  // Disk_Ent.ini as it is now: another copy of the program may have removed the disk since.
  s.serial = store::nicname_to_serial(model_.paths.diskEntryFile, p.section, p.nickname);
  if (s.serial.isEmpty()) {
    msgBox(p.nickname + u"のｼﾘｱﾙNoが不明です"_s);
    return done();
  }
  const QString folderPart = p.folder.isEmpty() ? QString() : p.folder + u"\\"_s;
  if (p.mark == kMarkFixed) {
    const QString drive = driveInMap(model_.drives.fixedMap, s.serial);
    if (drive.isEmpty()) msgBox(u"『"_s + s.serial + u"』がなくなりました。"_s);
    else s.videoFolder = drive + u":\\"_s + folderPart;
  }
  s.catalogDir = model_.paths.catalogFolder + s.serial + u"\\"_s + folderPart;
  s.diskInfFile = model_.paths.catalogFolder + s.serial + u"\\Disk_Inf.ini"_s;
  model_.sel = s;
  if (p.section == u"REMOVE"_s) Locate_Removable();

  showCaption();
  if (!model_.sel.videoFolder.isEmpty()) model_.writeState = WriteUntested;
  const QString diskDir = model_.paths.catalogFolder + model_.sel.serial + u"\\"_s;
  if (!common::Dir_Exists(diskDir)) common::Make_Dir(diskDir);
  Pic_AVI->clear();
  Cmd_MAK->setEnabled(updateButtonEnabled(model_.sel.catalogDir, model_.sel.videoFolder, options::readStripFrames()));
  deleteScheduledCounter = 1;
  表示(-1, 0);
  done();
  model_.setCurrent(index);
}

void Form1::Locate_Removable() {
  if (model_.sel.section != u"REMOVE"_s) return;
  const QString was = model_.sel.videoFolder;
  if (model_.sel.videoFolder.isEmpty()) {
    const QString drive = driveInMap(model_.drives.removableMap, model_.sel.serial);
    if (!drive.isEmpty())
      model_.sel.videoFolder =
          drive + u":\\"_s + (model_.sel.folderName.isEmpty() ? QString() : model_.sel.folderName + u"\\"_s);
  } else if (!common::Drive_Ready(model_.sel.videoFolder.left(1))) {
    model_.sel.videoFolder.clear();
    model_.writeState = WriteProtected;
    // The monitor looks at once, once this handler is over: the list's mark follows now, and
    // a disk put back before the next tick is seen coming back.
    if (Timer1->isActive()) QTimer::singleShot(0, this, &Form1::Timer1_Timer);
  }
  // The caption says whether the disk is in: a medium found gone by a redraw or a press is
  // shown gone at once, or the monitor, seeing nothing left to change, would never say it.
  if (model_.sel.videoFolder != was) showCaption();
}

void Form1::showCaption() {
  setWindowTitle(model_.sel.videoFolder.isEmpty() ? u"Orbelle"_s
                                           : common::Rot_Wide(common::Tail_Backslash(model_.sel.videoFolder, u"-"_s)));
}

void Form1::Timer1_Timer() {
  if (model_.isBusy() || closing) return;
  // Letters of removable media come and go with their mounts: take them afresh each tick and
  // keep the disabled ones disabled by letter.
  const QString before = model_.drives.removableLetters;
  QString disabled;
  for (QChar c : before)
    if (!model_.drives.enabledRemovable.contains(c)) disabled += c;
  model_.drives.removableLetters = removableLettersNow();
  model_.drives.enabledRemovable.clear();
  for (QChar c : model_.drives.removableLetters)
    if (!disabled.contains(c)) model_.drives.enabledRemovable += c;

  model_.drives.removableMap = currentRemovableMap(model_.drives);
  if (model_.drives.removableMap == model_.drives.previousRemovableMap) return;
  model_.writeState = WriteUntested;
  int show = -1;
  for (const MarkFlip& f : removableFlips(model_.entries(), model_.firstRemovable(), model_.drives.removableMap)) {
    model_.setMark(f.index, f.mark);
    if (f.inserted && model_.autoShow && show < 0) show = f.index;  // the disk's first entry only
  }
  model_.drives.previousRemovableMap = model_.drives.removableMap;
  if (show >= 0) selectEntry(show);
  else if (model_.current() >= 0 && model_.sel.section == u"REMOVE"_s) {
    // The shown disk came or went: its video folder follows.
    const QString was = model_.sel.videoFolder;
    Locate_Removable();
    if (was != model_.sel.videoFolder) selectEntry(model_.current());
  }
}

void Form1::Form_KeyDown(int key) {
  if (model_.isBusy()) return;
  const int rowHeight = grid::geometry(model_.displayMode).rowHeight;
  switch (key) {
    case Qt::Key_Backspace:
      if (model_.previous() >= 0) selectEntry(model_.previous());
      return;
    case Qt::Key_Home:
      if (model_.homeEntry.isEmpty()) return;
      if (!selectEntryText(model_.homeEntry))
        msgBox(u"『"_s + model_.homeEntry + u"』がありません。\n"_s +
               u"『フォルダ』メニューの『Homeｷｰでこのﾌｫﾙﾀﾞを表示』で再指定して下さい。"_s);
      return;
    case Qt::Key_Up:
      if (VScroll1->value() >= 1) {
        int v = VScroll1->value() - VScroll1->pageStep();
        if (v < rowHeight) v = 0;
        VScroll1->setValue(v);
      }
      return;
    case Qt::Key_Down:
      if (VScroll1->maximum() > VScroll1->value() + 20)
        VScroll1->setValue(std::min(VScroll1->value() + VScroll1->pageStep(), VScroll1->maximum()));
      return;
    case Qt::Key_Left:
      if (model_.current() > 0) selectEntry(model_.current() - 1);
      return;
    case Qt::Key_Right:
      if (model_.current() + 1 < model_.count()) selectEntry(model_.current() + 1);
      return;
    default:
      break;
  }
  if (key < Qt::Key_C || key > Qt::Key_U) return;
  const QString letter(QChar(char16_t('A' + (key - Qt::Key_A))));
  if (!common::Drive_Exists(letter)) return;
  const QString nickname =
      store::serial_to_nicname(model_.paths.diskEntryFile, Get_Serial_CDROM_then_Vol(letter));
  if (nickname.isEmpty()) return;
  for (int i = 0; i < model_.count(); ++i)
    if (model_.entry(i).nickname == nickname) {
      selectEntry(i);
      return;
    }
}

}  // namespace catalog
