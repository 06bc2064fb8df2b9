// Drawing the grid of the chosen folder.
#include "catalog/windows/Canvas.h"
#include "catalog/windows/Form1.h"

#include <QScrollBar>

namespace catalog {

void Form1::表示(int first, int keepScroll) {
  if (first < 0) {
    Pic_AVI->setGeometry(0, 0, Pic_BAS->width(), Pic_BAS->height());
    Pic_AVI->clear();
    VScroll1->setMaximum(std::max(0, Pic_AVI->height() - VScroll1->height()));
  }
  if (keepScroll == 0) VScroll1->setValue(0);
}

void Form1::FocusBox_of_Play(int item, int how) {
  (void)item;
  (void)how;
}

}  // namespace catalog
