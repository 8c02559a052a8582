#pragma once

#include <QString>

namespace qm {

// The program folder: the one given on the command line (--data-dir), else
// the environment's QM_DATA_DIR, else the executable's folder. With a
// trailing "/".
QString ResolveProgramFolder(const QString& commandLineDataDir = QString());

}  // namespace qm
