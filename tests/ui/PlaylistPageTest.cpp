// The 选词语 page over real stores: the tree of stored texts and loading one
// into the word text window.

#include <gtest/gtest.h>

#include <QTextEdit>
#include <QTreeWidget>

#include "QtPrinters.h"
#include "TestProgramFolder.h"
#include "lexicon/PlaylistPage.h"
#include "lexicon/UserStores.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

QStringList TopLevel(const QTreeWidget& tree) {
  QStringList names;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) names.append(tree.topLevelItem(i)->text(0));
  return names;
}

TEST(PlaylistPageTest, TreeOfStoredTextsAndLoadingOne) {
  TestProgramFolder folder;
  UserStores stores(folder.paths());
  ASSERT_TRUE(stores.AddToWordBook(u"apple"_s));
  ASSERT_TRUE(stores.AddToWordBook(u"don't"_s));
  ASSERT_TRUE(stores.SaveUserEntry(u"Unit1+Lesson2"_s, u"cat\ndog"_s));

  PlaylistPage page(stores);
  const QStringList names = TopLevel(*page.tree());
  ASSERT_FALSE(names.isEmpty());
  EXPECT_EQ(names.first(), u"我的词库"_s);
  EXPECT_TRUE(names.contains(u"Unit1"_s));
  EXPECT_EQ(names.mid(names.size() - 3), (QStringList{u"常用词组"_s, u"常用句型"_s, u"学习记录"_s}));

  page.LoadItem(page.tree()->topLevelItem(0));
  EXPECT_EQ(page.selectedItemName(), u"我的词库"_s);
  EXPECT_EQ(page.wordText()->toPlainText(), u"don't\napple\n"_s) << "newest first, apostrophes restored";

  // A group's entries appear at its first click; append mode keeps the text.
  QTreeWidgetItem* unit = page.tree()->topLevelItem(static_cast<int>(names.indexOf(u"Unit1"_s)));
  emit page.tree()->itemClicked(unit, 0);
  ASSERT_EQ(unit->childCount(), 1);
  page.SetAppendMode(true);
  page.LoadItem(unit->child(0));
  EXPECT_EQ(page.selectedItemName(), u"Lesson2"_s);
  EXPECT_EQ(page.wordText()->toPlainText(), u"don't\napple\n\ncat\ndog"_s) << "a line feed, then the entry";
}

}  // namespace
}  // namespace qm::test
