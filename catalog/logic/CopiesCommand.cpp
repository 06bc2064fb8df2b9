/*
 * Turns a --copies or --single request into tab-separated lines read from the fingerprint index.
 * The arguments are checked before the index is loaded, then nicknames are collected from
 * Disk_Ent.ini, and both branches print through one lambda that takes an index id. Records go to
 * out and messages to err, so a script reading out gets records only.
 */
#include "catalog/logic/CopiesCommand.h"

#include "catalog/logic/DiskRegistry.h"
#include "catalog/store/PrintIndex.h"
#include "common/File_Manage.h"
#include "common/VideoTypes.h"
#include "platform/paths.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace catalog {

namespace fp = common::fingerprint;
using store::PrintIndex;

namespace {

const QString kCopies = u"--copies"_s;
const QString kSingle = u"--single"_s;

// One field of a line: a tab or a line break in a name would break the line.
QString field(QString text) {
  text.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
  return text;
}

}  // namespace

bool isCopiesCommand(const QStringList& arguments) {
  return !arguments.isEmpty() && (arguments.first() == kCopies || arguments.first() == kSingle);
}

int runCopiesCommand(const QStringList& arguments, const CopiesSetting& setting, QTextStream& out,
                     QTextStream& err) {
  const bool copies = !arguments.isEmpty() && arguments.first() == kCopies;
  // The count includes the option itself: --copies needs exactly 2 entries, --single takes 1 or 2.
  if (!isCopiesCommand(arguments) || (copies ? arguments.size() != 2 : arguments.size() > 2)) {
    err << u"使い方: --copies WINDOWS_PATH | --single [SERIAL]"_s << Qt::endl;
    return 2;
  }
  const QString catalogHost = platform::paths::toHost(setting.catalogFolder);
  const auto index = PrintIndex::fromCatalog(catalogHost, setting.section, setting.cacheHost);
  if (setting.catalogFolder.isEmpty() || !index) {
    err << u"カタログ『"_s << setting.catalogFolder << u"』を読めません"_s << Qt::endl;
    return 1;
  }
  QHash<QString, QString> nicknames;
  // Keys are upper-cased here and again at the lookup, so the letter case of a serial in the ini
  // does not matter. A serial listed twice keeps its last nickname.
  for (const RegisteredDisk& d : registeredDisks(setting.catalogFolder + u"Disk_Ent.ini"_s))
    nicknames.insert(d.serial.toUpper(), d.nickname);
  auto line = [&](int id, const QString& tail) {
    const PrintIndex::Video& v = index->video(id);
    const QString drive = common::Serial_To_Drive(v.serial, 0);
    const QString path = (drive.isEmpty() ? QString() : drive.left(1) + u':') + v.folder + v.base;
    out << field(v.serial) << u'\t' << field(nicknames.value(v.serial.toUpper())) << u'\t' << field(path);
    // Without a tail the tab goes too: --single lines have three fields, --copies lines four.
    if (!tail.isEmpty()) out << u'\t' << tail;
    out << u'\n';
  };

  if (copies) {
    const QString path = arguments[1];
    const qsizetype slash = path.lastIndexOf(u'\\');
    // The size test comes first because path[1] needs it; slash < 2 also catches the -1 of a path
    // without a backslash.
    if (path.size() < 3 || path[1] != u':' || slash < 2) {
      err << u"『"_s << path << u"』はWindowsのパスではありません"_s << Qt::endl;
      return 2;
    }
    const QString serial = common::Get_Volume_Serial(path.left(1));
    // The folder keeps both its backslashes, as the index holds it: "E:\MOVIES\a.avi" has slash 9,
    // so mid(2, 8) gives "\MOVIES\"; a file in the root gives "\".
    const QString folder = path.mid(2, slash - 1);
    const QString base = common::baseOfName(path.mid(slash + 1));
    int id = index->find(serial, folder, base);
    // Runs only when the exact lookup missed, and stops at the first match because id is then no
    // longer negative.
    for (int i = 0; id < 0 && i < index->size(); ++i) {  // Windows paths know no letter case
      const PrintIndex::Video& v = index->video(i);
      if (v.serial.compare(serial, Qt::CaseInsensitive) == 0 && v.folder.compare(folder, Qt::CaseInsensitive) == 0 &&
          v.base.compare(base, Qt::CaseInsensitive) == 0)
        id = i;
    }
    if (serial.isEmpty() || id < 0) {
      err << u"『"_s << path << u"』の指紋はカタログにありません"_s << Qt::endl;
      return 1;
    }
    for (const PrintIndex::Copy& c : index->copiesOf(id)) line(c.id, fp::matchName(c.match));
  } else {
    const QString serial = arguments.size() == 2 ? arguments[1] : QString();
    for (int id = 0; id < index->size(); ++id) {
      if (!serial.isEmpty() && index->video(id).serial.compare(serial, Qt::CaseInsensitive) != 0) continue;
      if (!index->hasCopyElsewhere(id)) line(id, {});
    }
  }
  out.flush();
  return 0;
}

}  // namespace catalog
