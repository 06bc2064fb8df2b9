#pragma once
// The player's main window. Every control is declared here with its name; the code is split
// by concern, one source file each, and each file builds its own controls:
//   Fm_MCI.cpp            set-up, unload, the owner of playback and what it reports
//   Fm_MCI_files.cpp      the current video, the file list, shuffle subset, delete
//   Fm_MCI_layout.cpp     window modes, the panel, the file-list drawer, sizing
//   Fm_MCI_transport.cpp  play button, position bar, speed, volume, play modes, keys
//   Fm_MCI_range.cpp      the A-B range
//   Fm_MCI_capture.cpp    frame capture
//   Fm_MCI_comments.cpp   the comment and status line
//   Fm_MCI_timer.cpp      the sleep timer
//   Fm_MCI_help.cpp       the help menu
//   Fm_MCI_macro.cpp      the macro: its editor window and its runner
// Handlers read their controls and make one call into the logic beside them (player/parts,
// player/engine), which is plain C++ tested without a window. Playback has one owner
// (player/engine/Playback): handlers send it commands and show what it reports; no file of
// this window talks to the media device or writes the play state.
#include "common/Rot_sub.h"
#include "player/engine/Playback.h"
#include "player/engine/Session.h"
#include "player/engine/Views.h"
#include "player/parts/ABRange.h"
#include "player/parts/CaptureSeries.h"
#include "player/parts/FileList.h"
#include "player/parts/SleepTimer.h"
#include "player/parts/Transport.h"
#include "player/parts/Wheel.h"
#include "player/parts/WindowSize.h"
#include "player/parts/CommentLine.h"
#include "player/windows/Controls.h"
#include "player/windows/Form_TEX.h"
#include "player/windows/PictureBox.h"
#include "player/windows/SpokenLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

namespace player {

// The least time between two names a screen reader is given for a changing label.
inline constexpr int kSpokenGapMs = 500;

class Form_EDIT;
class MacroHost;
class ScreenSaverHold;

// The window shows what the owner of playback reports through the engine's views; they are
// its own business (private), reached by the owner, the macro's host and the media controls.
class Fm_MCI : public QWidget,
               private VideoView,
               private TransportView,
               private RangeView,
               private CommentView,
               private MacroView,
               private CaptureView,
               private FileListView,
               private TimerView,
               private ProgramView {
  Q_OBJECT
  friend class MacroHost;
  friend class FmMciMpris;

 public:
  // The session is the program's; it outlives the window.
  explicit Fm_MCI(Session& session, platform::Machine& machine = platform::realMachine());
  ~Fm_MCI() override;

  // What the window reads of the session (the open video, the start flags); the device and
  // the play state belong to the owner of playback.
  const Session& session;
  const PlaybackState& play;  // session.play, written only by the owner of playback

  // ---- set-up and the loop (Fm_MCI.cpp) ----
  void Form_Load();
  // Closing the window: its place, the drawer, the panel and the comment line's mode are
  // written (once, and not in the screen saver or a thumbnail run); the loop is told to end.
  void Form_Unload();
  // Starts the loop; onLoopLeft gets the process's exit code when it is left.
  void runLoop();
  std::function<void(int exitCode)> onLoopLeft;
  Playback& playback() { return pb_; }

  // ---- the current video and the file list (Fm_MCI_files.cpp) ----
  void select_new_file(const QString& path);
  // The video being opened stays paused at frame (or the last) once open.
  void startAtFrame(qint32 frame);
  QWidget* Pic_BASE;
  PictureBox* Pic1;
  PictureBox* Pic2;  // hidden: the device draws the frame to capture here
  PictureBox* Pic3;  // hidden: the scaled capture, and the title's drawing layer
  QLineEdit* Tex_AVI;
  QPushButton* Cmd_FILE;
  QListWidget* File1;
  QListWidget* List_FILE1;  // check list over File1: the shuffle subset
  QPushButton* Cmd_DEL;
  QMenu* Menu_File1;
  QMenu* Menu_List_FILE1;
  void Cmd_FILE_Click();
  void Cmd_DEL_Click();
  void Menu_File1_Click(const QString& caption);
  void Menu_List_FILE1_Click(const QString& caption);
  void loadShuffleList();
  QString currentFolder() const { return videos_.folder(); }
  const VideoList& videoList() const { return videos_; }
  bool mediumWritable() const { return writable_; }

 private:
  void List_FILE1_ItemCheck(int row);
  void showListing(const FolderListing& listing);
  void showChosen(int row);
  void showTicks();
  void setShuffleTicks(bool ticked);
  bool writeShuffleFile();
  void keepTicks();
  VideoList videos_;  // the folder's videos, the chosen one, the shuffle ticks
  bool writable_ = true;   // the current video's medium can be written
  QString dialogPath_;     // the file dialog's last answer

 public:

  // ---- window modes, panel and drawer (Fm_MCI_layout.cpp) ----
  void Cmd_SMALL_Click(int index);
  void Opt_WIN_Click(int index);
  // Chooses a window mode as the program does: the option is ticked and its handler runs once,
  // also when it was ticked already.
  void chooseWindowMode(int index);
  // Lays the window out around the video; only in the normal window state. The argument is
  // not used.
  void set_window_size(int unused = 0);
  bool panelOpen(int index) const { return panel_[std::size_t(index)]; }
  std::array<QPushButton*, 2> Cmd_SMALL;
  QWidget* Pic_HIKIDASI;  // the drawer's grip

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void drawerMoved(int x, bool leftHeld);
  void placeFileList();
  void placeFrame(QPoint framePos);  // the window's top-left with its frame
  void paintGrip();
  void followVideoWindow();  // "Window" mode: under the video's own window, on the screen
  QPointer<QWidget> videoWindow_;
  QSize videoSize_{320, 240};  // Pic1's size as the layout sees it
  int drawerLimit() const;
  int positionLabelWidth() const;  // Lab_POS: its whole text in either unit
  DrawerDrag drawer_;

 public:
  QGroupBox* Frame4;      // "WINDOW"
  std::array<QRadioButton*, 4> Opt_WIN;

  // ---- transport (Fm_MCI_transport.cpp) ----
  void Chk_PLAY_Click();
  void Opt_NEXT_Click(int index);
  // Chooses a play mode as the program does: the option is ticked and its handler runs once,
  // also when it was ticked already.
  void choosePlayMode(int index);
  QPushButton* Chk_PLAY;  // play / stop, a toggle button
  std::array<QLabel*, 10> Pic_BTN{};  // hidden pictures of the buttons: 0, 1, 4, 5, 8, 9 used
  std::array<QPushButton*, 2> Cmd_MAKI;
  QWidget* Pic_POS;
  QWidget* Pic_POSP;
  QLabel* Lab_POS;
  SpokenLabel* spokenPos = nullptr;  // Lab_POS as assistive tools hear it
  QGroupBox* Frame2;  // "SPEED"
  std::array<QPushButton*, 4> Cmd_SPD;
  QScrollBar* HScroll_SPD;
  QLabel* Lab_SPEED;
  QGroupBox* Frame5;  // "VOLUME"
  QScrollBar* HScroll_VOL;
  QLabel* Lab_VOL;
  QPushButton* Cmd_VOL_SAVE;
  QGroupBox* Frame1;  // "MODE"
  std::array<QRadioButton*, 5> Opt_NEXT;
  QTimer* Timer1;     // idle title, 100 ms
  // The window's keys, the wheel and the middle button (one filter over the window's widgets).
  // True when the key was the window's.
  bool Fm_MCI_KeyDown(int key, Qt::KeyboardModifiers modifiers);
  // F11 and a double click on the picture: "Full", or "Fixed" again from it.
  void toggleFullWindow();
  void wheelTurned(int delta);
  void Lab_POS_Click();  // frames <-> minutes, seconds and frames
  void HScroll_SPD_Change();
  void HScroll_VOL_Change(bool scrolling);
  void Cmd_VOL_SAVE_Click();
  void Cmd_MAKI_MouseDown(int index);
  void Cmd_MAKI_MouseUp(int index);
  // Position bar: a press (and a drag with the left button held) at x seeks there.
  void Pic_POS_MouseDown(int x, Qt::MouseButton button);
  void Pic_POS_MouseMove(int x);
  void Pic_POS_MouseUp();
  PositionUnit positionUnit() const { return unit_; }
  void useUnit(PositionUnit unit);  // shows positions in this unit from now on
  int barWidth() const;  // travel of the thumb's left edge

 private:
  class TransportInput;
  friend class TransportInput;
  bool typingInField() const;
  void pauseForStep();  // a step or seek by hand pauses a playing video
  TransportInput* input_ = nullptr;
  Wheel wheel_;
  PositionUnit unit_ = kFrames;
  std::optional<PositionUnit> unitBeforeEditor_;  // the user's unit while the memo editor is open
  std::optional<DeviceState> dragState_;  // the device state when a drag on the bar began
  std::optional<int> barMark_;            // right-click mark on the bar

 public:

  // ---- the A-B range (Fm_MCI_range.cpp) ----
  std::array<QPushButton*, 2> Cmd_AB;
  std::array<QLabel*, 2> Lab_AB;
  QPushButton* Cmd_AB_SAVE;
  QMenu* Menu_Lab_AB;
  void Cmd_AB_Click(int index);
  void Cmd_AB_SAVE_Click();
  void Lab_AB_MouseUp(int index, Qt::MouseButton button);
  void draw_pos_bar();
  const ABRange& range() const { return range_; }

 private:
  void paintPositionBar();
  void showRangeLabels();
  void useRange();  // the playback range follows the points in the A-B and macro modes
  ABRange range_;
  int abLabel_ = 0;  // the label last clicked, for the menu

 public:

  // ---- frame capture (Fm_MCI_capture.cpp) ----
  void Opt_TMG_Click(int index);
  void Combo_BMPSIZ_Click();
  QGroupBox* Frame3;  // "BMP"
  std::array<QRadioButton*, 3> Opt_TMG;
  QLineEdit* Tex_SEC;
  QLineEdit* Tex_BMP;
  QPushButton* Cmd_BMPFIL;
  QPushButton* Cmd_SAVE;
  QComboBox* Combo_BMPSIZ;
  QLineEdit* Tex_BMPSIZ;
  QPushButton* Cmd_SAVE_AB_BMP;
  QLabel* Label1;  // "SIZE"
  void Cmd_SAVE_Click();
  void Cmd_SAVE_AB_BMP_Click();
  void Cmd_BMPFIL_Click();
  void Tex_BMP_Change();
  void Tex_BMPSIZ_Change();
  bool seriesRunning() const { return series_ && series_->running(); }

 private:
  bool captureTargetUsable();  // the name checks of SAVE and START, with their messages
  void seriesStep();
  std::unique_ptr<CaptureSeries> series_;
  QTimer* seriesTimer_ = nullptr;
  std::optional<DeviceState> seriesResume_;
  QString mode1Name_;     // the name of the current-picture choice while START shows its own
  QString dialogBmp_;     // the file dialog's last answer

 public:

  // ---- the comment and status line (Fm_MCI_comments.cpp) ----
  void Lab_CMT_MouseMove(int x);
  void openCommentEditor();  // "コメントの編集"
  void loadCommentSettings();  // at set-up: the line's mode ("status")
  void saveCommentSettings();  // at unload
  QLabel* Lab_CMT;
  QMenu* Menu_Lab_CMT;
  QPointer<Form_TEX> commentEditor;
  CommentLine commentLine{[this](const QString& text, int colour) { putCommentLine(text, colour); }};
  void putCommentLine(const QString& text, int colour);
  int commentHome_ = -1;  // Lab_CMT's left edge as laid out; -1 not yet known
  qint32 startFrame_ = -1;  // the frame the video being opened is shown at; -1 none
  SpokenLabel* spokenCmt = nullptr;  // Lab_CMT as assistive tools hear it

  // ---- the sleep timer (Fm_MCI_timer.cpp) ----
  void Check_TMR_Click();
  QCheckBox* Check_TMR;
  SleepTimer& sleepTimer() { return *sleep_; }
  std::function<bool()> mayPowerOff;  // whether the dialog offers switching off

 private:
  void showTimerOff();
  SleepTimer* sleep_ = nullptr;

 public:
  // The desktop's screen saver is held off while a video plays (not in the saver itself).
  std::shared_ptr<ScreenSaverHold> saverHold;

 private:

 public:

  // ---- the help menu (Fm_MCI_help.cpp) ----
  QMenu* Menu_Help;
  void showHelpMenu(const QPoint& globalPos);
  void installScreenSaver();
  // Starts a program without waiting (the saver's settings, "/C"); tests record instead.
  std::function<bool(const QString&, const QStringList&)> startProgram;

 private:
  void addHelpHeadings();  // once, on the first opening
  bool helpHeadingsAdded_ = false;

 public:

  // ---- the macro (Fm_MCI_macro.cpp) ----
  // Play pressed in the macro play mode (or "Macro" chosen while playing), and released.
  void Mac_Play();
  void Mac_Stop();
  Form_EDIT* macroEditor();  // made on first use; hidden, not closed, by OK and Cancel
  void hideMacroEditor();

 private:
  // ---- the engine's views ----
  // VideoView
  qint64 videoWindowHandle() override;
  void hideVideo() override;
  void setTitle(const QString& title) override { setWindowTitle(title); }
  void layoutVideo(QSize videoPixels) override;
  void resetView() override;
  void selectFixedWindow() override;
  void placeUnderVideoWindow(const QString& videoWindowTitle) override;
  // TransportView
  void resetPlayButton() override;
  void tickPlayButton() override;
  void showPosition(qint32 position, qint32 length) override;
  void resetPositionBar() override;
  void setVolume(int volume) override;
  void colourPlayModes(bool shuffleList, bool rangeShown, bool macroFile) override;
  // RangeView
  void showRangePoints(std::optional<qint32> a, std::optional<qint32> b) override;
  // CommentView
  void loadComments(const QString& infoFile) override;
  void showComment(const QString& text) override;
  void showOpenedLine(const QString& fileInfo) override;
  void stepComments(const PlaybackState& state) override;
  void resetCommentCursor() override;
  void showCommentAtPosition() override;
  bool commentsShownAndExist() override;
  // MacroView
  void loadMacro(const QString& macroFile) override;
  void runMacroStep() override;
  // CaptureView
  int captureSourceHdc(QSize videoPixels) override;
  int captureTargetHdc(QSize picturePixels) override;
  void captureDone() override;
  // FileListView
  int fileCount() override;
  int fileIndex() override;
  int fileIndexOf(const QString& name) override;
  QStringList shuffleList() override;
  void selectFile(int index) override;
  // TimerView
  void showMinutesLeft(qint64 minutes) override;
  // ProgramView
  void showError(const QString& text) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Each builds the controls of its file.
  void buildFileControls();
  void buildLayoutControls();
  void buildTransportControls();
  void buildRangeControls();
  void buildCaptureControls();
  void buildCommentControls();
  void buildTimerControls();
  void buildHelpMenu();

  void Tex_AVI_Change();
  void File1_Click();
  void Menu_Lab_AB_Click(const QString& caption);
  void Menu_Lab_CMT_Click(const QString& caption);
  void Menu_Help_Click(const QString& caption);
  void Timer1_Timer();
  void loopLeft(int exitCode);
  MacroHost& macroHost();
  // What the capture boxes ask for; what opening the chosen video asks for.
  CaptureRequest captureRequest() const;
  OpenRequest openRequest() const;
  void showSpeed(int setting);
  void showVolume(int volume);

  platform::Machine& machine_;
  Playback pb_;
  bool suppress_ = false;    // programmatic changes of File1 and Tex_AVI do nothing
  int twipsPerPixel_ = 15;   // 1440 twips per inch at 96 pixels per inch
  bool idleTitle_ = false;
  bool unloaded_ = false;
  std::array<bool, 2> panel_{false, false};
  std::array<QString, 2> titles_;  // idle-screen title lines
  common::Rot_State title_;        // the turning title's own state
  MacroHost* macro_ = nullptr;     // a child object: the editor and the runner
};

}  // namespace player
