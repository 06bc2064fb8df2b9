#include "common/Module1.h"

#include "platform/codepage.h"
#include "platform/program.h"
#include "platform/shell.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace common {
namespace {

QByteArray memoFrame() {
  const QString ideo(QChar(0x3000));
  const QString rule = QString(20, QChar(0x2500));
  QStringList lines;
  lines << QStringLiteral("┌") + rule + QStringLiteral("┐");
  lines << QStringLiteral("│○") + ideo.repeated(7) + QStringLiteral("メモ") + ideo.repeated(9) +
               QStringLiteral("○│");
  for (int i = 0; i < 10; ++i) lines << QStringLiteral("│") + ideo.repeated(20) + QStringLiteral("│");
  lines << QStringLiteral("└") + rule + QStringLiteral("┘");
  // Lines end in CR LF, as the system's text files do.
  return platform::codepage::toCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

}  // namespace

QString Memo_File_Name() { return platform::programBaseName() + QStringLiteral("_Memo.txt"); }

void Open_Memo() {
  // Beside the current folder as the programs always kept it; an installed copy keeps it with
  // its settings.
  const QDir folder = platform::settingsBesideProgram() ? QDir::current() : QDir(platform::settingsHostDir());
  const QString path = folder.absoluteFilePath(Memo_File_Name());
  if (!QFileInfo::exists(path)) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(memoFrame());
  }
  platform::shell::openEditor(path);
}

void Set_Combo_Height(QWidget* /*form*/, QComboBox* combo, int rows) {
  if (!combo || rows <= 0) return;
  // Styles that open the list like a menu (Fusion among them) ignore the row count unless
  // the combo box asks for a list-style popup.
  if (!combo->styleSheet().contains(QStringLiteral("combobox-popup")))
    combo->setStyleSheet(combo->styleSheet() + QStringLiteral(" QComboBox { combobox-popup: 0; }"));
  combo->setMaxVisibleItems(rows);
}

}  // namespace common
