#pragma once
// "コメントの編集": the editor of a video's timed comments. It stays above the player without
// taking the focus from it, edits a copy of the memo lines and writes them back on "完了".
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

namespace player {

class Form_TEX : public QWidget {
  Q_OBJECT
 public:
  // What the editor asks of the player.
  struct Player {
    std::function<QString()> openInfoFile;  // info file of the open video; empty when none
    std::function<qint32()> position;       // frames
    std::function<qint32()> frameCount;
    std::function<void(qint32)> seekPaused;  // stop playing, seek there, paused
    std::function<void(const QStringList&)> memosSaved;  // the open video's new memos
    std::function<void()> closed;  // the window closes (saved, dropped or its close box)
  };

  // infoFile: Windows path of the info file; programName: its section.
  Form_TEX(const QString& infoFile, const QString& programName, Player player,
           QWidget* parent = nullptr);

  // Over the lower part of the player window, from `top` pixels below its top edge.
  void placeOver(QWidget* playerWindow, int top);

  void List1_Click();
  void Cmd_FNC_Click(int index);
  void Cmd_PNT_Click(int index);
  void Tex_PNT_Change(int index);
  void Text1_Change();
  void chooseColour(int colour);  // Pic_COL_MouseUp
  bool modified() const { return Cmd_FNC[5]->isEnabled(); }
  QStringList lines() const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 public:

  QListWidget* List1;
  QGroupBox* Frame1;  // "編集"
  std::array<QLineEdit*, 2> Tex_PNT;
  std::array<QPushButton*, 2> Cmd_PNT;
  QLineEdit* Text1;
  QWidget* Pic_COL;
  std::array<QPushButton*, 7> Cmd_FNC;
  std::array<QLabel*, 3> Label;  // "表示位置", "～", "表示文字"

 private:
  void load();
  bool save();
  bool editsOpenVideo() const;
  void setLines(const QStringList& lines, int select);
  void setLine(const QString& line);
  void setModified();
  void afterListChange();
  void markEnd(bool bad);

  QString infoFile_;
  QString program_;
  Player player_;
  int selected_ = -1;
  bool filling_ = false;  // boxes filled from the list: no line rebuilt
};

}  // namespace player
