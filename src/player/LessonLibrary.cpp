/*
 * Models the lesson library's roots: a built-in folder, an optional talk folder, imported folders
 * and a favourites list, all read at construction from the files named in AppPaths. roots()
 * rebuilds the ordered root list on every call. ItemPath maps a root name and the tree's item
 * texts back to a path, so root names must stay unique, and NewRootName checks this whenever a
 * root is added. The imported list is the caller's QStringList, held by reference; favourites and
 * the talk folder are written to their files as they change, while changes to the imported list
 * stay in memory. Refusals and failures are reported as notices on the TextChannel.
 */
#include "player/LessonLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

#include "app/AppPaths.h"
#include "app/ProgramConfig.h"
#include "platform/NaturalOrder.h"
#include "platform/TextChannel.h"
#include "platform/TextFile.h"
#include "script/FileKinds.h"

namespace qm {
namespace {

// "Unit 2" before "Unit 10", 第二课 before 第十课.
void SortByName(QFileInfoList& entries) {
  std::sort(entries.begin(), entries.end(),
            [](const QFileInfo& a, const QFileInfo& b) { return NaturalNameLess(a.fileName(), b.fileName()); });
}

// Chops every trailing slash but keeps a lone "/", so "/a/b//" becomes "/a/b" while "/" stays "/".
QString WithoutTrailingSlash(QString folder) {
  while (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
  return folder;
}

}  // namespace

// Folders come first, then files, each group in natural name order. A file is listed only when its
// kind is video, audio, flash or program, with the image of that kind. A missing or unreadable
// folder gives an empty list.
QVector<LibraryEntry> ListLibraryFolder(const QString& folder) {
  QVector<LibraryEntry> entries;
  const QDir dir(folder);
  QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
  QFileInfoList files = dir.entryInfoList(QDir::Files);
  SortByName(folders);
  SortByName(files);
  for (const QFileInfo& info : folders) entries.append({info.fileName(), kImageClosedFolder});
  for (const QFileInfo& info : files) {
    const int kind = GetFileKind(info.fileName());
    if (kind == kFileKindVideo || kind == kFileKindAudio || kind == kFileKindFlash || kind == kFileKindProgram)
      entries.append({info.fileName(), ImageOfFileKind(kind)});
  }
  return entries;
}

// Shows the bare file name unless another favourite shares it; then the parent folder's name is
// prefixed. For example, "/p/a/x.mp4" and "/q/b/x.mp4" show as "a/x.mp4" and "b/x.mp4", while a
// lone "/r/y.mp3" shows as "y.mp3".
QString FavouriteCaption(const QString& path, const QStringList& favourites) {
  const QFileInfo info(path);
  const QString name = info.fileName();
  for (const QString& other : favourites) {
    if (other != path && QFileInfo(other).fileName() == name)
      return info.dir().dirName() + u'/' + name;
  }
  return name;
}

// The filesystem root has no name and gives an empty text, which callers treat as not usable as a
// root.
QString LibraryRootName(const QString& folder) {
  const QString clean = QDir::cleanPath(folder);
  if (clean == QLatin1String("/")) return {};
  return QFileInfo(clean).fileName();
}

LessonLibrary::LessonLibrary(const AppPaths& paths, QStringList& importedFolders, TextChannel& channel)
    : paths_(paths), channel_(channel), imported_(importedFolders) {
  // The caller's list is refilled from the roots file, so entries it held before are not doubled.
  imported_.clear();
  if (QFileInfo(paths_.libraryFolder).isDir()) builtIn_ = WithoutTrailingSlash(paths_.libraryFolder);
  for (const QString& line : ReadTextLines(paths_.libraryRootsFile)) {
    const QString folder = WithoutTrailingSlash(line.trimmed());
    if (folder.isEmpty() || LibraryRootName(folder).isEmpty()) continue;
    // Two roots of one name could not be told apart in the tree.
    bool taken = LibraryRootName(folder) == QString::fromUtf16(kBuiltInRootName);
    // Lines are taken in file order, and the first folder of a name wins. A folder named like the
    // built-in root is dropped even when the built-in folder is missing.
    for (const QString& other : imported_) taken = taken || LibraryRootName(other) == LibraryRootName(folder);
    if (!taken) imported_.append(folder);
  }
  for (const QString& line : ReadTextLines(paths_.favouritesFile))
    if (!line.trimmed().isEmpty()) favourites_.append(line.trimmed());
  // Only the first line of the talk file counts. It is kept only when no root listed so far has
  // its name; roots() runs while ted_ is still empty, so the favourites root is among those
  // checked.
  const QString ted = WithoutTrailingSlash(ReadFirstLine(paths_.tvfpFile).trimmed());
  const QString tedName = LibraryRootName(ted);
  const QVector<LibraryRoot> others = roots();
  if (!tedName.isEmpty() &&
      std::none_of(others.begin(), others.end(), [&](const LibraryRoot& root) { return root.name == tedName; }))
    ted_ = ted;
  const ProgramConfig config = LoadProgramConfig(paths_.configFile);
  talkVideoHost_ = config.talkVideoHost;
  subtitleHost_ = config.subtitleHost;
}

QString LibraryRootCaption(const LibraryRoot& root) {
  return root.available ? root.name : root.name + QStringLiteral("（不可用）");
}

// The order is fixed: the built-in root (if its folder existed at construction), the talk folder,
// imported folders in list order, and favourites last with an empty path. The talk and imported
// folders are checked for existence on each call.
QVector<LibraryRoot> LessonLibrary::roots() const {
  QVector<LibraryRoot> roots;
  if (!builtIn_.isEmpty()) roots.append({QString::fromUtf16(kBuiltInRootName), builtIn_});
  if (!ted_.isEmpty()) roots.append({LibraryRootName(ted_), ted_, QFileInfo(ted_).isDir()});
  for (const QString& folder : imported_) roots.append({LibraryRootName(folder), folder, QFileInfo(folder).isDir()});
  roots.append({QString::fromUtf16(kFavouritesRootName), QString()});
  return roots;
}

// Root "/m/lib" with texts "Unit 2" and "a.mp3" gives "/m/lib/Unit 2/a.mp3". For the favourites
// root, the first favourite whose caption equals the single text is returned. An unknown root
// gives an empty text.
QString LessonLibrary::ItemPath(const QString& rootName, const QStringList& itemTexts) const {
  for (const LibraryRoot& root : roots()) {
    if (root.name != rootName) continue;
    if (root.path.isEmpty()) {
      // A favourite's item text is its caption; the path is kept whole.
      if (itemTexts.size() != 1) return {};
      for (const QString& path : favourites_)
        if (FavouriteCaption(path, favourites_) == itemTexts.first()) return path;
      return {};
    }
    QString path = root.path;
    for (const QString& text : itemTexts) path += u'/' + text;
    return path;
  }
  return {};
}

// A root whose path equals replacedRoot is exempt from the name clash, so the talk folder can be
// set again under its current name. An empty replacedRoot exempts nothing.
QString LessonLibrary::NewRootName(const QString& clean, const QString& replacedRoot) {
  const QString name = LibraryRootName(clean);
  if (name.isEmpty()) {
    channel_.ShowNotice(1, QStringLiteral("由于文件数过大，不能将磁盘作为播放目录。"), 3);
    return {};
  }
  for (const LibraryRoot& root : roots()) {
    if (root.name == name && (replacedRoot.isEmpty() || root.path != replacedRoot)) {
      channel_.ShowNotice(1, QStringLiteral("存在同名文件夹。"), 3);
      return {};
    }
  }
  return name;
}

QString LessonLibrary::ImportFolder(const QString& folder) {
  // The path is cleaned before the name check, so "/a/./b/" is stored as "/a/b" under the root
  // name "b". The result is the new root name, or empty when refused.
  const QString clean = WithoutTrailingSlash(QDir::cleanPath(folder));
  const QString name = NewRootName(clean, QString());
  if (name.isEmpty()) return {};
  imported_.append(clean);
  return name;
}

bool LessonLibrary::RemoveRoot(const QString& itemText, bool isRoot) {
  // The checks run in a fixed order: no selection, the built-in root, the talk folder, then the
  // imported folders. isRoot keeps a child item with a root's text from removing that root.
  if (itemText.isEmpty()) {
    channel_.ShowNotice(1, QStringLiteral("请先选择要删除的文件夹。"), 3);
    return false;
  }
  if (isRoot && itemText == QString::fromUtf16(kBuiltInRootName)) {
    channel_.ShowNotice(1, QStringLiteral("系统文件夹不能删除。"), 3);
    return false;
  }
  if (isRoot && !ted_.isEmpty() && itemText == LibraryRootName(ted_)) {
    // The TED folder is forgotten: its file keeps no folder.
    if (!WriteFileAtomically(paths_.tvfpFile, QByteArray())) {
      channel_.ShowNotice(1, QStringLiteral("删除失败"), 3);
      return false;
    }
    ted_.clear();
    return true;
  }
  const auto it = std::find_if(imported_.begin(), imported_.end(),
                               [&](const QString& folder) { return LibraryRootName(folder) == itemText; });
  // A non-root item and an unknown root name get the same notice.
  if (!isRoot || it == imported_.end()) {
    channel_.ShowNotice(1, QStringLiteral("不是根目录，不能删除。"), 3);
    return false;
  }
  imported_.erase(it);
  return true;
}

QString LessonLibrary::RevealTarget(const QString& itemPath) {
  if (itemPath.isEmpty()) {
    channel_.ShowNotice(1, QStringLiteral("请先选择文件"), 3);
    return {};
  }
  const QFileInfo info(itemPath);
  // A folder is revealed itself; anything else, including a path that no longer exists, reveals
  // its parent folder.
  return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

bool LessonLibrary::AddFavourite(const QString& filePath, int image) {
  if (image != kImageVideo && image != kFileKindAudio && image != kFileKindSubtitle) return false;
  if (!QFileInfo(filePath).isFile()) {
    channel_.ShowNotice(1, QStringLiteral("文件不存在"), 3);
    return false;
  }
  // Duplicates are found by absolute path, but the path is stored as it was given.
  const QString clean = QFileInfo(filePath).absoluteFilePath();
  for (const QString& path : favourites_) {
    if (QFileInfo(path).absoluteFilePath() == clean) {
      channel_.ShowNotice(1, QStringLiteral("存在同名文件"), 3);
      return false;
    }
  }
  favourites_.append(filePath);
  // The list is saved at once, and the append is undone if the write fails, so the list in memory
  // matches the file.
  if (!SaveFavourites()) {
    favourites_.removeLast();
    channel_.ShowNotice(1, QStringLiteral("收藏失败"), 3);
    return false;
  }
  channel_.ShowNotice(3, QStringLiteral("成功加入收藏夹"), 3);
  return true;
}

QString LessonLibrary::SetTedFolder(const QString& folder) {
  const QString clean = WithoutTrailingSlash(QDir::cleanPath(folder));
  // The talk folder may take the name of the one it replaces.
  const QString name = NewRootName(clean, ted_);
  if (name.isEmpty()) return {};
  // Stored at once, so that a crash never loses it.
  if (!WriteFileAtomically(paths_.tvfpFile, JoinCp936Lines({clean}, "\r\n"))) {
    channel_.ShowNotice(1, QStringLiteral("设定TED演讲视频所在的文件夹失败！"), 3);
    return {};
  }
  // ted_ changes only after the file was written.
  ted_ = clean;
  channel_.ShowNotice(3, QStringLiteral("成功设定TED演讲视频所在的文件夹！"), 3);
  return name;
}

// Each label needs a name between "](" and the next ")[" after it; a label lacking either mark, or
// with nothing between them, is skipped. For "x](a b.mp4)[y" the name "a b.mp4" gives the address
// host/talks/a%20b.mp4 and, with every ".mp4" replaced, subtitle-host/subs/ted/a%20b.jar. A host
// left empty in the config adds no line.
QString LessonLibrary::TalkDownloadText(const QStringList& itemTexts) const {
  QString text;
  for (const QString& label : itemTexts) {
    const qsizetype from = label.indexOf(QStringLiteral("]("));
    const qsizetype to = from < 0 ? -1 : label.indexOf(QStringLiteral(")["), from + 2);
    if (to <= from + 2) continue;
    const QString name = label.mid(from + 2, to - from - 2);
    // The name goes into an address percent-encoded.
    if (!talkVideoHost_.isEmpty())
      text += talkVideoHost_ + QStringLiteral("/talks/") + QString::fromLatin1(QUrl::toPercentEncoding(name)) + u'\n';
    if (!subtitleHost_.isEmpty()) {
      QString jar = name;
      jar.replace(QStringLiteral(".mp4"), QStringLiteral(".jar"));
      text += subtitleHost_ + QStringLiteral("/subs/ted/") + QString::fromLatin1(QUrl::toPercentEncoding(jar)) + u'\n';
    }
  }
  return text;
}

QString LessonLibrary::ExportTalkAddresses(const QStringList& itemTexts, bool folderSelected) {
  if (folderSelected) {
    channel_.ShowNotice(1, QStringLiteral("您选择了文件夹！"), 3);
    return {};
  }
  const QString text = TalkDownloadText(itemTexts);
  // The success notice appears only for a text longer than 10 characters; a shorter or empty text
  // is returned without it.
  if (text.size() > 10) channel_.ShowNotice(3, QStringLiteral("下载地址已经复制到了剪贴板。"), 3);
  return text;
}

bool LessonLibrary::SaveFavourites() const {
  // One line per favourite in the code page, each ending in CRLF, written through a temporary
  // file.
  return WriteFileAtomically(paths_.favouritesFile, JoinCp936Lines(favourites_, "\r\n"));
}

}  // namespace qm
