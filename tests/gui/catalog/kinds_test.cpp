// The kinds of video taken change between two starts of the catalog: what the catalog keeps
// for the videos of a kind no longer taken stays, and shows again when the kind comes back.
#include "catalog/windows/Form1.h"
#include "common/InfoFile.h"
#include "common/VideoTypes.h"
#include "platform/dialogs.h"
#include "tests/gui/catalog/catalog_app.h"
#include "tests/support/catalog_sandbox.h"

#include <QComboBox>
#include <QPushButton>

namespace {

using namespace Qt::Literals::StringLiterals;

class Kinds : public catalogtest::CatalogSandbox {
 protected:
  platform::dialogs::ScriptedDialogs dialogs;
  void SetUp() override {
    catalogtest::app();
    setDrives({{'C', "FIX", "0000C0DE"}, {'D', "FIX", "0000D15C"}});
    installPlayer();
    useCatalogFolder();
    clip('D', "Avi/b.avi");
    clip('D', "Mp4/a.mp4");
  }
  void TearDown() override { common::setVideoTypes(common::kCatalogVideoTypes); }
  QStringList entries(const catalog::Form1& w) const {
    QStringList out;
    for (int i = 0; i < w.Combo1->count(); ++i) out << w.Combo1->itemText(i);
    return out;
  }
  QString comment() const { return common::info::read(u"C:\\Cat\\0000D15C\\Mp4\\a.txt"_s).info.comment; }
};

TEST_F(Kinds, NarrowingTheKindsAndTakingThemBackLosesNothing) {
  setSetting(common::kVideoTypesKey, u"AVI MP4"_s);
  {
    catalog::Form1 w;
    ASSERT_TRUE(w.Form_Load());
    EXPECT_EQ(entries(w), QStringList({u"■D\\Avi"_s, u"■D\\Mp4"_s}));
    w.close();
  }
  // What the making run leaves for the clip, and the user's comment.
  box.write("drive_C/Cat/0000D15C/Mp4/a.bmp", "BM");
  ASSERT_TRUE(common::info::writeComment(u"C:\\Cat\\0000D15C\\Mp4\\a.txt"_s, u"保存版/海"_s));

  setSetting(common::kVideoTypesKey, u"AVI"_s);
  {
    catalog::Form1 w;
    ASSERT_TRUE(w.Form_Load());
    EXPECT_TRUE(QFileInfo::exists(catalogHost("0000D15C/Mp4/a.bmp")));
    EXPECT_EQ(comment(), u"保存版/海"_s);
    ASSERT_TRUE(w.selectEntryText(u"D\\Mp4"_s));
    EXPECT_FALSE(w.Cmd_MAK->isEnabled());  // no video of a kind taken, nothing gone
    w.close();
  }
  // Nothing was about to go: no question was asked.
  for (const QString& t : dialogs.texts()) EXPECT_FALSE(t.contains(u"コメントかマーク"_s)) << t.toStdString();

  setSetting(common::kVideoTypesKey, u"AVI MP4"_s);
  catalog::Form1 w;
  ASSERT_TRUE(w.Form_Load());
  ASSERT_TRUE(w.selectEntryText(u"D\\Mp4"_s));
  ASSERT_EQ(w.model().gridItems().size(), 1);
  EXPECT_EQ(w.model().gridItems()[0].base, u"a"_s);
  EXPECT_EQ(w.model().gridItems()[0].thumbnail, u"a.bmp"_s);
  EXPECT_EQ(comment(), u"保存版/海"_s);
  EXPECT_FALSE(w.Cmd_MAK->isEnabled());
}

}  // namespace
