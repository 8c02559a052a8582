#pragma once
// Copies a subtitle file into the converted-script file in the program's code
// page: UTF-16, UTF-8 and Western (Windows-1252) files decoded, ASS/SSA event
// lines repaired and paired. A file that is no text at all (random bytes, a
// picture or a program saved under a subtitle's name) is told apart here,
// where the encodings are decided: no encoding makes it text.

#include <QByteArray>
#include <QString>

namespace qm {

enum class SubtitleContent {
  None,     // a missing file or not a subtitle extension: nothing written
  Text,     // the normalised copy of a text file
  NotText,  // most of its lines hold control bytes: an empty copy
};

struct NormalisedSubtitle {
  SubtitleContent kind = SubtitleContent::None;
  QByteArray bytes;  // the lines in the code page, each ended by a line feed
};

// The normalised copy of a ".srt", ".ass", ".ssa", ".mysub" or ".lrc" file,
// without writing it anywhere.
NormalisedSubtitle NormaliseSubtitle(const QString& sourcePath);

// Writes convertedPath from a ".srt", ".ass", ".ssa", ".mysub" or ".lrc" file
// that exists; does nothing for other extensions or a missing file. A file
// that is not text leaves an empty copy, so no reader makes lines of it.
SubtitleContent NormaliseSubtitleFile(const QString& sourcePath, const QString& convertedPath);

// A line of a text file holds no control character but the tab.
bool IsTextLine(QByteArrayView line);

// The number of paired English/Chinese events among the ASS event lines, as
// the merge decision counts them, and the merge of a list of event lines.
int CountEventPairs(const QStringList& events);
QStringList MergeEventPairs(const QStringList& events);

}  // namespace qm
