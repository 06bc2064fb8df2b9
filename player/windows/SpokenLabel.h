#pragma once
// A label whose changing text reaches screen readers: its accessible name follows the text at
// the pace of a SpokenLine; each new name is announced (a name-change event).
#include "player/parts/SpokenLine.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QObject>
#include <QTimer>
#include <functional>

namespace player {

class SpokenLabel : public QObject {
 public:
  // word: the label's accessible role word ("位置"); gapMs: the least time between two names.
  SpokenLabel(QLabel* label, const QString& word, int gapMs);
  // Shows the text and passes it on to assistive tools.
  void setText(const QString& text);
  // Called with each name passed on.
  std::function<void(const QString&)> said;

 private:
  void say(const QString& name);
  QLabel* label_;
  SpokenLine line_;
  QElapsedTimer clock_;
  QTimer held_;
};

}  // namespace player
