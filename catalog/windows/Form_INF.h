#pragma once
// "プロパティ": one video of the catalog with its thumbnail and a magnifier, its name, date and
// read-only state, its comment and mark, and the information text from the catalog's info file.
// The window keeps the files of the video it was filled with, so that its buttons act on that
// video whatever is pressed in the main window meanwhile; the main window fills it anew on every
// opening and whenever another item is pressed while it is shown. Its own ways of closing hide
// it; the close box ends it.
#include "catalog/logic/InfoView.h"
#include "common/InfoFile.h"

#include <QImage>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace catalog {

class Canvas;
class CatalogModel;
class MainWindow;

class Form_INF : public QWidget {
  Q_OBJECT
 public:
  // While shown, the window follows the model's pressed item.
  Form_INF(QWidget* parent, CatalogModel& model, MainWindow& main);

  // Fills the window with the video and shows it without taking the focus from the main window.
  void open(const info::ItemFiles& files);
  void Fill_Info();
  const info::ItemFiles& files() const { return files_; }

  void Tex_Change(int index);
  void Cmd_Click(int index);  // 0 rename, 1 date, 2 comment, 3 mark
  void Check_RO_Click();
  void Combo1_Change(int index);
  void Cmd_SET_Click();
  void Timer1_Timer();
  void Pic_TTL_MouseDown(bool leftButton);
  void Pic_MouseMove(double x, double y);
  // A click on a frame of the strip: the player opens the video at that frame.
  void Pic_STP_Click(double x);

  info::Drum drum;

  Canvas* Pic = nullptr;      // the thumbnail at 320 x 240
  QImage Pic_SRC;             // the thumbnail as loaded
  Canvas* Pic_MUL = nullptr;  // the magnifier, 80 x 80
  Canvas* Pic_STP = nullptr;  // the strip under the picture, each frame with its time
  QList<qint32> stripFrames;  // the strip's frame numbers; empty: no strip
  QImage Pic_TTLs;            // the title strip
  Canvas* Pic_TTL = nullptr;  // the turning title
  QTimer* Timer1 = nullptr;
  QLabel* Lab[4] = {};
  QLineEdit* Tex[2] = {};
  QPushButton* Cmd[4] = {};
  QComboBox* Combo1[2] = {};
  QCheckBox* Check_RO = nullptr;
  QPushButton* Cmd_SET = nullptr;
  QPlainTextEdit* Tex_INF = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void buildControls();
  void layOut();
  int infoBoxHeight();  // Tex_INF's height for its lines in the fonts that draw them
  void drawTitleStrip();
  void drawStrip(double framesPerSecond);
  void drawStillTitle();  // the drum while the medium is away: the video's name
  void setBox(QLineEdit* box, int paletteColour, bool editable);
  int16_t writeTest();
  void rename();
  void setDate();
  void applyComment();
  void applyMark();
  bool written(const common::info::Written& result);
  int gridIndex() const;  // the video's item in the main window's grid, -1 when not shown
  void redrawItem();
  void closePlayer();
  void setReadOnlyBox(bool ticked);  // ticks or clears the box and applies it
  void setReadOnlyState(Qt::CheckState state);  // shows a state without acting on it

  CatalogModel& model_;
  MainWindow& main_;
  info::ItemFiles files_;
  bool loading_ = false;
  QImage strip_;  // the title strip widened for the drum
};

}  // namespace catalog
