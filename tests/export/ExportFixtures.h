#pragma once
// Small lessons for the export tests: a tone as a WAV medium, a bilingual
// subtitle beside it, and the player page template with its placeholders.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtEndian>

#include <cmath>

namespace qm::test {

// A mono 16-bit WAV of a 440 Hz tone; false when it cannot be written.
inline bool WriteToneWav(const QString& path, double seconds, int rate = 22050) {
  const quint32 samples = quint32(seconds * rate);
  QByteArray data;
  data.reserve(int(samples) * 2);
  for (quint32 i = 0; i < samples; ++i) {
    const qint16 value = qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
    data.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
  }
  const auto le32 = [](quint32 v) { QByteArray b(4, 0); qToLittleEndian(v, b.data()); return b; };
  const auto le16 = [](quint16 v) { QByteArray b(2, 0); qToLittleEndian(v, b.data()); return b; };
  const QByteArray wav = "RIFF" + le32(quint32(36 + data.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                         le32(quint32(rate)) + le32(quint32(rate * 2)) + le16(2) + le16(16) + "data" +
                         le32(quint32(data.size())) + data;
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(wav) == wav.size();
}

// The lines the player page template needs, nothing else.
inline QByteArray PlayerTemplate() {
  return "<title>tempHtmlTitle</title>\r\n<audio src=\"TempMediaFileName\"></audio>\r\n"
         "TempLrcScriptArr\r\n<script>\r\nTempScriptEventArr\r\n</script>\r\n";
}

}  // namespace qm::test
