// WAV files of 16-bit PCM: malformed files refused with a reason, the
// conversion between rates and channels, the writer's header while a
// recording grows, after it is closed and after the program was killed, and
// the repair at the next start.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <vector>

#include "audio/FileAudioInput.h"
#include "audio/WavFile.h"
#include "audio/WaveWriter.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;

// Builds WAV images byte by byte from little-endian fields and feeds each malformed one to both
// ParseWav and FileAudioInput, which must refuse it with the same reason word. Checks ConvertSound
// against small hand-worked tables. Drives CWaveWriter in tenth-second pieces to check the header
// on a fresh file, after Close, after Reopen, and on a copy taken mid-recording. It then checks
// that RepairWav fixes that copy, leaves a correct file alone, and refuses files it did not write.
QByteArray U32(quint32 v) {
  QByteArray b(4, '\0');
  qToLittleEndian(v, b.data());
  return b;
}
QByteArray U16(quint16 v) {
  QByteArray b(2, '\0');
  qToLittleEndian(v, b.data());
  return b;
}
// The format body is 16 bytes, and the byte rate and block align are derived from the arguments.
// For example, 16000 Hz mono 16-bit gives 32000 bytes per second and a block align of 2.
QByteArray FormatChunk(quint16 tag, quint16 channels, quint32 rate, quint16 bits) {
  return "fmt " + U32(16) + U16(tag) + U16(channels) + U32(rate) + U32(rate * channels * bits / 8) +
         U16(quint16(channels * bits / 8)) + U16(bits);
}
// The RIFF size counts "WAVE" and the chunks, but not the 8 bytes of the RIFF tag and its own size
// field.
QByteArray Riff(const QByteArray& chunks) { return "RIFF" + U32(quint32(4 + chunks.size())) + "WAVE" + chunks; }
// Sample i is i * 7, so 4 samples are 0, 7, 14, 21 as 8 bytes.
QByteArray Samples(int count) {
  QByteArray b;
  for (int i = 0; i < count; ++i) b += U16(quint16(i * 7));
  return b;
}

struct MalformedCase {
  const char* name;
  QByteArray bytes;
  const char* reason;  // a word the refusal names
};

TEST(WavReader, RefusesMalformedFilesWithAReason) {
  // The good image is 52 bytes: a 12-byte RIFF header, a 24-byte format chunk, an 8-byte data
  // header and 8 data bytes. The cuts below land inside the RIFF header (10), right after the "fmt
  // " tag (16), and partway through the format body that would end at 44 (30).
  const QByteArray good = Riff(FormatChunk(1, 1, 16000, 16) + "data" + U32(8) + Samples(4));
  const std::vector<MalformedCase> cases = {
      {"empty file", QByteArray(), "RIFF"},
      {"truncated header", good.left(10), "RIFF"},
      {"header cut inside the format chunk", good.left(16), "no format chunk"},
      {"format chunk cut short", good.left(30), "past the end"},
      {"data chunk size past the end", Riff(FormatChunk(1, 1, 16000, 16) + "data" + U32(800) + Samples(4)),
       "data chunk says 800"},
      {"zero rate", Riff(FormatChunk(1, 1, 0, 16) + "data" + U32(8) + Samples(4)), "rate of 0"},
      {"no data chunk", Riff(FormatChunk(1, 1, 16000, 16) + "LIST" + U32(4) + "abcd"), "no data chunk"},
      {"float samples", Riff(FormatChunk(3, 1, 16000, 32) + "data" + U32(8) + Samples(4)), "16-bit PCM"},
      {"8-bit samples", Riff(FormatChunk(1, 1, 16000, 8) + "data" + U32(8) + Samples(4)), "16-bit PCM"},
      {"three channels", Riff(FormatChunk(1, 3, 16000, 16) + "data" + U32(12) + Samples(6)), "3 channels"},
      {"rate above 48 kHz", Riff(FormatChunk(1, 1, 96000, 16) + "data" + U32(8) + Samples(4)), "96000"},
      {"data before format", Riff("data" + U32(8) + Samples(4) + FormatChunk(1, 1, 16000, 16)), "before"},
      {"not a WAV file", QByteArray("ID3\x03\0\0\0\0\0\0", 10) + Samples(40), "RIFF"},
  };
  // Control case: the unchanged image parses, so each refusal below is caused by its single
  // change.
  ASSERT_TRUE(ParseWav(good).has_value());
  QTemporaryDir dir;
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    EXPECT_FALSE(ParseWav(c.bytes, &error).has_value());
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    // The file input refuses the same file before it starts.
    const QString path = dir.filePath(u"bad.wav"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.bytes);
    file.close();
    FileAudioInput input(path);
    // The requested format itself is valid, so the only cause of failure left is the file.
    EXPECT_FALSE(input.Start(AudioFormat{16000, 1}, 1600, [](const qint16*, int) {}));
    EXPECT_FALSE(input.isRunning());
    EXPECT_TRUE(input.error().contains(QString::fromUtf8(c.reason))) << input.error().toStdString();
  }
}

TEST(WavReader, SkipsOtherChunksAndReadsAnOddSizedOne) {
  // The LIST chunk has an odd size of 3 and is followed by one pad byte, since RIFF chunks are
  // padded to an even length. The reader must skip 4 bytes to reach "data".
  const QByteArray bytes =
      Riff(FormatChunk(1, 2, 8000, 16) + "LIST" + U32(3) + "abc" + QByteArray(1, '\0') + "data" + U32(8) + Samples(4));
  const std::optional<WavSound> sound = ParseWav(bytes);
  ASSERT_TRUE(sound.has_value());
  EXPECT_EQ(sound->sampleRate, 8000);
  EXPECT_EQ(sound->channels, 2);
  // Four samples over two channels make two frames.
  EXPECT_EQ(sound->samples, (std::vector<qint16>{0, 7, 14, 21}));
}

struct ConversionCase {
  const char* name;
  WavSound in;
  int rate, channels;
  std::vector<qint16> expected;
};

TEST(WavConversion, ChangesRateAndChannels) {
  // Worked cases. Stereo 10,20 averages to 15, and 5,6 averages to 5 because the division is
  // integer. Doubling the rate puts a midpoint after each frame, and the last frame, having no
  // successor, is repeated: 0,50,100,0,-100,-100. Halving the rate keeps frames 0, 2 and 4. The
  // 22.05 kHz case does both: 0,5,10,10, each written to two channels.
  const std::vector<ConversionCase> cases = {
      {"same format", {16000, 1, {1, -2, 3}}, 16000, 1, {1, -2, 3}},
      {"mono to stereo", {16000, 1, {1, -2, 3}}, 16000, 2, {1, 1, -2, -2, 3, 3}},
      {"stereo to mono averages", {16000, 2, {10, 20, -10, -30, 5, 6}}, 16000, 1, {15, -20, 5}},
      {"double rate interpolates", {8000, 1, {0, 100, -100}}, 16000, 1, {0, 50, 100, 0, -100, -100}},
      {"half rate takes every other", {16000, 1, {0, 1, 2, 3, 4, 5}}, 8000, 1, {0, 2, 4}},
      {"22.05 kHz mono to 44.1 kHz stereo", {22050, 1, {0, 10}}, 44100, 2, {0, 0, 5, 5, 10, 10, 10, 10}},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const WavSound out = ConvertSound(c.in, c.rate, c.channels);
    EXPECT_EQ(out.sampleRate, c.rate);
    EXPECT_EQ(out.channels, c.channels);
    EXPECT_EQ(out.samples, c.expected);
  }
}

// Bytes of n frames of stereo 44.1 kHz sound.
QByteArray Sound(int frames) {
  QByteArray bytes(frames * 4, '\0');
  // Each stereo frame is 4 bytes, and the values repeat every 3000 samples so the content is not
  // uniform.
  for (int i = 0; i < frames * 2; ++i) qToLittleEndian<qint16>(qint16(i % 3000), bytes.data() + 2 * i);
  return bytes;
}

void WriteInTenths(CWaveWriter& writer, const QByteArray& bytes) {
  // 17640 bytes is a tenth of a second of 44.1 kHz stereo: 44100 × 4 / 10.
  constexpr int kTenth = 17640;
  for (int at = 0; at < bytes.size(); at += kTenth) {
    // The last piece may be short. For 2.25 s (396900 bytes) that is 22 full tenths and one of
    // 8820 bytes.
    qint64 count = std::min<int>(kTenth, int(bytes.size()) - at);
    writer.Write(bytes.constData() + at, count);
  }
}

TEST(WaveWriter, HeaderIsWholeAfterClose) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"record.wav"_s);
  const QByteArray sound = Sound(44100 * 2 + 11025);  // 2.25 s
  {
    CWaveWriter writer(path, 44100, 2);
    ASSERT_TRUE(writer.isOpen());
    // A new file already says what it holds: nothing.
    WavCheck fresh = CheckWav(path);
    // A newly opened writer has already written a header that agrees with its empty data.
    EXPECT_TRUE(fresh.sizesAgree);
    EXPECT_EQ(fresh.dataSize, 0u);
    WriteInTenths(writer, sound);
    EXPECT_TRUE(writer.Close());
  }
  const WavCheck check = CheckWav(path);
  ASSERT_TRUE(check.readable) << check.error.toStdString();
  EXPECT_TRUE(check.sizesAgree);
  EXPECT_EQ(check.dataSize, quint32(sound.size()));
  // 36 is "WAVE" (4) plus the 24-byte format chunk plus the 8-byte data header.
  EXPECT_EQ(check.riffSize, quint32(sound.size()) + 36);
  EXPECT_EQ(check.sampleRate, 44100);
  EXPECT_EQ(check.channels, 2);
  EXPECT_EQ(check.bits, 16);
  const std::optional<WavSound> back = ReadWav(path);
  ASSERT_TRUE(back.has_value());
  // The data read back is byte-identical to what was written in pieces.
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back->samples.data()), qsizetype(back->samples.size() * 2)),
            sound);
}

TEST(WaveWriter, NewRunTruncatesAndStartsOver) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"record.wav"_s);
  CWaveWriter writer(path, 16000, 1);
  qint64 count = 3200;
  const QByteArray bytes(3200, '\x01');
  writer.Write(bytes.constData(), count);
  // Reopen discards the first 3200 bytes, so only the 320 written after it remain: 44 header bytes
  // plus 320.
  writer.Reopen();
  count = 320;
  writer.Write(bytes.constData(), count);
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(CheckWav(path).dataSize, 320u);
  EXPECT_EQ(QFileInfo(path).size(), 44 + 320);
}

// The program killed while recording: the file as it stands on the disk,
// copied while the writer still has it open.
TEST(WaveWriter, KilledRecordingSaysAllButTheLastSecondAndIsRepaired) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"record.wav"_s);
  const QString killed = dir.filePath(u"killed.wav"_s);
  const QByteArray sound = Sound(44100 * 2 + 11025);  // 2.25 s in tenths
  CWaveWriter writer(path, 44100, 2);
  WriteInTenths(writer, sound);
  // Copying while the writer is still open captures the file as it stands before Close updates the
  // header.
  ASSERT_TRUE(QFile::copy(path, killed));
  // One more odd byte, as a write torn by the kill would leave.
  {
    QFile file(killed);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("x", 1);
  }

  WavCheck before = CheckWav(killed);
  ASSERT_TRUE(before.readable);
  EXPECT_FALSE(before.sizesAgree);
  // The header was brought up to date after each second of sound, never left at 0.
  EXPECT_EQ(before.dataSize, 2u * 44100 * 4);
  EXPECT_EQ(before.riffSize, before.dataSize + 36);

  // After repair the size is 44 + 396900, so the trailing odd byte has been dropped and the header
  // matches the whole frames.
  ASSERT_TRUE(RepairWav(killed));
  const WavCheck after = CheckWav(killed);
  EXPECT_TRUE(after.sizesAgree);
  EXPECT_EQ(after.dataSize, quint32(sound.size()));
  EXPECT_EQ(after.fileSize, 44 + sound.size());
  // A file that is right already stays as it is.
  EXPECT_TRUE(RepairWav(killed));
  EXPECT_EQ(CheckWav(killed).dataSize, quint32(sound.size()));
}

TEST(WaveWriter, RepairRefusesWhatIsNotTheProgramsKindOfFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"notes.wav"_s);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(100, 'a'));
  file.close();
  // 100 bytes of text is refused and left at its original size, and a missing file is refused too.
  EXPECT_FALSE(RepairWav(path));
  EXPECT_EQ(QFileInfo(path).size(), 100);
  EXPECT_FALSE(RepairWav(dir.filePath(u"missing.wav"_s)));
}

TEST(WaveWriter, UnwritableFolderIsNotOpen) {
  // The folder in this path does not exist, so the writer never opens; the Write that follows and
  // the failing Close exercise that state.
  CWaveWriter writer(u"/proc/no-such-folder/record.wav"_s, 44100, 2);
  EXPECT_FALSE(writer.isOpen());
  qint64 count = 4;
  writer.Write("abcd", count);
  EXPECT_FALSE(writer.Close());
}

}  // namespace
}  // namespace qm
