/*
 * Makes audio fixtures for the recogniser's tests. WriteSpokenWav has espeak-ng speak into a side
 * file, reads that file and converts it with the audio module's WAV helpers, pads it with silence
 * at both ends and writes a fresh 16-bit WAV. WriteStandInRecognizer writes a shell script that
 * only sleeps.
 */
#include "SpokenWav.h"

#include <QFile>
#include <QProcess>

#include <vector>

#include "Waits.h"
#include "audio/WavFile.h"

namespace qm::test {

bool WriteSpokenWav(const QString& path, const QString& text, const QString& voice, int rate, int channels,
                    int silenceMs) {
  // The raw espeak output sits beside the target and is removed once read, whether or not reading
  // succeeded.
  const QString raw = path + QStringLiteral(".espeak.wav");
  QProcess espeak;
  espeak.start(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), voice, QStringLiteral("-w"), raw, text});
  if (!espeak.waitForFinished(kRealComponentWaitMs) || espeak.exitCode() != 0) return false;
  const std::optional<WavSound> spoken = ReadWav(raw);
  QFile::remove(raw);
  if (!spoken) return false;
  const WavSound sound = ConvertSound(*spoken, rate, channels);
  // Silence is counted in interleaved samples: at 16000 Hz, 2 channels and 500 ms that is 8000
  // frames, so 16000 zeros go on each side.
  const size_t silence = size_t(qint64(rate) * silenceMs / 1000) * size_t(channels);
  std::vector<qint16> padded(silence, 0);
  padded.insert(padded.end(), sound.samples.begin(), sound.samples.end());
  padded.insert(padded.end(), silence, 0);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(WavHeader(rate, channels, quint32(padded.size() * 2)));
  file.write(reinterpret_cast<const char*>(padded.data()), qint64(padded.size() * 2));
  return file.error() == QFileDevice::NoError;
}

bool WriteStandInRecognizer(const QString& path) {
  QFile script(path);
  if (!script.open(QIODevice::WriteOnly)) return false;
  script.write("#!/bin/sh\nexec sleep 600\n");
  script.close();
  return script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace qm::test
