#pragma once
// The machine as the programs' logic sees it: pointer, time, chance and power. The logic takes
// a Machine&; the programs pass realMachine(), tests a fake that records and answers.
#include <QDateTime>
#include <QPoint>
#include <QString>

namespace platform {

class Machine {
 public:
  virtual ~Machine() = default;
  virtual QPoint cursorPos() = 0;  // screen pixels; (0, 0) when unknown
  virtual void setCursorPos(QPoint p) = 0;
  virtual QDateTime now() = 0;
  virtual double random() = 0;     // [0, 1)
  virtual bool powerOff() = 0;     // true when the switch-off was started
  // Why the last powerOff() failed, in words for the user; empty when unknown.
  virtual QString powerOffFailure() { return {}; }
};

// The pointer of the X display, the clock of platform/clock, the system's random source and
// the switch-off of platform/shell.
Machine& realMachine();

}  // namespace platform
