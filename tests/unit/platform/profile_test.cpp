#include "platform/profile.h"

#include "platform/codepage.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <thread>

using platform::codepage::fromCp932;
using platform::codepage::toCp932;
using namespace platform::profile;

namespace {

QString u(const char16_t* s) { return QString::fromUtf16(s); }

class Profile : public ::testing::Test {
 protected:
  testsupport::SandBoxDir box;
  QString ini(const QByteArray& content) { return box.write("a.ini", content); }
  QByteArray bytes() { return box.read("a.ini"); }
};

struct ReadRow {
  int line;
  const char* file;
  const char16_t* section;
  const char16_t* key;
  const char16_t* def;
  int size;
  const char16_t* expected;
  int returned;
};

TEST_F(Profile, ReaderBehaviourTable) {
  const ReadRow rows[] = {
      {1, "[s]\r\nk=v\r\n", u"s", u"k", u"", 250, u"v", 1},
      {2, "[S]\r\nK=v\r\n", u"s", u"k", u"", 250, u"v", 1},                  // case of names
      {3, "  [ s ] tail\r\n  k  =  v w  \r\n", u"s", u"k", u"", 250, u"v w", 3},  // trimming
      {4, "[s]\r\nk=\r\n", u"s", u"k", u"", 250, u"", 0},                    // empty value
      {5, "[s]\r\nk=\r\n", u"s", u"k", u"dflt", 250, u"", 0},                // present beats default
      {6, "[s]\r\nx=v\r\n", u"s", u"k", u"dflt  ", 250, u"dflt", 4},         // default trimmed at end
      {7, "[t]\r\nk=v\r\n", u"s", u"k", u"", 250, u"", 0},                   // other section
      {8, "[s]\r\nk=\"quoted \"\r\n", u"s", u"k", u"", 250, u"quoted ", 7},  // quotes stripped
      {9, "[s]\r\nk=\"half\r\n", u"s", u"k", u"", 250, u"\"half", 5},        // unmatched quote kept
      {10, "[s]\r\nk=abcdef\r\n", u"s", u"k", u"", 4, u"abc", 3},            // size - 1 bytes
      {11, "[s]\r\nk=\x82\xA0\x82\xA2\r\n", u"s", u"k", u"", 4, u"あ", 2},   // no split character
      {12, "[s]\nk=lf only", u"s", u"k", u"", 250, u"lf only", 7},           // LF, no final newline
      {13, "[s]\r\nk=1\r\n[s]\r\nk=2\r\n", u"s", u"k", u"", 250, u"1", 1},   // first wins
      {14, "[s]\r\nk=a=b\r\n", u"s", u"k", u"", 250, u"a=b", 3},
      {15, "[\x95\x5C\x8E\xA6]\r\n\xB7\xB0=\x92\x6C\r\n", u"表示", u"ｷｰ", u"", 250, u"値", 2},
      {16, "k=v\r\n[s]\r\n", u"s", u"k", u"", 250, u"", 0},                  // key before section
  };
  for (const auto& r : rows) {
    QString out;
    const QString f = ini(QByteArray(r.file));
    const int n = getString(f, u(r.section), u(r.key), u(r.def), out, r.size);
    EXPECT_EQ(out, u(r.expected)) << "row " << r.line;
    EXPECT_EQ(n, r.returned) << "row " << r.line;
  }
}

// Document::valueIn finds one key in the bytes without building the document: for every
// content it gives what a loaded document's value() gives, before decoding.
std::optional<QString> documentValue(const QByteArray& content, const QString& section, const QString& key) {
  Document doc;
  doc.loadContent(content);
  return doc.value(section, key);
}
std::optional<QString> scanned(const QByteArray& content, const QString& section, const QString& key) {
  const auto v = Document::valueIn(content, section, key);
  if (!v) return std::nullopt;
  return fromCp932(*v);
}

TEST(ProfileScan, OneKeyFromTheBytesTable) {
  const struct {
    const char* content;
    const char* expected;  // nullptr: missing
  } rows[] = {
      {"[AVI]\r\nedit=a b\r\n", "a b"},
      {"[avi]\r\nEDIT=x", "x"},                                   // case of names, no final end
      {"  [ AVI ] tail ]\r\n\t edit \t= \t v w \t\r\n", "v w"},  // blanks and tabs trimmed
      {"[AVI\r\nedit=open bracket\r\n", "open bracket"},          // a header without "]"
      {"[AVI]x]\r\nedit=1\r\n", "1"},                              // the first "]" ends the name
      {"[AVI ]]\r\nedit=1\r\n", "1"},
      {"[[AVI]]\r\nedit=1\r\n", nullptr},
      {"[AVI]\r\nedit\r\n", ""},                                  // an entry without "="
      {"[AVI]\r\n edit \r\n", ""},
      {"[AVI]\r\nedit=\r\n", ""},
      {"[AVI]\r\nedit = \"q \" \r\n", "q "},                      // matching quotes removed
      {"[AVI]\r\nedit='q'\r\n", "q"},
      {"[AVI]\r\nedit=\"q'\r\n", "\"q'"},
      {"[AVI]\r\nedit=\"\r\n", "\""},
      {"[AVI]\r\nedit=\"\"\r\n", ""},
      {"[AVI]\r\nedit=a=b\r\n", "a=b"},
      {"[AVI]\r\nedits=no\r\nedit=yes\r\n", "yes"},
      {"[AVI]\r\nedit=1\r\nedit=2\r\n", "1"},                    // the first key counts
      {"[AVI]\r\nx=1\r\n[AVI]\r\nedit=2\r\n", nullptr},        // only the first section counts
      {"[AVI]\r\n[other]\r\nedit=2\r\n", nullptr},
      {"edit=0\r\n[AVI]\r\n", nullptr},                           // before any section
      {"[other]\r\nedit=0\r\n[AVI]\r\nedit=1\r\n", "1"},
      {"[AVI]\nedit=LF only\n", "LF only"},
      {"[AVI]\r\redit=two returns\r\r\n", nullptr},             // one line: "[AVI]\r\redit=..."
      {"[AVI]\r\nedit=two returns\r\r\n", "two returns\r"},      // only one CR is cut
      {"[AVI]\r\n\redit=x\r\n", nullptr},                          // the key is "\redit"
      {"[AVI]\r\nedit=ends in CR\r", "ends in CR"},
      {"\xEF\xBB\xBF[AVI]\r\nedit=bom\r\n", nullptr},               // a BOM is text, no header
      {"[AVI]\r\n;edit=1\r\n", nullptr},
      {"[AVI]\r\n\x82\xA0" "edit=1\r\nedit=\x95\x5C\r\n", "\x95\x5C"},
      {"[AVI]\r\n[]\r\nedit=1\r\n", nullptr},
      {"", nullptr},
      {"\r\n\n\r", nullptr},
  };
  for (const auto& r : rows) {
    const QByteArray content(r.content);
    const auto got = Document::valueIn(content, "AVI", "edit");
    EXPECT_EQ(got.has_value(), r.expected != nullptr) << r.content;
    if (got && r.expected) {
      EXPECT_EQ(*got, QByteArray(r.expected)) << r.content;
    }
    EXPECT_EQ(scanned(content, "AVI", "edit"), documentValue(content, "AVI", "edit")) << r.content;
  }
  // NUL bytes are ordinary bytes of a line.
  static const char nul[] = "[AVI]\r\ned\0it=1\r\nedit=a\0b\r\n";
  const QByteArray withNul(nul, sizeof nul - 1);
  EXPECT_EQ(Document::valueIn(withNul, "AVI", "edit"), QByteArray("a\0b", 3));
  EXPECT_EQ(scanned(withNul, "AVI", "edit"), documentValue(withNul, "AVI", "edit"));
  // Names asked for are trimmed; a name that is not plain ASCII goes through the document.
  EXPECT_EQ(Document::valueIn("[AVI]\r\nedit=1\r\n", " AVI\t", "edit "), QByteArray("1"));
  EXPECT_EQ(Document::valueIn("[\x95\x5C\x8E\xA6]\r\n\xB7\xB0=\x92\x6C\r\n", u(u"表示"), u(u"ｷｰ")), QByteArray("\x92\x6C"));
  EXPECT_EQ(scanned("[a\\b]\r\nk=1\r\n", "a\\b", "k"), documentValue("[a\\b]\r\nk=1\r\n", "a\\b", "k"));
  EXPECT_EQ(scanned("[a\\b]\r\nk=1\r\n", "a\\b", "k"), QStringLiteral("1"));
}

// Random files made of the pieces that matter to the line rules, against the document.
TEST(ProfileScan, RandomFilesReadAsTheDocumentReadsThem) {
  const QByteArray pieces[] = {"[", "]", "AVI", "avi", "Avi ", "edit", "EDIT", "edi", "=", " ", "\t", "\r", "\n",
                               "\r\n", "\"", "'", QByteArray(1, '\0'), "\x82", "\xA0", "\x5C", "x", "[AVI]\r\n",
                               "edit=", "[other]\n", ";"};
  const QString names[][2] = {{"AVI", "edit"}, {"avi", "EDIT"}, {"other", "x"}, {"", ""}, {"AVI", "x"}};
  std::mt19937 rng(11);
  for (int n = 0; n < 20000; ++n) {
    QByteArray content;
    for (int k = int(rng() % 24); k > 0; --k) content += pieces[rng() % std::size(pieces)];
    for (const auto& [section, key] : names)
      ASSERT_EQ(scanned(content, section, key), documentValue(content, section, key))
          << content.toHex().constData() << " " << section.toStdString() << "/" << key.toStdString();
  }
}

TEST_F(Profile, ThreeHundredCharactersComeBackAs248) {
  const QString f = ini("[s]\r\nk=" + QByteArray(300, 'x') + "\r\n");
  EXPECT_EQ(getString(f, "s", "k", {}, 249), QString(248, u'x'));
}

TEST_F(Profile, BadInputGivesDefaultNeverCrashes) {
  EXPECT_EQ(getString(box.file("missing.ini"), "s", "k", "d"), "d");
  EXPECT_EQ(getString(box.file("no/such/folder/a.ini"), "s", "k", "d"), "d");
  QByteArray garbage;
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) & 0xFF);
  EXPECT_EQ(getString(ini(garbage), "s", "k", "d"), "d");
  const QString f = ini("[s]\r\nk=" + QByteArray(1 << 20, 'y') + "\r\nj=ok\r\n");
  EXPECT_EQ(getString(f, "s", "k").size(), 249);
  EXPECT_EQ(getString(f, "s", "j"), "ok");
}

struct WriteRow {
  int line;
  const char* before;  // nullptr: no file
  const char16_t* section;
  const char16_t* key;
  const char16_t* value;  // nullptr: delete
  const char* after;
};

TEST_F(Profile, WriterBehaviourTable) {
  const WriteRow rows[] = {
      {1, nullptr, u"s", u"k", u"v", "[s]\r\nk=v\r\n"},
      {2, "[s]\r\nk=old\r\n", u"s", u"k", u"new", "[s]\r\nk=new\r\n"},
      {3, "[s]\r\nK=old\r\n", u"S", u"k", u"new", "[s]\r\nK=new\r\n"},  // key keeps its spelling
      {4, "; note\r\n[s]\r\na=1\r\n\r\n[t]\r\nb=2\r\n", u"s", u"k", u"v",
       "; note\r\n[s]\r\na=1\r\nk=v\r\n\r\n[t]\r\nb=2\r\n"},  // after the last line of the section
      {5, "[s]\r\na=1", u"s", u"k", u"v", "[s]\r\na=1\r\nk=v\r\n"},
      {6, "[s]\r\na=1\r\n", u"t", u"k", u"", "[s]\r\na=1\r\n[t]\r\nk=\r\n"},  // empty value
      {7, "[s]\r\na=1\r\nk=2\r\nb=3\r\n", u"s", u"k", nullptr, "[s]\r\na=1\r\nb=3\r\n"},
      {8, "[s]\r\na=1\r\n[t]\r\nb=2\r\n", u"s", u"", u"", "[t]\r\nb=2\r\n"},  // delete section
      {9, "[s]\r\nk= 1\r\n", u"s", u"k", u" 5", "[s]\r\nk= 5\r\n"},  // numbers keep their blank
      {10, "[s]\nx=1\n", u"s", u"k", u"v", "[s]\r\nx=1\r\nk=v\r\n"},
      {11, nullptr, u"表示", u"ｷｰ", u"～①", "[\x95\x5C\x8E\xA6]\r\n\xB7\xB0=\x81\x60\x87\x40\r\n"},
  };
  for (const auto& r : rows) {
    QFile::remove(box.file("a.ini"));
    if (r.before) ini(QByteArray(r.before));
    const auto value = r.value ? std::optional<QString>(u(r.value)) : std::nullopt;
    EXPECT_TRUE(writeString(box.file("a.ini"), u(r.section), u(r.key), value)) << "row " << r.line;
    EXPECT_EQ(bytes(), QByteArray(r.after)) << "row " << r.line;
  }
}

TEST_F(Profile, WrittenValuesReadBackExactly) {
  const QString f = box.file("a.ini");
  const QString values[] = {u(u"C:\\CLIP\\表示.AVI"), u(u"ｶﾞｲﾄﾞ ﾌﾞｯｸ"), u(u"～①髙"), u(u" 1"), u(u"a=b;c")};
  int i = 0;
  for (const auto& v : values) ASSERT_TRUE(writeString(f, "QUORVIX", QString("k%1").arg(i++), v));
  i = 0;
  for (const auto& v : values) EXPECT_EQ(getString(f, "quorvix", QString("K%1").arg(i++)), v.trimmed());
  // Every byte of the file is CP932 that decodes without replacement characters.
  EXPECT_FALSE(fromCp932(bytes()).contains(QChar(0xFFFD)));
}

TEST_F(Profile, NoWriteIntoAMissingFolderOrAReadOnlyFile) {
  EXPECT_FALSE(writeString(box.file("none/a.ini"), "s", "k", QString("v")));
  EXPECT_FALSE(QFile::exists(box.file("none/a.ini")));
  const QString f = ini("[s]\r\nk=v\r\n");
  ASSERT_EQ(chmod(QFile::encodeName(f).constData(), 0444), 0);
  EXPECT_FALSE(writeString(f, "s", "k", QString("changed")));
  EXPECT_EQ(bytes(), QByteArray("[s]\r\nk=v\r\n"));
}

// A section, key or value that would not stay one line is refused with its reason; the file
// keeps every byte. Hostile names from disks (a folder name, a volume label, a codec tag)
// arrive here as values.
TEST_F(Profile, ValuesThatWouldAddLinesAreRefused) {
  const QByteArray before("[s]\r\nk=old\r\n[t]\r\nb=2\r\n");
  const QString lineBreak = u(u"改行やNUL文字を含む設定は書き込めません");
  const struct {
    int line;
    QString section, key, value;
    QString reason;  // a part of the message; empty: written
  } rows[] = {
      {1, "s", "k", "a\nb=1", lineBreak},
      {2, "s", "k", "a\r\n[x]\r\ny=1", lineBreak},
      {3, "s", "k", "a\rb", lineBreak},
      {4, "s", "k", QString("a") + QChar(0) + "b", lineBreak},
      {5, "s", "k\nz", "v", lineBreak},
      {6, "s\n[x", "k", "v", lineBreak},
      {7, "s]x", "k", "v", u(u"セクション名［s]x］は書き込めません。")},
      {8, "s", "k=z", "v", u(u"キー名「k=z」は書き込めません。")},
      // What stays one line is written as given: wildcards, brackets, backslashes, "..".
      {9, "s", "k", "*?[a]\\..\\:", ""},
  };
  for (const auto& r : rows) {
    ini(before);
    const QString reason = refusal(r.section, r.key, r.value);
    if (r.reason.isEmpty()) {
      EXPECT_TRUE(reason.isEmpty()) << "row " << r.line;
      EXPECT_TRUE(writeString(box.file("a.ini"), r.section, r.key, r.value)) << "row " << r.line;
      EXPECT_EQ(getString(box.file("a.ini"), r.section, r.key), r.value) << "row " << r.line;
      continue;
    }
    EXPECT_TRUE(reason.contains(r.reason)) << "row " << r.line << ": " << reason.toStdString();
    EXPECT_FALSE(writeString(box.file("a.ini"), r.section, r.key, r.value)) << "row " << r.line;
    Document doc;
    ASSERT_TRUE(doc.load(box.file("a.ini")));
    EXPECT_FALSE(doc.setString(r.section, r.key, r.value)) << "row " << r.line;
    EXPECT_FALSE(doc.isModified()) << "row " << r.line;
    EXPECT_EQ(bytes(), before) << "row " << r.line;
  }
  EXPECT_EQ(refusal("s", "k", "a\nb"),
            u(u"改行やNUL文字を含む設定は書き込めません（セクション［s］キー「k」）。"));
}

TEST_F(Profile, WriteLeavesNoTemporaryFileBehind) {
  const QString f = ini("[s]\r\nk=v\r\n");
  ASSERT_TRUE(writeString(f, "s", "k", QString("w")));
  EXPECT_EQ(QDir(box.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.ini"});
}

TEST_F(Profile, DocumentReadsChangesAndSavesOnce) {
  const QString f = ini("; note\r\n[s]\r\na=1\r\n\r\n[T]\r\nb=\"x y\"\r\nflag\r\n[t]\r\nc=3\r\n");
  Document doc;
  ASSERT_TRUE(doc.load(f));
  EXPECT_EQ(doc.sections(), (QStringList{"s", "T"}));  // a repeated name once
  EXPECT_EQ(doc.keys("t"), (QStringList{"b", "flag"}));  // the first section of the name
  EXPECT_EQ(doc.value("t", "B"), std::optional<QString>("x y"));
  EXPECT_EQ(doc.value("t", "c"), std::nullopt);
  EXPECT_EQ(doc.getString("s", "missing", "d  "), "d");
  EXPECT_FALSE(doc.isModified());

  doc.setString("s", "k", u(u"値"));
  doc.setString("S", "A", "2");
  doc.removeKey("t", "flag");
  doc.removeKey("t", "none");
  doc.setString("new", "n", "");
  EXPECT_TRUE(doc.isModified());
  EXPECT_EQ(bytes(), QByteArray("; note\r\n[s]\r\na=1\r\n\r\n[T]\r\nb=\"x y\"\r\nflag\r\n[t]\r\nc=3\r\n"));
  ASSERT_TRUE(doc.save());
  EXPECT_FALSE(doc.isModified());
  EXPECT_EQ(bytes(), QByteArray("; note\r\n[s]\r\na=2\r\nk=\x92\x6C\r\n\r\n[T]\r\nb=\"x y\"\r\n"
                                "[t]\r\nc=3\r\n[new]\r\nn=\r\n"));
  doc.removeSection("t");
  ASSERT_TRUE(doc.save());
  EXPECT_EQ(bytes(), QByteArray("; note\r\n[s]\r\na=2\r\nk=\x92\x6C\r\n\r\n[t]\r\nc=3\r\n[new]\r\nn=\r\n"));
  EXPECT_EQ(QDir(box.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.ini"});

  // A missing file is an empty document; an unreadable one is not read.
  Document none;
  EXPECT_TRUE(none.load(box.file("none.ini")));
  EXPECT_TRUE(none.sections().isEmpty());
  ASSERT_EQ(chmod(QFile::encodeName(f).constData(), 0000), 0);
  if (!QFile(f).open(QIODevice::ReadOnly)) {  // root reads anything
    EXPECT_FALSE(none.load(f));
  }
  ASSERT_EQ(chmod(QFile::encodeName(f).constData(), 0644), 0);
}

TEST_F(Profile, EveryListedKeyCanBeAskedForAndIsLeftByOtherWrites) {
  // A hand-edited line beginning with a stray carriage return names the key "\rvolume".
  const QString f = ini("[QUORVIX]\n\rvolume=x0\r\n");
  Document doc;
  ASSERT_TRUE(doc.load(f));
  ASSERT_EQ(doc.keys("QUORVIX"), QStringList{"\rvolume"});
  EXPECT_EQ(doc.value("QUORVIX", "\rvolume"), std::optional<QString>("x0"));
  EXPECT_EQ(doc.value("QUORVIX", "volume"), std::nullopt);
  doc.setString("QUORVIX", "volume", "51");
  EXPECT_EQ(doc.value("QUORVIX", "\rvolume"), std::optional<QString>("x0"));
  EXPECT_EQ(doc.value("QUORVIX", "volume"), std::optional<QString>("51"));
}

TEST_F(Profile, AnUnchangedDocumentSavesItsBytes) {
  // The last: a carriage return without its line feed at the very end.
  for (const QByteArray& content : {QByteArray("[s]\r\na=1\r\n"), QByteArray("[s]\r\na=1"),
                                   QByteArray("[s]\r\na=1\r")}) {
    const QString f = ini(content);
    Document doc;
    ASSERT_TRUE(doc.load(f));
    EXPECT_EQ(doc.value("s", "a"), std::optional<QString>("1")) << content.toHex().constData();
    ASSERT_TRUE(doc.save());
    EXPECT_EQ(bytes(), content) << content.toHex().constData();
  }
  // A section added after such a line ends it properly; its value stays.
  Document doc;
  ASSERT_TRUE(doc.load(ini("[s]\r\na=1\r")));
  doc.setString("t", "b", "2");
  ASSERT_TRUE(doc.save());
  EXPECT_EQ(bytes(), QByteArray("[s]\r\na=1\r\n[t]\r\nb=2\r\n"));
}

TEST_F(Profile, DocumentSaveRefusesAMissingFolderAndAReadOnlyFile) {
  Document doc;
  ASSERT_TRUE(doc.load(box.file("none/a.ini")));
  doc.setString("s", "k", "v");
  EXPECT_FALSE(doc.save());
  EXPECT_FALSE(QFileInfo::exists(box.path() + "/none"));
  const QString f = ini("[s]\r\nk=v\r\n");
  ASSERT_TRUE(doc.load(f));
  doc.setString("s", "k", "changed");
  ASSERT_EQ(chmod(QFile::encodeName(f).constData(), 0444), 0);
  EXPECT_FALSE(doc.save());
  EXPECT_TRUE(doc.isModified());
  EXPECT_EQ(bytes(), QByteArray("[s]\r\nk=v\r\n"));
  EXPECT_EQ(QDir(box.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.ini"});
  // Saved elsewhere, the document is still the changed one.
  EXPECT_TRUE(doc.save(box.file("b.ini")));
  EXPECT_EQ(box.read("b.ini"), QByteArray("[s]\r\nk=changed\r\n"));
}

class ProfileCache : public Profile {
 protected:
  ProfileCache() { Document::setCacheSettleTime(std::chrono::milliseconds(0)); }
  ~ProfileCache() override { Document::setCacheSettleTime(std::chrono::seconds(3)); }
};

TEST_F(ProfileCache, AnUnchangedFileIsParsedOnceAndAChangedOneAgain) {
  const QString f = ini("[s]\r\nk=1\r\n");
  const auto first = Document::cached(f);
  EXPECT_EQ(Document::cached(f), first);  // the same snapshot: not parsed again
  EXPECT_EQ(first->getString("s", "k"), "1");

  // Written through the profile: the next read sees the new file; the old snapshot stays.
  ASSERT_TRUE(writeString(f, "s", "k", QString("2")));
  EXPECT_EQ(getString(f, "s", "k"), "2");
  EXPECT_EQ(first->getString("s", "k"), "1");
  // Written by someone else to another size.
  const auto second = Document::cached(f);
  ini("[s]\r\nk=33\r\n");
  EXPECT_EQ(getString(f, "s", "k"), "33");
  EXPECT_NE(Document::cached(f), second);
  // Removed: the default again.
  ASSERT_TRUE(QFile::remove(f));
  EXPECT_EQ(getString(f, "s", "k", "gone"), "gone");
}

TEST_F(ProfileCache, AFileChangedJustNowIsReadAgainEveryTime) {
  Document::setCacheSettleTime(std::chrono::seconds(3));
  const QString f = ini("[s]\r\nk=1\r\n");
  const auto first = Document::cached(f);
  EXPECT_NE(Document::cached(f), first);
  // Changed in place within the file system's time stamp step: same size, maybe same times.
  {
    QFile w(f);
    ASSERT_TRUE(w.open(QIODevice::ReadWrite));
    ASSERT_TRUE(w.seek(7));
    ASSERT_EQ(w.write("2"), 1);
  }
  EXPECT_EQ(getString(f, "s", "k"), "2");
}

TEST_F(ProfileCache, HoldsABoundedNumberOfFiles) {
  const QString first = box.write("f0.ini", "[s]\r\nk=0\r\n");
  const auto kept = Document::cached(first);
  for (int i = 1; i <= Document::kCacheEntries; ++i) {
    const QString f = box.write(QString("f%1.ini").arg(i), "[s]\r\nk=1\r\n");
    EXPECT_EQ(Document::cached(f)->getString("s", "k"), "1");
  }
  // The least recently used entry made room.
  EXPECT_NE(Document::cached(first), kept);
  EXPECT_EQ(Document::cached(first)->getString("s", "k"), "0");
}

TEST_F(ProfileCache, ReadersAndAWriterOnOtherThreads) {
  const QString f = ini("[s]\r\nk=0\r\n");
  std::atomic<bool> done{false};
  std::atomic<int> bad{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r)
    readers.emplace_back([&] {
      while (!done) {
        const QString v = getString(f, "s", "k", "x");
        if (v.isEmpty() || v == "x") ++bad;  // every version of the file has the key
      }
    });
  for (int i = 1; i <= 200; ++i) ASSERT_TRUE(writeString(f, "s", "k", QString::number(i)));
  done = true;
  for (auto& t : readers) t.join();
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(getString(f, "s", "k"), "200");
}

}  // namespace
