// The console recogniser runs as the program runs it: a child process with
// the sound coming through QM_AUDIO_INPUT=file:…, read line by line from its
// output.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "Waits.h"
#include "audio/WavFile.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int kRate = 16000;

QString Qmasr() { return QStringLiteral(QM_PROGRAM_DIR "/AppData/Tools/qmasr"); }
// The acoustic model the data build copies into AppData/Tools/model.
QString ModelSource() {
  const QString chosen = qEnvironmentVariable("QM_ACOUSTIC_MODEL");
  return chosen.isEmpty() ? u"/usr/share/pocketsphinx/model/en-us/en-us"_s : chosen;
}

bool WriteMonoWav(const QString& path, const std::vector<qint16>& samples) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(WavHeader(kRate, 1, quint32(samples.size() * 2)));
  file.write(reinterpret_cast<const char*>(samples.data()), qint64(samples.size() * 2));
  return file.error() == QFileDevice::NoError;
}

// espeak-ng's recording of the text at 16 kHz mono; empty when it failed.
std::vector<qint16> SpokenSamples(const QString& scratch, const QString& text) {
  QProcess espeak;
  espeak.start(u"espeak-ng"_s, {u"-v"_s, u"en-us"_s, u"-w"_s, scratch, text});
  if (!espeak.waitForFinished(kRealComponentWaitMs) || espeak.exitCode() != 0) return {};
  const std::optional<WavSound> spoken = ReadWav(scratch);
  return spoken ? ConvertSound(*spoken, kRate, 1).samples : std::vector<qint16>();
}

// The sound without the quiet espeak-ng puts before and after it.
std::vector<qint16> Trimmed(const std::vector<qint16>& sound) {
  const auto loud = [](qint16 s) { return std::abs(int(s)) > 300; };
  const auto first = std::find_if(sound.begin(), sound.end(), loud);
  const auto last = std::find_if(sound.rbegin(), sound.rend(), loud).base();
  return first < last ? std::vector<qint16>(first, last) : sound;
}

// The texts said one after another with pauseMs of silence between them,
// half a second of silence before and after.
bool WriteSpokenWav(const QString& path, const QStringList& texts, int pauseMs = 0) {
  std::vector<qint16> padded(kRate / 2, 0);
  for (const QString& text : texts) {
    std::vector<qint16> spoken = SpokenSamples(path + u".raw.wav"_s, text);
    if (spoken.empty()) return false;
    if (texts.size() > 1) spoken = Trimmed(spoken);
    if (padded.size() > size_t(kRate / 2)) padded.insert(padded.end(), size_t(kRate) * pauseMs / 1000, 0);
    padded.insert(padded.end(), spoken.begin(), spoken.end());
  }
  padded.insert(padded.end(), kRate / 2, 0);
  return WriteMonoWav(path, padded);
}
bool WriteSpokenWav(const QString& path, const QString& text) { return WriteSpokenWav(path, QStringList{text}); }

// A folder with a space and Chinese in its name holding a link to the
// acoustic model and a dictionary, a grammar and a language model of a few
// words, as the program writes them.
class RecogniserFiles {
 public:
  RecogniserFiles() : folder_(dir_.filePath(u"识别 files"_s)) {
    QDir().mkpath(folder_);
    QFile::link(ModelSource(), path(u"声学 model"_s));
    Write(u"词 words.dict"_s,
          "xxxxxapple AE P AH L\nxxxxxbanana B AH N AE N AH\nxxxxxorange AO R AH N JH\nxxxxxhello HH AH L OW\n");
    Write(u"词 words.gram"_s,
          "#JSGF V1.0;\ngrammar words;\npublic <word> = xxxxxapple | xxxxxbanana | xxxxxorange | xxxxxhello;\n");
    Write(u"词 words.lm"_s,
          "\\data\\\nngram 1=6\n\n\\1-grams:\n-0.7782 </s> 0.0000\n-0.7782 <s> 0.0000\n"
          "-0.7782 xxxxxapple 0.0000\n-0.7782 xxxxxbanana 0.0000\n-0.7782 xxxxxorange 0.0000\n"
          "-0.7782 xxxxxhello 0.0000\n\n\\end\\\n");
    // A grammar naming a word the dictionary lacks.
    Write(u"unknown word.gram"_s, "#JSGF V1.0;\ngrammar words;\npublic <word> = xxxxxapple | xxxxxpear;\n");
  }
  QString path(const QString& name) const { return folder_ + u'/' + name; }
  bool ok() const { return dir_.isValid(); }

 private:
  void Write(const QString& name, const QByteArray& bytes) {
    QFile file(path(name));
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
  }
  QTemporaryDir dir_;
  QString folder_;
};

// One running recogniser; its standard input stays open until closed.
class Recogniser {
 public:
  Recogniser(const QString& wav, const QStringList& args) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QM_AUDIO_INPUT"_s, u"file:"_s + wav);
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);  // the program reads both
    process_.start(Qmasr(), args);
  }
  ~Recogniser() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(kRealComponentWaitMs);
    }
  }

  // Waits until a line holding the text has been printed, or the process
  // ends, or the deadline passes; true when the line came.
  bool WaitForLine(const QString& text, int waitMs = 2 * kRealComponentWaitMs) {
    QDeadlineTimer deadline(waitMs);
    while (!Has(text)) {
      if (deadline.hasExpired()) return false;
      if (!process_.waitForReadyRead(200) && process_.state() == QProcess::NotRunning) {
        output_ += QString::fromUtf8(process_.readAll());
        return Has(text);
      }
      output_ += QString::fromUtf8(process_.readAll());
    }
    return true;
  }
  // Waits for the process to end; true when it ended by itself with the code.
  bool Finished(int exitCode) {
    if (!process_.waitForFinished(2 * kRealComponentWaitMs)) return false;
    output_ += QString::fromUtf8(process_.readAll());
    return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == exitCode;
  }
  QProcess& process() { return process_; }
  QStringList lines() const { return output_.split(u'\n', Qt::SkipEmptyParts); }
  const QString& output() const { return output_; }

 private:
  bool Has(const QString& text) const { return output_.contains(text); }
  QProcess process_;
  QString output_;
};

QStringList GrammarArgs(const RecogniserFiles& files, const QString& grammar = u"词 words.gram"_s) {
  return {u"-inmic"_s, u"yes"_s, u"-hmm"_s, files.path(u"声学 model"_s), u"-jsgf"_s, files.path(grammar),
          u"-dict"_s, files.path(u"词 words.dict"_s)};
}
QStringList ModelArgs(const RecogniserFiles& files) {
  return {u"-inmic"_s, u"yes"_s, u"-hmm"_s, files.path(u"声学 model"_s), u"-lm"_s, files.path(u"词 words.lm"_s),
          u"-dict"_s, files.path(u"词 words.dict"_s)};
}

TEST(QmasrTest, SpokenWordGivesItsVocabularyEntry) {
  RecogniserFiles files;
  ASSERT_TRUE(files.ok());
  struct Case {
    QString word;
    bool languageModel;
  };
  const Case cases[] = {{u"apple"_s, false}, {u"apple"_s, true}, {u"banana"_s, false}, {u"hello"_s, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE((c.word + (c.languageModel ? u" with the language model"_s : u" with the grammar"_s)).toStdString());
    const QString wav = files.path(c.word + u" 录音.wav"_s);
    ASSERT_TRUE(WriteSpokenWav(wav, c.word));
    Recogniser recogniser(wav, c.languageModel ? ModelArgs(files) : GrammarArgs(files));
    ASSERT_TRUE(recogniser.WaitForLine(u"xxxxx"_s)) << recogniser.output().toStdString();
    QStringList heard = recogniser.lines().filter(u"xxxxx"_s);
    ASSERT_EQ(heard.size(), 1) << recogniser.output().toStdString();
    EXPECT_EQ(heard[0], u"xxxxx"_s + c.word);
    EXPECT_FALSE(recogniser.output().contains(u"ERROR:"_s)) << recogniser.output().toStdString();
  }
}

TEST(QmasrTest, SpokenWordGivesItsPhonemeLine) {
  RecogniserFiles files;
  ASSERT_TRUE(files.ok());
  // Each phoneme with a similar-sounding alternative, and a dictionary that
  // spells every phone as itself.
  QFile grammar(files.path(u"音素 phonemes.gram"_s));
  ASSERT_TRUE(grammar.open(QIODevice::WriteOnly));
  grammar.write("#JSGF V1.0;\ngrammar phonemes;\npublic <s> = sil <a> <b> <c> <d> sil;\n"
                "<a> = ae | eh;\n<b> = p | b;\n<c> = ah | aa;\n<d> = l | r;\n");
  grammar.close();
  QFile dictionary(files.path(u"音素 phonemes.dict"_s));
  ASSERT_TRUE(dictionary.open(QIODevice::WriteOnly));
  for (const char* phone : {"aa", "ae", "ah", "b", "eh", "l", "p", "r"})
    dictionary.write(QByteArray(phone) + ' ' + QByteArray(phone).toUpper() + '\n');
  dictionary.write("sil SIL\n");
  dictionary.close();
  const QString wav = files.path(u"apple 录音.wav"_s);
  ASSERT_TRUE(WriteSpokenWav(wav, u"apple"_s));
  Recogniser recogniser(wav, {u"-inmic"_s, u"yes"_s, u"-hmm"_s, files.path(u"声学 model"_s), u"-jsgf"_s, grammar.fileName(), u"-dict"_s,
                              dictionary.fileName()});
  ASSERT_TRUE(recogniser.WaitForLine(u"sil "_s)) << recogniser.output().toStdString();
  const QStringList heard = recogniser.lines().filter(u"sil "_s);
  ASSERT_EQ(heard.size(), 1) << recogniser.output().toStdString();
  EXPECT_EQ(heard[0], u"sil ae p ah l sil"_s);
}

// A sentence read with a pause between its words is heard whole: the wait
// for the end of speech is longer when the entries are sentences than when
// they are words.
TEST(QmasrTest, SentenceReadWithAPauseIsHeardWhole) {
  RecogniserFiles files;
  ASSERT_TRUE(files.ok());
  QFile dictionary(files.path(u"句 sentences.dict"_s));
  ASSERT_TRUE(dictionary.open(QIODevice::WriteOnly));
  dictionary.write("sil    SIL\n"
                   "xxxxxwhereareyougoing  W EH R AA R Y UW G OW IH NG\n"
                   "xxxxxwhereareyou  W EH R AA R Y UW\n"
                   "xxxxxhowareyou  HH AW AA R Y UW\n");
  dictionary.close();
  QFile model(files.path(u"句 sentences.lm"_s));
  ASSERT_TRUE(model.open(QIODevice::WriteOnly));
  model.write("\\data\\ \nngram 1=5\n\\1-grams: \n-0.7782 </s> -0.3010 \n-0.7782 <s> -0.2218 \n"
              "-1.2553 xxxxxwhereareyougoing -0.2218\n-1.2553 xxxxxwhereareyou -0.2218\n"
              "-1.2553 xxxxxhowareyou -0.2218\n\\end\\ \n");
  model.close();
  const QString wav = files.path(u"句子 录音.wav"_s);
  ASSERT_TRUE(WriteSpokenWav(wav, {u"where are you"_s, u"going"_s}, 250));
  Recogniser recogniser(wav, {u"-inmic"_s, u"yes"_s, u"-hmm"_s, files.path(u"声学 model"_s), u"-lm"_s,
                              model.fileName(), u"-dict"_s, dictionary.fileName()});
  ASSERT_TRUE(recogniser.WaitForLine(u"xxxxx"_s)) << recogniser.output().toStdString();
  // Whatever the first part alone would have given has had its time to come.
  recogniser.WaitForLine(u"bestpath 0.00 CPU 0.000 xRT (nothing heard)"_s);
  EXPECT_EQ(recogniser.lines().filter(u"xxxxx"_s), QStringList{u"xxxxxwhereareyougoing"_s})
      << recogniser.output().toStdString();
}

// A word other than the target still gives a phoneme line, and it holds the
// phones said, not only the target's phonemes and their alternatives.
TEST(QmasrTest, AnotherWordGivesThePhonesSaid) {
  RecogniserFiles files;
  ASSERT_TRUE(files.ok());
  QFile grammar(files.path(u"音素 phonemes.gram"_s));
  ASSERT_TRUE(grammar.open(QIODevice::WriteOnly));
  grammar.write("#JSGF V1.0;\ngrammar neighbors;\npublic <strEngSentence> = sil  <ae>  <p>  <ah>  <l>  [ sil ];\n"
                "<ae> = ae | eh;\n<p> = p | t;\n<ah> = ah | ae;\n<l> = l | r;\n");
  grammar.close();
  // The phoneme dictionary of the program: every phone spelt as itself.
  QFile dictionary(files.path(u"音素 phonemes.dict"_s));
  ASSERT_TRUE(dictionary.open(QIODevice::WriteOnly));
  for (const char* phone : {"aa", "ae", "ah", "ao", "aw", "ay", "b",  "ch", "d",  "dh", "eh", "er", "ey",
                            "f",  "g",  "hh", "ih", "iy", "jh", "k",  "l",  "m",  "n",  "ng", "ow", "oy",
                            "p",  "r",  "s",  "sh", "t",  "th", "uh", "uw", "v",  "w",  "y",  "z",  "zh"})
    dictionary.write(QByteArray(phone) + ' ' + QByteArray(phone).toUpper() + '\n');
  dictionary.write("sil SIL\n");
  dictionary.close();
  const QStringList allowed{u"ae"_s, u"eh"_s, u"p"_s, u"t"_s, u"ah"_s, u"l"_s, u"r"_s};
  for (const QString& word : {u"window"_s, u"zoo"_s, u"three"_s}) {
    SCOPED_TRACE(word.toStdString());
    const QString wav = files.path(word + u" 录音.wav"_s);
    ASSERT_TRUE(WriteSpokenWav(wav, word));
    Recogniser recogniser(wav, {u"-inmic"_s, u"yes"_s, u"-hmm"_s, files.path(u"声学 model"_s), u"-jsgf"_s,
                                grammar.fileName(), u"-dict"_s, dictionary.fileName()});
    ASSERT_TRUE(recogniser.WaitForLine(u"sil "_s)) << recogniser.output().toStdString();
    const QStringList heard = recogniser.lines().filter(u"sil "_s);
    ASSERT_EQ(heard.size(), 1) << recogniser.output().toStdString();
    QStringList phones = heard[0].split(u' ', Qt::SkipEmptyParts);
    phones.removeAll(u"sil"_s);
    EXPECT_FALSE(phones.isEmpty());
    bool other = false;
    for (const QString& phone : phones) other = other || !allowed.contains(phone);
    EXPECT_TRUE(other) << heard[0].toStdString();
    EXPECT_FALSE(recogniser.output().contains(u"ERROR:"_s)) << recogniser.output().toStdString();
  }
}

TEST(QmasrTest, SilenceGivesNothingRecognised) {
  RecogniserFiles files;
  ASSERT_TRUE(files.ok());
  const QString wav = files.path(u"静音.wav"_s);
  ASSERT_TRUE(WriteMonoWav(wav, std::vector<qint16>(kRate, 0)));
  Recogniser recogniser(wav, GrammarArgs(files));
  ASSERT_TRUE(recogniser.WaitForLine(u"bestpath 0.00 CPU"_s)) << recogniser.output().toStdString();
  const QStringList lines = recogniser.lines().filter(u"bestpath 0.00 CPU"_s);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].startsWith(u"INFO:"_s)) << lines[0].toStdString();
  EXPECT_FALSE(recogniser.output().contains(u"xxxxx"_s));
  EXPECT_FALSE(recogniser.output().contains(u"ERROR:"_s));
}

TEST(QmasrTest, UnreadableFilesAndInputGiveErrorLines) {
  RecogniserFiles files;
  ASSERT_TRUE(files.ok());
  const QString wav = files.path(u"apple.wav"_s);
  ASSERT_TRUE(WriteSpokenWav(wav, u"apple"_s));
  const QString missing = files.path(u"不在 here"_s);
  struct Case {
    const char* name;
    QStringList args;
    QString input;
  };
  QStringList noModel = GrammarArgs(files);
  noModel[3] = missing;
  QStringList noGrammar = GrammarArgs(files);
  noGrammar[5] = missing;
  QStringList noDictionary = GrammarArgs(files);
  noDictionary[7] = missing;
  QStringList noLanguageModel = ModelArgs(files);
  noLanguageModel[5] = missing;
  const Case cases[] = {
      {"missing model", noModel, wav},
      {"missing grammar", noGrammar, wav},
      {"missing dictionary", noDictionary, wav},
      {"missing language model", noLanguageModel, wav},
      {"grammar word not in the dictionary", GrammarArgs(files, u"unknown word.gram"_s), wav},
      {"no input", GrammarArgs(files), missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recogniser recogniser(c.input, c.args);
    EXPECT_TRUE(recogniser.Finished(1)) << recogniser.output().toStdString();
    EXPECT_TRUE(recogniser.lines().filter(u"ERROR:"_s).size() >= 1) << recogniser.output().toStdString();
    // No hypothesis: a line naming a vocabulary entry is an error line.
    for (const QString& line : recogniser.lines().filter(u"xxxxx"_s))
      EXPECT_TRUE(line.contains(u"ERROR:"_s)) << line.toStdString();
  }
}

TEST(QmasrTest, EndsCleanlyOnTerminateAndOnClosedInput) {
  RecogniserFiles files;
  ASSERT_TRUE(files.ok());
  const QString wav = files.path(u"静音.wav"_s);
  ASSERT_TRUE(WriteMonoWav(wav, std::vector<qint16>(kRate, 0)));
  for (const bool terminate : {true, false}) {
    SCOPED_TRACE(terminate ? "SIGTERM" : "standard input closed");
    Recogniser recogniser(wav, GrammarArgs(files));
    ASSERT_TRUE(recogniser.WaitForLine(u"listening"_s)) << recogniser.output().toStdString();
    if (terminate)
      recogniser.process().terminate();
    else
      recogniser.process().closeWriteChannel();
    EXPECT_TRUE(recogniser.Finished(0)) << recogniser.output().toStdString();
  }
}

// A child's real recordings, decoded from the file as fast as they can be,
// with the words of each offered sentence: the line names the sentence and
// judges each of its words.
class RealVoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QFile::link(ModelSource(), dir_.filePath(u"model"_s));
  }
  // Entries of "entry|word PH PH|word PH…".
  QStringList Args(const QStringList& sentences) {
    QByteArray dictionary, words, model = "\\data\\\nngram 1=" + QByteArray::number(sentences.size() + 2) +
                                             "\n\\1-grams:\n-0.7782 </s> -0.3010\n-0.7782 <s> -0.2218\n";
    for (const QString& sentence : sentences) {
      const QStringList parts = sentence.split(u'|');
      const QByteArray entry = "xxxxx" + parts[0].toUtf8();
      QByteArray phones;
      for (qsizetype k = 1; k < parts.size(); ++k) phones += " " + parts[k].section(u' ', 1).toUtf8();
      dictionary += entry + phones + "\n";
      words += entry + "\t" + parts.mid(1).join(u'\t').toUtf8() + "\n";
      model += "-1.2553 " + entry + " -0.2218\n";
    }
    model += "\\end\\\n";
    Write(u"v.dict"_s, dictionary);
    Write(u"v.words"_s, words);
    Write(u"v.lm"_s, model);
    return {u"-inmic"_s, u"yes"_s, u"-hmm"_s, dir_.filePath(u"model"_s), u"-lm"_s, dir_.filePath(u"v.lm"_s),
            u"-dict"_s, dir_.filePath(u"v.dict"_s), u"-words"_s, dir_.filePath(u"v.words"_s)};
  }
  // What qmasr prints for the recording, once it has ended by itself.
  QStringList Heard(const QString& recording, QStringList args) {
    QProcess process;
    args << u"-infile"_s
         << (QDir::isAbsolutePath(recording) ? recording : QStringLiteral(QM_SPEECH_FIXTURES "/") + recording);
    process.start(Qmasr(), args);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(2 * kRealComponentWaitMs));
    EXPECT_EQ(process.exitCode(), 0);
    return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  }
  static QString Hit(const QStringList& lines) {
    for (const QString& line : lines)
      if (line.startsWith(u"xxxxx"_s)) return line;
    return {};
  }

  static constexpr char kTom[] = "tomlikestheoldsweater|tom T AA M|likes L AY K S|the DH AH|old OW L D|sweater S W EH T ER";
  static constexpr char kBob[] = "bobneedsnewboots|bob B AA B|needs N IY D Z|new N UW|boots B UW T S";
  static constexpr char kCat[] = "thecatisonthemat|the DH AH|cat K AE T|is IH Z|on AA N|the DH AH|mat M AE T";

 private:
  void Write(const QString& name, const QByteArray& bytes) {
    QFile file(dir_.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QTemporaryDir dir_;
};

TEST_F(RealVoiceTest, TheSentenceReadIsFoundAmongOthersAndEachWordJudged) {
  const QString hit = Hit(Heard(u"tom-likes-the-old-sweater.wav"_s,
                                Args({QString::fromLatin1(kBob), QString::fromLatin1(kTom), QString::fromLatin1(kCat)})));
  const QStringList parts = hit.split(u" | "_s);
  ASSERT_EQ(parts.size(), 7) << qPrintable(hit);
  EXPECT_EQ(parts[0], u"xxxxxtomlikestheoldsweater"_s);
  bool ok = false;
  const int score = parts[1].toInt(&ok);
  EXPECT_TRUE(ok && score > 0 && score <= 100) << qPrintable(parts[1]);
  const QStringList words{u"tom"_s, u"likes"_s, u"the"_s, u"old"_s, u"sweater"_s};
  for (int k = 0; k < words.size(); ++k)
    EXPECT_TRUE(parts[k + 2].startsWith(words[k] + u' ')) << qPrintable(parts[k + 2]);
  EXPECT_TRUE(parts[6].endsWith(u"s w eh t er"_s)) << "the word's phones follow its score: " << qPrintable(parts[6]);
}

TEST_F(RealVoiceTest, ASentenceReadWithALongPauseIsJudgedWhole) {
  // The reader stops after "needs" for longer than the decoder waits: the
  // first piece alone is no sentence, and is decoded again with the rest.
  const QString hit = Hit(Heard(u"bob-needs-new-boots.wav"_s, Args({QString::fromLatin1(kBob)})));
  const QStringList parts = hit.split(u" | "_s);
  ASSERT_EQ(parts.size(), 6) << qPrintable(hit);
  for (int k = 2; k < 6; ++k) EXPECT_NE(parts[k].section(u' ', 1, 1), u"0"_s) << "no word skipped: " << qPrintable(hit);
}

// A pupil who said another word and tries again at once: the wrong one is
// kept (it might have been the first piece of a sentence), and the new
// attempt is still heard as the word, whether with the piece before it or
// alone.
TEST_F(RealVoiceTest, ANewAttemptRightAfterAWrongOneIsHeardAlone) {
  QTemporaryDir dir;
  const QString wav = dir.filePath(u"window apple.wav"_s);
  ASSERT_TRUE(WriteSpokenWav(wav, {u"window"_s, u"apple"_s}, 400));
  const QStringList lines = Heard(wav, Args({u"apple|apple AE P AH L"_s}));
  ASSERT_EQ(lines.size(), 2) << qPrintable(lines.join(u'\n'));
  EXPECT_TRUE(lines[0].contains(QLatin1StringView("nothing recognised"))) << "window is not apple";
  EXPECT_TRUE(lines[1].startsWith(u"xxxxxapple | "_s)) << qPrintable(lines[1]);
}

TEST_F(RealVoiceTest, SilenceAndASentenceNotReadAreNotJudged) {
  QTemporaryDir dir;
  ASSERT_TRUE(WriteMonoWav(dir.filePath(u"quiet.wav"_s), std::vector<qint16>(3 * kRate, 0)));
  QStringList args = Args({QString::fromLatin1(kTom)});
  QProcess process;
  process.start(Qmasr(), args << u"-infile"_s << dir.filePath(u"quiet.wav"_s));
  process.closeWriteChannel();
  ASSERT_TRUE(process.waitForFinished(2 * kRealComponentWaitMs));
  EXPECT_FALSE(QString::fromUtf8(process.readAllStandardOutput()).contains(u"xxxxx"_s));
  EXPECT_EQ(Hit(Heard(u"tom-likes-the-old-sweater.wav"_s, Args({QString::fromLatin1(kCat)}))), QString())
      << "a different sentence offered alone is refused";
}

}  // namespace
}  // namespace qm::test
