/*
 * Answers the Machine interface by forwarding to the windows, clock and shell modules and to Qt's
 * random generator.
 */
#include "platform/machine.h"

#include "platform/clock.h"
#include "platform/shell.h"
#include "platform/windows.h"

#include <QRandomGenerator>

namespace platform {
namespace {

class RealMachine : public Machine {
 public:
  QPoint cursorPos() override {
    const auto p = windows::cursorPos();
    return p ? QPoint(p->first, p->second) : QPoint();
  }
  void setCursorPos(QPoint p) override { windows::setCursorPos(p.x(), p.y()); }
  QDateTime now() override { return clock::now(); }
  double random() override { return QRandomGenerator::global()->generateDouble(); }
  bool powerOff() override {
    // Cleared first, so a reason from an earlier attempt cannot outlive it.
    failure_.clear();
    return shell::powerOff(&failure_);
  }
  QString powerOffFailure() override { return failure_; }

 private:
  QString failure_;
};

}  // namespace

Machine& realMachine() {
  // Built on the first call and shared by every later one.
  static RealMachine m;
  return m;
}

}  // namespace platform
