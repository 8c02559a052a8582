#pragma once
// The lesson library: its root folders (the built-in "我的资料库", the
// folders the pupil imported, the TED talk folder, the favourites), what a
// folder lists, and the library commands with their notices. The tree
// widget only shows this.

#include <QString>
#include <QStringList>
#include <QVector>

namespace qm {

class TextChannel;
struct AppPaths;

inline constexpr char16_t kBuiltInRootName[] = u"我的资料库";
inline constexpr char16_t kFavouritesRootName[] = u"我的收藏夹";

// Tree images: 0 closed folder, 1 open folder, other values the file kind.
inline constexpr int kImageClosedFolder = 0;
inline constexpr int kImageOpenFolder = 1;
// A video file's image: its kind (1) is the open folder's image.
inline constexpr int kImageVideo = 8;

// The tree image of a file of the given kind.
constexpr int ImageOfFileKind(int kind) { return kind == 1 ? kImageVideo : kind; }

struct LibraryEntry {
  QString name;
  int image = kImageClosedFolder;
  bool operator==(const LibraryEntry&) const = default;
};

// A folder's entries: its sub-folders, then its video, audio, Flash and
// program files; each group in name order. Hidden entries, subtitle files
// and other files are left out. Families bring cartoon lessons as video, so
// the library lists them beside the sound lessons.
QVector<LibraryEntry> ListLibraryFolder(const QString& folder);

// The name a root shows: the folder's last path component; empty for the
// file-system root.
QString LibraryRootName(const QString& folder);

struct LibraryRoot {
  QString name;
  QString path;  // without a trailing "/"; empty for the favourites
  // False while an imported folder is missing (a USB stick not plugged in):
  // the root stays in the library and the roots file, shown as unavailable.
  bool available = true;
};

// What the tree shows for a root: its name, with "（不可用）" after it while
// it is unavailable.
QString LibraryRootCaption(const LibraryRoot& root);

// What the favourites show for a file: its name, or its folder's name and
// its name ("第一课/lesson.mp3") when another favourite has the same name.
QString FavouriteCaption(const QString& path, const QStringList& favourites);

class LessonLibrary {
 public:
  // Reads the imported folders into importedFolders (the list the program
  // writes back) and the pupil's favourites.
  LessonLibrary(const AppPaths& paths, QStringList& importedFolders, TextChannel& channel);

  // The roots in tree order: the built-in library when it exists, the TED
  // folder when one is set, the imported folders (each available when its
  // folder exists now), the favourites.
  QVector<LibraryRoot> roots() const;
  // The folders to write back (imported ones only, missing ones too).
  const QStringList& importedFolders() const { return imported_; }
  const QStringList& favourites() const { return favourites_; }
  // The folder of the pupil's TED talks, a root after the built-in library;
  // empty when none was set. It is kept in TVFP.data (its first line).
  const QString& tedFolder() const { return ted_; }

  // The full path of an item: its root's folder and the item texts below it.
  QString ItemPath(const QString& rootName, const QStringList& itemTexts) const;

  // "导入文件夹": the new root's name, or empty with a notice.
  QString ImportFolder(const QString& folder);
  // "删除文件夹" on the selected item (empty: nothing selected; isRoot: the
  // item is a root). The folder on disk is kept. False with a notice.
  bool RemoveRoot(const QString& itemText, bool isRoot);
  // "进入文件夹": the folder the file manager shows for the selected item's
  // path (a file's own folder); empty with a notice when nothing is selected.
  QString RevealTarget(const QString& itemPath);
  // "加入收藏夹" for a file item of the given image (a video, sound or
  // subtitle file). Files of the same name from different folders are
  // welcome (their captions show the folder); the same file twice is not. False with a notice
  // (nothing for items that are not lesson or subtitle files).
  bool AddFavourite(const QString& filePath, int image);
  // "设置TED演讲目录": the folder becomes the TED root in place of the one
  // before, stored at once. The root's name, or empty with a notice.
  QString SetTedFolder(const QString& folder);
  // "导出视频下载地址" for the texts of the selected items: for each text
  // holding a talk's file name between "](" and ")[", the talk video's
  // address and its subtitles' address (the hosts of config.ini), a line
  // each. Empty when there is nothing to export.
  QString TalkDownloadText(const QStringList& itemTexts) const;
  // The command itself: the text for the clipboard, or empty when nothing
  // is to be copied (a selected folder gives "您选择了文件夹！"); a text of
  // more than ten characters gives "下载地址已经复制到了剪贴板。".
  QString ExportTalkAddresses(const QStringList& itemTexts, bool folderSelected);

 private:
  bool SaveFavourites() const;
  // The root name of a folder that is to become a root; empty, with its
  // notice, for a disk root or a name another root has (replacedRoot, the
  // folder being replaced, may keep its name).
  QString NewRootName(const QString& clean, const QString& replacedRoot);

  const AppPaths& paths_;
  TextChannel& channel_;
  QString builtIn_;  // empty when the program has no built-in library
  QStringList& imported_;
  QStringList favourites_;
  QString ted_;
  QString talkVideoHost_;
  QString subtitleHost_;
};

}  // namespace qm
