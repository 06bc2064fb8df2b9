// The menus "設定" and help: the settings window, the memo file, the picture manual and the
// help topics of the help text file.
#include "catalog/windows/Form1.h"
#include "catalog/windows/Form1Texts.h"
#include "common/File_Manage.h"
#include "common/Module1.h"
#include "common/System.h"
#include "common/Text_List_Box_Manage.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/program.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace catalog {
namespace {

// A file beside the program, by its host path: the program folder may lie on no drive.
QString besideProgram(const QString& name) { return platform::programHostDir() + u'/' + name; }

// The index in an object name "Menu_Help(4)"; -1 when it has none.
int indexOf(const QAction* a) {
  const QString name = a->objectName();
  const qsizetype open = name.indexOf(u'(');
  bool ok = false;
  const int i = open < 0 ? -1 : name.mid(open + 1, name.size() - open - 2).toInt(&ok);
  return ok ? i : -1;
}

}  // namespace

void Form1::buildMainMenus() {
  // "設定" is a menu title without items: opening it opens the window.
  connect(Menu_Set, &QMenu::aboutToShow, this, [this] {
    QTimer::singleShot(0, this, [this] {
      Menu_Set->hide();
      Menu_Set_Click();
    });
  });
  // The help topics are added at start; every item is dispatched by its index.
  connect(Menu_Help, &QMenu::triggered, this, [this](QAction* a) { Menu_Help_Click(indexOf(a)); });
}

void Form1::Menu_Set_Click() {
  if (model_.isBusy() || making()) return;
  showSettingsWindow();
}

void Form1::Menu_Help_Click(int index) {
  const QList<QAction*> actions = Menu_Help->actions();
  QAction* item = nullptr;
  for (QAction* a : actions)
    if (indexOf(a) == index) item = a;
  if (!item || item->isSeparator()) return;
  const QString base = platform::programBaseName();
  if (index == 0) {
    common::Open_Memo();
  } else if (index == 1) {
    QString picture = besideProgram(base + u".jpg"_s);
    if (!QFileInfo(picture).isFile()) picture = besideProgram(u"ReadMe.jpg"_s);
    if (common::Shell_Open_Host(picture) <= 32)
      platform::dialogs::msgBox(form1::text(form1::kMissing).arg(platform::paths::shownPath(picture)));
  } else {
    common::Notepad_Goto_Host(besideProgram(base + u".txt"_s), u"■"_s, item->text(), 1);
  }
}

}  // namespace catalog
