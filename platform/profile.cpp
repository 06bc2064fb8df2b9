#include "platform/profile.h"

#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sys/stat.h>

namespace platform::profile {
namespace {

using codepage::fromCp932;
using codepage::toCp932;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray trimBlanks(const QByteArray& b) {
  qsizetype s = 0, e = b.size();
  while (s < e && isBlank(b[s])) ++s;
  while (e > s && isBlank(b[e - 1])) --e;
  return b.mid(s, e - s);
}

bool sameName(const QByteArray& cp932Name, const QString& name) {
  return fromCp932(cp932Name).compare(name.trimmed(), Qt::CaseInsensitive) == 0;
}

// One line of the file, classified. Raw bytes keep the line as it stands (without its end).
struct Line {
  QByteArray raw;
  enum Kind { Other, Header, Entry } kind = Other;
  QByteArray name;   // section name or key, trimmed
  QByteArray value;  // entry value after '=', trimmed
  bool hasValue = false;
};

Line classify(const QByteArray& raw) {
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
    line.hasValue = true;
  }
  return line;
}

struct Lines {
  QList<Line> lines;
  bool endsWithNewline = true;
};

std::optional<QByteArray> readWhole(const QString& hostFile) {
  QFile f(hostFile);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  return f.readAll();
}

Lines split(const QByteArray& content) {
  Lines out;
  qsizetype start = 0;
  while (start < content.size()) {
    qsizetype nl = content.indexOf('\n', start);
    qsizetype end = nl < 0 ? content.size() : nl;
    qsizetype cut = (end > start && content[end - 1] == '\r') ? end - 1 : end;
    out.lines.append(classify(content.mid(start, cut - start)));
    if (nl < 0) {
      out.endsWithNewline = false;
      break;
    }
    start = nl + 1;
  }
  return out;
}

QByteArray stripQuotes(const QByteArray& v) {
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) return v.mid(1, v.size() - 2);
  return v;
}

// Index range [begin, end) of the entries of the first section named `section`; begin is the
// header's index, or -1 when there is no such section.
std::pair<qsizetype, qsizetype> findSection(const Lines& file, const QString& section) {
  for (qsizetype i = 0; i < file.lines.size(); ++i) {
    if (file.lines[i].kind != Line::Header || !sameName(file.lines[i].name, section)) continue;
    qsizetype j = i + 1;
    while (j < file.lines.size() && file.lines[j].kind != Line::Header) ++j;
    return {i, j};
  }
  return {-1, -1};
}

qsizetype findKey(const Lines& file, std::pair<qsizetype, qsizetype> range, const QString& key) {
  for (qsizetype i = range.first + 1; i < range.second; ++i)
    if (file.lines[i].kind == Line::Entry && sameName(file.lines[i].name, key)) return i;
  return -1;
}

bool isReadOnly(const QString& hostFile) {
  struct stat st {};
  if (::stat(QFile::encodeName(hostFile).constData(), &st) != 0) return false;
  return (st.st_mode & S_IWUSR) == 0;
}

bool save(const QString& hostFile, const Lines& file) {
  QByteArray out;
  for (qsizetype i = 0; i < file.lines.size(); ++i) {
    out += file.lines[i].raw;
    if (i + 1 < file.lines.size() || file.endsWithNewline) out += "\r\n";
  }
  QSaveFile f(hostFile);
  f.setDirectWriteFallback(false);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (f.write(out) != out.size()) {
    f.cancelWriting();
    return false;
  }
  return f.commit();
}

}  // namespace

int getString(const QString& hostFile, const QString& section, const QString& key,
              const QString& defaultValue, QString& out, int size) {
  QByteArray value;
  bool found = false;
  if (auto content = readWhole(hostFile)) {
    Lines file = split(*content);
    auto range = findSection(file, section);
    if (range.first >= 0) {
      qsizetype k = findKey(file, range, key);
      if (k >= 0) {
        value = stripQuotes(file.lines[k].value);
        found = true;
      }
    }
  }
  if (!found) {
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

QString getString(const QString& hostFile, const QString& section, const QString& key,
                  const QString& defaultValue, int size) {
  QString out;
  getString(hostFile, section, key, defaultValue, out, size);
  return out;
}

bool writeString(const QString& hostFile, const QString& section, const QString& key,
                 const std::optional<QString>& value) {
  QFileInfo info(hostFile);
  if (!info.absoluteDir().exists() || info.isDir()) return false;
  if (info.exists() && isReadOnly(hostFile)) return false;

  Lines file;
  if (info.exists()) {
    auto content = readWhole(hostFile);
    if (!content) return false;
    file = split(*content);
  }
  const QByteArray entry = toCp932(key.trimmed()) + '=' + (value ? toCp932(*value) : QByteArray());
  auto range = findSection(file, section);

  if (key.isEmpty()) {  // delete the section
    if (range.first < 0) return true;
    file.lines.remove(range.first, range.second - range.first);
    return save(hostFile, file);
  }
  if (range.first < 0) {
    if (!value) return true;
    if (!file.lines.isEmpty() && !file.endsWithNewline) file.endsWithNewline = true;
    file.lines.append(classify('[' + toCp932(section.trimmed()) + ']'));
    file.lines.append(classify(entry));
    file.endsWithNewline = true;
    return save(hostFile, file);
  }
  qsizetype k = findKey(file, range, key);
  if (k >= 0) {
    if (value) {
      // The key keeps the spelling it has in the file.
      file.lines[k] = classify(file.lines[k].name + '=' + toCp932(*value));
    } else {
      file.lines.remove(k);
    }
    return save(hostFile, file);
  }
  if (!value) return true;
  // A new key goes after the last non-empty line of its section.
  qsizetype at = range.second;
  while (at - 1 > range.first && file.lines[at - 1].kind == Line::Other &&
         trimBlanks(file.lines[at - 1].raw).isEmpty())
    --at;
  if (at == file.lines.size()) file.endsWithNewline = true;
  file.lines.insert(at, classify(entry));
  return save(hostFile, file);
}

}  // namespace platform::profile
