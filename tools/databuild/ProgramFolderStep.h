#pragma once

#include <QString>

namespace qm::databuild {

// Creates the folder tree of a program folder: the data, user-data, tool and
// temporary folders and the lesson folders.
bool CreateProgramFolders(const QString& programFolder);

}  // namespace qm::databuild
