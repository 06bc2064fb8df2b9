#include "player/parts/SpokenLine.h"

namespace player {

QString SpokenLine::nameFor(const QString& text) const {
  const QString t = text.simplified();  // one line: a reader speaks it as one
  return t.isEmpty() ? word_ : word_ + u' ' + t;
}

QString SpokenLine::pass(const QString& name, qint64 nowMs) {
  name_ = name;
  lastMs_ = nowMs;
  held_.reset();
  return name;
}

std::optional<QString> SpokenLine::changed(const QString& text, qint64 nowMs) {
  const QString name = nameFor(text);
  if (name == name_ && lastMs_) {
    held_.reset();  // back to what the reader has: nothing to say
    return std::nullopt;
  }
  if (!lastMs_ || nowMs - *lastMs_ >= gapMs_) return pass(name, nowMs);
  held_ = name;
  return std::nullopt;
}

std::optional<qint64> SpokenLine::heldUntil() const {
  if (!held_ || !lastMs_) return std::nullopt;
  return *lastMs_ + gapMs_;
}

std::optional<QString> SpokenLine::due(qint64 nowMs) {
  const std::optional<qint64> at = heldUntil();
  if (!at || nowMs < *at) return std::nullopt;
  return pass(*held_, nowMs);
}

}  // namespace player
