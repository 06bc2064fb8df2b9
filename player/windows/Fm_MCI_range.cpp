// The A-B range: its buttons, labels, SAVE and the label menu.
#include "player/windows/Fm_MCI.h"
#include "platform/dialogs.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace player {

void Fm_MCI::buildRangeControls() {
  const QString captions[] = {u"A"_s, u"B"_s};
  const QString tips[] = {u"始点指定(A)"_s, u"終点指定(B)"_s};
  const QString labelTips[] = {u"始点"_s, u"終点"_s};
  Menu_Lab_AB = popupMenu(this, u"Menu_Lab_AB"_s,
                          {u"キャンセル"_s, u"ＧＯＴＯ"_s, u"A-B 元に戻す"_s, u"A-B 消去"_s},
                          [this](const QString& c) { Menu_Lab_AB_Click(c); });
  for (int i = 0; i < 2; ++i) {
    Cmd_AB[i] = new QPushButton(captions[i], this);
    nameControl(Cmd_AB[i], u"Cmd_AB(%1)"_s.arg(i));
    Cmd_AB[i]->setToolTip(tips[i]);
    Lab_AB[i] = new QLabel(this);
    nameControl(Lab_AB[i], u"Lab_AB(%1)"_s.arg(i), labelTips[i]);
    Lab_AB[i]->setToolTip(labelTips[i]);
    Lab_AB[i]->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Lab_AB[i], &QWidget::customContextMenuRequested, this,
            [this, i](QPoint p) { Menu_Lab_AB->popup(Lab_AB[i]->mapToGlobal(p)); });
  }
  Cmd_AB_SAVE = new QPushButton(u"SAVE"_s, this);
  nameControl(Cmd_AB_SAVE, u"Cmd_AB_SAVE"_s);
}

void Fm_MCI::Menu_Lab_AB_Click(const QString& caption) {
  if (caption == u"キャンセル"_s || caption == u"ＧＯＴＯ"_s || caption == u"A-B 元に戻す"_s ||
      caption == u"A-B 消去"_s)
    return;  // the range's actions come with the range's own work
  platform::dialogs::msgBox(u"ﾌﾟﾛｸﾞﾗﾑｴﾗｰ：ﾒﾆｭｰ名="_s + caption);
}

}  // namespace player
