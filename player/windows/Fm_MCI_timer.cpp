// The sleep timer's box on the panel.
#include "player/windows/Fm_MCI.h"

#include <QCheckBox>

using namespace Qt::Literals::StringLiterals;

namespace player {

void Fm_MCI::buildTimerControls() {
  Check_TMR = new QCheckBox(u"お休みタイマー"_s, this);
  nameControl(Check_TMR, u"Check_TMR"_s);
  Check_TMR->setEnabled(false);
}

}  // namespace player
