#pragma once
// An event filter made of a function: lets a concern of a window react to another control's
// events from its own source file. The function returns true to swallow the event.
#include <QObject>
#include <functional>

namespace catalog {

class EventHook : public QObject {
 public:
  using Handler = std::function<bool(QObject*, QEvent*)>;
  EventHook(QObject* owner, Handler handler) : QObject(owner), handler_(std::move(handler)) {}
  void watch(QObject* target) { target->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override { return handler_(watched, e); }

 private:
  Handler handler_;
};

}  // namespace catalog
