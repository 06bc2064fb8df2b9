#pragma once
// What a screen reader hears of a label whose text changes often (the position while playing,
// the comment line): the label's role word and its text as one accessible name ("位置 120 /
// 300"). A change is passed on at once when the last one is at least a gap old; one that comes
// sooner is held and passed on when the gap has passed, replaced by any later change, so the
// reader gets a few names a second and always the last.
#include <QString>
#include <QtGlobal>
#include <optional>

namespace player {

class SpokenLine {
 public:
  SpokenLine(QString word, qint64 gapMs) : word_(std::move(word)), gapMs_(gapMs) {}

  // The name for a text: the word alone for an empty text.
  QString nameFor(const QString& text) const;
  // The text became text at nowMs (milliseconds of a steady clock): the name to pass on now,
  // or nullopt (the same name as before, or held until heldUntil()).
  std::optional<QString> changed(const QString& text, qint64 nowMs);
  // When the held name is due; nullopt when none is held.
  std::optional<qint64> heldUntil() const;
  // The held name when its time has come (it is then passed on); else nullopt.
  std::optional<QString> due(qint64 nowMs);
  // The name last passed on.
  const QString& name() const { return name_; }

 private:
  QString pass(const QString& name, qint64 nowMs);

  QString word_;
  qint64 gapMs_;
  QString name_;
  std::optional<qint64> lastMs_;
  std::optional<QString> held_;
};

}  // namespace player
