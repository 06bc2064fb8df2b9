// The catalog list Combo1: the start-up scan, the drive entry, choosing an entry, the keys of
// the main window and the removable-disk monitor.
#include "catalog/logic/CatalogList.h"
#include "catalog/logic/DriveEntry.h"
#include "catalog/store/DiskEntry.h"
#include "catalog/logic/Grid.h"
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
  if (!store::ensureDiskEntryFile(paths.diskEntryFile))
    msgBox(u"『"_s + paths.diskEntryFile + u"』が書き込めません。"_s);
  const ScanResult r = scanDrives(paths, [this](const QString& text) {
    Pic_AVI->clear();
    Pic_AVI->print(10, 60, text);
  });
  if (!r.failedLetters.isEmpty())
    msgBox(u"ﾄﾞﾗｲﾌﾞ "_s + r.failedLetters + u" はアクセスできません。"_s);
  drives.fixedMap = r.fixedMap;
  drives.removableLetters = r.removableLetters;
  readEnabledRemovable();
  Pic_AVI->clear();
}

void Form1::readEnabledRemovable() {
  drives.enabledRemovable = enabledLetters(drives.removableLetters, settings::read(settings::key::kEnabledDrives));
}

int16_t Form1::ドライブエントリー(const QString& drive, const QString& serial, const QString& section,
                            const QString& nickname) {
  BusyScope busy(*this);
  ScanProgress progress;
  if (scanning_ || currentIndex < 0)
    progress = [this](const QString& text) {
      Pic_AVI->clear();
      Pic_AVI->print(10, 60, text);
    };
  return driveEntry(paths, drive, serial, section, nickname, progress);
}

void Form1::コンボリスト() {
  const CatalogEntries e = buildCatalogEntries(paths.catalogFolder, paths.diskEntryFile, drives.fixedMap);
  Combo1->clear();
  Combo1->addItems(e.texts);
  Combo1->setCurrentIndex(-1);
  firstRemovableIndex = int16_t(e.firstRemovableIndex);
  currentIndex = -1;
  previousIndex = -1;
}

QString Form1::selectedEntryText() const {
  if (currentIndex < 0 || currentIndex >= Combo1->count()) return QString();
  return Combo1->itemText(currentIndex).mid(1);
}

bool Form1::selectEntry(int index) {
  if (isBusy() || index < 0 || index >= Combo1->count()) return false;
  Combo1->setCurrentIndex(index);
  Combo1_Click();
  return true;
}

bool Form1::selectEntryText(const QString& text) {
  for (int i = 0; i < Combo1->count(); ++i)
    if (Combo1->itemText(i).mid(1) == text) return selectEntry(i);
  return false;
}

void Form1::Combo1_Click() {
  BusyScope busy(*this);
  Combo1->hide();
  Cmd_MAK->setEnabled(false);
  const int index = Combo1->currentIndex();
  const QString text = Combo1->currentText();
  auto done = [this] { Combo1->show(); };
  if (text.isEmpty()) return done();

  const EntryParts p = splitEntry(text);
  Selection s;
  s.nickname = p.nickname;
  s.folderName = p.folderName;
  s.section = p.section;
  s.serial = store::nicname_to_serial(paths.diskEntryFile, p.section, p.nickname);
  if (s.serial.isEmpty()) {
    msgBox(p.nickname + u"のｼﾘｱﾙNoが不明です"_s);
    return done();
  }
  const QString folderPart = p.folderName.isEmpty() ? QString() : p.folderName + u"\\"_s;
  if (p.mark == kMarkFixed) {
    const QString drive = driveInMap(drives.fixedMap, s.serial);
    if (drive.isEmpty()) msgBox(u"『"_s + s.serial + u"』がなくなりました。"_s);
    else s.videoFolder = drive + u":\\"_s + folderPart;
  }
  s.catalogDir = paths.catalogFolder + s.serial + u"\\"_s + folderPart;
  s.diskInfFile = paths.catalogFolder + s.serial + u"\\Disk_Inf.ini"_s;
  sel = s;
  if (p.section == u"REMOVE"_s) Locate_Removable();

  showCaption();
  if (!sel.videoFolder.isEmpty()) writeState = WriteUntested;
  const QString diskDir = paths.catalogFolder + sel.serial + u"\\"_s;
  if (!common::Dir_Exists(diskDir)) common::Make_Dir(diskDir);
  Pic_AVI->clear();
  Cmd_MAK->setEnabled(updateButtonEnabled(sel.catalogDir, sel.videoFolder));
  deleteScheduledCounter = 1;
  表示(-1, 0);
  done();
  if (index != currentIndex) {
    previousIndex = currentIndex;
    currentIndex = int16_t(index);
  }
}

void Form1::Locate_Removable() {
  if (sel.section != u"REMOVE"_s) return;
  const QString was = sel.videoFolder;
  if (sel.videoFolder.isEmpty()) {
    const QString drive = driveInMap(drives.removableMap, sel.serial);
    if (!drive.isEmpty())
      sel.videoFolder =
          drive + u":\\"_s + (sel.folderName.isEmpty() ? QString() : sel.folderName + u"\\"_s);
  } else if (!common::Drive_Ready(sel.videoFolder.left(1))) {
    sel.videoFolder.clear();
    writeState = WriteProtected;
    // The monitor looks at once, once this handler is over: the list's mark follows now, and
    // a disk put back before the next tick is seen coming back.
    if (Timer1->isActive()) QTimer::singleShot(0, this, &Form1::Timer1_Timer);
  }
  // The caption says whether the disk is in: a medium found gone by a redraw or a press is
  // shown gone at once, or the monitor, seeing nothing left to change, would never say it.
  if (sel.videoFolder != was) showCaption();
}

void Form1::showCaption() {
  setWindowTitle(sel.videoFolder.isEmpty() ? u"Orbelle"_s
                                           : common::Rot_Wide(common::Tail_Backslash(sel.videoFolder, u"-"_s)));
}

void Form1::Timer1_Timer() {
  if (isBusy() || closing) return;
  // Letters of removable media come and go with their mounts: take them afresh each tick and
  // keep the disabled ones disabled by letter.
  const QString before = drives.removableLetters;
  QString disabled;
  for (QChar c : before)
    if (!drives.enabledRemovable.contains(c)) disabled += c;
  drives.removableLetters = removableLettersNow();
  drives.enabledRemovable.clear();
  for (QChar c : drives.removableLetters)
    if (!disabled.contains(c)) drives.enabledRemovable += c;

  drives.removableMap = currentRemovableMap(drives);
  if (drives.removableMap == drives.previousRemovableMap) return;
  writeState = WriteUntested;
  QStringList entries;
  for (int i = 0; i < Combo1->count(); ++i) entries << Combo1->itemText(i);
  int show = -1;
  for (const MarkFlip& f : removableFlips(entries, firstRemovableIndex, drives.removableMap,
                                          paths.diskEntryFile)) {
    Combo1->setItemText(f.index, f.text);
    if (f.inserted && autoShow && show < 0) show = f.index;  // the disk's first entry only
  }
  drives.previousRemovableMap = drives.removableMap;
  if (show >= 0) selectEntry(show);
  else if (currentIndex >= 0 && sel.section == u"REMOVE"_s) {
    // The shown disk came or went: its video folder follows.
    const QString was = sel.videoFolder;
    Locate_Removable();
    if (was != sel.videoFolder) selectEntry(currentIndex);
  }
}

void Form1::Form_KeyDown(int key) {
  if (isBusy()) return;
  const int rowHeight = grid::geometry(displayMode).rowHeight;
  switch (key) {
    case Qt::Key_Backspace:
      if (previousIndex >= 0 && previousIndex < Combo1->count()) selectEntry(previousIndex);
      return;
    case Qt::Key_Home:
      if (homeEntry.isEmpty()) return;
      if (!selectEntryText(homeEntry))
        msgBox(u"『"_s + homeEntry + u"』がありません。\n"_s +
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
      if (currentIndex > 0) selectEntry(currentIndex - 1);
      return;
    case Qt::Key_Right:
      if (currentIndex + 1 < Combo1->count()) selectEntry(currentIndex + 1);
      return;
    default:
      break;
  }
  if (key < Qt::Key_C || key > Qt::Key_U) return;
  const QString letter(QChar(char16_t('A' + (key - Qt::Key_A))));
  if (!common::Drive_Exists(letter)) return;
  const QString nickname =
      store::serial_to_nicname(paths.diskEntryFile, Get_Serial_CDROM_then_Vol(letter));
  if (nickname.isEmpty()) return;
  for (int i = 0; i < Combo1->count(); ++i)
    if (splitEntry(Combo1->itemText(i)).nickname == nickname) {
      selectEntry(i);
      return;
    }
}

}  // namespace catalog
