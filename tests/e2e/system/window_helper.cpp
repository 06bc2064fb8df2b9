// The other program of the window tests: a top-level window with the title given and a text
// box; every change of the text is written to the file given (UTF-8), so the test can wait on it.
#include <QApplication>
#include <QLineEdit>
#include <QSaveFile>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 3) return 2;
  const QString out = args[2];

  QWidget window;
  window.setWindowTitle(args[1]);
  auto* edit = new QLineEdit(&window);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(edit);
  QObject::connect(edit, &QLineEdit::textChanged, [&](const QString& text) {
    QSaveFile f(out);
    if (f.open(QIODevice::WriteOnly)) {
      f.write(text.toUtf8());
      f.commit();
    }
  });
  window.setGeometry(100, 120, 300, 80);
  edit->setFocus();
  window.show();
  return app.exec();
}
