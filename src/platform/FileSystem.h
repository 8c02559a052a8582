#pragma once
// File and folder operations shared by start-up, shut-down and the readers.

#include <QString>

namespace qm {

// Deletes every file under folder and its sub-folders; the folders stay.
// A file that cannot be deleted is skipped. Returns the number deleted.
int DeleteFilesUnder(const QString& folder);

// Ensures a folder path ends with "/".
QString WithTrailingSlash(const QString& folder);

// The folder of the running executable, with a trailing "/".
QString ExecutableFolder();

}  // namespace qm
