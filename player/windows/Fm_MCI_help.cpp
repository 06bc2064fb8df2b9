// The help menu, on a right click on the window or the video area.
#include "player/windows/Fm_MCI.h"
#include "platform/dialogs.h"

#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace player {

void Fm_MCI::buildHelpMenu() {
  Menu_Help = popupMenu(this, u"Menu_Help"_s,
                        {u"キャンセル"_s, u"ｽｸﾘﾝｾｰﾊﾞｲﾝｽﾄｰﾙ"_s, u"ReadMe.jpg"_s},
                        [this](const QString& c) { Menu_Help_Click(c); });
}

void Fm_MCI::Menu_Help_Click(const QString& caption) {
  if (caption == u"キャンセル"_s || caption == u"ｽｸﾘﾝｾｰﾊﾞｲﾝｽﾄｰﾙ"_s || caption == u"ReadMe.jpg"_s)
    return;  // the help actions come with the help menu's own work
  platform::dialogs::msgBox(u"ﾌﾟﾛｸﾞﾗﾑｴﾗｰ：ﾒﾆｭｰ名="_s + caption);
}

}  // namespace player
