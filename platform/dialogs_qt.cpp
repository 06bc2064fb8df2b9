/*
 * Shows the questions as modal Qt dialogs and translates between the system's conventions and
 * Qt's. Folders come in as Windows paths and are turned into host paths for Qt; the chosen path is
 * turned back before it is returned. Filters go from NUL-separated pairs to Qt's text form in the
 * same order, so that an index counted from 1 names the same filter on both sides. The backend
 * keeps no state between calls, and each dialog runs its own event loop, so other handlers of the
 * program can run while it is open.
 */
#include "platform/dialogs.h"

#include "platform/paths.h"
#include "platform/program.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

namespace platform::dialogs {
namespace {

QString titleOr(const QString& title) {
  return title.isEmpty() ? programBaseName() : title;
}

// Qt's filter form: "description (pattern pattern)". Patterns are given in both letter
// cases, since the system matches file names without regard to case.
QStringList qtFilters(const QString& filter) {
  QStringList out;
  for (const FilterPair& f : parseFilter(filter)) {
    QStringList patterns;
    for (const QString& p : f.patterns) {
      patterns << p;
      // "*.avi" also gives "*.AVI", and "*.Avi" gives all three spellings.
      if (p.toLower() != p) patterns << p.toLower();
      if (p.toUpper() != p) patterns << p.toUpper();
    }
    // A filter that lists both "*.avi" and "*.AVI" would otherwise name each twice.
    patterns.removeDuplicates();
    out << f.description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out;
}

QString hostFolderOr(const QString& windowsFolder) {
  const QString host = platform::paths::toHost(windowsFolder);
  // A folder without a host path, such as an empty one, opens the dialog in the current directory.
  return host.isEmpty() ? QDir::currentPath() : host;
}

class QtDialogs : public Backend {
 public:
  int message(const QString& text, int style, const QString& title) override {
    QMessageBox box;
    box.setWindowTitle(titleOr(title));
    box.setText(text);
    const int buttons = style & 0x0F;
    // The icon is compared as a whole value, not bit by bit: Exclamation (48) contains the bits of
    // both Critical (16) and Question (32).
    const int icon = style & 0xF0;
    box.setIcon(icon == Critical      ? QMessageBox::Critical
                : icon == Question    ? QMessageBox::Question
                : icon == Exclamation ? QMessageBox::Warning
                : icon == Information ? QMessageBox::Information
                                      : QMessageBox::NoIcon);
    // This order is what DefaultButton2 counts in; on screen, Qt arranges the buttons by their
    // roles.
    QList<QMessageBox::StandardButton> order;
    switch (buttons) {
      case OkCancel: order = {QMessageBox::Ok, QMessageBox::Cancel}; break;
      case YesNoCancel: order = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}; break;
      case YesNo: order = {QMessageBox::Yes, QMessageBox::No}; break;
      default: order = {QMessageBox::Ok}; break;
    }
    for (auto b : order) box.addButton(b);
    const int defaultIndex = (style & DefaultButton2) ? 1 : 0;
    // A box with OK alone has no second button, so DefaultButton2 is ignored there and Qt chooses
    // the default.
    if (defaultIndex < order.size()) box.setDefaultButton(order[defaultIndex]);
    switch (box.exec()) {
      case QMessageBox::Yes: return IdYes;
      case QMessageBox::No: return IdNo;
      case QMessageBox::Cancel: return IdCancel;
      default: return buttons == OkOnly ? IdOk : (order.contains(QMessageBox::Cancel) ? IdCancel : IdOk);
    }
  }

  std::optional<QString> input(const QString& prompt, const QString& title,
                               const QString& defaultText) override {
    QInputDialog dlg;
    dlg.setWindowTitle(titleOr(title));
    dlg.setLabelText(prompt);
    dlg.setTextValue(defaultText);
    // Wide enough to show the offered text (a full path) and the title whole, within most of
    // the screen. The title bar also holds the window's icon and buttons: about 160 pixels.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // On a screen with 1920 usable pixels the limit is 1536; 800 stands in when no screen is
    // known.
    const int widest = screen ? screen->availableGeometry().width() * 4 / 5 : 800;
    const QFontMetrics titleFont(QApplication::font("QMdiSubWindowTitleBar"));
    // The title, label and text must be set before this, as all three widths are measured from
    // them.
    const int wanted = std::max({dlg.sizeHint().width(), dlg.fontMetrics().horizontalAdvance(defaultText) + 80,
                                 titleFont.horizontalAdvance(dlg.windowTitle()) + 160});
    // The screen limit wins over the wanted width, so a very long path is not shown whole.
    dlg.resize(std::min(widest, wanted), dlg.sizeHint().height());
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    // An accepted empty text is returned as a text, distinct from the nullopt of Cancel.
    return dlg.textValue();
  }

  std::optional<FileAnswer> file(const FileRequest& r) override {
    QFileDialog dlg(r.owner);
    if (!r.title.isEmpty()) dlg.setWindowTitle(r.title);
    dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet; opening requires an existing file.
    dlg.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setDirectory(hostFolderOr(r.folder));
    if (!r.fileName.isEmpty()) dlg.selectFile(r.fileName);
    const QStringList filters = qtFilters(r.filter);
    if (!filters.isEmpty()) {
      dlg.setNameFilters(filters);
      // The index counts from 1 and is brought into range: with two filters, 0 selects the first
      // and 5 the second.
      dlg.selectNameFilter(filters.value(qBound(1, r.filterIndex, int(filters.size())) - 1));
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    const QString chosen = platform::paths::toWindows(dlg.selectedFiles().first());
    if (chosen.isEmpty()) return std::nullopt;  // outside every drive
    // With no filters indexOf gives -1, which is raised to 0, so the reported index is 1.
    return FileAnswer{chosen, int(qMax(0, filters.indexOf(dlg.selectedNameFilter())) + 1)};
  }

  std::optional<QString> folder(QWidget* owner, const QString& title,
                                const QString& startFolder) override {
    const QString host = QFileDialog::getExistingDirectory(
        owner, title, hostFolderOr(startFolder),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // Qt returns an empty path when the chooser is cancelled.
    if (host.isEmpty()) return std::nullopt;
    const QString chosen = platform::paths::toWindows(host);
    // A folder with no Windows path gives the same answer as Cancel, so the caller cannot tell the
    // two apart.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
  }
};

}  // namespace

void useQtDialogs() {
  // Static because setDefaultBackend keeps only the pointer; a second call registers the same
  // object again. A backend set by setBackend still comes first.
  static QtDialogs qt;
  setDefaultBackend(&qt);
}

}  // namespace platform::dialogs
