#pragma once
// Recordings of spoken English for the recogniser's tests: espeak-ng reads
// the text, the sound is converted to the rate and channels asked for and
// framed by silence, as a pupil's attempt is.

#include <QString>

namespace qm::test {

// False when espeak-ng or the file fails.
bool WriteSpokenWav(const QString& path, const QString& text, const QString& voice = QStringLiteral("en-us"),
                    int rate = 16000, int channels = 1, int silenceMs = 500);

// A program named qmasr that only stays alive, for tests that write the
// recogniser's output themselves. False when it cannot be written.
bool WriteStandInRecognizer(const QString& path);

}  // namespace qm::test
