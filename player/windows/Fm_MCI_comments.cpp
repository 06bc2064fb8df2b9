// The comment and status line under the picture, and its menu.
#include "player/engine/Settings.h"
#include "player/windows/Fm_MCI.h"
#include "platform/dialogs.h"

#include <QLabel>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace player {

void Fm_MCI::buildCommentControls() {
  Lab_CMT = new QLabel(u"Status"_s, this);
  nameControl(Lab_CMT, u"Lab_CMT"_s, u"コメント行"_s);
  Menu_Lab_CMT = popupMenu(this, u"Menu_Lab_CMT"_s,
                           {u"キャンセル"_s, u"ステータス"_s, u"コメント"_s, u"ファイル情報"_s,
                            u"コメント/ファイル情報"_s, u"コメントの編集"_s},
                           [this](const QString& c) { Menu_Lab_CMT_Click(c); });
  Lab_CMT->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Lab_CMT, &QWidget::customContextMenuRequested, this,
          [this](QPoint p) { Menu_Lab_CMT->popup(Lab_CMT->mapToGlobal(p)); });
}

void Fm_MCI::Menu_Lab_CMT_Click(const QString& caption) {
  static const QStringList known = {u"キャンセル"_s, u"ステータス"_s, u"コメント"_s,
                                    u"ファイル情報"_s, u"コメント/ファイル情報"_s,
                                    u"コメントの編集"_s};
  if (known.contains(caption)) return;  // the line's modes come with the comments' own work
  platform::dialogs::msgBox(u"ﾌﾟﾛｸﾞﾗﾑｴﾗｰ：ﾒﾆｭｰ名="_s + caption);
}

void Fm_MCI::showComment(const QString& text) {
  Lab_CMT->setText(text);
  Lab_CMT->repaint();
}

void Fm_MCI::showOpenedLine(const QString& fileInfo) {
  const int mode = int(settings::readNumber(settings::kStatus));
  showComment(mode == 0 ? u"open"_s : mode == 1 ? u"comment"_s : fileInfo);
}

void Fm_MCI::stepComments(const PlaybackState& state) {
  if (int(settings::readNumber(settings::kStatus)) == 0) Lab_CMT->setText(state.lastMode);
}

}  // namespace player
