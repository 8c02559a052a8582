/*
 * Keeps the recent lessons in memory: Load fills the list from file_, and Note and Forget change
 * it and then write it out through Save.
 */
#include "frame/RecentLessons.h"

#include <QFile>

#include "platform/TextFile.h"

namespace qm {

void RecentLessons::Load() {
  paths_.clear();
  QFile file(file_);
  if (!file.open(QIODevice::ReadOnly)) return;
  // Blank lines and repeated paths are skipped, and reading stops at kMaxEntries paths.
  for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
    const QString path = line.trimmed();
    if (path.isEmpty() || paths_.contains(path)) continue;
    paths_.append(path);
    if (paths_.size() == kMaxEntries) break;
  }
}

bool RecentLessons::Note(const QString& path) {
  // A path already on top changes nothing and writes nothing; with [A, B], Note(B) gives [B, A].
  if (path.isEmpty() || (!paths_.isEmpty() && paths_.front() == path)) return false;
  paths_.removeAll(path);
  paths_.prepend(path);
  while (paths_.size() > kMaxEntries) paths_.removeLast();
  Save();
  return true;
}

bool RecentLessons::Forget(const QString& path) {
  if (paths_.removeAll(path) == 0) return false;
  Save();
  return true;
}

bool RecentLessons::Save() const {
  // A program without a user folder (a test's frame) keeps the list in memory.
  if (file_.isEmpty()) return false;
  QByteArray bytes;
  for (const QString& path : paths_) bytes += path.toUtf8() + '\n';
  return WriteFileAtomically(file_, bytes);
}

}  // namespace qm
