/*
 * A given relative folder is made absolute against the working directory, and the trailing slash
 * is added.
 */
#include "app/ProgramFolder.h"

#include <QDir>

#include "platform/FileSystem.h"

namespace qm {

QString ResolveProgramFolder(const QString& commandLineDataDir) {
  QString folder = commandLineDataDir;
  if (folder.isEmpty()) folder = qEnvironmentVariable("QM_DATA_DIR");
  if (folder.isEmpty()) return ExecutableFolder();
  return WithTrailingSlash(QDir(folder).absolutePath());
}

}  // namespace qm
