// qmtool speech match and score: the real recogniser on espeak-ng
// recordings of several rates and channel counts, through the program's
// writers, process side, listening cycle and judgement.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "SpokenWav.h"
#include "ToolRun.h"
#include "Waits.h"
#include "audio/WavFile.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

const QString kProgramDir = QStringLiteral(QM_PROGRAM_DIR);

// espeak-ng's recording of the text at the rate and channel count asked for.
bool Record(const QString& path, const QString& voice, const QString& text, int rate, int channels) {
  return WriteSpokenWav(path, text, voice, rate, channels, 0);
}

ToolRun Speech(const QStringList& args) {
  return RunTool(u"qmtool"_s, QStringList{u"--data-dir"_s, kProgramDir, u"speech"_s} + args);
}

const QStringList kWords{u"apple"_s,  u"banana"_s, u"orange"_s, u"school"_s, u"teacher"_s,
                         u"window"_s, u"yellow"_s, u"rabbit"_s, u"garden"_s, u"hello"_s};

TEST(QmtoolSpeechTest, MatchNamesTheSpokenWordAmongTen) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString wav = dir.filePath(u"录音 one.wav"_s);
  ASSERT_TRUE(Record(wav, u"en-gb"_s, u"window"_s, 44100, 2));
  const ToolRun run = Speech(QStringList{u"match"_s, u"--wav"_s, wav} + kWords);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, u"5\twindow\n"_s) << run.err.toStdString();
}

TEST(QmtoolSpeechTest, MatchReadsASentenceWithDigitsAsWords) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString wav = dir.filePath(u"sentence.wav"_s);
  ASSERT_TRUE(Record(wav, u"en-us"_s, u"I have 2 cats."_s, 8000, 1));
  const ToolRun run = Speech({u"match"_s, u"--wav"_s, wav, u"How are you?"_s, u"I have 2 cats."_s,
                              u"I like apples."_s, u"Where are you going?"_s});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, u"1\tI have 2 cats.\n"_s) << run.err.toStdString();
}

TEST(QmtoolSpeechTest, ScorePrintsExpectedAndHeardPhonemes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString wav = dir.filePath(u"hello.wav"_s);
  ASSERT_TRUE(Record(wav, u"en-us"_s, u"hello"_s, 16000, 1));
  const ToolRun run = Speech({u"score"_s, u"--wav"_s, wav, u"hello"_s});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3) << run.out.toStdString();
  EXPECT_EQ(lines[0], u"expected\thh ah l ow"_s);
  EXPECT_TRUE(lines[1].startsWith(u"heard\t"_s));
  ASSERT_TRUE(lines[2].startsWith(u"score\t"_s));
  EXPECT_GE(lines[2].mid(6).section(u'\t', 0, 0).toInt(), 50) << run.out.toStdString();
}

TEST(QmtoolSpeechTest, FailuresSayWhy) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString notWav = dir.filePath(u"not.wav"_s);
  QFile file(notWav);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("this is no sound");
  file.close();
  const QString wav = dir.filePath(u"hello.wav"_s);
  ASSERT_TRUE(Record(wav, u"en-us"_s, u"hello"_s, 16000, 1));

  struct Case {
    const char* name;
    QStringList args;
    int exitCode;
    QString message;
  };
  const QString emptyFolder = dir.filePath(u"empty"_s);
  const Case cases[] = {
      {"NoWav", {u"--data-dir"_s, kProgramDir, u"speech"_s, u"match"_s, u"apple"_s}, 2, u"--wav FILE"_s},
      {"NoTarget", {u"--data-dir"_s, kProgramDir, u"speech"_s, u"match"_s, u"--wav"_s, wav}, 2, u"target"_s},
      {"TwoScoreTargets",
       {u"--data-dir"_s, kProgramDir, u"speech"_s, u"score"_s, u"--wav"_s, wav, u"a"_s, u"b"_s}, 2, u"one target"_s},
      {"NotASound", {u"--data-dir"_s, kProgramDir, u"speech"_s, u"match"_s, u"--wav"_s, notWav, u"a"_s}, 1, notWav},
      {"NoRecognizer", {u"--data-dir"_s, emptyFolder, u"speech"_s, u"match"_s, u"--wav"_s, wav, u"a"_s}, 1,
       u"recogniser is missing"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun run = RunTool(u"qmtool"_s, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
  }
}

}  // namespace
}  // namespace qm::test
