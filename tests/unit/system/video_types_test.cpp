// The kinds of video a setting names, and the names that share a base.
#include "common/VideoTypes.h"

#include <QFile>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace common;
using namespace Qt::Literals::StringLiterals;

TEST(VideoTypes, SettingTable) {
  const QStringList fallback = {u"AVI"_s, u"MPG"_s};
  struct Row {
    QString setting;
    QStringList types;
    QStringList refused;
  };
  const Row rows[] = {
      {u""_s, fallback, {}},
      {u"   \t "_s, fallback, {}},
      {u"AVI MP4 MKV"_s, {u"AVI"_s, u"MP4"_s, u"MKV"_s}, {}},
      {u"  avi\tmp4   webm  "_s, {u"AVI"_s, u"MP4"_s, u"WEBM"_s}, {}},
      {u".mov .TS"_s, {u"MOV"_s, u"TS"_s}, {}},
      {u"AVI avi .Avi mp4 MP4"_s, {u"AVI"_s, u"MP4"_s}, {}},
      {u"*"_s, fallback, {u"*"_s}},
      {u"*.avi mp4"_s, {u"MP4"_s}, {u"*.avi"_s}},
      {u"../x a/b c\\d ts"_s, {u"TS"_s}, {u"../x"_s, u"a/b"_s, u"c\\d"_s}},
      {u"m?v [ab] tar.gz . .."_s, fallback, {u"m?v"_s, u"[ab]"_s, u"tar.gz"_s, u"."_s, u".."_s}},
      {u"ｍｐ４ mpeg toolongname"_s, {u"MPEG"_s}, {u"ｍｐ４"_s, u"toolongname"_s}},
      {u"avi\nmp4"_s, {u"AVI"_s, u"MP4"_s}, {}},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(videoTypes(r.setting, fallback), r.types) << r.setting.toStdString();
    EXPECT_EQ(parseVideoTypes(r.setting).refused, r.refused) << r.setting.toStdString();
  }
  EXPECT_EQ(videoTypesText({u"AVI"_s, u"MP4"_s}), u"AVI MP4"_s);
  // What the text of a list reads back as is the list.
  EXPECT_EQ(videoTypes(videoTypesText(kNewVideoTypes), fallback), kNewVideoTypes);
}

TEST(VideoTypes, NamesAndPatterns) {
  const QStringList types = {u"AVI"_s, u"MP4"_s, u"WEBM"_s, u"TS"_s};
  EXPECT_EQ(videoPattern(types), u"*.avi;*.mp4;*.webm;*.ts"_s);
  struct Row {
    QString name;
    bool video;
  };
  const Row rows[] = {
      {u"a.avi"_s, true},      {u"A.AVI"_s, true},       {u"C:\\x\\b.Mp4"_s, true},
      {u"clip.webm"_s, true},  {u"rec.TS"_s, true},      {u"a.mkv"_s, false},
      {u"avi"_s, false},       {u"a.avi.txt"_s, false},  {u"a.tsx"_s, false},
      {u"x.ts\\y"_s, false},   {u"a."_s, false},
  };
  for (const Row& r : rows) EXPECT_EQ(isVideoFile(r.name, types), r.video) << r.name.toStdString();
  EXPECT_EQ(baseOfName(u"clip.webm"_s), u"clip"_s);
  EXPECT_EQ(baseOfName(u"a.b.ts"_s), u"a.b"_s);
  EXPECT_EQ(baseOfName(u"noext"_s), u"noext"_s);
  EXPECT_EQ(baseOfName(u"dir.x\\noext"_s), u"dir.x\\noext"_s);
}

TEST(VideoTypes, SameBaseGroups) {
  const QList<QStringList> groups =
      sameBaseGroups({u"A.avi"_s, u"b.mp4"_s, u"a.MP4"_s, u"Clip.avi"_s, u"clip.avi"_s, u"c.ts"_s, u"C.webm"_s});
  ASSERT_EQ(groups.size(), 2);
  EXPECT_EQ(groups[0], (QStringList{u"A.avi"_s, u"a.MP4"_s}));
  EXPECT_EQ(groups[1], (QStringList{u"c.ts"_s, u"C.webm"_s}));
  // Two spellings of one kind are two videos with their own side files, not a clash.
  EXPECT_TRUE(sameBaseGroups({u"Clip.avi"_s, u"clip.avi"_s}).isEmpty());
  EXPECT_TRUE(sameBaseReport({}).isEmpty());
  const QString report = sameBaseReport(groups);
  EXPECT_TRUE(report.contains(u"A.avi、a.MP4"_s));
  EXPECT_TRUE(report.contains(u"c.ts、C.webm"_s));
}

namespace {
QByteArray desktopFile(const char* name) {
  QFile f(QStringLiteral(DESKTOP_DIR "/") + QLatin1String(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// The MIME types of an entry's MimeType line.
QStringList entryMimeTypes(const char* name) {
  for (const QByteArray& line : desktopFile(name).split('\n'))
    if (line.startsWith("MimeType="))
      return QString::fromUtf8(line.mid(9)).split(u';', Qt::SkipEmptyParts);
  return {};
}
}  // namespace

// What the desktop is told, from the one table: the entry that opens files and the AppStream
// data name the kinds the player takes as installed (a file of another kind would be refused
// until the user adds it to the setting); the file managers' thumbnailer, which takes no
// setting, names every kind the player knows. Each kind's MIME type is one the desktop's MIME
// database gives its extension.
TEST(VideoTypes, DesktopFilesNameEveryKnownKind) {
  const QStringList known = knownVideoTypes();
  for (const QString& kind : kPlayerVideoTypes + kNewVideoTypes) EXPECT_TRUE(known.contains(kind)) << kind.toStdString();
  EXPECT_EQ(QStringList(known).removeDuplicates(), 0);
  EXPECT_EQ(videoMimeTypes({u"avi"_s, u"Mp4"_s, u"AVI"_s, u"XYZ"_s}),
            (QStringList{u"video/x-msvideo"_s, u"video/avi"_s, u"video/msvideo"_s, u"video/mp4"_s}));
  EXPECT_EQ(videoMimeTypes({u"MPG"_s, u"MPEG"_s}), QStringList{u"video/mpeg"_s});

  // A first start takes every kind the device plays: the player's entry offers them all.
  const QStringList mimes = videoMimeTypes(known);
  EXPECT_EQ(entryMimeTypes("org.quorvix.Quorvix.desktop"), mimes);
  EXPECT_EQ(entryMimeTypes("quorvix.thumbnailer"), videoMimeTypes(known));
  QStringList provided;
  const QRegularExpression mediatype(u"<mediatype>([^<]*)</mediatype>"_s);
  for (auto m = mediatype.globalMatch(QString::fromUtf8(desktopFile("org.quorvix.Quorvix.metainfo.xml")));
       m.hasNext();)
    provided << m.next().captured(1);
  EXPECT_EQ(provided, mimes);

  const QMimeDatabase db;
  for (const QString& kind : known) {
    const QStringList own = videoMimeTypes({kind});
    EXPECT_FALSE(own.isEmpty()) << kind.toStdString();
    bool named = false;
    for (const QMimeType& t : db.mimeTypesForFileName(u"clip."_s + kind.toLower())) {
      const QStringList names = t.aliases() << t.name();
      for (const QString& name : names) named = named || own.contains(name);
    }
    EXPECT_TRUE(named) << kind.toStdString();
  }
}
