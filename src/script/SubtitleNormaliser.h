#pragma once
// Copies a subtitle file into the converted-script file in the program's code
// page: UTF-16, UTF-8 and Western (Windows-1252) files decoded, ASS/SSA event
// lines repaired and paired.

#include <QString>

namespace qm {

// Writes convertedPath from a ".srt", ".ass", ".ssa", ".mysub" or ".lrc" file
// that exists; does nothing for other extensions or a missing file.
void NormaliseSubtitleFile(const QString& sourcePath, const QString& convertedPath);

// The number of paired English/Chinese events among the ASS event lines, as
// the merge decision counts them, and the merge of a list of event lines.
int CountEventPairs(const QStringList& events);
QStringList MergeEventPairs(const QStringList& events);

}  // namespace qm
