#pragma once
// WAV files of 16-bit PCM: the 44-byte header the program writes, a reader
// that accepts any such file (8 to 48 kHz, mono or stereo, chunks in any
// order) and refuses a malformed one with a reason, the conversion to another
// rate and channel count, the check of a file's header against its length and
// the repair of a file left by a program that was killed while recording.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace qm {

inline constexpr int kWavHeaderBytes = 44;

// The header of 16-bit PCM at the rate and channels for dataBytes of samples.
QByteArray WavHeader(int sampleRate, int channels, quint32 dataBytes);

struct WavSound {
  int sampleRate = 0;
  int channels = 0;
  std::vector<qint16> samples;  // interleaved when stereo
  qint64 frames() const { return channels > 0 ? qint64(samples.size()) / channels : 0; }
};

// The sound of a WAV file's bytes; nullopt with the reason in error when it
// is not 16-bit PCM, 8–48 kHz, mono or stereo, or its chunks do not fit.
std::optional<WavSound> ParseWav(const QByteArray& bytes, QString* error = nullptr);
std::optional<WavSound> ReadWav(const QString& path, QString* error = nullptr);

// The sound at another rate and channel count: stereo to mono averages the
// two channels, mono to stereo doubles them, and the rate is changed by
// linear interpolation between neighbouring frames.
WavSound ConvertSound(const WavSound& sound, int sampleRate, int channels);

// What the 44-byte header of a file says against what the file holds.
struct WavCheck {
  bool readable = false;   // a 44-byte PCM header of the program's kind
  int sampleRate = 0;
  int channels = 0;
  int bits = 0;
  quint32 riffSize = 0;
  quint32 dataSize = 0;
  qint64 fileSize = 0;
  bool sizesAgree = false;  // both sizes match the file's length
  QString error;
  double seconds() const;
};
WavCheck CheckWav(const QString& path);

// A file whose header sizes disagree with its length (a recording whose
// program was killed) gets sizes recomputed from the length. True when the
// file is now right (also when it already was); false when it is not a file
// of the program's kind or cannot be written.
bool RepairWav(const QString& path);

}  // namespace qm
