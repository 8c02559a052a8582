/*
 * Fills StartupLists from the data files that AppPaths names, and collects every file under the
 * sentence store folder.
 */
#include "app/StartupLists.h"

#include <QDir>
#include <QFileInfo>

#include "app/AppPaths.h"
#include "platform/TextFile.h"

namespace qm {

QStringList ListFilesDepthFirst(const QString& folder) {
  QStringList files;
  const QDir dir(folder);
  if (!dir.exists()) return files;
  // A sub-folder is walked where it stands among the names.
  const QDir::Filters filter = QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden;
  for (const QFileInfo& entry : dir.entryInfoList(filter, QDir::Name)) {
    if (entry.isDir()) {
      // Symbolic links to folders are not followed, so a link loop cannot recurse forever. Links
      // to files are still listed.
      if (!entry.isSymLink()) files.append(ListFilesDepthFirst(entry.filePath()));
    } else {
      files.append(entry.filePath());
    }
  }
  return files;
}

StartupLists ReadStartupLists(const AppPaths& paths) {
  StartupLists lists;
  lists.commonHanZiEntries = ReadTextLines(paths.commonHanZiList);
  lists.commonHanZi = CommonHanZiList(lists.commonHanZiEntries);
  lists.frenchPrefix = ReadFirstLine(paths.frenchList);
  lists.usYinBiaoAsr = ReadTextLines(paths.usYinBiaoAsrFile);
  for (char16_t c = u'a'; c <= u'z'; ++c) lists.letters.append(QString(QChar(c)));
  if (QFileInfo::exists(paths.tvfpFile)) lists.tvfpFirstLine = ReadFirstLine(paths.tvfpFile);
  for (const QString& line : ReadTextLines(paths.sentencePatternList))
    lists.sentencePatterns.append(line.trimmed().toLower());
  lists.sentenceStorePaths = ListFilesDepthFirst(paths.sentenceStoreFolder);
  return lists;
}

}  // namespace qm
