#pragma once
// Classification of library files by extension.

#include <QString>

namespace qm {

enum FileKind {
  kFileKindVideo = 1,
  kFileKindAudio = 2,
  kFileKindSubtitle = 3,  // subtitle files and play-data scripts
  kFileKindFlash = 6,
  kFileKindProgram = 7,
  kFileKindOther = 9,
};

// The kind by the lower-cased text after the last "." of the file name; a
// name without "." or whose only "." leads it is kind 9.
int GetFileKind(const QString& path);

// ".srt", ".ass", ".ssa", ".lrc", ".script", ".jar", ".mysub", in any case.
bool IsSubtitleExtension(const QString& path);

// The text from the last "." of the path on, lower-cased, equals extension
// (given in lower case, with its point); a path without "." is compared whole.
bool HasExtension(const QString& path, QStringView extension);

}  // namespace qm
