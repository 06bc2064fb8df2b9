// The macro play mode: the editor window and the runner, joined to the window's controls.
#include "player/macro/MacroRunner.h"
#include "player/windows/Fm_MCI.h"
#include "player/windows/Form_EDIT.h"

#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

constexpr int kIdleTickMs = 200;  // the loop's own tick; a sooner check schedules a pass

}  // namespace

// What the runner asks of the window, answered by the main window's controls and the editor.
class MacroHost : public QObject, public macro::MacroWindow {
 public:
  explicit MacroHost(Fm_MCI& w)
      : QObject(&w), w_(w), editor(new Form_EDIT(w.play, [&w] { return w.playback().position(); }, &w)),
        runner(w.playback(), *this) {
    editor->onMacroFileChanged = [this](bool exists) {
      w_.Opt_NEXT[4]->setStyleSheet(exists ? u"color: #0000ff"_s : QString());
    };
  }

  QString macroText() override { return editor->macroText(); }
  std::optional<int> selectedLine() override { return editor->selectedLine(); }
  bool editorShown() override { return editor->isVisible(); }
  void showRunningLine(int line) override { editor->showRunningLine(line); }
  void showMessage(const QString& text) override { w_.showComment(text); }
  void showPosition(qint32 position, qint32 length) override { w_.showPosition(position, length); }
  void showStatus(const QString& text) override { editor->showStatus(text); }
  void showCompileError(const macro::CompileError& error) override {
    editor->showCompileError(error);
  }
  void setEditable(bool editable) override { editor->setEditable(editable); }
  void releasePlayButton() override {
    w_.resetPlayButton();
    w_.Mac_Stop();
  }
  // EXIT ends the player as closing its window does: places and modes are written first.
  void endPlayer() override {
    w_.Form_Unload();
    w_.playback().quit(0);
  }

  Fm_MCI& w_;
  Form_EDIT* editor;  // a window of its own, owned by the main window
  macro::MacroRunner runner;
};

MacroHost& Fm_MCI::macroHost() {
  if (!macro_) {
    macro_ = new MacroHost(*this);
    macro_->editor->Form_Load();
  }
  return *macro_;
}

Form_EDIT* Fm_MCI::macroEditor() { return macroHost().editor; }

// The file label's caption changes only for another file: the editor keeps its text (and the
// user's unsaved changes) when the same video's macro is handed to it again.
void Fm_MCI::loadMacro(const QString& macroFile) {
  Form_EDIT* editor = macroHost().editor;
  if (editor->macroFile() != macroFile || macroFile.isEmpty()) editor->setMacroFile(macroFile);
}

void Fm_MCI::hideMacroEditor() {
  if (macro_) macro_->editor->hide();
}

void Fm_MCI::Mac_Play() {
  macroHost().runner.start();
}

void Fm_MCI::Mac_Stop() { macroHost().runner.stop(); }

void Fm_MCI::runMacroStep() {
  macro::MacroRunner& runner = macroHost().runner;
  runner.step();
  // A PLAY looks at the position every few frames; a deadline sooner than the loop's own tick
  // gets a pass of its own.
  if (const std::optional<int> ms = runner.msToNextCheck(); ms && *ms < kIdleTickMs)
    QTimer::singleShot(*ms, &pb_, &Playback::pass);
}

}  // namespace player
