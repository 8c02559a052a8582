// The plain text lists read at start-up, and the library roots file written
// at exit.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestProgramFolder.h"
#include "app/AppPaths.h"
#include "app/CZAZedIzApp.h"
#include "app/StartupLists.h"
#include "platform/TextCodec.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;
using test::Cp936;

// Gives the 26 one-letter strings "a" to "z", in order. This is the expected value of
// lists.letters, which is built without any file.
QStringList Letters() {
  QStringList letters;
  for (char c = 'a'; c <= 'z'; ++c) letters.append(QString(QLatin1Char(c)));
  return letters;
}

TEST(StartupLists, ReadsEveryListInTheProgramFolder) {
  test::TestProgramFolder folder;
  // Only the first line of French.data is kept, without its CRLF.
  folder.write(u"AppData/Common/French.data"_s, Cp936(u"Bonjour madame\r\nsecond line\r\n"_s));
  // Every line is kept, including the blank third one. The last line has no CRLF and still counts,
  // and no empty entry follows it.
  folder.write(u"AppData/Common/USYinBiaoAsr.data"_s, Cp936(u"AA aa\r\nAE ae\r\n\r\nZH zh"_s));
  // Only the first line is read. The second line must not show up anywhere.
  folder.write(u"AppData/Common/TVFP.data"_s, Cp936(u"电视节目 http://example.invalid\r\nnot read\r\n"_s));
  // Patterns are trimmed of spaces and the trailing tab, and lowercased. The Chinese characters
  // pass through unchanged.
  folder.write(u"AppData/Common/SentencePartten.data"_s, Cp936(u"  What Is Your NAME?  \r\nI LIKE 中文\t\r\n"_s));
  const QString sentences = folder.paths().sentenceStoreFolder;
  // Names are written out of order and nested two levels deep, so the expected sentenceStorePaths
  // checks both the sorting and the recursion.
  for (const QString& name : {u"b.data"_s, u"a.data"_s, u"aa/y.data"_s, u"aa/x.data"_s, u"aa/sub/z.data"_s,
                              u"c/d.data"_s, u"ab.data"_s})
    folder.write(u"AppData/Media/Sentence/"_s + name, "store");

  const StartupLists lists = ReadStartupLists(folder.paths());

  EXPECT_EQ(lists.commonHanZiEntries.size(), 3755);
  EXPECT_EQ(lists.commonHanZiEntries.value(0), u"啊"_s);
  // Matches because the text contains at least one listed entry (中 or 文). Plain ASCII text matches
  // none.
  EXPECT_TRUE(lists.commonHanZi.containsAnyEntry(u"I like 中文"_s));
  EXPECT_FALSE(lists.commonHanZi.containsAnyEntry(u"plain English"_s));
  EXPECT_EQ(lists.frenchPrefix, u"Bonjour madame"_s);
  EXPECT_EQ(lists.usYinBiaoAsr, (QStringList{u"AA aa"_s, u"AE ae"_s, u""_s, u"ZH zh"_s}));
  EXPECT_EQ(lists.letters, Letters());
  EXPECT_EQ(lists.tvfpFirstLine, u"电视节目 http://example.invalid"_s);
  EXPECT_EQ(lists.sentencePatterns, (QStringList{u"what is your name?"_s, u"i like 中文"_s}));
  // Depth first: a sub-folder's files stand where the sub-folder's name does.
  EXPECT_EQ(lists.sentenceStorePaths,
            (QStringList{sentences + u"a.data"_s, sentences + u"aa/sub/z.data"_s, sentences + u"aa/x.data"_s,
                         sentences + u"aa/y.data"_s, sentences + u"ab.data"_s, sentences + u"b.data"_s,
                         sentences + u"c/d.data"_s}));
  // ReadStartupLists leaves the candidate words unfilled, even with a full folder.
  EXPECT_TRUE(lists.candidateWords.isEmpty());
}

TEST(StartupLists, MissingListsStayEmpty) {
  QTemporaryDir bare;
  // The same empty directory serves both AppPaths::Build arguments, so no list file exists under
  // it.
  const StartupLists lists = ReadStartupLists(AppPaths::Build(bare.path(), bare.path()));
  EXPECT_TRUE(lists.commonHanZiEntries.isEmpty());
  EXPECT_TRUE(lists.commonHanZi.isEmpty());
  EXPECT_TRUE(lists.frenchPrefix.isEmpty());
  EXPECT_TRUE(lists.usYinBiaoAsr.isEmpty());
  EXPECT_TRUE(lists.tvfpFirstLine.isEmpty());
  EXPECT_TRUE(lists.sentencePatterns.isEmpty());
  EXPECT_TRUE(lists.sentenceStorePaths.isEmpty());
  EXPECT_EQ(lists.letters, Letters()) << "the letters need no file";
}

TEST(StartupLists, EmptyTvfpFileGivesAnEmptyLine) {
  test::TestProgramFolder folder;
  folder.write(u"AppData/Common/TVFP.data"_s, QByteArray());
  // A file that opens with CRLF has a blank first line. The prefix stays empty instead of taking
  // "second".
  folder.write(u"AppData/Common/French.data"_s, QByteArray("\r\nsecond"));
  const StartupLists lists = ReadStartupLists(folder.paths());
  EXPECT_TRUE(lists.tvfpFirstLine.isEmpty());
  EXPECT_TRUE(lists.frenchPrefix.isEmpty()) << "the first line, even when blank";
}

class LibraryRootsTest : public ::testing::Test {
 protected:
  // Creates the directory and its parents, so the root exists on disk, and returns its full path.
  QString folder(const QString& relative) {
    const QString path = dir_.filePath(relative);
    QDir().mkpath(path);
    return path;
  }
  // Saves through SaveLibraryRoots, expects success, then returns the raw file bytes. If the file
  // cannot be read, the "<unreadable>" text makes any byte comparison fail.
  QByteArray savedBytes(const QStringList& roots) {
    const QString path = dir_.filePath(u"AppData/Common/UserResFolder.data"_s);
    EXPECT_TRUE(SaveLibraryRoots(path, roots));
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
  }

  QTemporaryDir dir_;
};

TEST_F(LibraryRootsTest, TrimmedMissingFoldersKeptAndNeverTheBuiltInLibrary) {
  const QString lessons = folder(u"课文/三年级"_s);
  const QString movies = folder(u"movies"_s);
  const QString builtIn = folder(u"我的资料库"_s);
  const QString insideBuiltIn = folder(u"我的资料库/动画"_s);
  QFile file(dir_.filePath(u"a-file.txt"_s));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();

  // The input holds a padded folder, the folder named 我的资料库 and one inside it, a missing path, an
  // empty and a blank entry, a plain file, and a folder. Expected output: the trimmed lessons,
  // gone, a-file.txt and movies, in input order, each ending in CRLF, as CP936. Both 我的资料库 entries
  // are dropped.
  const QStringList roots = {
      u"  "_s + lessons + u"\t "_s, builtIn, dir_.filePath(u"gone"_s), QString(), u"   "_s,
      insideBuiltIn, dir_.filePath(u"a-file.txt"_s), movies,
  };
  // A folder that is not there now (a USB stick) is the pupil's still; the
  // library shows it as unavailable.
  EXPECT_EQ(savedBytes(roots), Cp936(lessons + u"\r\n"_s + dir_.filePath(u"gone"_s) + u"\r\n"_s +
                                     dir_.filePath(u"a-file.txt"_s) + u"\r\n"_s + movies + u"\r\n"_s));
}

TEST_F(LibraryRootsTest, NoRootsGiveAnEmptyFile) {
  // An empty list and a list of only empty or blank entries both give a zero-byte file, with no
  // lone CRLF.
  EXPECT_EQ(savedBytes({}), QByteArray());
  EXPECT_EQ(savedBytes({QString(), u"  "_s}), QByteArray());
}

TEST_F(LibraryRootsTest, ReplacesTheOldListWithoutLeavingTemporaryFiles) {
  const QString a = folder(u"a"_s);
  // Saves three roots first, then one. The second file must hold only the new list.
  savedBytes({a, folder(u"b"_s), folder(u"c"_s)});
  EXPECT_EQ(savedBytes({a}), Cp936(a + u"\r\n"_s));
  // QDir::Hidden is included so that a leftover dot-named temporary file would also be listed.
  // Only UserResFolder.data may remain.
  EXPECT_EQ(QDir(dir_.filePath(u"AppData/Common"_s)).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{u"UserResFolder.data"_s});
}

}  // namespace
}  // namespace qm
