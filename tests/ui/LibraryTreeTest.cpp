// The library tree of the lesson page: an imported folder that is missing
// (a USB stick not plugged in) stays as a greyed, closed root marked
// "（不可用）" and comes back with its folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QTreeWidget>

#include "TestProgramFolder.h"
#include "app/CommandRouter.h"
#include "platform/TextFile.h"
#include "player/LessonLibrary.h"
#include "player/LessonPage.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int kCmdRemoveFolder = 32772;

TEST(LibraryTree, AMissingRootIsShownUnavailableUntilItsFolderComesBack) {
  TestProgramFolder folder;
  const QString stick = folder.file(u"usb/英语"_s);
  ASSERT_TRUE(WriteWholeFile(folder.paths().libraryRootsFile, Cp936(stick + u"\r\n"_s)));
  QStringList imported;
  LessonLibrary library(folder.paths(), imported, folder.channel());
  CommandRouter router;
  LessonPage page(library, router);
  page.RegisterCommands();

  QTreeWidgetItem* root = page.RootItem(u"英语"_s);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->text(0), u"英语（不可用）"_s);
  EXPECT_NE(root->foreground(0).color(), page.palette().color(QPalette::Active, QPalette::Text)) << "greyed";
  page.ToggleFolder(root);
  EXPECT_EQ(root->childCount(), 0) << "not expandable while missing";
  EXPECT_FALSE(root->isExpanded());

  // Plugged in: a click opens it.
  folder.write(u"usb/英语/a.mp3"_s, "x");
  page.ToggleFolder(root);
  EXPECT_EQ(root->text(0), u"英语"_s);
  ASSERT_EQ(root->childCount(), 1);
  EXPECT_EQ(page.ItemPath(root->child(0)), stick + u"/a.mp3"_s);

  // Pulled out while open.
  ASSERT_TRUE(QDir(folder.file(u"usb"_s)).removeRecursively());
  page.RefreshRootAvailability();
  EXPECT_EQ(root->text(0), u"英语（不可用）"_s);
  EXPECT_EQ(root->childCount(), 0);

  // An unavailable root can still be removed by the pupil.
  page.tree()->setCurrentItem(root);
  ASSERT_TRUE(router.run(kCmdRemoveFolder));
  EXPECT_EQ(page.RootItem(u"英语"_s), nullptr);
  EXPECT_TRUE(imported.isEmpty());
}

}  // namespace
}  // namespace qm::test
