#include "common/Rot_sub.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <cmath>

namespace common {
namespace {

// Paints one state's surface over its display box (a picture box with persistent drawing).
class SurfacePainter : public QObject {
 public:
  SurfacePainter(QWidget* display, const Rot_State& state) : QObject(display), s_(state) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* w = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::Paint || !w || w != parent() || w != s_.display) return false;
    QPainter p(w);
    p.drawImage(0, 0, s_.surface);
    return true;
  }
  bool paints(const Rot_State& s) const { return &s == &s_; }

 private:
  const Rot_State& s_;
};

void attachDisplay(Rot_State& s) {
  // One painter per state and display: a child of the display, so it goes with it; a new
  // display (or a state copied from another) gets its own.
  if (!s.display) return;
  if (auto* p = dynamic_cast<SurfacePainter*>(s.painter.data());
      p && p->parent() == s.display && p->paints(s))
    return;
  Rot_Detach(s);
  s.painter = new SurfacePainter(s.display, s);
  s.display->installEventFilter(s.painter);
}

void clearSurface(Rot_State& s) {
  const QSize size = s.display ? s.display->size() : QSize(1, 1);
  if (s.surface.size() != size) s.surface = QImage(size, QImage::Format_RGB32);
  s.surface.fill(s.display ? s.display->palette().color(s.display->backgroundRole()) : Qt::white);
}

// The stand-in for "ＭＳ ゴシック" size 8: a monospaced CJK face, without anti-aliasing so
// that every pixel is black or white.
QFont titleFont() {
  QFont f(QStringLiteral("Noto Sans Mono CJK JP"));
  f.setStyleHint(QFont::TypeWriter);
  f.setPixelSize(11);
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

// The em box of the face spans rows 1 to 11 of a line, the rows the dot table samples (an
// ideographic face keeps 88% of its em above the baseline).
constexpr int kBaseline = 11;

bool black(const QImage& img, int x, int y) {
  return img.valid(x, y) && (img.pixel(x, y) & 0xFFFFFF) == 0;
}

// A face of a dot: the box between two turned corners across the row band, filled and then
// outlined in black; coordinates inclusive, as the picture box draws boxes.
void face(QPainter& p, double xa, double xb, int top, int bottom, const QColor& fill) {
  const int l = int(std::lround(std::min(xa, xb)));
  const int r = int(std::lround(std::max(xa, xb)));
  p.fillRect(QRect(QPoint(l, top), QPoint(r, bottom)), fill);
  p.setPen(Qt::black);
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(QPoint(l, top), QPoint(r, bottom)).adjusted(0, 0, -1, -1));
}

}  // namespace

void Rot_Detach(Rot_State& s) {
  // Only this state's painter: a copied state shares the pointer, not the painter.
  if (auto* p = dynamic_cast<SurfacePainter*>(s.painter.data()); p && p->paints(s)) delete p;
  s.painter = nullptr;
}

QString Rot_Wide(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c == u' ') {
      out += QChar(0x3000);
    } else if (c >= 0x21 && c <= 0x7E) {
      out += QChar(char16_t(c + 0xFEE0));
    } else if (c >= 0xFF61 && c <= 0xFF9F) {
      // A kana with its sound mark becomes one full-width kana.
      qsizetype j = i;
      while (j < text.size() && text[j].unicode() >= 0xFF61 && text[j].unicode() <= 0xFF9F) ++j;
      QString run = text.mid(i, j - i).normalized(QString::NormalizationForm_KC);
      run.replace(QChar(0x3099), QChar(0x309B)).replace(QChar(0x309A), QChar(0x309C));
      out += run;
      i = j - 1;
    } else {
      out += QChar(c);
    }
  }
  return out;
}

void Rot_Prepare(Rot_State& s) {
  QString t1 = s.title1, t2 = s.title2;
  const qsizetype len = std::min({t1.size(), t2.size(), qsizetype(kRotMaxChars)});
  t1 = Rot_Wide(t1.left(len));
  t2 = Rot_Wide(t2.left(len));
  s.n = qint16(std::min<qsizetype>(t1.size(), kRotMaxChars));

  const QFont font = titleFont();
  const QFontMetrics fm(font);
  s.lineHeight = fm.height() + 4;
  s.cellWidth = fm.horizontalAdvance(QStringLiteral("Ｗ"));
  s.work = QImage(std::max(1, s.cellWidth * (s.n + 1)), s.lineHeight * 2, QImage::Format_RGB32);
  s.work.fill(Qt::white);
  {
    QPainter p(&s.work);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(0, kBaseline, t1);
    p.drawText(0, s.lineHeight + kBaseline, t2);
  }

  s.dots.fill(0);
  for (int c = 0; c < s.n; ++c)
    for (int i = 0; i <= 10; ++i)
      for (int j = 0; j <= 11; ++j)
        if (black(s.work, c * s.cellWidth + j, 11 - i))
          for (int x = 0; x <= 11; ++x) s.dot(c, i, x, j) = 1;
  for (int c = 0; c < s.n; ++c)
    for (int i = 0; i <= 10; ++i)
      for (int j = 0; j <= 11; ++j)
        if (!black(s.work, c * s.cellWidth + j, s.lineHeight + 11 - i))
          for (int y = 0; y <= 11; ++y) s.dot(c, i, j, y) = 0;
}

void Rot_Tick(Rot_State& s) {
  if (!s.started) {
    s.started = true;
    Rot_Prepare(s);
  }
  attachDisplay(s);
  s.angle += 0.1f;
  if (s.angle > 6.28f) s.angle = 0;
  const int q = int(std::floor(s.angle * 100.0f)) / 157;
  const double ca = std::cos(double(s.angle)), sa = std::sin(double(s.angle));

  clearSurface(s);
  QPainter p(&s.surface);
  // Corners of a unit square about (w, u), turned; only the x of each is drawn.
  auto sx = [&](double x0, double x, double y) { return x0 + 4 * (x * ca - y * sa); };
  for (int c = 0; c < s.n; ++c) {
    const double x0 = s.left + 44 * c + 20;
    const int y0 = s.top;
    for (int k = 0; k <= 11; ++k) {
      const int X = (q == 0 || q == 3) ? 11 - k : k;
      for (int i = 0; i <= 10; ++i) {
        const int top = y0 + 40 - 4 * i, bottom = y0 + 44 - 4 * i;
        for (int m = 0; m <= 11; ++m) {
          const int Y = (q == 0 || q == 1) ? 11 - m : m;
          if (!s.dot(c, i, X, Y)) continue;
          const double w = Y - 5.4, u = X - 5.4;
          const double c1 = sx(x0, w - 0.5, u - 0.5), c2 = sx(x0, w - 0.5, u + 0.5);
          const double c3 = sx(x0, w + 0.5, u + 0.5), c4 = sx(x0, w + 0.5, u - 0.5);
          if (q == 0 || q == 3) face(p, c1, c4, top, bottom, QColor(255, 0, 0));
          if (q == 0 || q == 1) face(p, c1, c2, top, bottom, QColor(208, 208, 208));
          if (q == 1 || q == 2) face(p, c2, c3, top, bottom, QColor(0, 255, 0));
          if (q == 2 || q == 3) face(p, c3, c4, top, bottom, QColor(255, 255, 0));
        }
      }
    }
  }
  p.end();
  if (s.stop) {
    clearSurface(s);
    s.stop = false;
  }
  if (s.display) s.display->update();
}

}  // namespace common
