/*
 * Deletes the files of a folder tree while keeping its folders, and gives folder paths, the
 * executable's folder among them, one trailing slash.
 */
#include "platform/FileSystem.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>

namespace qm {

int DeleteFilesUnder(const QString& folder) {
  if (folder.isEmpty()) return 0;
  int deleted = 0;
  // Hidden and system entries are listed as well, so dot-files are deleted too.
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    if (QFile::remove(it.next())) ++deleted;
  }
  return deleted;
}

QString WithTrailingSlash(const QString& folder) {
  if (folder.isEmpty() || folder.endsWith(u'/')) return folder;
  return folder + u'/';
}

QString ExecutableFolder() { return WithTrailingSlash(QCoreApplication::applicationDirPath()); }

}  // namespace qm
