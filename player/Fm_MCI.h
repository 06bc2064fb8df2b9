#pragma once
// The player's main window: the video area, the controls the playback spine needs, and the
// playback loop driven by a timer (one pass per tick or event, never a spinning loop).
#include "player/AviOpen.h"
#include "player/PlayLoop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>
#include <array>

namespace player {

// A picture box: a widget with a drawing surface of platform::gdi (its "device context").
class PictureBox : public QWidget {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent);
  ~PictureBox() override;
  int hdc() const { return hdc_; }
  // Size of the surface and of the widget, pixels.
  void setPictureSize(QSize size);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int hdc_ = 0;
};

class Fm_MCI : public QWidget, public AviView, public PlayLoopHost {
  Q_OBJECT
 public:
  explicit Fm_MCI(const StartFlags& flags);
  ~Fm_MCI() override;

  // Window set-up (the part the playback spine needs).
  void Form_Load();
  void select_new_file(const QString& path);
  void Cmd_SMALL_Click(int index);
  void Opt_TMG_Click(int index);
  void Opt_NEXT_Click(int index);
  void Opt_WIN_Click(int index);
  void Chk_PLAY_Click();
  // Starts the loop; the returned code is the process's when the loop is left.
  void runLoop();
  // Called when the loop is left (the program ends); default quits the application.
  std::function<void(int exitCode)> onLoopLeft;

  PlaybackState play;
  OpenedVideo video;
  StartFlags flags;
  PlayLoop loop{play, *this};

  // Controls, named as the window's design names them.
  QWidget* Pic_BASE;
  PictureBox* Pic1;
  PictureBox* Pic2;  // hidden: the device draws the frame to capture here
  PictureBox* Pic3;  // hidden: the scaled capture
  QLineEdit* Tex_AVI;
  QLineEdit* Tex_SEC;
  QLineEdit* Tex_BMP;
  QLineEdit* Tex_BMPSIZ;
  QComboBox* Combo_BMPSIZ;
  std::array<QRadioButton*, 3> Opt_TMG;
  std::array<QRadioButton*, 5> Opt_NEXT;
  std::array<QRadioButton*, 4> Opt_WIN;
  QCheckBox* Chk_PLAY;
  QLabel* Lab_CMT;
  QLabel* Lab_POS;
  std::array<QPushButton*, 2> Cmd_SMALL;
  QPushButton* Cmd_SAVE;
  QListWidget* File1;
  QTimer* Timer1;  // idle title, 100 ms

  // AviView
  QString videoPath() override { return Tex_AVI->text(); }
  QString captureFile() override { return Tex_BMP->text(); }
  void hideVideo() override { Pic1->hide(); }
  void setTitle(const QString& title) override { setWindowTitle(title); }
  void loadComments(const QString&) override {}
  void loadMacro(const QString&) override {}
  void resetPlayButton() override;
  void showComment(const QString& text) override;
  qint64 videoWindowHandle() override;
  void showRangePoints(std::optional<qint32>, std::optional<qint32>) override {}
  void colourPlayModes(bool shuffleList, bool rangeShown, bool macroFile) override;
  void setVolume(int volume) override;
  int speedSetting() override { return speed_; }
  void layoutVideo(QSize videoPixels) override;
  void showOpenedLine(const QString& fileInfo) override;
  void resetPositionBar() override {}
  bool timedCaptureSelected() override { return Opt_TMG[0]->isChecked(); }
  QString captureSeconds() override { return Tex_SEC->text(); }
  int captureSizeChoice() override { return Combo_BMPSIZ->currentIndex(); }
  QString captureSizeText() override { return Tex_BMPSIZ->text(); }
  int captureSourceHdc(QSize videoPixels) override;
  int captureTargetHdc(QSize picturePixels) override;
  void captureDone() override { Pic2->hide(); }
  void showError(const QString& text) override;
  void endProgram(int exitCode) override;

  // PlayLoopHost
  bool avi_open() override;
  void avi_close() override;
  void resetView() override;
  void tickPlayButton() override;
  void selectFixedWindow() override { Opt_WIN[0]->setChecked(true); Opt_WIN_Click(0); }
  bool videoPathEmpty() override { return Tex_AVI->text().isEmpty(); }
  void showPosition(qint32 position, qint32 length) override;
  void stepComments(const PlaybackState& state) override;
  void resetCommentCursor() override {}
  void runMacroStep() override {}
  void showMinutesLeft(qint64) override {}
  void placeUnderVideoWindow(const QString&) override {}
  void showCommentAtPosition() override {}
  bool commentsShownAndExist() override { return false; }
  int fileCount() override { return File1->count(); }
  int fileIndex() override { return File1->currentRow(); }
  int fileIndexOf(const QString& name) override;
  QStringList shuffleList() override { return {}; }
  void selectFile(int index) override;
  QPoint cursorPos() override;
  void setCursorPos(QPoint p) override;
  void shutdownMachine() override {}
  QDateTime now() override;
  double random() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildControls();
  void Tex_AVI_Change();
  void File1_Click();
  void loopPass();
  void scheduleLoop();
  void Timer1_Timer();

  QTimer* loopTimer_;
  QString folder_;           // File1's folder, Windows path ending in "\"
  bool suppress_ = false;    // programmatic changes of File1 and Tex_AVI do nothing
  int speed_ = 100;
  int twipsPerPixel_ = 15;   // 1440 twips per inch at 96 pixels per inch
  bool idleTitle_ = false;
  bool loopLeft_ = false;
  std::array<bool, 2> panel_{false, false};
  std::array<QString, 2> titles_;  // idle-screen title lines
};

}  // namespace player
