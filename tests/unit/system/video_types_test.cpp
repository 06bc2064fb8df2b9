// The kinds of video a setting names, and the names that share a base.
#include "common/VideoTypes.h"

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
