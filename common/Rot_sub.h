#pragma once
// The turning title of the player: two titles carved into one block of dots that reads as
// title 1 from the front and title 2 from the side, turned about its vertical axis one step
// per tick and drawn with the painter's algorithm.
#include <QImage>
#include <QPointer>
#include <QString>
#include <array>

class QObject;
class QWidget;

namespace common {

// The dot table holds this many characters; longer titles are cut to it.
constexpr int kRotMaxChars = 13;

// One turning title's state: its owner (a window) keeps it; nothing of it is global.
struct Rot_State {
  QString title1, title2;
  QWidget* display = nullptr;  // not owned; shows `surface` while the title turns
  QPointer<QObject> painter;   // paints `surface` over the display; a child of the display
  qint16 left = 0, top = 0;    // title position in the display, pixels
  bool stop = false;           // clears the display once at the next tick
  bool started = false;
  float angle = 0;             // radians; single precision, so one turn is 63 ticks
  qint16 n = 0;                // characters in use
  // cell (c, i, X, Y): character c, row i (0 lowest), depth column X, width column Y
  std::array<quint8, kRotMaxChars * 11 * 12 * 12> dots{};
  QImage work;     // the two titles as printed, title 2 one line height below title 1
  int lineHeight = 0;
  int cellWidth = 0;
  QImage surface;  // what the display shows, the size of the display

  quint8& dot(int c, int i, int x, int y) { return dots[size_t(((c * 11 + i) * 12 + x) * 12 + y)]; }
};

// Single-byte letters, digits, signs and half-width katakana to their full-width forms.
QString Rot_Wide(const QString& text);

void Rot_Prepare(Rot_State& s);
void Rot_Tick(Rot_State& s);
// Takes the painter off the display; the state may then go before the display does.
void Rot_Detach(Rot_State& s);

}  // namespace common
