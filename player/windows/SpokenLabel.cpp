/*
 * Shows new text at once, while a SpokenLine decides when the accessible name follows; a name held
 * back waits on a single-shot timer.
 */
#include "player/windows/SpokenLabel.h"

namespace player {

SpokenLabel::SpokenLabel(QLabel* label, const QString& word, int gapMs)
    : QObject(label), label_(label), line_(word, gapMs) {
  clock_.start();
  held_.setSingleShot(true);
  held_.setTimerType(Qt::PreciseTimer);
  // A timeout with nothing due yet re-arms for the remainder, at least 1 ms.
  connect(&held_, &QTimer::timeout, this, [this] {
    const qint64 now = clock_.elapsed();
    if (const auto name = line_.due(now)) say(*name);
    else if (const auto at = line_.heldUntil()) held_.start(int(std::max<qint64>(*at - now, 1)));
  });
  // No callback can be set yet, so this first name goes unreported to said.
  if (const auto name = line_.changed(label_->text(), clock_.elapsed())) say(*name);
}

void SpokenLabel::setText(const QString& text) {
  label_->setText(text);
  const qint64 now = clock_.elapsed();
  if (const auto name = line_.changed(text, now)) {
    held_.stop();
    say(*name);
  } else if (const auto at = line_.heldUntil()) {
    // A running timer is left alone, so rapid changes cannot keep postponing the held name.
    if (!held_.isActive()) held_.start(int(std::max<qint64>(*at - now, 0)));
  } else {
    held_.stop();
  }
}

// Setting the name sends assistive tools its name-change event.
void SpokenLabel::say(const QString& name) {
  label_->setAccessibleName(name);
  if (said) said(name);
}

}  // namespace player
