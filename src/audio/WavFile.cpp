/*
 * Reads, writes, converts and repairs 16-bit PCM WAV files. WavHeader builds the fixed 44-byte
 * layout that CheckWav reads at fixed offsets. RepairWav joins the two: it checks a file,
 * recomputes its sizes from its length and rewrites that header in place. ParseWav walks the
 * chunks of any such file, and ConvertSound works on the WavSound it returns.
 */
#include "audio/WavFile.h"

#include <QFile>
#include <QtEndian>

#include <cmath>

namespace qm {
namespace {

quint32 U32(const char* at) { return qFromLittleEndian<quint32>(at); }
quint16 U16(const char* at) { return qFromLittleEndian<quint16>(at); }

void PutU32(QByteArray& out, quint32 value) {
  char bytes[4];
  qToLittleEndian(value, bytes);
  out.append(bytes, 4);
}
void PutU16(QByteArray& out, quint16 value) {
  char bytes[2];
  qToLittleEndian(value, bytes);
  out.append(bytes, 2);
}

std::optional<WavSound> Refuse(QString* error, const QString& why) {
  if (error) *error = why;
  return std::nullopt;
}

// The largest data size a file of fileSize bytes holds after the header,
// whole frames only.
quint32 DataBytesOfLength(qint64 fileSize, int blockAlign) {
  // E.g. a stereo file of 44 + 17643 bytes: 17643 bytes after the header, less 17643 % 4 = 3,
  // gives 17640. The cap of 0xFFFFFFFF - 36 keeps the RIFF size, which is 36 plus this, within 32
  // bits.
  qint64 bytes = std::max<qint64>(0, fileSize - kWavHeaderBytes);
  if (blockAlign > 0) bytes -= bytes % blockAlign;
  return static_cast<quint32>(std::min<qint64>(bytes, 0xFFFFFFFFLL - 36));
}

}  // namespace

QByteArray WavHeader(int sampleRate, int channels, quint32 dataBytes) {
  const quint16 blockAlign = static_cast<quint16>(channels * 2);
  QByteArray header;
  header.reserve(kWavHeaderBytes);
  header.append("RIFF", 4);
  // The RIFF size counts everything after its own eight bytes: the 36 remaining header bytes plus
  // the data.
  PutU32(header, 36 + dataBytes);
  header.append("WAVE", 4);
  header.append("fmt ", 4);
  PutU32(header, 16);
  PutU16(header, 1);
  PutU16(header, static_cast<quint16>(channels));
  PutU32(header, static_cast<quint32>(sampleRate));
  // The byte rate: 44100 Hz stereo gives 44100 * 4 = 176400.
  PutU32(header, static_cast<quint32>(sampleRate) * blockAlign);
  PutU16(header, blockAlign);
  PutU16(header, 16);
  header.append("data", 4);
  PutU32(header, dataBytes);
  return header;
}

std::optional<WavSound> ParseWav(const QByteArray& bytes, QString* error) {
  if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
    return Refuse(error, QStringLiteral("not a WAV file (no RIFF/WAVE header)"));
  const char* base = bytes.constData();
  const qint64 size = bytes.size();
  WavSound sound;
  bool haveFormat = false;
  // The loop stops when fewer than eight bytes are left for a chunk's id and size; ending there
  // means the data chunk never came.
  for (qint64 at = 12; at + 8 <= size;) {
    const QByteArray id = bytes.mid(at, 4);
    const qint64 chunkSize = U32(base + at + 4);
    const qint64 body = at + 8;
    if (id == "data") {
      if (!haveFormat) return Refuse(error, QStringLiteral("the data chunk comes before the format chunk"));
      // The data chunk is checked against the file's length before any sample is read, so a
      // truncated recording is refused rather than read short.
      if (body + chunkSize > size)
        return Refuse(error, QStringLiteral("the data chunk says %1 bytes but the file holds %2")
                                 .arg(chunkSize)
                                 .arg(size - body));
      const qint64 count = chunkSize / 2;
      // Trimmed to whole frames: 1002 bytes of stereo give 501 samples, less 501 % 2 = 1, so 500.
      sound.samples.resize(count - count % sound.channels);
      for (size_t i = 0; i < sound.samples.size(); ++i)
        sound.samples[i] = qFromLittleEndian<qint16>(base + body + 2 * qint64(i));
      return sound;
    }
    if (body + chunkSize > size)
      return Refuse(error, QStringLiteral("the chunk \"%1\" runs past the end of the file").arg(QString::fromLatin1(id)));
    if (id == "fmt ") {
      if (chunkSize < 16) return Refuse(error, QStringLiteral("the format chunk is too short"));
      const int tag = U16(base + body);
      sound.channels = U16(base + body + 2);
      // Capped before the range check so that the 32-bit rate fits an int; the cap itself lies
      // outside 8000 to 48000 and is refused.
      sound.sampleRate = static_cast<int>(std::min<quint32>(U32(base + body + 4), 1000000));
      const int bits = U16(base + body + 14);
      if (tag != 1 || bits != 16)
        return Refuse(error, QStringLiteral("not 16-bit PCM (format %1, %2 bits)").arg(tag).arg(bits));
      if (sound.channels < 1 || sound.channels > 2)
        return Refuse(error, QStringLiteral("%1 channels (mono or stereo only)").arg(sound.channels));
      if (sound.sampleRate < 8000 || sound.sampleRate > 48000)
        return Refuse(error, QStringLiteral("a rate of %1 Hz (8000 to 48000 only)").arg(sound.sampleRate));
      haveFormat = true;
    }
    // A chunk of odd size is followed by one pad byte, skipped here.
    at = body + chunkSize + (chunkSize & 1);
  }
  if (!haveFormat) return Refuse(error, QStringLiteral("no format chunk"));
  return Refuse(error, QStringLiteral("no data chunk"));
}

std::optional<WavSound> ReadWav(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Refuse(error, QStringLiteral("cannot read %1").arg(path));
  return ParseWav(file.readAll(), error);
}

WavSound ConvertSound(const WavSound& sound, int sampleRate, int channels) {
  // The channels first, at the source's rate.
  std::vector<qint16> mono;
  const std::vector<qint16>* frames = &sound.samples;
  int from = sound.channels;
  // Only stereo to mono mixes; the average truncates toward zero, e.g. 3 and -2 give 0.
  if (sound.channels == 2 && channels == 1) {
    mono.resize(sound.samples.size() / 2);
    for (size_t i = 0; i < mono.size(); ++i)
      mono[i] = static_cast<qint16>((int(sound.samples[2 * i]) + int(sound.samples[2 * i + 1])) / 2);
    frames = &mono;
    from = 1;
  }
  const qint64 inFrames = qint64(frames->size()) / std::max(from, 1);
  WavSound out;
  out.sampleRate = sampleRate;
  out.channels = channels;
  if (inFrames == 0 || sound.sampleRate <= 0) return out;
  // E.g. 44100 frames at 44100 Hz converted to 16000 Hz give 16000 frames.
  const qint64 outFrames = inFrames * sampleRate / sound.sampleRate;
  out.samples.resize(outFrames * channels);
  for (qint64 f = 0; f < outFrames; ++f) {
    // The position in source frames, as a whole part and a remainder of sampleRate.
    const qint64 scaled = f * sound.sampleRate;
    // Output frame 1 at 16000 Hz from 44100 Hz: scaled 44100, whole 2, remainder 12100, so it lies
    // 12100/16000 of the way from source frame 2 to frame 3.
    const qint64 whole = scaled / sampleRate;
    const qint64 remainder = scaled % sampleRate;
    for (int c = 0; c < channels; ++c) {
      // A mono source feeds every output channel from its single sample; otherwise channel c reads
      // channel c.
      const int source = from == 1 ? 0 : c;
      const int a = (*frames)[whole * from + source];
      // The last source frame has no right neighbour and is repeated.
      const int b = whole + 1 < inFrames ? (*frames)[(whole + 1) * from + source] : a;
      out.samples[f * channels + c] =
          static_cast<qint16>(std::lround(a + (b - a) * double(remainder) / double(sampleRate)));
    }
  }
  return out;
}

double WavCheck::seconds() const {
  // E.g. 176400 data bytes at 44100 Hz stereo give 1.0 second.
  return sampleRate > 0 && channels > 0 ? double(dataSize) / (double(sampleRate) * channels * 2) : 0.0;
}

WavCheck CheckWav(const QString& path) {
  WavCheck check;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    check.error = QStringLiteral("cannot read %1").arg(path);
    return check;
  }
  check.fileSize = file.size();
  const QByteArray header = file.read(kWavHeaderBytes);
  // Only the program's own layout passes: the fmt chunk at offset 12 with size 16 and format 1,
  // and the data chunk right after it at 36.
  if (header.size() < kWavHeaderBytes || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE" ||
      header.mid(12, 4) != "fmt " || header.mid(36, 4) != "data" || U32(header.constData() + 16) != 16 ||
      U16(header.constData() + 20) != 1) {
    check.error = QStringLiteral("not a 44-byte PCM WAV header");
    return check;
  }
  const char* h = header.constData();
  check.readable = true;
  check.channels = U16(h + 22);
  check.sampleRate = static_cast<int>(U32(h + 24));
  check.bits = U16(h + 34);
  check.riffSize = U32(h + 4);
  check.dataSize = U32(h + 40);
  // E.g. a 1044-byte file agrees only with a data size of 1000 and a RIFF size of 1036.
  check.sizesAgree = qint64(check.dataSize) + kWavHeaderBytes == check.fileSize &&
                     qint64(check.riffSize) == check.fileSize - 8;
  return check;
}

bool RepairWav(const QString& path) {
  const WavCheck check = CheckWav(path);
  // The sample rate is not checked here; the rate in the header is written back as it stands.
  if (!check.readable || check.bits != 16 || check.channels < 1 || check.channels > 2) return false;
  if (check.sizesAgree) return true;
  const quint32 data = DataBytesOfLength(check.fileSize, check.channels * 2);
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return false;
  // A torn last frame is cut off so that the sizes describe whole frames.
  if (file.size() != kWavHeaderBytes + qint64(data) && !file.resize(kWavHeaderBytes + qint64(data))) return false;
  const QByteArray header = WavHeader(check.sampleRate, check.channels, data);
  // The new header replaces the first 44 bytes, and the result also depends on the flush
  // succeeding.
  return file.seek(0) && file.write(header) == header.size() && file.flush();
}

}  // namespace qm
