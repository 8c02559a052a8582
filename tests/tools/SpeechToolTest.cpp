// qmtool speech match and score: the real recogniser on espeak-ng
// recordings of several rates and channel counts, decoded from the file as
// fast as it can, through the program's writers, process side, listening
// cycle and the recogniser's judgement.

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

// The program folder is fixed when the tests are built and is passed as --data-dir, so the tool
// finds its recogniser there. The NoRecognizer case swaps in an empty folder instead.
const QString kProgramDir = QStringLiteral(QM_PROGRAM_DIR);

// espeak-ng's recording of the text at the rate and channel count asked for.
bool Record(const QString& path, const QString& voice, const QString& text, int rate, int channels) {
  // Record takes the voice before the text but hands the text first, in the order WriteSpokenWav
  // takes them here.
  return WriteSpokenWav(path, text, voice, rate, channels, 0);
}

// Each test names only the subcommand and its arguments. The run's exit code, standard output and
// standard error come back together in the ToolRun.
ToolRun Speech(const QStringList& args) {
  return RunTool(u"qmtool"_s, QStringList{u"--data-dir"_s, kProgramDir, u"speech"_s} + args);
}

// Ten candidates with "window" at index 5, which is the index the first match test expects
// printed.
const QStringList kWords{u"apple"_s,  u"banana"_s, u"orange"_s, u"school"_s, u"teacher"_s,
                         u"window"_s, u"yellow"_s, u"rabbit"_s, u"garden"_s, u"hello"_s};

TEST(QmtoolSpeechTest, MatchNamesTheSpokenWordAmongTen) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A file name with Chinese characters and a space must reach the tool as one intact argument.
  const QString wav = dir.filePath(u"录音 one.wav"_s);
  // A stereo recording at 44100 Hz. The expected reply is the candidate's zero-based index, a tab,
  // then its text.
  ASSERT_TRUE(Record(wav, u"en-gb"_s, u"window"_s, 44100, 2));
  const ToolRun run = Speech(QStringList{u"match"_s, u"--wav"_s, wav} + kWords);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, u"5\twindow\n"_s) << run.err.toStdString();
}

TEST(QmtoolSpeechTest, MatchReadsASentenceWithDigitsAsWords) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString wav = dir.filePath(u"sentence.wav"_s);
  // A mono recording at 8000 Hz whose text holds a digit. It must still pick candidate 1 of the
  // four offered.
  ASSERT_TRUE(Record(wav, u"en-us"_s, u"I have 2 cats."_s, 8000, 1));
  const ToolRun run = Speech({u"match"_s, u"--wav"_s, wav, u"How are you?"_s, u"I have 2 cats."_s,
                              u"I like apples."_s, u"Where are you going?"_s});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, u"1\tI have 2 cats.\n"_s) << run.err.toStdString();
}

// The sentence read is judged word by word: the judged phonemes are the
// expected ones, each marked "*" where it was said wrong, and every word has
// its line.
TEST(QmtoolSpeechTest, ScorePrintsTheJudgementOfEachWord) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString wav = dir.filePath(u"how are you.wav"_s);
  ASSERT_TRUE(Record(wav, u"en-us"_s, u"How are you?"_s, 22050, 2));
  // Score takes exactly one target; the TwoScoreTargets case below shows two are refused.
  const ToolRun run = Speech({u"score"_s, u"--wav"_s, wav, u"How are you?"_s});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // Six lines are expected: expected, heard, score, then one word line for each of the three
  // words.
  const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 6) << run.out.toStdString();
  EXPECT_EQ(lines[0], u"expected\thh aw aa r y uw"_s);
  ASSERT_TRUE(lines[1].startsWith(u"heard\t"_s));
  // Stripping the asterisks compares the heard phonemes to the expected ones whatever was marked
  // wrong.
  EXPECT_EQ(QString(lines[1]).remove(u'*'), u"heard\thh aw aa r y uw"_s) << run.out.toStdString();
  const QStringList score = lines[2].split(u'\t');
  ASSERT_EQ(score.size(), 2) << lines[2].toStdString();
  EXPECT_EQ(score[0], u"score"_s);
  bool number = false;
  // The score must parse as a whole number from 0 to 100; the flag catches text that is no number.
  const int sentence = score[1].toInt(&number);
  EXPECT_TRUE(number && sentence >= 0 && sentence <= 100) << lines[2].toStdString();
  QStringList judged;
  const QStringList words{u"how"_s, u"are"_s, u"you"_s};
  for (int k = 0; k < 3; ++k) {
    // A word line has four tab-separated fields: "word", the word in lower case, its score, and
    // its judged phonemes with their marks.
    const QStringList fields = lines[3 + k].split(u'\t');
    ASSERT_EQ(fields.size(), 4) << lines[3 + k].toStdString();
    EXPECT_EQ(fields[0], u"word"_s);
    EXPECT_EQ(fields[1], words[k]);
    const int wordScore = fields[2].toInt(&number);
    EXPECT_TRUE(number && wordScore >= 0 && wordScore <= 100) << lines[3 + k].toStdString();
    judged.append(fields[3]);
  }
  // Joining the words' phoneme fields with spaces must give back the heard line exactly, so no
  // phoneme is lost or added between the two.
  EXPECT_EQ(u"heard\t"_s + judged.join(u' '), lines[1]) << "the words' phonemes, marks and all";
}

// Nothing said, or nothing of what was offered: no judgement, no failure.
TEST(QmtoolSpeechTest, ScoreOfNothingHeardIsUnscored) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString wav = dir.filePath(u"quiet.wav"_s);
  QFile file(wav);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // 2 × 16000 × 2 = 64000 zero bytes of sample data.
  const QByteArray quiet(2 * 16000 * 2, '\0');
  // The header carries the data size and goes first, so the file reads as a WAV of 16000 Hz mono
  // filled with zeros.
  file.write(WavHeader(16000, 1, quint32(quiet.size())));
  file.write(quiet);
  file.close();
  const ToolRun run = Speech({u"score"_s, u"--wav"_s, wav, u"hello"_s});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  // Unscored output has an empty heard line, a score of 0 marked "(unscored)", and no word lines,
  // yet the exit code is still 0.
  EXPECT_EQ(run.out, u"expected\thh ah l ow\nheard\t\nscore\t0\t(unscored)\n"_s) << run.err.toStdString();
}

TEST(QmtoolSpeechTest, FailuresSayWhy) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Plain text under a .wav name. The NotASound case expects the error message to name this path.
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
  // Only a path inside the temporary folder. As --data-dir it holds no recogniser.
  const QString emptyFolder = dir.filePath(u"empty"_s);
  // Argument errors (no --wav, no target, two score targets) exit with 2, while an unreadable
  // sound or a missing recogniser exits with 1.
  const Case cases[] = {
      {"NoWav", {u"--data-dir"_s, kProgramDir, u"speech"_s, u"match"_s, u"apple"_s}, 2, u"--wav FILE"_s},
      {"NoTarget", {u"--data-dir"_s, kProgramDir, u"speech"_s, u"match"_s, u"--wav"_s, wav}, 2, u"target"_s},
      {"TwoScoreTargets",
       {u"--data-dir"_s, kProgramDir, u"speech"_s, u"score"_s, u"--wav"_s, wav, u"a"_s, u"b"_s}, 2, u"one target"_s},
      {"NotASound", {u"--data-dir"_s, kProgramDir, u"speech"_s, u"match"_s, u"--wav"_s, notWav, u"a"_s}, 1, notWav},
      {"NoRecognizer", {u"--data-dir"_s, emptyFolder, u"speech"_s, u"match"_s, u"--wav"_s, wav, u"a"_s}, 1,
       u"recogniser is missing"_s},
  };
  // Each case calls RunTool directly with its full arguments, because one case replaces
  // --data-dir. Each must write its reason to standard error and nothing to standard output.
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
