#pragma once
// qmtool's lesson exports, through the program's own builders and converters:
//   qmtool [--data-dir DIR] export txt|html|pdf|player|mp3 [--english] LESSON OUTDIR

#include <QString>
#include <QStringList>

namespace qm::tool {

// Exports one lesson (a medium with its subtitle, or a subtitle or ".script"
// file) into OUTDIR and prints each written path; 1 with the reason on
// failure, 2 for a wrong command line.
int RunExport(const QString& dataDir, const QStringList& args);

}  // namespace qm::tool
