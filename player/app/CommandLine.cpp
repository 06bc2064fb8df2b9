#include "player/app/CommandLine.h"

#include "player/engine/Capture.h"
#include "player/engine/Numbers.h"

#include <QRegularExpression>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

// Value of a switch: from behind its literal to the next "/" (or the end), trimmed.
std::optional<QString> switchValue(const QString& text, const QString& literal) {
  const int at = text.indexOf(literal);  // case-sensitive, as the catalog writes them
  if (at < 0) return std::nullopt;
  const int from = at + literal.size();
  const int slash = text.indexOf(u'/', from);
  return text.mid(from, slash < 0 ? -1 : slash - from).trimmed();
}

void applySizeSwitch(StartRequest& r, const QString& value) {
  if (value.startsWith(u'=') || value.startsWith(u'>')) {
    r.sizeChoice = value.startsWith(u'=') ? 1 : 2;
    if (value.contains(u'x')) r.sizeText = value.mid(1);
  } else if (value.endsWith(u'%')) {
    r.sizeChoice = 3;
    r.sizeText = value.left(value.size() - 1);
  }
}

void applyCatalogSwitches(StartRequest& r, const QString& text) {
  // Applied in this order whatever their order in the text; "/BS" last.
  if (auto v = switchValue(text, QStringLiteral("AVI="))) r.videoPath = *v;
  if (auto v = switchValue(text, QStringLiteral("/TIMR="))) {
    r.seconds = *v;
    r.captureChoice = textValue(*v) < 0 ? 1 : 0;
  }
  if (auto v = switchValue(text, QStringLiteral("/BMP="))) {
    r.bmpFile = *v;
    r.thumbnail = true;
    r.mode = RunMode::Thumbnail;
  }
  if (r.thumbnail && text.contains(QStringLiteral("/TXT"))) r.textInfo = true;
  if (r.thumbnail && text.contains(QStringLiteral("/PRINT"))) r.fingerprint = true;
  if (auto v = switchValue(text, QStringLiteral("/BS"))) applySizeSwitch(r, *v);
  // A strip goes with a thumbnail only; a number out of range asks for none.
  if (auto v = switchValue(text, QStringLiteral("/STRIP=")); v && r.thumbnail) {
    bool ok = false;
    const int n = v->toInt(&ok);
    if (ok && n >= 1 && n <= kMaxStripFrames) r.stripFrames = n;
  }
}

}  // namespace

std::optional<qint32> startFrameArgument(const QString& argument) {
  static const QRegularExpression form(u"^/FRAME=([0-9]{1,9})$"_s);
  const QRegularExpressionMatch m = form.match(argument);
  if (!m.hasMatch()) return std::nullopt;
  return qint32(m.captured(1).toInt());
}

StartRequest parseCommandLine(const QString& arguments,
                              const std::function<bool(const QString&)>& isHostFile) {
  StartRequest r;
  const QString trimmed = arguments.trimmed();
  // The screen-saver host's switches, exactly in their forms: "/c" may carry the host's
  // window (":1234"), "/p" takes the handle after one blank.
  static const QRegularExpression saverSwitch(
      u"^/(?:([CcWwAaSs])|([Cc]):\\d+|[Pp] +(\\d+))$"_s);
  const QRegularExpressionMatch m = saverSwitch.match(trimmed);
  if (m.hasMatch()) {
    const QChar c = trimmed.at(1).toUpper();
    if (c == u'C') r.mode = RunMode::SaverSettings;
    else if (c == u'W' || c == u'A') r.mode = RunMode::EndAtOnce;
    else if (c == u'S') r.mode = RunMode::ScreenSaver;
    else {
      r.mode = RunMode::Preview;
      r.previewHandle = wholeValue(m.captured(3), 0, std::numeric_limits<qint64>::max());
    }
    return r;
  }
  if (isHostFile && !trimmed.isEmpty() && isHostFile(trimmed)) {
    r.videoPath = trimmed;
    return r;
  }
  static const QStringList literals = {u"AVI="_s, u"/TIMR="_s, u"/BMP="_s, u"/TXT"_s, u"/BS"_s, u"/STRIP="_s,
                                       u"/PRINT"_s};
  const bool hasSwitch = std::any_of(literals.begin(), literals.end(),
                                     [&](const QString& l) { return trimmed.contains(l); });
  // A Windows path holds no "/": a text with one is a list of switches, unless it is a path of
  // this machine (it begins with "/" and holds none of the switches).
  if (!trimmed.contains(u'/') || (trimmed.startsWith(u'/') && !hasSwitch))
    r.videoPath = trimmed;
  else
    applyCatalogSwitches(r, arguments);
  return r;
}

}  // namespace player
