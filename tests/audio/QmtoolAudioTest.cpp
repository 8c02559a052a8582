// qmtool's microphone commands as a developer runs them: a recording from the
// file input is whole and holds the file's sound, and wav check tells a whole
// file from a cut one by its exit code.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include "ToolRun.h"
#include "audio/WavFile.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;
using test::RunTool;
using test::ToolRun;

// Runs qmtool's record and wav check commands as child processes through the shared RunTool
// helper. Setting QM_AUDIO_INPUT to "file:" plus a path makes a WAV file the input. The first test
// records one second from a half-second file and checks the result three ways: the check output,
// the samples read back, and then a truncated copy that check must reject. The second test walks a
// table of inputs that qmtool must refuse, each with its expected exit code.
ToolRun RunQmtool(const QStringList& args, const QString& audioInput = {}) {
  QProcessEnvironment extra;
  // When audioInput is empty the variable is left unset, so qmtool uses its ordinary input.
  if (!audioInput.isEmpty()) extra.insert(u"QM_AUDIO_INPUT"_s, audioInput);
  return RunTool(u"qmtool"_s, args, extra);
}

TEST(QmtoolRecord, RecordsTheFileInputIntoAWholeFile) {
  QTemporaryDir dir;
  std::vector<qint16> samples(8000);
  // Values fall in -1000..999; for example, i = 30 gives 1110 % 2000 - 1000 = 110.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = qint16((int(i) * 37) % 2000 - 1000);
  const QString in = dir.filePath(u"in.wav"_s);
  {
    QFile file(in);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 8000 samples times 2 bytes is 16000 data bytes, half a second at 16 kHz.
    file.write(WavHeader(16000, 1, quint32(samples.size() * 2)));
    file.write(reinterpret_cast<const char*>(samples.data()), qint64(samples.size() * 2));
  }
  const QString out = dir.filePath(u"out.wav"_s);
  // One second at 16000 Hz mono asks for 16000 frames, twice what the input file holds.
  const ToolRun record = RunQmtool(
      {u"record"_s, u"--seconds"_s, u"1"_s, out, u"--rate"_s, u"16000"_s, u"--channels"_s, u"1"_s}, u"file:"_s + in);
  ASSERT_EQ(record.exitCode, 0) << record.err.toStdString();

  const ToolRun check = RunQmtool({u"wav"_s, u"check"_s, out});
  EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
  EXPECT_TRUE(check.out.contains(u"16000 Hz, mono"_s)) << check.out.toStdString();
  EXPECT_TRUE(check.out.contains(u"length: 1.000 s"_s)) << check.out.toStdString();
  const std::optional<WavSound> back = ReadWav(out);
  ASSERT_TRUE(back.has_value());
  // The first 8000 samples must equal the input, and the remaining 8000 must be silence.
  ASSERT_EQ(back->samples.size(), 16000u);
  EXPECT_TRUE(std::equal(samples.begin(), samples.end(), back->samples.begin()));
  EXPECT_TRUE(std::all_of(back->samples.begin() + 8000, back->samples.end(), [](qint16 s) { return s == 0; }));

  // The same file cut short: the header no longer agrees.
  QFile::copy(out, dir.filePath(u"cut.wav"_s));
  QFile cut(dir.filePath(u"cut.wav"_s));
  // At 1000 bytes the header still claims the full data size, so check must exit with 1 and name
  // the real size.
  ASSERT_TRUE(cut.resize(1000));
  const ToolRun cutCheck = RunQmtool({u"wav"_s, u"check"_s, cut.fileName()});
  EXPECT_EQ(cutCheck.exitCode, 1);
  EXPECT_TRUE(cutCheck.out.contains(u"but the file has 1000 bytes"_s)) << cutCheck.out.toStdString();
}

TEST(QmtoolRecord, RefusesWhatItCannotRecord) {
  QTemporaryDir dir;
  const QString out = dir.filePath(u"out.wav"_s);
  struct Case {
    const char* name;
    QStringList args;
    QString input;
    int exitCode;
  };
  // Exit code 2 is expected where the arguments themselves are refused (no --seconds, a rate of
  // 96000). Exit code 1 is expected where a named file cannot be read.
  const std::vector<Case> cases = {
      {"no length", {u"record"_s, out}, {}, 2},
      {"rate out of range", {u"record"_s, u"--seconds"_s, u"1"_s, out, u"--rate"_s, u"96000"_s}, {}, 2},
      {"unreadable input", {u"record"_s, u"--seconds"_s, u"1"_s, out}, u"file:"_s + dir.filePath(u"none.wav"_s), 1},
      {"check of a missing file", {u"wav"_s, u"check"_s, dir.filePath(u"none.wav"_s)}, {}, 1},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunQmtool(c.args, c.input);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err.toStdString();
  }
}

}  // namespace
}  // namespace qm
