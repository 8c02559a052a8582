#pragma once
// "最近使用的文档" of the 文件 menu: the lessons opened last, newest first,
// kept in the user's data (AppData/UserData/RecentFiles.data, one full path
// a line, UTF-8) and written through a temporary file and a rename, so a
// failed write never loses the list.

#include <QString>
#include <QStringList>

namespace qm {

class RecentLessons {
 public:
  static constexpr int kMaxEntries = 8;

  explicit RecentLessons(QString file) : file_(std::move(file)) {}

  // Reads the list; a missing or unreadable file gives an empty list.
  void Load();
  // The lesson goes to the top (once); the list is written when it changed.
  // False when the list stayed as it was.
  bool Note(const QString& path);
  // Takes a lesson off the list (its file is gone).
  bool Forget(const QString& path);

  const QStringList& paths() const { return paths_; }
  const QString& file() const { return file_; }

 private:
  bool Save() const;

  QString file_;
  QStringList paths_;
};

}  // namespace qm
