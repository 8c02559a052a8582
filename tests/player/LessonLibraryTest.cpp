// The lesson library: what a folder lists, the roots and their commands.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "QtPrinters.h"
#include "TestProgramFolder.h"
#include "platform/TextFile.h"
#include "player/LessonLibrary.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::TestProgramFolder;

// Lets gtest print a LibraryEntry as name/image in failure messages.
void PrintTo(const LibraryEntry& e, std::ostream* os) { *os << e.name.toStdString() << "/" << e.image; }

class LessonLibraryTest : public ::testing::Test {
 protected:
  // The notice the library left in the channel, or an empty text.
  QString TakeNotice() {
    // Every case checks the notice through here, and the cases that expect an empty text rely on
    // the previous notice having been taken out.
    const std::optional<Notice> notice = folder.channel().TakeNotice();
    return notice ? notice->text : QString();
  }
  // mkpath creates every missing parent and also succeeds when the folder already exists; the
  // absolute path is returned for use as a root or a list folder.
  QString MakeFolder(const QString& relative) {
    QDir().mkpath(folder.file(relative));
    return folder.file(relative);
  }

  TestProgramFolder folder;
  // Given by reference to each LessonLibrary; the tests read it after the calls to see which
  // imported folders the library recorded.
  QStringList imported;
};

TEST_F(LessonLibraryTest, FolderListsSubFoldersThenLessonFilesInNameOrder) {
  const QString lessons = MakeFolder(u"lessons"_s);
  MakeFolder(u"lessons/Unit 10"_s);
  MakeFolder(u"lessons/Unit 2"_s);
  for (const QString& name : {u"b.mp3"_s, u"a.MP3"_s, u"film.mkv"_s, u"cartoon.MP4"_s, u"film.srt"_s, u"game.swf"_s,
                              u"tool.exe"_s, u"notes.txt"_s, u"README"_s})
    folder.write(u"lessons/"_s + name, "x");
  // Folders come before files and compare numbers by value (Unit 2 before Unit 10). Files follow
  // by name, each with an image chosen by its extension whatever its case. The .srt, .txt and
  // extensionless files are left out.
  const QVector<LibraryEntry> expected = {{u"Unit 2"_s, 0},      {u"Unit 10"_s, 0}, {u"a.MP3"_s, 2},
                                          {u"b.mp3"_s, 2},       {u"cartoon.MP4"_s, kImageVideo}, {u"film.mkv"_s, kImageVideo},
                                          {u"game.swf"_s, 6},    {u"tool.exe"_s, 7}};
  EXPECT_EQ(ListLibraryFolder(lessons), expected) << "subtitle and other files are not listed";
  // A folder that does not exist lists nothing rather than failing.
  EXPECT_TRUE(ListLibraryFolder(folder.file(u"missing"_s)).isEmpty());
}

TEST_F(LessonLibraryTest, LessonsComeInLessonOrderWhateverTheirNumerals) {
  const QString lessons = MakeFolder(u"课本"_s);
  for (const QString& name : {u"第十课 复习"_s, u"第二课 家人"_s, u"第一课 问候"_s, u"第3课 颜色"_s})
    MakeFolder(u"课本/"_s + name);
  // Lesson numbers compare by value whether written in Chinese numerals or digits: one, two, 3,
  // ten.
  const QVector<LibraryEntry> expected = {
      {u"第一课 问候"_s, 0}, {u"第二课 家人"_s, 0}, {u"第3课 颜色"_s, 0}, {u"第十课 复习"_s, 0}};
  EXPECT_EQ(ListLibraryFolder(lessons), expected);
}

TEST_F(LessonLibraryTest, RootsAreTheBuiltInLibraryTheImportedFoldersAndTheFavourites) {
  MakeFolder(u"我的资料库"_s);
  const QString songs = MakeFolder(u"elsewhere/英语 儿歌"_s);
  const QString other = MakeFolder(u"more/英语 儿歌"_s);
  // The roots file is code page 936 with CRLF lines. The first path ends in a slash and is
  // followed by a blank line, and both folders share one last name, so only the first can become a
  // root.
  WriteWholeFile(folder.paths().libraryRootsFile, test::Cp936(songs + u"/\r\n\r\n"_s + other + u"\r\n"_s));
  LessonLibrary library(folder.paths(), imported, folder.channel());

  // Order: the built-in library, the imported folders, then the favourites. Each root is named by
  // the last part of its folder.
  const QVector<LibraryRoot> roots = library.roots();
  ASSERT_EQ(roots.size(), 3) << "a second root of the same name is dropped";
  EXPECT_EQ(roots[0].name, u"我的资料库"_s);
  EXPECT_EQ(roots[1].name, u"英语 儿歌"_s);
  EXPECT_EQ(roots[1].path, songs);
  EXPECT_EQ(roots[2].name, u"我的收藏夹"_s);
  // Only the accepted folder is recorded, without its trailing slash.
  EXPECT_EQ(imported, QStringList{songs}) << "the list the shut-down writes back";
  // ItemPath joins the root's folder and the given parts with "/"; an unknown root name gives an
  // empty path.
  EXPECT_EQ(library.ItemPath(u"英语 儿歌"_s, {u"Unit 1"_s, u"a.mp3"_s}), songs + u"/Unit 1/a.mp3"_s);
  EXPECT_TRUE(library.ItemPath(u"unknown"_s, {u"a.mp3"_s}).isEmpty());
}

TEST_F(LessonLibraryTest, AnImportedFolderThatIsMissingStaysAsAnUnavailableRoot) {
  // This folder is not created yet.
  const QString stick = folder.file(u"media/U盘/英语"_s);
  WriteWholeFile(folder.paths().libraryRootsFile, test::Cp936(stick + u"\r\n"_s));
  LessonLibrary library(folder.paths(), imported, folder.channel());
  EXPECT_EQ(imported, QStringList{stick}) << "kept, to be written back";
  ASSERT_EQ(library.roots().size(), 3) << "the built-in library, the stick, the favourites";
  LibraryRoot root = library.roots()[1];
  EXPECT_EQ(root.name, u"英语"_s);
  EXPECT_FALSE(root.available);
  EXPECT_EQ(LibraryRootCaption(root), u"英语（不可用）"_s);

  // The stick is plugged in again.
  MakeFolder(u"media/U盘/英语"_s);
  // roots() is called again and now reports the root as available, so availability is not fixed
  // when the library is built.
  root = library.roots()[1];
  EXPECT_TRUE(root.available);
  EXPECT_EQ(LibraryRootCaption(root), u"英语"_s);
  EXPECT_EQ(library.ItemPath(u"英语"_s, {u"a.mp3"_s}), stick + u"/a.mp3"_s);
}

TEST_F(LessonLibraryTest, ImportRefusesTheFileSystemRootAndTakenNames) {
  MakeFolder(u"我的资料库"_s);
  LessonLibrary library(folder.paths(), imported, folder.channel());
  struct Case {
    const char* name;
    QString folder;
    QString root;
    QString notice;
  };
  const std::vector<Case> cases = {
      {"file-system root", u"/"_s, QString(), u"由于文件数过大，不能将磁盘作为播放目录。"_s},
      {"new folder", MakeFolder(u"a/Songs"_s) + u"/"_s, u"Songs"_s, QString()},
      {"same name elsewhere", MakeFolder(u"b/Songs"_s), QString(), u"存在同名文件夹。"_s},
      {"the built-in name", MakeFolder(u"c/我的资料库"_s), QString(), u"存在同名文件夹。"_s},
      {"the favourites' name", MakeFolder(u"d/我的收藏夹"_s), QString(), u"存在同名文件夹。"_s},
  };
  for (const Case& c : cases) {
    // ImportFolder returns the new root's name, or an empty name when it refuses. A trailing slash
    // is accepted, and a name already used by any root is refused.
    EXPECT_EQ(library.ImportFolder(c.folder), c.root) << c.name;
    EXPECT_EQ(TakeNotice(), c.notice) << c.name;
  }
  // Only the accepted folder is recorded, without its slash.
  EXPECT_EQ(imported, QStringList{folder.file(u"a/Songs"_s)});
}

TEST_F(LessonLibraryTest, OnlyImportedRootsCanBeRemoved) {
  MakeFolder(u"我的资料库"_s);
  LessonLibrary library(folder.paths(), imported, folder.channel());
  ASSERT_FALSE(library.ImportFolder(MakeFolder(u"Songs"_s)).isEmpty());
  struct Case {
    const char* name;
    QString item;
    bool isRoot;
    bool removed;
    QString notice;
  };
  // The favourites root, though flagged as a root, gets the same notice as a folder inside one;
  // only an imported root is removed, and without a notice.
  const std::vector<Case> cases = {
      {"nothing selected", QString(), false, false, u"请先选择要删除的文件夹。"_s},
      {"built-in root", u"我的资料库"_s, true, false, u"系统文件夹不能删除。"_s},
      {"a folder inside", u"Unit 1"_s, false, false, u"不是根目录，不能删除。"_s},
      {"favourites root", u"我的收藏夹"_s, true, false, u"不是根目录，不能删除。"_s},
      {"imported root", u"Songs"_s, true, true, QString()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(library.RemoveRoot(c.item, c.isRoot), c.removed) << c.name;
    EXPECT_EQ(TakeNotice(), c.notice) << c.name;
  }
  EXPECT_TRUE(imported.isEmpty());
  EXPECT_TRUE(QFileInfo(folder.file(u"Songs"_s)).isDir()) << "the folder on disk is kept";
}

TEST_F(LessonLibraryTest, FavouritesRefuseMissingFilesAndTheSameFileTwiceAndAreKept) {
  const QString lesson = folder.write(u"a/lesson1.mp3"_s, "x");
  const QString sameName = folder.write(u"b/lesson1.mp3"_s, "x");
  const QString film = folder.write(u"a/卡通 第一集.mp4"_s, "x");
  {
    // This library is destroyed before the second one is built, so what the second lists had to be
    // stored by the first.
    LessonLibrary library(folder.paths(), imported, folder.channel());
    EXPECT_FALSE(library.AddFavourite(folder.file(u"a/gone.mp3"_s), 2));
    EXPECT_EQ(TakeNotice(), u"文件不存在"_s);
    EXPECT_FALSE(library.AddFavourite(folder.file(u"a/game.swf"_s), 6));
    EXPECT_EQ(TakeNotice(), QString()) << "only lessons and subtitles";
    EXPECT_TRUE(library.AddFavourite(lesson, 2));
    EXPECT_EQ(TakeNotice(), u"成功加入收藏夹"_s);
    EXPECT_TRUE(library.AddFavourite(film, kImageVideo)) << "a video lesson is a lesson too";
    EXPECT_EQ(TakeNotice(), u"成功加入收藏夹"_s);
    // The same path twice is refused, but a file of the same name in another folder is accepted;
    // favourites keep the order they were added in.
    EXPECT_FALSE(library.AddFavourite(lesson, 2));
    EXPECT_EQ(TakeNotice(), u"存在同名文件"_s) << "the same file twice";
    EXPECT_TRUE(library.AddFavourite(sameName, 2)) << "another lesson of the same name";
    EXPECT_EQ(TakeNotice(), u"成功加入收藏夹"_s);
  }
  LessonLibrary reopened(folder.paths(), imported, folder.channel());
  EXPECT_EQ(reopened.favourites(), (QStringList{lesson, film, sameName})) << "favourites outlive the run";
  // Two lessons of one name are told apart by their folders.
  EXPECT_EQ(FavouriteCaption(lesson, reopened.favourites()), u"a/lesson1.mp3"_s);
  EXPECT_EQ(FavouriteCaption(sameName, reopened.favourites()), u"b/lesson1.mp3"_s);
  EXPECT_EQ(FavouriteCaption(film, reopened.favourites()), u"卡通 第一集.mp4"_s);
  EXPECT_EQ(reopened.ItemPath(u"我的收藏夹"_s, {u"a/lesson1.mp3"_s}), lesson);
  EXPECT_EQ(reopened.ItemPath(u"我的收藏夹"_s, {u"b/lesson1.mp3"_s}), sameName);
  EXPECT_EQ(reopened.ItemPath(u"我的收藏夹"_s, {u"卡通 第一集.mp4"_s}), film);
}

}  // namespace
}  // namespace qm
