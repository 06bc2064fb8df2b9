#pragma once
// The macro editor "マクロの編集": the macro text of the current video, a clickable command
// palette with explanations, comment and uncomment of a block, the current frame inserted,
// the manual at its macro heading, and OK (save) and Cancel. The runner reads its text and
// selection and shows its state here while a macro runs.
#include "player/engine/PlaybackState.h"
#include "player/macro/Macro.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

namespace player {

class Form_EDIT : public QWidget {
  Q_OBJECT
 public:
  // play: the state shown; position: where the picture stands (the owner of playback asks the
  // device).
  Form_EDIT(const PlaybackState& play, std::function<qint32()> position,
            QWidget* parent = nullptr);

  QPlainTextEdit* Tex = nullptr;
  QLabel* Lab_FNAM = nullptr;
  QLabel* Label2 = nullptr;
  std::array<QLabel*, 3> Lab_CMD{};
  QLabel* Lab_CMD_RED = nullptr;
  QLabel* Lab_SETU = nullptr;
  std::array<QPushButton*, 7> Cmd{};  // no button 4

  // Tells the main window whether the video has a macro file now (the "Macro" option's colour).
  std::function<void(bool macroFileExists)> onMacroFileChanged;

  void Form_Load();
  void Form_Unload();
  // A new macro file (Lab_FNAM's caption changed): loads it, or starts a new text.
  void setMacroFile(const QString& file);
  QString macroFile() const { return file_; }
  bool modified() const { return modified_; }

  // ---- what the runner asks of the editor ----
  QString macroText() const { return Tex->toPlainText(); }
  // The caret's line when something is selected: the run resumes there.
  std::optional<int> selectedLine() const;
  void showRunningLine(int line);
  void showStatus(const QString& text) { Lab_SETU->setText(text); }
  void showCompileError(const macro::CompileError& error);
  // Locked while a macro runs: the text, the palette and Cmd 1 to 3.
  void setEditable(bool editable);

  // ---- events ----
  void Cmd_Click(int index);
  void Lab_CMD_MouseMove(int index, int x);
  void Lab_CMD_RED_Click();
  void Form_MouseMove() { Lab_CMD_RED->hide(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Tex_KeyPress(QKeyEvent* event, bool& swallow);
  void commentBlock(bool comment);
  void insertCurrentPosition();
  void saveAndHide();
  void cancel();
  void showHelp();
  void insertText(const QString& text);
  bool folderWritable() const;

  const PlaybackState& play_;
  std::function<qint32()> position_;
  QString file_;
  bool modified_ = false;
};

}  // namespace player
