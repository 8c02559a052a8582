#pragma once
// qmtool's recognition commands, through the program's writers, recogniser
// processes, listening cycle and judgement:
//   qmtool [--data-dir DIR] speech match --wav FILE TARGET...
//   qmtool [--data-dir DIR] speech score --wav FILE TARGET

#include <QString>
#include <QStringList>

namespace qm::tool {

// The recogniser decodes the recording as fast as it can (not at the pace
// the sound would play). match: writes the targets' vocabulary as the word
// games do (sentences as the sentence modes do) and prints
// "INDEX<TAB>TARGET" of the matched target, or "-1". score: offers the
// target alone, as the reading practices do, has the recogniser judge it and
// prints
//   expected<TAB>the target's phonemes
//   heard<TAB>the phonemes judged, each said wrong marked "*"
//   score<TAB>N               ("score<TAB>0<TAB>(unscored)" when refused or nothing heard)
//   word<TAB>WORD<TAB>SCORE<TAB>PHONEMES   one per word, wrong ones marked "*"
// 0 when the recogniser ran, 1 when it could not (its error is printed), 2
// for a wrong command line.
int RunSpeech(const QString& dataDir, const QStringList& args);

}  // namespace qm::tool
