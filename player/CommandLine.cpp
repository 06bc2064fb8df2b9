/*
 * Turns the program's argument text into one StartRequest. Text that isHostFile accepts as a whole
 * is taken first, then a two-character mode switch, then a plain path without any slash. What is
 * left is read as catalog switches, which are searched for one by one and fill fields of the same
 * request.
 */
#include "player/CommandLine.h"

#include "player/Numbers.h"

using namespace Qt::Literals::StringLiterals;

namespace player {
namespace {

// Value of a switch: from behind its literal to the next "/" (or the end), trimmed.
std::optional<QString> switchValue(const QString& text, const QString& literal) {
  const int at = text.indexOf(literal);  // case-sensitive, as the catalog writes them
  if (at < 0) return std::nullopt;
  const int from = at + literal.size();
  const int slash = text.indexOf(u'/', from);
  // The value ends at the next slash, so it cannot hold one itself: "/TIMR=5 /BMP=a.bmp" gives "5"
  // for "/TIMR=".
  return text.mid(from, slash < 0 ? -1 : slash - from).trimmed();
}

void applySizeSwitch(StartRequest& r, const QString& value) {
  if (value.startsWith(u'=') || value.startsWith(u'>')) {
    r.sizeChoice = value.startsWith(u'=') ? 1 : 2;
    // "=320x240" gives choice 1 and the text "320x240"; without an "x" the choice is set but the
    // text stays as it was.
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
  // Relies on the thumbnail flag that "/BMP=" sets just above, so this test has to come after it.
  if (r.thumbnail && text.contains(QStringLiteral("/TXT"))) r.textInfo = true;
  if (auto v = switchValue(text, QStringLiteral("/BS"))) applySizeSwitch(r, *v);
}

}  // namespace

StartRequest parseCommandLine(const QString& arguments,
                              const std::function<bool(const QString&)>& isHostFile) {
  StartRequest r;
  const QString trimmed = arguments.trimmed();
  // Checked before the switches because a host path may itself begin with "/" and would be taken
  // for one.
  if (isHostFile && !trimmed.isEmpty() && isHostFile(trimmed)) {
    r.videoPath = trimmed;
    return r;
  }
  const QString head = arguments.left(2).toUpper();
  if (head == u"/C"_s) {
    r.mode = RunMode::SaverSettings;
  } else if (head == u"/W"_s || head == u"/A"_s) {
    r.mode = RunMode::EndAtOnce;
  } else if (head == u"/P"_s) {
    r.mode = RunMode::Preview;
    // Skips "/P" and one separator: "/P 1234" leaves "1234".
    r.previewHandle = static_cast<qint64>(textValue(arguments.mid(3)));
  } else if (head == u"/S"_s) {
    r.mode = RunMode::ScreenSaver;
  } else if (!arguments.contains(u'/')) {
    r.videoPath = trimmed;
  } else {
    applyCatalogSwitches(r, arguments);
  }
  return r;
}

}  // namespace player
