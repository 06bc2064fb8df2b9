// PELTRAN: started by the catalog at its exit, without arguments. Converts the catalog's BMP
// thumbnails into JPEG files with a small progress window that can be cancelled.
#include "catalog/peltran/Converter.h"
#include "platform/program.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTextStream>

// Finds the catalog folder, collects its BMP files and gives them to a Converter whose progress
// signal drives the window. Cancelling the window only sets a flag in the converter, so the
// process still ends through the finished signal. The exit code is 0 when no file failed, 2 when
// the files kept are listed on stderr, and 1 when there is no catalog folder.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString catalog = peltran::catalogFolder(platform::settingsHostDir());
  if (catalog.isEmpty()) {
    QTextStream(stderr) << "PELTRAN: no catalog folder in ORBELLE.ini\n";
    return 1;
  }
  peltran::Converter converter(peltran::findBitmaps(catalog));
  // With a range of 0 to 0 Qt shows an endless busy bar, so an empty list still gets a maximum of
  // 1.
  QProgressDialog window(QStringLiteral("JPEG変換中"), QStringLiteral("キャンセル"), 0,
                         std::max(1, converter.total()));
  window.setObjectName(QStringLiteral("PELTRAN"));
  window.setWindowTitle(QStringLiteral("PELTRAN"));
  window.setMinimumDuration(0);
  QObject::connect(&window, &QProgressDialog::canceled, &converter, &peltran::Converter::cancel);
  QObject::connect(&converter, &peltran::Converter::progress, &window,
                   [&](int done, int total, const QString& file) {
                     window.setLabelText(QStringLiteral("JPEG変換中 %1 / %2\n%3").arg(done).arg(total).arg(file.section('/', -1)));
                     window.setValue(done);
                   });
  QObject::connect(&converter, &peltran::Converter::finished, &app, [&] {
    for (const QString& f : converter.failures()) QTextStream(stderr) << "PELTRAN: kept " << f << '\n';
    app.exit(converter.failures().isEmpty() ? 0 : 2);
  });
  window.show();
  converter.start();
  return app.exec();
}
