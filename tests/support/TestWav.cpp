/*
 * Reads a WAV back at the fixed offsets of a 44-byte canonical header and checks it against mono
 * 16-bit PCM. The samples are every little-endian byte pair after the header.
 */
#include "TestWav.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>

namespace qm::test {

bool TestWav::IsMonoPcm16(quint32 rate) const {
  const qint64 dataBytes = qint64(samples.size()) * 2;
  // For a rate of 16000 and 1000 samples, the expected values are byteRate 32000, dataSize 2000,
  // riffSize 2036 and fileSize 2044.
  return riff == "RIFF" && wave == "WAVE" && fmt == "fmt " && data == "data" && fmtSize == 16 && format == 1 &&
         channels == 1 && sampleRate == rate && byteRate == rate * 2 && blockAlign == 2 && bits == 16 &&
         dataSize == dataBytes && riffSize == 36 + dataBytes && fileSize == 44 + dataBytes;
}

int TestWav::peak() const {
  int peak = 0;
  // The peak is 0 when there are no samples. Taking abs of an int lets -32768 give 32768 without
  // overflow.
  for (qint16 sample : samples) peak = std::max(peak, std::abs(int(sample)));
  return peak;
}

TestWav ReadTestWav(const QString& path) {
  TestWav wav;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return wav;
  const QByteArray bytes = file.readAll();
  wav.fileSize = bytes.size();
  // A shorter file keeps only fileSize, with empty tags and zero fields, so IsMonoPcm16 fails on
  // it.
  if (bytes.size() < 44) return wav;
  const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
  const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
  wav.riff = bytes.mid(0, 4);
  wav.riffSize = u32(4);
  wav.wave = bytes.mid(8, 4);
  wav.fmt = bytes.mid(12, 4);
  wav.fmtSize = u32(16);
  wav.format = u16(20);
  wav.channels = u16(22);
  wav.sampleRate = u32(24);
  wav.byteRate = u32(28);
  wav.blockAlign = u16(32);
  wav.bits = u16(34);
  wav.data = bytes.mid(36, 4);
  wav.dataSize = u32(40);
  // An odd trailing byte is dropped.
  for (qsizetype at = 44; at + 1 < bytes.size(); at += 2)
    wav.samples.push_back(qFromLittleEndian<qint16>(bytes.constData() + at));
  return wav;
}

}  // namespace qm::test
