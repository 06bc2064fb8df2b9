#include "platform/profile.h"

#include "platform/codepage.h"
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::profile {
namespace {

using codepage::fromCp932;
using codepage::toCp932;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The line rules of Document::classify on a piece of the content, without copies.
QByteArrayView trimView(QByteArrayView b) {
  qsizetype s = 0, e = b.size();
  while (s < e && isBlank(b[s])) ++s;
  while (e > s && isBlank(b[e - 1])) --e;
  return b.sliced(s, e - s);
}

QByteArray trimBlanks(const QByteArray& b) { return trimView(b).toByteArray(); }

// Names asked for are trimmed as the file's names are: of blanks and tabs only, so that every
// key the file lists (one beginning with a stray carriage return, say) can be asked for.
QStringView trimBlanks(QStringView name) {
  while (!name.isEmpty() && (name.front() == u' ' || name.front() == u'\t')) name = name.sliced(1);
  while (!name.isEmpty() && (name.back() == u' ' || name.back() == u'\t')) name.chop(1);
  return name;
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// A file's name against a wanted name already known to be trimmed plain ASCII.
bool sameAscii(QByteArrayView cp932Name, QStringView wanted) {
  if (cp932Name.size() != wanted.size()) return false;
  for (qsizetype i = 0; i < wanted.size(); ++i) {
    const char a = cp932Name[i];
    const char b = char(wanted[i].unicode());
    if (a != b && asciiLower(a) != asciiLower(b)) return false;
  }
  return true;
}

// The wanted name trimmed, when it is plain ASCII (without "\\"). Most section and key names
// asked for are; CP932 keeps ASCII as it is and no other of its characters folds to an ASCII
// letter, so such a name is compared on the bytes, without decoding every line's name on the
// way to it.
std::optional<QStringView> asciiName(const QString& name) {
  const QStringView wanted = trimBlanks(QStringView(name));
  for (QChar c : wanted)
    if (c.unicode() >= 0x80 || c == u'\\') return std::nullopt;
  return wanted;
}

bool sameName(const QByteArray& cp932Name, const QString& name) {
  if (const std::optional<QStringView> ascii = asciiName(name)) return sameAscii(cp932Name, *ascii);
  return fromCp932(cp932Name).compare(trimBlanks(QStringView(name)), Qt::CaseInsensitive) == 0;
}

QByteArrayView stripQuotes(QByteArrayView v) {
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) return v.sliced(1, v.size() - 2);
  return v;
}

QByteArray stripQuotes(const QByteArray& v) { return stripQuotes(QByteArrayView(v)).toByteArray(); }

// Document::value's search, line by line over the bytes: lines end at LF, one CR before it (or
// at the end) is cut; the first header of the name opens the section, the next header of any
// name ends it; the first entry of the key in it gives the value.
std::optional<QByteArray> scanValue(QByteArrayView content, QStringView section, QStringView key) {
  const char* p = content.data();
  const char* const end = p + content.size();
  bool inSection = false;
  while (p < end) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
    const char* lineEnd = nl ? nl : end;
    if (lineEnd > p && lineEnd[-1] == '\r') --lineEnd;
    const QByteArrayView t = trimView(QByteArrayView(p, lineEnd - p));
    if (!t.isEmpty()) {
      if (t[0] == '[') {
        if (inSection) return std::nullopt;  // only the first section of the name counts
        const qsizetype close = t.indexOf(']');
        inSection = sameAscii(trimView(t.sliced(1, (close < 0 ? t.size() : close) - 1)), section);
      } else if (inSection) {
        const qsizetype eq = t.indexOf('=');
        if (sameAscii(eq < 0 ? t : trimView(t.first(eq)), key))
          return (eq < 0 ? QByteArrayView() : stripQuotes(trimView(t.sliced(eq + 1)))).toByteArray();
      }
    }
    if (!nl) break;
    p = nl + 1;
  }
  return std::nullopt;
}

// ---- the cache of parsed files ----

using files::Stamp;

std::optional<Stamp> stampOf(const QString& hostFile) {
  struct stat st {};
  if (::stat(QFile::encodeName(hostFile).constData(), &st) != 0 || !S_ISREG(st.st_mode))
    return std::nullopt;
  return files::stampOf(st);
}

std::atomic<qint64> settleNs{3'000'000'000};

bool settled(const Stamp& s) { return files::settled(s, settleNs); }

struct CacheEntry {
  Stamp stamp;
  std::shared_ptr<const Document> doc;
  quint64 used = 0;
};

struct Cache {
  std::mutex lock;
  QHash<QString, CacheEntry> entries;
  quint64 tick = 0;
};

Cache& cache() {
  static Cache c;
  return c;
}

bool ownerWriteBitClear(const QString& hostFile) {
  struct stat st {};
  if (::stat(QFile::encodeName(hostFile).constData(), &st) != 0) return false;
  return (st.st_mode & S_IWUSR) == 0;
}

// The whole file; nullopt when it cannot be read, *missing set when it does not exist. Plain
// open and read: the catalog reads thousands of these small files in one search.
std::optional<QByteArray> readWhole(const QString& hostFile, bool* missing) {
  *missing = false;
  const int fd = ::open(QFile::encodeName(hostFile).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *missing = errno == ENOENT || errno == ENOTDIR;
    return std::nullopt;
  }
  QByteArray out;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    out.append(buffer, n);
  }
  ::close(fd);
  return out;
}

}  // namespace

// ---- Document: reading ----

Document::Line Document::classify(const QByteArray& raw) {
  Line line;
  line.raw = raw;
  QByteArray t = trimBlanks(raw);
  if (t.isEmpty()) return line;
  if (t.startsWith('[')) {
    qsizetype close = t.indexOf(']');
    line.kind = Line::Header;
    line.name = trimBlanks(t.mid(1, close < 0 ? -1 : close - 1));
    return line;
  }
  line.kind = Line::Entry;
  qsizetype eq = t.indexOf('=');
  if (eq < 0) {
    line.name = t;
  } else {
    line.name = trimBlanks(t.left(eq));
    line.value = trimBlanks(t.mid(eq + 1));
  }
  return line;
}

void Document::parse(const QByteArray& content) {
  lines_.clear();
  endsWithNewline_ = true;
  endsWithReturn_ = false;
  qsizetype start = 0;
  while (start < content.size()) {
    qsizetype nl = content.indexOf('\n', start);
    qsizetype end = nl < 0 ? content.size() : nl;
    qsizetype cut = (end > start && content[end - 1] == '\r') ? end - 1 : end;
    lines_.append(classify(content.mid(start, cut - start)));
    if (nl < 0) {
      endsWithNewline_ = false;
      endsWithReturn_ = cut < end;
      break;
    }
    start = nl + 1;
  }
}

bool Document::load(const QString& hostFile) {
  hostFile_ = hostFile;
  modified_ = false;
  lines_.clear();
  endsWithNewline_ = true;
  endsWithReturn_ = false;
  bool missing = false;
  auto content = readWhole(hostFile, &missing);
  if (!content) return missing;
  parse(*content);
  return true;
}

void Document::loadContent(const QByteArray& content) {
  hostFile_.clear();
  modified_ = false;
  parse(content);
}

std::shared_ptr<const Document> Document::cached(const QString& hostFile) {
  auto& c = cache();
  const auto before = stampOf(hostFile);
  if (before) {
    std::lock_guard g(c.lock);
    auto it = c.entries.find(hostFile);
    if (it != c.entries.end()) {
      if (it->stamp == *before) {
        it->used = ++c.tick;
        return it->doc;
      }
      c.entries.erase(it);
    }
  }
  auto doc = std::make_shared<Document>();
  doc->load(hostFile);
  // Kept only when the file did not change while it was read.
  if (before && settled(*before) && stampOf(hostFile) == before) {
    std::lock_guard g(c.lock);
    if (c.entries.size() >= kCacheEntries) {
      auto oldest = c.entries.begin();
      for (auto it = c.entries.begin(); it != c.entries.end(); ++it)
        if (it->used < oldest->used) oldest = it;
      c.entries.erase(oldest);
    }
    c.entries.insert(hostFile, CacheEntry{*before, doc, ++c.tick});
  }
  return doc;
}

void Document::setCacheSettleTime(std::chrono::milliseconds time) {
  settleNs = std::chrono::duration_cast<std::chrono::nanoseconds>(time).count();
}

void Document::forget(const QString& hostFile) {
  auto& c = cache();
  std::lock_guard g(c.lock);
  c.entries.remove(hostFile);
}

// Index range [begin, end) of the entries of the first section named `section`; begin is the
// header's index, or -1 when there is no such section.
std::pair<qsizetype, qsizetype> Document::findSection(const QString& section) const {
  for (qsizetype i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind != Line::Header || !sameName(lines_[i].name, section)) continue;
    qsizetype j = i + 1;
    while (j < lines_.size() && lines_[j].kind != Line::Header) ++j;
    return {i, j};
  }
  return {-1, -1};
}

qsizetype Document::findKey(std::pair<qsizetype, qsizetype> range, const QString& key) const {
  for (qsizetype i = range.first + 1; i < range.second; ++i)
    if (lines_[i].kind == Line::Entry && sameName(lines_[i].name, key)) return i;
  return -1;
}

std::optional<QString> Document::value(const QString& section, const QString& key) const {
  const auto range = findSection(section);
  if (range.first < 0) return std::nullopt;
  const qsizetype k = findKey(range, key);
  if (k < 0) return std::nullopt;
  return fromCp932(stripQuotes(lines_[k].value));
}

std::optional<QByteArray> Document::valueIn(QByteArrayView content, const QString& section, const QString& key) {
  const std::optional<QStringView> s = asciiName(section), k = asciiName(key);
  if (s && k) return scanValue(content, *s, *k);
  Document doc;
  doc.loadContent(content.toByteArray());
  const auto range = doc.findSection(section);
  const qsizetype at = range.first < 0 ? -1 : doc.findKey(range, key);
  if (at < 0) return std::nullopt;
  return stripQuotes(doc.lines_[at].value);
}

int Document::getString(const QString& section, const QString& key, const QString& defaultValue,
                        QString& out, int size) const {
  QByteArray value;
  const auto range = findSection(section);
  const qsizetype k = range.first < 0 ? -1 : findKey(range, key);
  if (k >= 0) {
    value = stripQuotes(lines_[k].value);
  } else {
    QString def = defaultValue;
    while (!def.isEmpty() && (def.back() == u' ' || def.back() == u'\t')) def.chop(1);
    value = toCp932(def);
  }
  QByteArray cut = codepage::cutBytes(value, size - 1);
  qsizetype nul = cut.indexOf('\0');
  if (nul >= 0) cut.truncate(nul);
  out = fromCp932(cut);
  return static_cast<int>(cut.size());
}

QString Document::getString(const QString& section, const QString& key,
                            const QString& defaultValue, int size) const {
  QString out;
  getString(section, key, defaultValue, out, size);
  return out;
}

QStringList Document::sections() const {
  QStringList names;
  for (const Line& line : lines_) {
    if (line.kind != Line::Header) continue;
    const QString name = fromCp932(line.name);
    if (!names.contains(name, Qt::CaseInsensitive)) names.append(name);
  }
  return names;
}

QStringList Document::keys(const QString& section) const {
  QStringList names;
  const auto range = findSection(section);
  for (qsizetype i = range.first + 1; range.first >= 0 && i < range.second; ++i)
    if (lines_[i].kind == Line::Entry) names.append(fromCp932(lines_[i].name));
  return names;
}

// ---- Document: changing and saving ----

QString refusal(const QString& section, const QString& key, const QString& value) {
  auto breaks = [](const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
  };
  if (breaks(section) || breaks(key) || breaks(value))
    return QStringLiteral("改行やNUL文字を含む設定は書き込めません（セクション［") + section +
           QStringLiteral("］キー「") + key + QStringLiteral("」）。");
  if (section.contains(QLatin1Char(']')))
    return QStringLiteral("セクション名［") + section + QStringLiteral("］は書き込めません。");
  if (key.contains(QLatin1Char('=')))
    return QStringLiteral("キー名「") + key + QStringLiteral("」は書き込めません。");
  return QString();
}

bool Document::setString(const QString& section, const QString& key, const QString& value) {
  if (!refusal(section, key, value).isEmpty()) return false;
  const QByteArray entry = toCp932(trimBlanks(QStringView(key)).toString()) + '=' + toCp932(value);
  const auto range = findSection(section);
  modified_ = true;
  if (range.first < 0) {
    lines_.append(classify('[' + toCp932(trimBlanks(QStringView(section)).toString()) + ']'));
    lines_.append(classify(entry));
    endsWithNewline_ = true;
    return true;
  }
  const qsizetype k = findKey(range, key);
  if (k >= 0) {  // the key keeps the spelling it has in the file
    lines_[k] = classify(lines_[k].name + '=' + toCp932(value));
    return true;
  }
  qsizetype at = range.second;
  while (at - 1 > range.first && lines_[at - 1].kind == Line::Other &&
         trimBlanks(lines_[at - 1].raw).isEmpty())
    --at;
  if (at == lines_.size()) endsWithNewline_ = true;
  lines_.insert(at, classify(entry));
  return true;
}

void Document::removeKey(const QString& section, const QString& key) {
  const auto range = findSection(section);
  const qsizetype k = range.first < 0 ? -1 : findKey(range, key);
  if (k < 0) return;
  lines_.remove(k);
  modified_ = true;
}

void Document::removeSection(const QString& section) {
  const auto range = findSection(section);
  if (range.first < 0) return;
  lines_.remove(range.first, range.second - range.first);
  modified_ = true;
}

bool Document::canWrite(const QString& hostFile) {
  const QFileInfo info(hostFile);
  if (hostFile.isEmpty() || !info.absoluteDir().exists() || info.isDir()) return false;
  return !(info.exists() && ownerWriteBitClear(hostFile));
}

bool Document::save(const QString& hostFile) {
  const QString target = hostFile.isEmpty() ? hostFile_ : hostFile;
  if (!canWrite(target)) return false;
  QByteArray out;
  for (qsizetype i = 0; i < lines_.size(); ++i) {
    out += lines_[i].raw;
    if (i + 1 < lines_.size() || endsWithNewline_) out += "\r\n";
    else if (endsWithReturn_) out += '\r';
  }
  forget(target);
  const bool ok = files::replaceFile(target, out);
  forget(target);  // a reader may have kept the old file while it was replaced
  if (!ok) return false;
  if (target == hostFile_) modified_ = false;
  return true;
}

// ---- one key at a time ----

int getString(const QString& hostFile, const QString& section, const QString& key,
              const QString& defaultValue, QString& out, int size) {
  return Document::cached(hostFile)->getString(section, key, defaultValue, out, size);
}

QString getString(const QString& hostFile, const QString& section, const QString& key,
                  const QString& defaultValue, int size) {
  QString out;
  getString(hostFile, section, key, defaultValue, out, size);
  return out;
}

bool writeString(const QString& hostFile, const QString& section, const QString& key,
                 const std::optional<QString>& value) {
  if (!Document::canWrite(hostFile)) return false;
  Document doc;
  if (!doc.load(hostFile)) return false;
  if (key.isEmpty()) doc.removeSection(section);
  else if (!value) doc.removeKey(section, key);
  else if (!doc.setString(section, key, *value)) return false;
  return !doc.isModified() || doc.save();
}

}  // namespace platform::profile
