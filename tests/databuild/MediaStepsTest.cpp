// The recordings, pictures, sample lessons and fixed files of the data
// builder: the builder runs as a developer runs it (test profile) into a
// temporary program folder, and the program's own readers read the result
// back: the lexicon's recordings and pictures, the play-script readers, the
// settings and configuration readers.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <memory>

#include "FakeMediaPlayer.h"
#include "MediaSources.h"
#include "Mp3Encoder.h"
#include "Pictures.h"
#include "Recordings.h"
#include "SampleLessons.h"
#include "FixedFiles.h"
#include "TestProgramFolder.h"
#include "app/AppSettings.h"
#include "app/CZAZedIzApp.h"
#include "app/ProgramConfig.h"
#include "lexicon/Lexicon.h"
#include "lexicon/LexiconKeys.h"
#include "platform/DataStore.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "script/PlayScript.h"
#include "script/ScriptLoader.h"
#include "script/SubtitleReaders.h"

namespace qm::databuild {
namespace {

using namespace Qt::StringLiterals;

using test::ReadAll;

// Builds a 440 Hz sine of `ms` milliseconds at `rate`; the count is taken as ms × rate / 1000 in
// 64 bits, so 100 ms at 22050 Hz gives 2205 samples, and the 8000 amplitude keeps every sample
// well inside the int16 range.
std::vector<std::int16_t> Tone(int ms, int rate, double amplitude = 8000.0) {
  std::vector<std::int16_t> samples(size_t(std::int64_t(ms) * rate / 1000));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = std::int16_t(amplitude * std::sin(2.0 * M_PI * 440.0 * double(i) / rate));
  return samples;
}

// What ffprobe says of a file: its codec and duration in ms (-1 when it
// cannot read it).
struct Probe {
  QString codec;
  std::int64_t durationMs = -1;
};
// Runs ffprobe and reads its key=value lines; a timeout after 30 s, a nonzero exit or a missing
// ffprobe leaves the codec empty and the duration at -1, so a check on either fails instead of
// hanging.
Probe FfProbe(const QString& path) {
  QProcess process;
  process.start(u"ffprobe"_s, {u"-v"_s, u"error"_s, u"-show_entries"_s, u"stream=codec_name:format=duration"_s,
                               u"-of"_s, u"default=noprint_wrappers=1"_s, path});
  Probe probe;
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return probe;
  for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n')) {
    // "codec_name=" is 11 characters long and "duration=" is 9, so mid() keeps only the value;
    // when a file has several streams, the last codec line read wins.
    if (line.startsWith(u"codec_name="_s)) probe.codec = line.mid(11).trimmed();
    // ffprobe gives seconds, so "1.567000" becomes 1567 ms; a value that is not a number parses as
    // 0.
    if (line.startsWith(u"duration="_s)) probe.durationMs = std::llround(line.mid(9).toDouble() * 1000.0);
  }
  return probe;
}

// The decoded samples of an audio file, mono 16-bit at `rate`.
std::vector<std::int16_t> Decode(const QString& path, int rate) {
  // Has ffmpeg write raw signed 16-bit little-endian mono PCM at `rate` to stdout ("-"),
  // resampling whatever the file holds.
  QProcess process;
  process.start(u"ffmpeg"_s, {u"-v"_s, u"error"_s, u"-i"_s, path, u"-f"_s, u"s16le"_s, u"-ac"_s, u"1"_s, u"-ar"_s,
                              QString::number(rate), u"-"_s});
  // A failed or timed-out decode gives an empty vector, which callers check before measuring
  // peaks.
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  const QByteArray bytes = process.readAllStandardOutput();
  // Two bytes per sample; an odd trailing byte is dropped.
  std::vector<std::int16_t> samples(size_t(bytes.size() / 2));
  std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
  return samples;
}

// Loudest absolute sample between fromMs (inclusive) and toMs (exclusive), converted to sample
// indices and clamped to the buffer; at 16000 Hz, 100–160 ms scans indices 1600 to 2559, and an
// empty or out-of-range window gives 0.
int Peak(const std::vector<std::int16_t>& samples, std::int64_t fromMs, std::int64_t toMs, int rate) {
  int peak = 0;
  const std::int64_t from = std::max<std::int64_t>(0, fromMs * rate / 1000);
  const std::int64_t to = std::min<std::int64_t>(std::int64_t(samples.size()), toMs * rate / 1000);
  // Widening to int before abs keeps -32768 from overflowing.
  for (std::int64_t i = from; i < to; ++i) peak = std::max(peak, std::abs(int(samples[size_t(i)])));
  return peak;
}

// ---------------------------------------------------------------------------
// The pieces, without a program folder.

TEST(Mp3EncoderTest, EncodedToneLastsAsLongAsItsSamples) {
  struct Case {
    int ms;
    int rate;
    int kbps;
  };
  // Covers a clip shorter than one second and longer ones, and both the 22050 Hz rate and the
  // 44100 Hz rate with their different frame sizes.
  for (const Case c : {Case{100, 22050, 32}, Case{1000, 22050, 32}, Case{2500, 22050, 40}, Case{1500, 44100, 64}}) {
    SCOPED_TRACE(c.ms);
    const QByteArray mp3 = EncodeMp3(Tone(c.ms, c.rate), c.rate, c.kbps);
    ASSERT_FALSE(mp3.isEmpty());
    // A frame header (sync bits) opens the file; frames cover the samples
    // plus the encoder's delay and padding, at most about three frames.
    EXPECT_EQ(quint8(mp3[0]), 0xFF);
    // The top three bits of the second byte finish the 11 set bits of the frame sync that the 0xFF
    // byte starts.
    EXPECT_EQ(quint8(mp3[1]) & 0xE0, 0xE0);
    // Rates of 32 kHz and up use 1152 samples per frame, lower rates 576; both 22050 and 44100
    // give 26 ms after integer division.
    const std::int64_t frameMs = (c.rate >= 32000 ? 1152 : 576) * 1000 / c.rate;
    const std::int64_t duration = Mp3DurationMs(mp3);
    EXPECT_GE(duration, c.ms);
    // At 1000 ms and 22050 Hz, the duration must fall between 1000 and 1104 ms.
    EXPECT_LE(duration, c.ms + 4 * frameMs);

    QTemporaryDir dir;
    const QString file = dir.filePath(u"tone.mp3"_s);
    ASSERT_TRUE(WriteWholeFile(file, mp3));
    // Needs ffprobe on the PATH; without it, the codec check below fails.
    const Probe probe = FfProbe(file);
    EXPECT_EQ(probe.codec, u"mp3"_s);
    // ffprobe counts the same frames.
    EXPECT_NEAR(double(probe.durationMs), double(duration), double(frameMs));
  }
}

// No samples, or a zero rate, must give no bytes, and byte runs holding no usable frame must give
// -1 rather than a duration.
TEST(Mp3EncoderTest, NothingToEncodeOrNoFramesGivesNothing) {
  EXPECT_TRUE(EncodeMp3({}, 22050, 32).isEmpty());
  EXPECT_TRUE(EncodeMp3(Tone(100, 22050), 0, 32).isEmpty());
  // The cases are: no bytes, an ID3 tag with text but no frame behind it, plain text, and a run of
  // 0xFF bytes that has sync bits everywhere yet must still count as no frames; on failure the hex
  // dump names the case.
  for (const QByteArray& bytes : {QByteArray(), QByteArray("ID3\x03\x00\x00\x00\x00\x00\x05hello", 15),
                                  QByteArray("not an mp3 file at all"), QByteArray(64, '\xFF')})
    EXPECT_EQ(Mp3DurationMs(bytes), -1) << bytes.toHex().toStdString();
}

// The span is the first and last index whose magnitude is above kSilenceThreshold; with nothing
// audible it is first 0, last -1.
TEST(RecordingsTest, AudibleSpanSkipsQuietSamplesAtBothEnds) {
  struct Case {
    std::vector<std::int16_t> samples;
    std::int64_t first;
    std::int64_t last;
  };
  // Short alias so the cases stay readable; the cases cover negative peaks counted by magnitude, a
  // single sample, samples exactly at ±threshold, empty input, and loud samples at both ends.
  const int t = kSilenceThreshold;
  const Case cases[] = {
      {{0, 0, std::int16_t(t + 1), 0, std::int16_t(-t - 5), 0}, 2, 4},
      {{std::int16_t(t + 1)}, 0, 0},
      {{std::int16_t(t), std::int16_t(-t), 5, 0}, 0, -1},  // the threshold itself is quiet
      {{}, 0, -1},
      {{std::int16_t(-2 * t), 0, 0, 0, std::int16_t(3 * t)}, 0, 4},
  };
  for (const Case& c : cases) {
    const AudibleSpan span = FindAudibleSpan(c.samples);
    EXPECT_EQ(span.first, c.first);
    EXPECT_EQ(span.last, c.last);
  }
}

// SpeakHeard takes a 40 ms margin; the checks below measure it in samples at the rate the speech
// actually came back in.
TEST(RecordingsTest, SpeechIsCutToWhereItIsHeard) {
  for (const QString& voice : {QString::fromLatin1(kAmericanVoice), QString::fromLatin1(kBritishVoice)}) {
    const HeardSpeech heard = SpeakHeard(voice, u"elephant"_s, kRecordingRate, 40);
    ASSERT_GT(heard.sampleRate, 0);
    ASSERT_FALSE(heard.samples.empty());
    const AudibleSpan span = FindAudibleSpan(heard.samples);
    // At 22050 Hz the margin is 40 × 22050 / 1000 = 882 samples.
    const std::int64_t margin = 40LL * heard.sampleRate / 1000;
    // The margin kept before the first and after the last audible sample.
    EXPECT_LE(span.first, margin);
    // Counts the samples left after the last audible one; it must lie between 0 and the margin.
    EXPECT_GE(std::int64_t(heard.samples.size()) - 1 - span.last, 0);
    EXPECT_LE(std::int64_t(heard.samples.size()) - 1 - span.last, margin);
    // sampleRate / 5 samples is 200 ms.
    EXPECT_GT(heard.samples.size(), size_t(heard.sampleRate / 5));  // a word lasts more than 200 ms
  }
}

// Each of the 26 letters needs a non-empty name that does not depend on case, and no two letters
// may share one.
TEST(RecordingsTest, EveryLetterHasItsOwnSpokenName) {
  QSet<QString> names;
  for (char16_t c = u'a'; c <= u'z'; ++c) {
    const QString name = LetterName(QChar(c));
    EXPECT_FALSE(name.isEmpty()) << char(c);
    EXPECT_EQ(LetterName(QChar(c).toUpper()), name);
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 26);
  // Digits, spaces, accented letters and CJK characters have no name.
  for (QChar other : {QChar(u'1'), QChar(u' '), QChar(u'é'), QChar(u'中')}) EXPECT_TRUE(LetterName(other).isEmpty());
}

// SRT cues are numbered from 1, end lines with CRLF, put English then Chinese, and are split by a
// blank line; 3725061 ms is 1 h 2 min 5 s 61 ms, so it prints as 01:02:05,061.
TEST(SampleLessonsTest, SubtitleFilesCarryTheTimesAndBothLanguages) {
  const QList<TimedLine> lines = {{515, 2359, u"Good morning! I'm Amy."_s, u"早上好！我是埃米。"_s},
                                  {3725061, 3727000, u"See you."_s, u"再见。"_s}};
  const QString srt = QString::fromUtf8(SrtFile(lines));
  EXPECT_TRUE(srt.startsWith(u"1\r\n00:00:00,515 --> 00:00:02,359\r\nGood morning! I'm Amy.\r\n早上好！我是埃米。\r\n\r\n"_s))
      << srt.toStdString();
  EXPECT_TRUE(srt.contains(u"2\r\n01:02:05,061 --> 01:02:07,000\r\nSee you.\r\n再见。\r\n"_s)) << srt.toStdString();

  // The LRC comes out in CP936 and has no hour field, so 3725061 ms prints as 62 minutes; the
  // hundredths are cut, not rounded: 515 ms gives .51 and 61 ms gives .06.
  const QString lrc = Cp936Decode(LrcFile(u"第一课"_s, lines));
  EXPECT_TRUE(lrc.contains(u"\r\n[00:00.51]Good morning! I'm Amy.\r\n早上好！我是埃米。\r\n"_s)) << lrc.toStdString();
  EXPECT_TRUE(lrc.contains(u"\r\n[62:05.06]See you.\r\n再见。\r\n"_s)) << lrc.toStdString();
}

// Apostrophes are stored as '*', and an empty Chinese text is stored as the placeholder
// "tmpchntxt".
TEST(SampleLessonsTest, ScriptDatabaseStoresApostrophesAsStarsAndMissingChineseAsPlaceholder) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"课文.script"_s);
  ASSERT_TRUE(WriteScriptDatabase(path, {{100, 900, u"I'm Tom."_s, u""_s}, {1500, 2600, u"Hi!"_s, u"你好！"_s}}));
  DataStore store;
  ASSERT_TRUE(store.open(path, StoreOpen::ReadOnly));
  // Columns come back as text bytes in the order selected, so index 3 is fgnstartpos, 4 fgntxtlen,
  // 5 chnstartpos and 8 chntxt.
  const auto table = store.queryTable(
      u"select linecnt,starttime,endtime,fgnstartpos,fgntxtlen,chnstartpos,chntxtlen,fgntxt,chntxt from tablename "
      u"order by starttime;"_s);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->rows.size(), 2);
  EXPECT_EQ(table->rows[0][7], QByteArray("I*m Tom."));
  EXPECT_EQ(table->rows[0][8], QByteArray("tmpchntxt"));
  // Positions in the lesson text "I'm Tom.\n\nHi!\n你好！\n".
  EXPECT_EQ(table->rows[1][3], QByteArray("10"));
  EXPECT_EQ(table->rows[1][4], QByteArray("3"));
  EXPECT_EQ(table->rows[1][5], QByteArray("14"));
  // The Chinese text is stored as CP936 bytes.
  EXPECT_EQ(Cp936Decode(table->rows[1][8]), u"你好！"_s);
}

// The written configuration is parsed back with the program's own loader, and each value must
// match the loader's defaults.
TEST(FixedFilesTest, ConfigurationReadsBackAsTheProgramsDefaults) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"config.ini"_s);
  ASSERT_TRUE(WriteWholeFile(path, ProgramConfigFile()));
  const ProgramConfig read = LoadProgramConfig(path);
  const ProgramConfig defaults;
  EXPECT_TRUE(read.homePage.isEmpty());
  EXPECT_EQ(read.talkVideoHost, defaults.talkVideoHost);
  EXPECT_EQ(read.subtitleHost, defaults.subtitleHost);
  for (const auto& [value, expected] : {std::pair{read.bingDictionary, defaults.bingDictionary},
                                        std::pair{read.youdaoDictionary, defaults.youdaoDictionary},
                                        std::pair{read.baiduDictionary, defaults.baiduDictionary}}) {
    EXPECT_EQ(value, expected);
    // The value comes from the file, not from the fallback.
    EXPECT_TRUE(QString::fromUtf8(ProgramConfigFile()).contains(u"="_s + expected + u"\r\n"_s));
  }
}

TEST(FixedFilesTest, PlayerPageHasEachPlaceholderOnItsOwnLine) {
  // The page is split on CRLF, so it must use CRLF line ends for the whole-line checks to work.
  const QStringList lines = QString::fromUtf8(MediaPlayerPage()).split(u"\r\n"_s);
  for (const QString& placeholder : {u"TempScriptEventArr"_s, u"TempLrcScriptArr"_s}) {
    // These lines are replaced whole, so they hold nothing else.
    EXPECT_EQ(lines.count(placeholder), 1) << placeholder.toStdString();
  }
  // These placeholders only have to occur somewhere, possibly inside a longer line.
  for (const QString& placeholder : {u"tempHtmlTitle"_s, u"TempMediaFileName"_s, u"tempMediaFilePath"_s})
    EXPECT_GE(lines.filter(placeholder).size(), 1) << placeholder.toStdString();
  // The click handlers call setTime, which the page defines.
  EXPECT_TRUE(QString::fromUtf8(MediaPlayerPage()).contains(u"function setTime("_s));
  // The stylesheet must define every selector listed.
  const QString css = QString::fromUtf8(PdfStyleSheet());
  for (const QString& selector : {u"#main"_s, u".pagelist"_s, u".movielist"_s, u"td.eng"_s, u"td.chn"_s, u".wordphase"_s})
    EXPECT_TRUE(css.contains(selector)) << selector.toStdString();
}

TEST(FixedFilesTest, BlankSubtitleIsAnAssFileWithoutLines) {
  // The blank subtitle is written where the program keeps it and loaded through the program's own
  // reader.
  test::TestProgramFolder folder;
  const QString path = folder.write(u"AppData/Common/Blank.ass"_s, BlankAss());
  PlayScript script;
  // One line is already in the script, so a count of 0 shows that loading the blank file clears
  // what was there.
  script.append({});  // a previous lesson's line
  script.currentScriptPath = path;
  LoadPlayScript(script, folder.env());
  EXPECT_EQ(script.count(), 0);
  const QString text = QString::fromUtf8(BlankAss());
  EXPECT_TRUE(text.contains(u"\r\n[Events]\r\nFormat: Layer, Start, End"_s));
  EXPECT_TRUE(text.contains(u"Style: Default,"_s));
  EXPECT_FALSE(text.contains(u"Dialogue:"_s));
}

// Three rows: one with a null recording, one with bytes that must survive, and one with an empty
// blob; only the null and the empty ones should be filled.
TEST(FillSentenceAudioTest, RowsWithoutARecordingGetOneAndOthersStay) {
  test::TestProgramFolder folder;
  // The store lies below the sentence store folder as grade3/core.data; its parent folder has to
  // exist before the store can be created.
  const QString storePath = folder.paths().sentenceStoreFolder + u"grade3/core.data"_s;
  QDir().mkpath(QFileInfo(storePath).absolutePath());
  {
    DataStore store;
    ASSERT_TRUE(store.open(storePath, StoreOpen::ReadWriteCreate));
    ASSERT_TRUE(store.execute(u"create table tablename (strkeyword text, strsentence text, strchnsen text, sentencemp3 blob);"_s));
    // Keys and stored sentences go through the same helpers the program uses, so the lexicon's
    // lookup finds these rows.
    for (const auto& [sentence, chinese, blob] :
         {std::tuple{u"I don't like it."_s, u"我不喜欢它。"_s, QVariant()},
          std::tuple{u"Hello, Tom!"_s, u"你好，汤姆！"_s, QVariant(QByteArray("kept"))},
          std::tuple{u"Good night."_s, u"晚安。"_s, QVariant(QByteArray())}})
      ASSERT_TRUE(store.execute(u"insert into tablename values (?, ?, ?, ?);"_s,
                                {MakeSentenceKey(sentence), StoreApostrophes(sentence), chinese, blob}));
  }
  // Runs over the whole program folder, after the store has been closed by leaving the block
  // above.
  ASSERT_TRUE(FillSentenceAudio(folder.path()));

  CZAZedIzApp app;
  // Starts the program's data step on the folder so that the lexicon reads the store just filled.
  app.RunStartupDataStep(folder.path(), folder.path() + u"QMOutputFiles"_s);
  Lexicon lexicon(app);
  for (const QString& sentence : {u"I don't like it."_s, u"Good night."_s}) {
    test::FakeMediaPlayer player;
    // Playing writes the row's recording to the sentence MP3 path and opens that file.
    ASSERT_TRUE(lexicon.PlaySentenceAudio(sentence, player)) << sentence.toStdString();
    EXPECT_EQ(player.openedPath, app.paths.sentenceMp3);
    // A filled row must hold more than half a second of MP3.
    EXPECT_GT(Mp3DurationMs(ReadAll(app.paths.sentenceMp3)), 500);
  }
  test::FakeMediaPlayer player;
  ASSERT_TRUE(lexicon.PlaySentenceAudio(u"Hello, Tom!"_s, player));
  // The row that already had bytes is played back unchanged.
  EXPECT_EQ(ReadAll(app.paths.sentenceMp3), QByteArray("kept"));
}

// ---------------------------------------------------------------------------
// A program folder written by the builder itself.

class BuiltFolderTest : public ::testing::Test {
 protected:
  // Runs once for every BuiltFolderTest test: the databuild tool builds the six media and
  // fixed-file steps with the test profile into a temporary folder, within 120 s, and its merged
  // output is kept for failure messages.
  static void SetUpTestSuite() {
    folder_ = std::make_unique<test::TestProgramFolder>();
    QProcess builder;
    builder.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{u"--out"_s, folder_->path(), u"--profile"_s, u"test"_s};
    for (const char* step : {"recordings", "alphabet", "lessons", "pictures", "wordimages", "fixedfiles"})
      args << u"--step"_s << QString::fromLatin1(step);
    QElapsedTimer timer;
    timer.start();
    builder.start(QStringLiteral(QM_TOOLS_DIR "/devtools/databuild"), args);
    const bool finished = builder.waitForFinished(120000);
    buildLog_ = QString::fromUtf8(builder.readAll());
    // The build counts as done only when the tool finished in time, exited normally and returned
    // 0.
    buildOk_ = finished && builder.exitStatus() == QProcess::NormalExit && builder.exitCode() == 0;
    buildMs_ = timer.elapsed();
  }
  // Deletes the built folder after the last test of the suite.
  static void TearDownTestSuite() { folder_.reset(); }

  // Each test stops at once, showing the build log, when the build failed; otherwise each test
  // gets a fresh app and lexicon reading the shared folder.
  void SetUp() override {
    ASSERT_TRUE(buildOk_) << buildLog_.toStdString();
    app_.RunStartupDataStep(folder_->path(), folder_->path() + u"QMOutputFiles"_s);
    lexicon_ = std::make_unique<Lexicon>(app_);
  }

  const AppPaths& paths() const { return app_.paths; }

  // Shared by all tests of the suite and set only in SetUpTestSuite.
  static std::unique_ptr<test::TestProgramFolder> folder_;
  static QString buildLog_;
  static bool buildOk_;
  static qint64 buildMs_;
  CZAZedIzApp app_;
  std::unique_ptr<Lexicon> lexicon_;
};

std::unique_ptr<test::TestProgramFolder> BuiltFolderTest::folder_;
QString BuiltFolderTest::buildLog_;
bool BuiltFolderTest::buildOk_ = false;
qint64 BuiltFolderTest::buildMs_ = 0;

// The build time, measured from the start of the tool, must stay under 30 s, and it is recorded as
// the build_ms property in the test report.
TEST_F(BuiltFolderTest, TestProfileIsBuiltWellUnderAMinute) {
  EXPECT_LT(buildMs_, 30000) << buildLog_.toStdString();
  RecordProperty("build_ms", QString::number(buildMs_).toStdString());
}

TEST_F(BuiltFolderTest, EveryRecordedWordPlaysInBothAccentsAsAnMp3) {
  const QStringList words = RecordedWords(u"test"_s);
  // The word list must contain at least one word with an apostrophe and at least one phrase with a
  // space.
  ASSERT_FALSE(words.filter(u"'"_s).isEmpty());  // the apostrophe key is exercised
  ASSERT_FALSE(words.filter(u" "_s).isEmpty());  // and a phrase
  QSet<QByteArray> american;
  for (const QString& word : words) {
    SCOPED_TRACE(word.toStdString());
    EXPECT_TRUE(lexicon_->HasRecordedPronunciation(word));
    // Accent 1 and accent 2 are checked for every word; each play overwrites the same word MP3
    // file.
    for (int accent : {1, 2}) {
      test::FakeMediaPlayer player;
      ASSERT_TRUE(lexicon_->PlayWordPronunciation(word, accent, player));
      EXPECT_EQ(player.openedPath, paths().wordMp3);
      EXPECT_EQ(player.state, kPlayerPlaying);
      const QByteArray mp3 = ReadAll(paths().wordMp3);
      const std::int64_t ms = Mp3DurationMs(mp3);
      EXPECT_GT(ms, 150);
      EXPECT_LT(ms, 4000);
      // Only the American recordings are hashed; SHA-1 stands in for the bytes in the set.
      if (accent == 1) american.insert(QCryptographicHash::hash(mp3, QCryptographicHash::Sha1));
    }
  }
  // Each word has its own recording.
  EXPECT_EQ(american.size(), words.size());

  // Probes the file last written, which is the accent 2 recording of the last word.
  const Probe probe = FfProbe(paths().wordMp3);
  EXPECT_EQ(probe.codec, u"mp3"_s);
  EXPECT_GT(probe.durationMs, 150);
}

// Playing accent 1 and then accent 2 must leave different bytes in the word MP3 file.
TEST_F(BuiltFolderTest, AccentsAreDifferentRecordingsAndUnknownWordsStaySilent) {
  const QString word = RecordedWords(u"test"_s).front();
  test::FakeMediaPlayer us;
  test::FakeMediaPlayer uk;
  ASSERT_TRUE(lexicon_->PlayWordPronunciation(word, 1, us));
  const QByteArray american = ReadAll(paths().wordMp3);
  ASSERT_TRUE(lexicon_->PlayWordPronunciation(word, 2, uk));
  EXPECT_NE(ReadAll(paths().wordMp3), american);

  // Word lookup keeps case, so the upper-case form of a recorded word plays nothing, and no file
  // is opened.
  for (const QString& missing : {u"zzzyzx"_s, word.toUpper()}) {
    test::FakeMediaPlayer player;
    EXPECT_FALSE(lexicon_->PlayWordPronunciation(missing, 1, player));
    EXPECT_FALSE(lexicon_->HasRecordedPronunciation(missing));
    EXPECT_TRUE(player.openedPath.isEmpty());
  }
}

TEST_F(BuiltFolderTest, LettersPlayTheirNames) {
  QSet<QByteArray> recordings;
  // " q " shows that spaces around a letter are ignored.
  for (const QString& letter : {u"a"_s, u"b"_s, u"w"_s, u"z"_s, u" q "_s}) {
    test::FakeMediaPlayer player;
    ASSERT_TRUE(lexicon_->PlayLetterSound(letter, player)) << letter.toStdString();
    EXPECT_EQ(player.openedPath, paths().alphabetMp3);
    const QByteArray mp3 = ReadAll(paths().alphabetMp3);
    EXPECT_GT(Mp3DurationMs(mp3), 100);
    recordings.insert(mp3);
    test::FakeMediaPlayer upper;
    // An upper-case letter must play exactly the same bytes as the lower-case one.
    ASSERT_TRUE(lexicon_->PlayLetterSound(letter.toUpper(), upper));
    EXPECT_EQ(ReadAll(paths().alphabetMp3), mp3);
  }
  // The five letters give five different recordings.
  EXPECT_EQ(recordings.size(), 5);
}

TEST_F(BuiltFolderTest, WordPicturesAreJpegsOfTheWordAndThePageShowsThem) {
  const auto pictures = PictureWords(u"test"_s);
  ASSERT_FALSE(pictures.isEmpty());
  const QString out = paths().engWordPngJpg;
  // Every picture must come out as a 240×240 JPEG at the same output path.
  for (const auto& [word, emoji] : pictures) {
    ASSERT_TRUE(lexicon_->ExtractWordPicture(word, out)) << word.toStdString();
    QImage image;
    ASSERT_TRUE(image.load(out, "JPG"));
    EXPECT_EQ(image.size(), QSize(240, 240));
    // Not a blank card: the emoji paints colour into the upper part.
    int coloured = 0;
    // The grid has 30 rows and 40 columns, 1200 points; a point counts as coloured when its
    // channels spread by more than 60, which greys and whites do not.
    for (int y = 20; y < 170; y += 5)
      for (int x = 20; x < 220; x += 5) {
        const QColor c = image.pixelColor(x, y);
        if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60) ++coloured;
      }
    EXPECT_GT(coloured, 40) << word.toStdString();
  }
  // A word without a picture returns false, and no file may be left at the output path, even
  // though the loop above wrote one there.
  EXPECT_FALSE(lexicon_->ExtractWordPicture(u"zzzyzx"_s, out));
  EXPECT_FALSE(QFileInfo::exists(out));
  const QString page = QString::fromUtf8(ReadAll(paths().engWordPngHtml));
  // The picture page must refer to the JPEG by its file name.
  EXPECT_TRUE(page.contains(u"EngWordPng.jpg"_s));
}

// Kinds 100 to 103 are each tried with a lower-case letter, an upper-case letter and a recorded
// word; each image is a PNG 60 pixels high.
TEST_F(BuiltFolderTest, ImageKindsPaintWordsAndLettersInTheirColours) {
  const QStringList keys{u"a"_s, u"Z"_s, RecordedWords(u"test"_s).front()};
  const QString out = paths().tempPngFolder + u"image.png"_s;
  for (int kind = 100; kind <= 103; ++kind) {
    for (const QString& key : keys) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(kind).arg(key).toStdString());
      ASSERT_TRUE(lexicon_->ExtractImage(key, out, kind));
      QImage image;
      ASSERT_TRUE(image.load(out, "PNG"));
      EXPECT_EQ(image.height(), 60);
      // The most opaque pixels carry the kind's colour.
      const QColor expected = ImageKindColour(kind);
      int matching = 0;
      int opaque = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const QColor c = image.pixelColor(x, y);
          // Pixels under alpha 250, such as the soft edges of glyphs, are skipped; every fully
          // opaque pixel must lie within 8 of the kind's colour in each channel.
          if (c.alpha() < 250) continue;
          ++opaque;
          if (std::abs(c.red() - expected.red()) < 8 && std::abs(c.green() - expected.green()) < 8 &&
              std::abs(c.blue() - expected.blue()) < 8)
            ++matching;
        }
      EXPECT_GT(opaque, 20);
      EXPECT_EQ(matching, opaque);
    }
  }
  // A kind outside 100–103, such as 7, gives no image.
  EXPECT_FALSE(lexicon_->ExtractImage(u"a"_s, out, 7));
}

TEST_F(BuiltFolderTest, SampleLessonSubtitlesLieWhereTheSpeechIsHeard) {
  const QList<Lesson> lessons = SampleLessons(u"test"_s);
  // The test profile builds exactly one lesson, stored as library/<folder>/<folder> with .mp3,
  // .srt, .script and .lrc files.
  ASSERT_EQ(lessons.size(), 1);
  const Lesson& lesson = lessons.front();
  const QString base = paths().libraryFolder + lesson.folder + u'/' + lesson.folder;
  const QString mp3 = base + u".mp3"_s;
  const Probe probe = FfProbe(mp3);
  ASSERT_EQ(probe.codec, u"mp3"_s);
  // ffprobe's duration and the one counted from the MP3 frames may differ by up to 120 ms.
  EXPECT_NEAR(double(probe.durationMs), double(Mp3DurationMs(ReadAll(mp3))), 120.0);

  PlayScript& script = app_.playScript;
  script.currentScriptPath = base + u".srt"_s;
  LoadPlayScript(script, folder_->env());
  ASSERT_EQ(script.count(), lesson.lines.size());

  constexpr int kRate = 16000;
  // Decoded at 16 kHz, so 60 ms is 960 samples.
  const std::vector<std::int16_t> audio = Decode(mp3, kRate);
  ASSERT_FALSE(audio.empty());
  for (int i = 0; i < script.count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(script.fgnText(i), lesson.lines[i].english);
    EXPECT_EQ(script.chnText(i), lesson.lines[i].chinese);
    const std::int64_t start = script.starttime(i);
    const std::int64_t end = script.endtime(i);
    EXPECT_LT(start, end);
    EXPECT_LE(end, probe.durationMs);
    // Heard right at its start and right before its end.
    EXPECT_GT(Peak(audio, start, start + 60, kRate), kSilenceThreshold);
    EXPECT_GT(Peak(audio, end - 60, end, kRate), kSilenceThreshold);
    // Silent before it starts (the lead-in or the gap after the line before).
    const std::int64_t quietFrom = i == 0 ? 0 : script.endtime(i - 1) + 100;
    // The gap before each line must be at least half of kGapMs.
    EXPECT_GE(start - quietFrom, kGapMs / 2);
    EXPECT_LT(Peak(audio, quietFrom, start - 100, kRate), kSilenceThreshold);
  }
}

// The .script and .lrc files must load with the same lines as the .srt: the .script file exactly,
// the .lrc file within 10 ms.
TEST_F(BuiltFolderTest, ScriptAndLrcCompanionsLoadWithTheSubtitleTimes) {
  const Lesson lesson = SampleLessons(u"test"_s).front();
  const QString base = paths().libraryFolder + lesson.folder + u'/' + lesson.folder;
  PlayScript srt;
  srt.currentScriptPath = base + u".srt"_s;
  LoadPlayScript(srt, folder_->env());
  ASSERT_EQ(srt.count(), lesson.lines.size());

  PlayScript database;
  database.currentScriptPath = base + u".script"_s;
  LoadPlayScript(database, folder_->env());
  ASSERT_EQ(database.count(), srt.count());
  for (int i = 0; i < srt.count(); ++i) {
    EXPECT_EQ(database.starttime(i), srt.starttime(i));
    EXPECT_EQ(database.endtime(i), srt.endtime(i));
    EXPECT_EQ(database.fgnText(i), srt.fgnText(i));
    EXPECT_EQ(database.chnText(i), srt.chnText(i));
  }

  PlayScript lrc;
  lrc.currentScriptPath = base + u".lrc"_s;
  LoadPlayScript(lrc, folder_->env());
  ASSERT_EQ(lrc.count(), srt.count());
  for (int i = 0; i < srt.count(); ++i) {
    // Hundredths are cut when the LRC is written, so a start can lose up to 9 ms.
    EXPECT_NEAR(lrc.starttime(i), srt.starttime(i), 10);  // centiseconds
    EXPECT_EQ(lrc.fgnText(i), srt.fgnText(i));
    EXPECT_EQ(lrc.chnText(i), srt.chnText(i));
  }
}

// Help.pdf is printed by its own step once the program is built (HelpGuideTest).
TEST_F(BuiltFolderTest, DeliveredSettingsReadBack) {
  // The delivered settings are what the program writes for them.
  AppSettings settings;
  // The delivered settings file must load and then serialise back to the same bytes, with exactly
  // kLineCount CRLF line ends.
  ASSERT_TRUE(LoadSettingsFile(paths().settingsFile, settings));
  EXPECT_EQ(ReadAll(paths().settingsFile), SettingsFileBytes(settings));
  EXPECT_EQ(ReadAll(paths().settingsFile).count("\r\n"), AppSettings::kLineCount);
  // Either of the two language orders is accepted.
  EXPECT_TRUE(settings.subtitleLanguageOrder == u"engchn"_s || settings.subtitleLanguageOrder == u"chneng"_s);
  EXPECT_GT(settings.subtitleFontSize.toInt(), 0);
  EXPECT_GT(settings.wordVolume, 0);
  // A first dictation: "3次" and "2秒", as the ribbon's 次数 and 间隔 start.
  EXPECT_EQ(settings.dictationPlays, 3);
  EXPECT_EQ(settings.dictationIntervalMs, 2000);

  // Also checks the program configuration and that the player's configuration has a [core]
  // section.
  const ProgramConfig config = LoadProgramConfig(paths().configFile);
  EXPECT_EQ(config.bingDictionary, ProgramConfig().bingDictionary);
  EXPECT_TRUE(ReadAll(paths().playerConfigFile).contains("[core]"));
}

TEST_F(BuiltFolderTest, FixedPicturesAreWhereTheExercisePagesLookForThem) {
  // The exercise pictures sit in the folder that holds the question page pattern.
  const QString test = QFileInfo(paths().testQuestionPagePattern).absolutePath() + u'/';
  QSet<QByteArray> markers;
  for (const QString& colour : {u"black"_s, u"green"_s, u"red"_s})
    for (int n = 1; n <= 4; ++n) {
      QImage image;
      ASSERT_TRUE(image.load(test + colour + u'/' + QString::number(n) + u".png"_s, "PNG"));
      EXPECT_EQ(image.size(), QSize(60, 60));
      markers.insert(ReadAll(test + colour + u'/' + QString::number(n) + u".png"_s));
    }
  // Three colours with four numbers each give twelve 60×60 PNGs, and no two of them may have the
  // same bytes.
  EXPECT_EQ(markers.size(), 12);
  // These other fixed pictures only need to load as PNGs.
  for (const QString& path : {paths().grayBlankPng, paths().blankPng, paths().hzQuestionPng,
                              test + u"Audio.png"_s, test + u"BlankGray.png"_s}) {
    QImage image;
    EXPECT_TRUE(image.load(path, "PNG")) << path.toStdString();
  }
  // The grey blank page must contain the colour #CFCFCF.
  EXPECT_TRUE(ReadAll(paths().grayBlankHtml).contains("#CFCFCF"));
}

}  // namespace
}  // namespace qm::databuild
