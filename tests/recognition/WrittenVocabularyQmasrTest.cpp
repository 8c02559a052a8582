// The recogniser started on the files the vocabulary writer wrote hears the
// right one of three targets in an espeak-ng recording fed through
// QM_AUDIO_INPUT, and judges it by the words file the writer wrote.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include "QtPrinters.h"
#include "SpokenWav.h"
#include "Waits.h"
#include "audio/WavFile.h"
#include "recognition/SpokenJudgement.h"
#include "recognition/VocabularyWriter.h"

using namespace Qt::StringLiterals;
using qm::test::WriteSpokenWav;

namespace qm {
namespace {

constexpr int kRate = 16000;

QString ModelSource() {
  const QString chosen = qEnvironmentVariable("QM_ACOUSTIC_MODEL");
  return chosen.isEmpty() ? u"/usr/share/pocketsphinx/model/en-us/en-us"_s : chosen;
}

// The first hypothesis line of the recogniser on the recording, or the
// whole output when none came.
QString FirstHeard(const QStringList& args, const QString& wav, QString* output) {
  // Each call starts its own recogniser process, so no state carries over from one recording to
  // the next.
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The value is "file:" followed by the recording's path, so the recogniser reads that WAV
  // instead of live input.
  environment.insert(u"QM_AUDIO_INPUT"_s, u"file:"_s + wav);
  process.setProcessEnvironment(environment);
  // Merging stderr into stdout puts the recogniser's "ERROR:" lines into the same output that the
  // test searches.
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(QStringLiteral(QM_PROGRAM_DIR "/AppData/Tools/qmasr"), args);
  // The whole wait is bounded at twice the real-component wait, however many 200 ms reads it
  // takes.
  QDeadlineTimer deadline(2 * test::kRealComponentWaitMs);
  QString heard;
  while (heard.isEmpty() && !deadline.hasExpired()) {
    const bool more = process.waitForReadyRead(200);
    *output += QString::fromUtf8(process.readAll());
    // The whole accumulated output is split again on every pass, so a line that arrived in two
    // reads is seen joined; the last matching line of a pass wins.
    for (const QString& line : output->split(u'\n'))
      if (line.startsWith(u"xxxxx"_s)) heard = line.trimmed();
    // This stops early once nothing new came and the process has exited, instead of spinning on
    // reads that return at once until the deadline.
    if (!more && process.state() == QProcess::NotRunning) break;
  }
  // The process is killed whether or not it ended, then reaped, so no recogniser outlives the
  // call.
  process.kill();
  process.waitForFinished(test::kRealComponentWaitMs);
  // The result is empty when no line with the prefix came before the deadline; everything read is
  // left in output for the failure message.
  return heard;
}

TEST(WrittenVocabularyQmasrTest, TheSpokenTargetIsHeardAmongThree) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The space and the non-ASCII folder name test that the program's paths survive such characters.
  const QString tools = dir.filePath(u"程序 folder/AppData/Tools"_s);
  ASSERT_TRUE(QDir().mkpath(tools));
  ASSERT_TRUE(QFile::link(ModelSource(), tools + u"/model"_s));
  const QHash<QString, QString> lexicon{
      {u"apple"_s, u"AE P AH L"_s}, {u"banana"_s, u"B AH N AE N AH"_s}, {u"hello"_s, u"HH AH L OW"_s}};
  // The lookup trims and lower-cases, so "Apple" and " Hello " find their lexicon entries.
  VocabularyWriter writer({tools + u"/qmsoft.lm"_s, tools + u"/qmsoft.dict"_s, tools + u"/JsgfFile.data"_s,
                           tools + u"/qmsoft.words"_s},
                          [&](const QString& word) { return lexicon.value(word.trimmed().toLower()); });
  ASSERT_TRUE(writer.WriteWordVocabulary({u"Apple"_s, u"Banana"_s, u" Hello "_s}));
  const QStringList args{u"-inmic"_s, u"yes"_s, u"-hmm"_s, tools + u"/model"_s, u"-lm"_s, tools + u"/qmsoft.lm"_s,
                         u"-dict"_s, tools + u"/qmsoft.dict"_s, u"-words"_s, tools + u"/qmsoft.words"_s};
  // The words are spoken in a different order from the one they were written in, so the first
  // vocabulary entry is not always the answer.
  for (const QString& word : {u"banana"_s, u"hello"_s, u"apple"_s}) {
    const QString wav = dir.filePath(word + u" 录音.wav"_s);
    ASSERT_TRUE(WriteSpokenWav(wav, word));
    QString output;
    const QString heard = FirstHeard(args, wav, &output);
    // Only the text before " | " is compared; for example "xxxxxbanana | …" gives "xxxxxbanana".
    EXPECT_EQ(heard.section(u" | "_s, 0, 0), u"xxxxx"_s + word) << output.toStdString();
    EXPECT_FALSE(output.contains(u"ERROR:"_s)) << output.toStdString();
    // Judged by the entry's words: the word and its phonemes, lower case.
    const SpokenJudgement judgement = ParseSpokenJudgement(heard);
    ASSERT_TRUE(judgement.score.has_value()) << heard.toStdString();
    ASSERT_EQ(judgement.words.size(), 1) << heard.toStdString();
    EXPECT_EQ(judgement.words[0].text, word);
    QStringList phones;
    for (const JudgedPhone& phone : judgement.words[0].phones) phones.append(phone.text);
    // The phones are compared with the lexicon entry in lower case; "B AH N AE N AH" must come
    // back as "b ah n ae n ah".
    EXPECT_EQ(phones.join(u' '), lexicon.value(word).toLower()) << heard.toStdString();
  }
}

}  // namespace
}  // namespace qm
