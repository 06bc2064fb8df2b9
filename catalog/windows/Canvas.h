#pragma once
// A picture box of the catalog: a widget that shows a picture drawn into it.
#include <QImage>
#include <QWidget>

namespace catalog {

class Canvas : public QWidget {
  Q_OBJECT
 public:
  explicit Canvas(QWidget* parent);
  // The picture, as large as the widget; draw into it and call update().
  QImage& picture() { return picture_; }
  // Fills the picture with the background colour.
  void clear();
  // Prints a line of text with its top-left corner at (x, y).
  void print(int x, int y, const QString& text);
  // The last text printed since the last clear (for tests and accessibility).
  QString printedText() const { return printed_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  QImage picture_;
  QString printed_;
};

}  // namespace catalog
