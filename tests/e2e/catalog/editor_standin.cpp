// A stand-in for the video editors the catalog starts. It writes what it received to the file
// named by EDITOR_STANDIN_RECORD: its arguments ("args=..."), and, run as the Windows editor,
// the keys its main window took ("keys=Alt+C,L,V") and the path typed into its load dialog
// ("path=..."). Started with a video as its last argument (a Linux editor's way) it ends at
// once; otherwise it shows the Windows editor's window titles and ends after the dialog.
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace {

void record(const QString& line) {
  QFile f(qEnvironmentVariable("EDITOR_STANDIN_RECORD"));
  if (f.open(QIODevice::Append)) f.write((line + QLatin1Char('\n')).toUtf8());
}

class LoadDialog : public QDialog {
 public:
  explicit LoadDialog(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Load Video File"));
    auto* edit = new QLineEdit(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit);
    connect(edit, &QLineEdit::returnPressed, this, [this, edit] {
      record(QStringLiteral("path=") + edit->text());
      QApplication::quit();
    });
  }
};

class EditorWindow : public QWidget {
 public:
  EditorWindow() {
    setWindowTitle(QStringLiteral("VideoStudio Video Editor - untitled"));
    resize(320, 200);
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    const int k = e->key();
    if (k == Qt::Key_Alt || k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Meta) return;
    const QString key = (e->modifiers() & Qt::AltModifier ? QStringLiteral("Alt+") : QString()) +
                        QKeySequence(k).toString();
    keys_ << key;
    if (keys_.size() >= 3 && keys_.mid(keys_.size() - 3) == QStringList{"Alt+C", "L", "V"}) {
      record(QStringLiteral("keys=") + keys_.join(QLatin1Char(',')));
      auto* d = new LoadDialog(this);
      d->show();
      d->activateWindow();  // as a program's dialog takes the focus when it opens
    }
  }

 private:
  QStringList keys_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  record(QStringLiteral("args=") + args.join(QLatin1Char('|')));
  if (!args.isEmpty() && args.last().endsWith(QStringLiteral(".avi"), Qt::CaseInsensitive)) return 0;
  EditorWindow w;
  w.show();
  return app.exec();
}
