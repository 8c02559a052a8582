#pragma once
// qmtool's test generation, through the program's own generator and the
// program folder's stores:
//   qmtool [--data-dir DIR] test generate --word-list FILE OUTDIR [--types 1,2,…]

#include <QString>
#include <QStringList>

namespace qm::tool {

// Writes the question and answer pages into OUTDIR and prints one line per
// question: number, type, word and the correct option (1 to 4), separated
// by tabs. 1 with the reason on failure, 2 for a wrong command line.
int RunTest(const QString& dataDir, const QStringList& args);

}  // namespace qm::tool
