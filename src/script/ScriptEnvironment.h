#pragma once
// What the play-script readers need from the program: where the normalised
// copy and the candidate copies go, the Chinese character list, and the
// channel for notices.

#include <QString>

namespace qm {

class CommonHanZiList;
class TextChannel;

struct ScriptEnvironment {
  QString convertedScriptPath;  // the normalised copy of the last subtitle file
  QString tempFolder;           // copies of candidate subtitles, with a trailing "/"
  const CommonHanZiList* commonHanZi = nullptr;
  TextChannel* channel = nullptr;  // may be null: notices are then dropped
};

}  // namespace qm
