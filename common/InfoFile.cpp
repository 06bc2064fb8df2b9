/*
 * Moves the values of one settings section between a file and an Info. Reading loads a profile
 * Document and lets infoOf pick out the values; parse does the same for content already in memory.
 * The write functions hand their edit to change, which loads the file, applies the edit and saves
 * once, so other content passes through the same Document. One table pairs keys with members and
 * drives both directions for the technical values. These stay text and become numbers only when
 * asked for.
 */
#include "common/InfoFile.h"

#include "platform/paths.h"
#include "platform/profile.h"

#include <QFileInfo>
#include <array>
#include <cmath>

namespace common::info {
namespace {

// The size must match the rows: a larger one would leave an entry with a null member pointer,
// which the loops below would then use.
const std::array<TechnicalField, 10> kTechnicalFields{{
    {kTimes, &Technical::times},
    {kPicSize, &Technical::picSize},
    {kFrames, &Technical::frames},
    {kFrameRate, &Technical::frameRate},
    {kFileSize, &Technical::fileSize},
    {kDate, &Technical::date},
    {kCodec, &Technical::codec},
    {kAudioRate, &Technical::audioRate},
    {kAudioChannels, &Technical::audioChannels},
    {kAudioBits, &Technical::audioBits},
}};

double numberOf(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  return ok && std::isfinite(v) ? v : 0;
}

// A missing key and an empty value both end up as empty text.
Info infoOf(const platform::profile::Document& doc) {
  Info info;
  auto get = [&doc](const QString& key) { return doc.value(kSection, key).value_or(QString()); };
  for (const TechnicalField& f : kTechnicalFields) info.technical.*f.member = get(f.key);
  info.mark = get(kMark);
  info.comment = get(kComment);
  return info;
}

Written failed(const QString& windowsFile) {
  return {false, QStringLiteral("『") + windowsFile + QStringLiteral("』が書き込めません。")};
}

// One load, the changes, one save. A refused value leaves the file as it was and says why.
template <typename Change>
Written change(const QString& windowsFile, Change&& apply) {
  const QString host = platform::paths::toHost(windowsFile);
  if (host.isEmpty() || !platform::profile::Document::canWrite(host)) return failed(windowsFile);
  platform::profile::Document doc;
  if (!doc.load(host)) return failed(windowsFile);
  // Returns an empty string on success, otherwise the reason for the refusal. The edits passed to
  // change hand this result back.
  auto set = [&doc](const QString& key, const QString& value) -> QString {
    if (doc.setString(kSection, key, value)) return QString();
    return platform::profile::refusal(kSection, key, value);
  };
  // The edits so far exist only in doc, so returning before save drops them all, including those
  // already accepted.
  if (const QString why = apply(doc, set); !why.isEmpty()) return {false, why};
  if (!doc.save(host)) return failed(windowsFile);
  return {true, {}};
}

}  // namespace

// The text is parsed on each call. Test for 0 before dividing by one of these.
double Technical::seconds() const { return numberOf(times); }
double Technical::frameCount() const { return numberOf(frames); }
double Technical::framesPerSecond() const { return numberOf(frameRate); }
double Technical::bytes() const { return numberOf(fileSize); }
double Technical::audioSampleRate() const { return numberOf(audioRate); }
double Technical::audioBitCount() const { return numberOf(audioBits); }

std::span<const TechnicalField> technicalFields() { return kTechnicalFields; }

ReadResult readHost(const QString& hostFile) {
  ReadResult r;
  const QFileInfo fi(hostFile);
  // A link whose target is gone does not "exist" but is still a link; it passes this test and is
  // reported as Unreadable, not Missing.
  if (hostFile.isEmpty() || (!fi.exists() && !fi.isSymLink())) return r;  // Missing
  platform::profile::Document doc;
  if (!fi.isFile() || !doc.load(hostFile)) {
    r.status = ReadStatus::Unreadable;
    return r;
  }
  r.status = ReadStatus::Read;
  r.info = infoOf(doc);
  return r;
}

ReadResult read(const QString& windowsFile) { return readHost(platform::paths::toHost(windowsFile)); }

Info parse(const QByteArray& content) {
  platform::profile::Document doc;
  doc.loadContent(content);
  return infoOf(doc);
}

// Looks the comment up in the raw content and returns bytes, without filling an Info. No comment
// gives an empty array.
QByteArray commentBytes(QByteArrayView content) {
  return platform::profile::Document::valueIn(content, kSection, kComment).value_or(QByteArray());
}

// Every field in the table is passed on, empty ones too, so the caller needs a completely filled
// Technical. The first refusal ends the loop and nothing is saved.
Written writeTechnical(const QString& windowsFile, const Technical& technical) {
  return change(windowsFile, [&technical](platform::profile::Document&, auto& set) {
    for (const TechnicalField& f : kTechnicalFields)
      if (QString why = set(f.key, technical.*f.member); !why.isEmpty()) return why;
    return QString();
  });
}

Written writeMark(const QString& windowsFile, const QString& mark) {
  return change(windowsFile, [&mark](platform::profile::Document&, auto& set) { return set(kMark, mark); });
}

Written writeComment(const QString& windowsFile, const QString& comment) {
  return change(windowsFile, [&comment](platform::profile::Document&, auto& set) { return set(kComment, comment); });
}

// Adds word after a slash: "a" and "b" give "a/b". With no old comment the result is "b", or "/b"
// when alwaysSlash is set. The old text comes from the same loaded document that is then saved.
Written appendComment(const QString& windowsFile, const QString& word, bool alwaysSlash) {
  return change(windowsFile, [&](platform::profile::Document& doc, auto& set) {
    const QString old = doc.value(kSection, kComment).value_or(QString());
    return set(kComment, old.isEmpty() && !alwaysSlash ? word : old + QLatin1Char('/') + word);
  });
}

}  // namespace common::info
