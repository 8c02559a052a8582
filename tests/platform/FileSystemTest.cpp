// Emptying the temporary folders and folder-path helpers.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/FileSystem.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;

// Creates missing parent folders and then a one-byte file; ASSERT inside this void helper only
// leaves the helper, so the calling test carries on.
void Touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write("x");
}

TEST(DeleteFilesUnder, DeletesFilesAtEveryDepthAndKeepsFolders) {
  QTemporaryDir dir;
  const QString root = dir.filePath(u"Temp"_s);
  const QStringList files = {u"a.tmp"_s, u".hidden"_s, u"Script/Both.ass"_s, u"MP3/deep/er/x.mp3"_s, u"中文.wav"_s};
  for (const QString& f : files) Touch(root + u'/' + f);
  Touch(dir.filePath(u"outside.data"_s));

  // The return value is the number of files removed, here all five, including the hidden file and
  // the deeply nested one.
  EXPECT_EQ(DeleteFilesUnder(root + u'/'), files.size());

  for (const QString& f : files) EXPECT_FALSE(QFileInfo::exists(root + u'/' + f)) << f.toStdString();
  // Only files go; every folder, even a now-empty deep one, stays, and the file beside Temp is
  // untouched.
  for (const QString& folder : {u"Temp"_s, u"Temp/Script"_s, u"Temp/MP3/deep/er"_s})
    EXPECT_TRUE(QFileInfo(dir.filePath(folder)).isDir()) << folder.toStdString();
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"outside.data"_s)));
}

TEST(DeleteFilesUnder, NeverFollowsALinkOutOfTheFolder) {
  QTemporaryDir dir;
  const QString root = dir.filePath(u"Temp"_s);
  const QString elsewhere = dir.filePath(u"pupil/work.doc"_s);
  Touch(elsewhere);
  Touch(root + u"/own.tmp"_s);
  // On Unix QFile::link makes a symbolic link; one points to a folder outside Temp and one to a
  // file there.
  ASSERT_TRUE(QFile::link(dir.filePath(u"pupil"_s), root + u"/linked-folder"_s));
  ASSERT_TRUE(QFile::link(elsewhere, root + u"/linked-file"_s));

  DeleteFilesUnder(root);

  EXPECT_FALSE(QFileInfo::exists(root + u"/own.tmp"_s));
  // The targets outside Temp must survive, so links are never followed into other folders.
  EXPECT_TRUE(QFileInfo::exists(elsewhere)) << "a file outside the folder was deleted";
}

TEST(DeleteFilesUnder, EmptyOrMissingFolderDeletesNothing) {
  QTemporaryDir dir;
  Touch(dir.filePath(u"keep.data"_s));
  const QString previous = QDir::currentPath();
  // The working directory becomes a folder holding a file, so treating an empty name as "." would
  // delete keep.data.
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  // An empty folder name must not mean the working directory.
  const int deleted = DeleteFilesUnder(QString());
  // The previous directory is restored right after the call, before any check, so later tests
  // start from where they expect.
  QDir::setCurrent(previous);
  EXPECT_EQ(deleted, 0);
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"keep.data"_s)));
  // A missing folder gives 0 rather than an error code.
  EXPECT_EQ(DeleteFilesUnder(dir.filePath(u"no-such-folder"_s)), 0);
}

TEST(WithTrailingSlash, Cases) {
  const std::vector<std::pair<QString, QString>> cases = {
      {QString(), QString()}, {u"/a"_s, u"/a/"_s}, {u"/a/"_s, u"/a/"_s}, {u"/"_s, u"/"_s}, {u"程序"_s, u"程序/"_s}};
  for (const auto& [in, out] : cases) EXPECT_EQ(WithTrailingSlash(in), out) << in.toStdString();
}

}  // namespace
}  // namespace qm
