#pragma once
// Readers of the converted-script file: each clears the play script and fills
// it with the bilingual lines of its format. None reports an error; a file
// without usable lines gives an empty script.

#include <QString>

namespace qm {

class CommonHanZiList;
class PlayScript;

// Two neighbouring cues with the same times, one all Chinese and one all
// English, make one bilingual line.
void ReadSrtScript(const QString& convertedPath, const CommonHanZiList& commonHanZi, PlayScript& script);

// ASS, SSA and the program's own ".mysub" files. The credit test looks at an
// event's text only, never at its style or name.
void ReadAssScript(const QString& convertedPath, const CommonHanZiList& commonHanZi, PlayScript& script);

void ReadLrcScript(const QString& convertedPath, const CommonHanZiList& commonHanZi, PlayScript& script);

// Milliseconds of an SRT time line such as "00:00:01,5 --> 00:00:02,05".
struct SrtTimes {
  int start = 0;
  int end = 0;
  bool operator==(const SrtTimes&) const = default;
};
SrtTimes ParseSrtTimeLine(const QString& line);

}  // namespace qm
