// The library commands of the lesson page's folder menu as the pupil runs
// them: "设置TED演讲目录" makes the chosen folder a root of the tree, kept
// for the next start until "删除文件夹" forgets it, and "导出视频下载地址"
// is enabled only by a selection with something to export and never empties
// the pupil's clipboard.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTreeWidget>

#include <memory>

#include "QtPrinters.h"
#include "TestProgramFolder.h"
#include "app/CommandRouter.h"
#include "platform/TextFile.h"
#include "player/LessonLibrary.h"
#include "player/LessonPage.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::TestProgramFolder;

constexpr int kCmdTedFolder = 33039;
constexpr int kCmdTalkAddresses = 33042;
constexpr int kCmdRemoveFolder = 32772;
constexpr int kCmdAddFavourite = 33051;

class LibraryCommandsTest : public ::testing::Test {
 protected:
  // Builds the starting state that every test relies on: the built-in library folder 我的资料库 inside
  // the test folder, and one folder Songs outside it. The path of Songs is written to the roots
  // file as CP936 text ending in CRLF. That is why the roots start as 我的资料库, Songs, 我的收藏夹, and why
  // the library puts {songs} into imported.
  void SetUp() override {
    QDir().mkpath(folder.file(u"我的资料库"_s));
    songs = MakeFolder(u"elsewhere/Songs"_s);
    WriteWholeFile(folder.paths().libraryRootsFile, test::Cp936(songs + u"\r\n"_s));
  }

  // The program starts (again): the library reads its files, the page shows it.
  void Start() {
    // The page is built from *library, so it is destroyed first. The library goes next, and only
    // then is imported cleared. Each Start therefore shows only what a freshly built library reads
    // from disk.
    page.reset();
    library.reset();
    imported.clear();
    library = std::make_unique<LessonLibrary>(folder.paths(), imported, folder.channel());
    page = std::make_unique<LessonPage>(*library, router);
    page->RegisterCommands();
    // Replaces the folder dialog: each call records its title in asked and returns whatever answer
    // holds at that moment. It is set before any router.run, so no command opens a real dialog.
    page->chooseFolder = [this](const QString& title) {
      asked.append(title);
      return answer;
    };
  }

  QString MakeFolder(const QString& relative) {
    QDir().mkpath(folder.file(relative));
    return folder.file(relative);
  }

  // Gives the captions of the top-level items in tree order. The tests compare whole lists, so a
  // root in the wrong place fails as surely as a missing one.
  QStringList RootTexts() const {
    QStringList texts;
    for (int i = 0; i < page->tree()->topLevelItemCount(); ++i) texts.append(page->tree()->topLevelItem(i)->text(0));
    return texts;
  }

  // Consumes one pending notice and returns an empty string when none is pending. An expected
  // empty string therefore means the command posted nothing.
  QString TakeNotice() {
    const std::optional<Notice> notice = folder.channel().TakeNotice();
    return notice ? notice->text : QString();
  }

  TestProgramFolder folder;
  QString songs;
  QStringList imported;
  CommandRouter router;
  std::unique_ptr<LessonLibrary> library;
  std::unique_ptr<LessonPage> page;
  QString answer;  // the folder the pupil chooses; empty: cancelled
  QStringList asked;
};

TEST_F(LibraryCommandsTest, TedFolderBecomesARootAndIsKeptForTheNextStart) {
  const QString talks = MakeFolder(u"视频/TED演讲"_s);
  folder.write(u"视频/TED演讲/talk1.mp3"_s, "x");
  Start();
  ASSERT_EQ(RootTexts(), (QStringList{u"我的资料库"_s, u"Songs"_s, u"我的收藏夹"_s}));

  // The answer carries a trailing slash, yet tedFolder() is expected to equal talks without it, so
  // the separator is dropped before storing.
  answer = talks + u'/';
  ASSERT_TRUE(router.run(kCmdTedFolder));
  EXPECT_EQ(asked, QStringList{u"请选择TED演讲视频所在的文件夹"_s});
  EXPECT_EQ(TakeNotice(), u"成功设定TED演讲视频所在的文件夹！"_s);
  // The TED root is expected right after the built-in library and ahead of the imported Songs.
  const QStringList withTalks = {u"我的资料库"_s, u"TED演讲"_s, u"Songs"_s, u"我的收藏夹"_s};
  EXPECT_EQ(RootTexts(), withTalks);
  EXPECT_EQ(library->tedFolder(), talks);
  // Its folders and lessons open like those of any root.
  QTreeWidgetItem* root = page->RootItem(u"TED演讲"_s);
  ASSERT_NE(root, nullptr);
  // Opening the root lists its contents. The single child maps back to the full path talks +
  // "/talk1.mp3".
  page->ToggleFolder(root);
  ASSERT_EQ(root->childCount(), 1);
  EXPECT_EQ(page->ItemPath(root->child(0)), talks + u"/talk1.mp3"_s);

  Start();
  EXPECT_EQ(RootTexts(), withTalks) << "kept for the next start";
  // The TED folder is stored apart from the imported roots, so after a restart imported still
  // holds only Songs.
  EXPECT_EQ(imported, QStringList{songs}) << "the imported folders are not touched";

  // Another folder takes its place, also after a start.
  const QString more = MakeFolder(u"more/Talks 2024"_s);
  // A second choice replaces the first rather than adding a root. The caption is the last path
  // component, "Talks 2024".
  answer = more;
  ASSERT_TRUE(router.run(kCmdTedFolder));
  EXPECT_EQ(TakeNotice(), u"成功设定TED演讲视频所在的文件夹！"_s);
  const QStringList withMore = {u"我的资料库"_s, u"Talks 2024"_s, u"Songs"_s, u"我的收藏夹"_s};
  EXPECT_EQ(RootTexts(), withMore);
  Start();
  EXPECT_EQ(RootTexts(), withMore);

  // "删除文件夹" on it forgets it; the folder on disk is kept.
  page->tree()->setCurrentItem(page->RootItem(u"Talks 2024"_s));
  // Removing the TED root posts no notice. It drops the root now and after a restart, while the
  // directory stays on disk.
  ASSERT_TRUE(router.run(kCmdRemoveFolder));
  EXPECT_EQ(TakeNotice(), QString());
  const QStringList without = {u"我的资料库"_s, u"Songs"_s, u"我的收藏夹"_s};
  EXPECT_EQ(RootTexts(), without);
  EXPECT_TRUE(QFileInfo(more).isDir());
  Start();
  EXPECT_EQ(RootTexts(), without);
}

TEST_F(LibraryCommandsTest, TedFolderIsRefusedLikeAnImportedOne) {
  Start();
  struct Case {
    const char* name;
    QString answer;
    QString notice;
  };
  // The folders for these cases are created after Start, so they exist on disk but are not yet
  // roots. The two same-name cases collide only through their last path component.
  const std::vector<Case> cases = {
      {"cancelled", QString(), QString()},
      {"the file-system root", u"/"_s, u"由于文件数过大，不能将磁盘作为播放目录。"_s},
      {"the name of an imported root", MakeFolder(u"other/Songs"_s), u"存在同名文件夹。"_s},
      {"the name of the built-in library", MakeFolder(u"other/我的资料库"_s), u"存在同名文件夹。"_s},
  };
  for (const Case& c : cases) {
    answer = c.answer;
    // The return value is not checked. Each refusal must instead leave the roots, tedFolder() and
    // the stored state untouched, which the restart at the end confirms.
    router.run(kCmdTedFolder);
    EXPECT_EQ(TakeNotice(), c.notice) << c.name;
    EXPECT_EQ(RootTexts(), (QStringList{u"我的资料库"_s, u"Songs"_s, u"我的收藏夹"_s})) << c.name;
    EXPECT_TRUE(library->tedFolder().isEmpty()) << c.name;
  }
  Start();
  EXPECT_EQ(RootTexts(), (QStringList{u"我的资料库"_s, u"Songs"_s, u"我的收藏夹"_s})) << "nothing was stored";
}

TEST_F(LibraryCommandsTest, TalkAddressesNeedSomethingToExportAndKeepTheClipboard) {
  // The hosts come from config.ini. Without them there is nothing to build addresses from, as the
  // end of the test shows.
  folder.write(u"AppData/Common/config.ini"_s,
               "[Links]\nTalkVideoHost=https://talks.example.org\nSubtitleHost=https://subs.example.org\n");
  Start();
  QTreeWidget* tree = page->tree();
  QTreeWidgetItem* root = page->RootItem(u"Songs"_s);
  ASSERT_NE(root, nullptr);
  // A talk caption puts the file name in the second pair of brackets.
  const QString talkText = u"[Why we sleep](Matthew Walker.mp4)[2019]"_s;
  auto* talk = new QTreeWidgetItem(root, {talkText});
  auto* lesson = new QTreeWidgetItem(root, {u"lesson1.mp3"_s});
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QString notes = u"the pupil's own notes"_s;

  struct Case {
    const char* name;
    QTreeWidgetItem* current;
    QList<QTreeWidgetItem*> selected;
    bool enabled;
    QString clipboard;  // after running it
    QString notice;
  };
  // Both addresses are built from that file name with its space written as %20. One joins the talk
  // host and /talks/ to the name; the other joins the subtitle host and /subs/ted/ to the name
  // with .jar in place of .mp4. Each line ends with \n.
  const QString addresses =
      u"https://talks.example.org/talks/Matthew%20Walker.mp4\nhttps://subs.example.org/subs/ted/Matthew%20Walker.jar\n"_s;
  // The command is enabled only when the selection holds a talk. If the current item is a folder,
  // running it still refuses with a notice and leaves the clipboard alone.
  const std::vector<Case> cases = {
      {"nothing selected", nullptr, {}, false, notes, QString()},
      {"a root", root, {root}, false, notes, QString()},
      {"a lesson", lesson, {lesson}, false, notes, QString()},
      {"a talk", talk, {talk, lesson}, true, addresses, u"下载地址已经复制到了剪贴板。"_s},
      {"a talk with its folder current", root, {root, talk}, true, notes, u"您选择了文件夹！"_s},
  };
  for (const Case& c : cases) {
    // The clipboard is refilled for every case, so a case that copies nothing must still show the
    // pupil's notes afterwards.
    clipboard->setText(notes);
    tree->clearSelection();
    // NoUpdate makes the item current without selecting it, so the selection comes only from the
    // loop below.
    tree->setCurrentItem(c.current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* item : c.selected) item->setSelected(true);
    EXPECT_EQ(router.isEnabled(kCmdTalkAddresses), c.enabled) << c.name;
    // In every case here, run succeeds exactly when the command is enabled.
    EXPECT_EQ(router.run(kCmdTalkAddresses), c.enabled) << c.name;
    EXPECT_EQ(clipboard->text(), c.clipboard) << c.name;
    EXPECT_EQ(TakeNotice(), c.notice) << c.name;
  }

  // Without the hosts of config.ini there is nothing to export either.
  QFile::remove(folder.paths().configFile);
  Start();
  // Start rebuilt the tree, so a new talk item is needed under the new Songs root.
  auto* again = new QTreeWidgetItem(page->RootItem(u"Songs"_s), {talkText});
  again->setSelected(true);
  EXPECT_FALSE(router.isEnabled(kCmdTalkAddresses));
}

// Two lessons share the file name lesson.mp3 in different folders. Each favourite's caption gains
// its parent folder, so the two can be told apart.
TEST_F(LibraryCommandsTest, FavouritesOfTheSameNameShowTheirFolders) {
  const QString first = folder.write(u"我的资料库/第一课/lesson.mp3"_s, "ID3");
  const QString second = folder.write(u"我的资料库/第二课/lesson.mp3"_s, "ID3");
  Start();
  QTreeWidgetItem* favourites = page->RootItem(u"我的收藏夹"_s);
  ASSERT_NE(favourites, nullptr);
  for (const QString& path : {first, second}) {
    // The add command is run on each lesson right after it has been revealed.
    ASSERT_NE(page->RevealPath(path), nullptr);
    ASSERT_TRUE(router.run(kCmdAddFavourite));
    EXPECT_EQ(TakeNotice(), u"成功加入收藏夹"_s);
  }
  ASSERT_EQ(favourites->childCount(), 2);
  EXPECT_EQ(favourites->child(0)->text(0), u"第一课/lesson.mp3"_s) << "the first one's caption follows";
  EXPECT_EQ(favourites->child(1)->text(0), u"第二课/lesson.mp3"_s);
  EXPECT_EQ(page->ItemPath(favourites->child(1)), second);

  Start();  // the next start shows them the same way
  // Start replaced the page, so the root item is looked up again.
  favourites = page->RootItem(u"我的收藏夹"_s);
  ASSERT_EQ(favourites->childCount(), 2);
  EXPECT_EQ(page->ItemPath(favourites->child(0)), first);
}

}  // namespace
}  // namespace qm
