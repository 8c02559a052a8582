#pragma once
// qmtool's microphone commands:
//   qmtool wav check FILE
//   qmtool record --seconds N OUT.wav [--rate R --channels C]

#include <QStringList>

namespace qm::tool {

// Prints the file's format, length and whether its header agrees with its
// size; 0 when it does, 1 when not (or it is no WAV file of the kind), 2 for
// a wrong command line.
int RunWav(const QStringList& args);

// Records N seconds from the configured input (QM_AUDIO_INPUT, else the
// default device) through the program's recorder; 44.1 kHz stereo unless
// asked otherwise. 0 when the file is whole, 1 when recording failed.
int RunRecord(const QStringList& args);

}  // namespace qm::tool
