#pragma once
// qmtool's recognition commands, through the program's writers, recogniser
// processes, listening cycle and judgement:
//   qmtool [--data-dir DIR] speech match --wav FILE TARGET...
//   qmtool [--data-dir DIR] speech score --wav FILE TARGET

#include <QString>
#include <QStringList>

namespace qm::tool {

// match: writes the targets' vocabulary as the word games do, listens to the
// recording with the real recogniser and prints "INDEX<TAB>TARGET" of the
// matched target, or "-1". score: listens as word reading does (the word's
// own vocabulary and its phoneme grammar) and prints the expected and heard
// phonemes and the score. 0 when the recogniser ran, 1 when it could not
// (its error is printed), 2 for a wrong command line.
int RunSpeech(const QString& dataDir, const QStringList& args);

}  // namespace qm::tool
