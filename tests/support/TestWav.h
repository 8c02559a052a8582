#pragma once
// A WAV file of 16-bit PCM read back as its 44-byte header describes it, for
// tests of what the program writes.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace qm::test {

struct TestWav {
  qint64 fileSize = 0;  // 0 when the file cannot be read
  QByteArray riff, wave, fmt, data;  // the four chunk tags
  quint32 riffSize = 0, fmtSize = 0, sampleRate = 0, byteRate = 0, dataSize = 0;
  quint16 format = 0, channels = 0, blockAlign = 0, bits = 0;
  std::vector<qint16> samples;  // everything after the header

  // A header of mono 16-bit PCM at the rate whose sizes match the file.
  bool IsMonoPcm16(quint32 rate) const;
  double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
  int peak() const;
};

TestWav ReadTestWav(const QString& path);

}  // namespace qm::test
