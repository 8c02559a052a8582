/*
 * Synthesises speech with espeak-ng, trims it to its audible span, encodes it as MP3 and stores
 * it. Word pronunciations go to one blob store per voice, letter names to the alphabet store, and
 * sentence recordings into the empty recording column of each existing sentence store. RecordAll
 * is the shared path: it speaks the texts one after another through SpeakHeard, which trims with
 * FindAudibleSpan, then encodes them all in parallel. Any empty recording or failed encoding fails
 * the whole list. Sentences are recorded in batches of kSentenceBatch inside one transaction per
 * store.
 */
#include "Recordings.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QList>
#include <QtConcurrent/QtConcurrentMap>

#include <cstdio>
#include <cstdlib>

#include "BlobStore.h"
#include "MediaSources.h"
#include "Mp3Encoder.h"
#include "app/AppPaths.h"
#include "lexicon/LexiconKeys.h"
#include "platform/DataStore.h"
#include "platform/TextCodec.h"
#include "speech/EspeakVoice.h"

namespace qm::databuild {
namespace {

// Encodes on every core while the one espeak-ng of the process goes on
// speaking the next batch.
QList<QByteArray> EncodeAll(const QList<HeardSpeech>& speech, int kbps) {
  // blockingMapped returns results in input order, so mp3s[i] belongs to texts[i]; every caller
  // pairs them by index.
  return QtConcurrent::blockingMapped(speech, [kbps](const HeardSpeech& heard) {
    return EncodeMp3(heard.samples, heard.sampleRate, kbps);
  });
}

// Speaks each text with the voice and encodes it; an empty recording fails
// the whole list.
bool RecordAll(const QStringList& texts, const QString& voice, int marginMs, int kbps, QList<QByteArray>& mp3s) {
  QList<HeardSpeech> speech;
  speech.reserve(texts.size());
  for (const QString& text : texts) {
    // Speaking runs one text at a time, and a silent text stops the list before any encoding
    // starts.
    speech.append(SpeakHeard(voice, text, kRecordingRate, marginMs));
    if (speech.back().samples.empty()) {
      std::fprintf(stderr, "databuild: espeak-ng voice %s said nothing for \"%s\"\n", qPrintable(voice),
                   qPrintable(text));
      return false;
    }
  }
  mp3s = EncodeAll(speech, kbps);
  for (qsizetype i = 0; i < mp3s.size(); ++i)
    if (mp3s[i].isEmpty()) {
      std::fprintf(stderr, "databuild: cannot encode \"%s\"\n", qPrintable(texts[i]));
      return false;
    }
  return true;
}

constexpr int kWordMarginMs = 40;
constexpr int kSentenceMarginMs = 60;
constexpr int kSentenceBatch = 200;

}  // namespace

AudibleSpan FindAudibleSpan(const std::vector<std::int16_t>& samples, int threshold) {
  AudibleSpan span;
  // The sample is cast to int before abs, so -32768 gives 32768 instead of overflowing int16.
  const auto loud = [threshold](std::int16_t s) { return std::abs(int(s)) > threshold; };
  std::int64_t first = 0;
  while (first < std::int64_t(samples.size()) && !loud(samples[size_t(first)])) ++first;
  // An empty or all-quiet buffer keeps the default span (first 0, last -1). For example, samples
  // {0, 50, 400, -20, -350, 10} with threshold 300 give first 2 and last 4.
  if (first == std::int64_t(samples.size())) return span;
  std::int64_t last = std::int64_t(samples.size()) - 1;
  while (last > first && !loud(samples[size_t(last)])) --last;
  span.first = first;
  span.last = last;
  return span;
}

HeardSpeech SpeakHeard(const QString& voice, const QString& text, int rate, int marginMs) {
  VoiceRequest request;
  request.engineVoice = voice;
  request.rate = rate;
  request.volume = 100;
  request.text = text;
  const SynthesizedSpeech speech = EspeakVoice::Synthesize(request);
  HeardSpeech heard;
  heard.sampleRate = speech.sampleRate;
  const AudibleSpan span = FindAudibleSpan(speech.samples);
  // With no audible sample or no valid rate, the samples stay empty, and RecordAll treats that as
  // a failure.
  if (span.first > span.last || speech.sampleRate <= 0) return heard;
  // For example, 40 ms at 22050 Hz is 40 * 22050 / 1000 = 882 samples.
  const std::int64_t margin = std::int64_t(marginMs) * speech.sampleRate / 1000;
  const std::int64_t from = std::max<std::int64_t>(0, span.first - margin);
  // The margin is clamped to the buffer. A span of 100..5000 in 6000 samples with an 882-sample
  // margin keeps 0..5882.
  const std::int64_t to = std::min<std::int64_t>(std::int64_t(speech.samples.size()) - 1, span.last + margin);
  heard.samples.assign(speech.samples.begin() + from, speech.samples.begin() + to + 1);
  return heard;
}

QString LetterName(QChar letter) {
  // Spoken as words, so that espeak-ng says the name and not the article "a".
  static const char* const kNames[26] = {"ay", "bee",  "see", "dee", "ee",  "eff", "gee", "aitch", "eye",
                                         "jay", "kay", "el",  "em",  "en",  "oh",  "pee", "cue",   "ar",
                                         "ess", "tee", "you", "vee", "double you", "ex", "why", "zee"};
  // Upper-case letters map to the same names.
  const char16_t c = letter.toLower().unicode();
  if (c < u'a' || c > u'z') return {};
  return QString::fromLatin1(kNames[c - u'a']);
}

bool WritePronunciationStores(const QString& programFolder, const QString& profile) {
  const QStringList words = RecordedWords(profile);
  if (words.isEmpty()) {
    std::fprintf(stderr, "databuild: no core words under %s\n", qPrintable(SourceDataFolder()));
    return false;
  }
  const AppPaths paths = AppPaths::Build(programFolder, QString());
  // One pass per voice, US first. A failure stops the build before the British store is written.
  for (const auto& [voice, store] : {std::pair{kAmericanVoice, paths.usPronStore},
                                     std::pair{kBritishVoice, paths.ukPronStore}}) {
    QElapsedTimer timer;
    timer.start();
    QList<QByteArray> mp3s;
    if (!RecordAll(words, QString::fromLatin1(voice), kWordMarginMs, kWordKbps, mp3s)) return false;
    QList<BlobRow> rows;
    // Each key from MakePronunciationKey takes the recording at the same index.
    for (qsizetype i = 0; i < words.size(); ++i) rows.append({MakePronunciationKey(words[i]), mp3s[i]});
    if (!WriteBlobStore(store, QStringLiteral("mp3data"), rows)) return false;
    std::printf("databuild: %lld recordings in %s (%s) in %.1f s\n", static_cast<long long>(rows.size()),
                qPrintable(QFileInfo(store).fileName()), voice, timer.elapsed() / 1000.0);
  }
  return true;
}

bool WriteAlphabetStore(const QString& programFolder) {
  QStringList names;
  // The names are in alphabetical order, so mp3s[i] is the recording of the i-th letter.
  for (char16_t c = u'a'; c <= u'z'; ++c) names.append(LetterName(QChar(c)));
  QList<QByteArray> mp3s;
  if (!RecordAll(names, QString::fromLatin1(kAmericanVoice), kWordMarginMs, kWordKbps, mp3s)) return false;
  QList<BlobRow> rows;
  for (int i = 0; i < 26; ++i) {
    rows.append({QString(QChar(u'a' + i)), mp3s[i]});
    // The same recording is stored under both cases, which gives 52 rows.
    rows.append({QString(QChar(u'A' + i)), mp3s[i]});
  }
  return WriteBlobStore(AppPaths::Build(programFolder, QString()).alphabetStore, QStringLiteral("mp3data"), rows);
}

namespace {

// The name of column 3 of a sentence store (the recording), empty when the
// table has fewer columns.
QString RecordingColumn(DataStore& store) {
  const auto info = store.queryTable(QStringLiteral("pragma table_info(tablename);"));
  // Fewer than four columns means there is no column with cid 3.
  if (!info || info->rows.size() < 4) return {};
  // table_info rows: cid, name, type, notnull, default, pk.
  for (const auto& row : info->rows)
    if (row.size() > 1 && row[0] == "3") return QString::fromUtf8(row[1]);
  return {};
}

bool FillStore(const QString& path, int& filled) {
  DataStore store;
  if (!store.open(path, StoreOpen::ReadWrite)) return false;
  const QString column = RecordingColumn(store);
  if (column.isEmpty()) {
    std::fprintf(stderr, "databuild: %s has no recording column\n", qPrintable(path));
    return false;
  }
  const auto missing = store.queryTable(
      QStringLiteral("select rowid, strsentence from tablename where \"%1\" is null or length(\"%1\") = 0;")
          .arg(column));
  if (!missing) return false;

  QList<qint64> rowIds;
  QStringList sentences;
  for (const auto& row : missing->rows) {
    // A sentence that is empty after decoding and trimming is skipped and keeps its empty
    // recording.
    const QString sentence = RestoreSentenceApostrophes(Cp936Decode(row.value(1))).trimmed();
    if (sentence.isEmpty()) continue;
    // rowIds and sentences are filled together, so their indices stay paired.
    rowIds.append(row.value(0).toLongLong());
    sentences.append(sentence);
  }
  // All updates of a store share one transaction; any failure returns before the commit.
  if (!store.execute(QStringLiteral("begin;"))) return false;
  Statement update = store.prepare(QStringLiteral("update tablename set \"%1\" = ? where rowid = ?;").arg(column));
  // For example, 450 sentences are recorded as 0-199, 200-399 and 400-449.
  for (qsizetype from = 0; from < sentences.size(); from += kSentenceBatch) {
    const QStringList batch = sentences.mid(from, kSentenceBatch);
    QList<QByteArray> mp3s;
    if (!RecordAll(batch, QString::fromLatin1(kAmericanVoice), kSentenceMarginMs, kSentenceKbps, mp3s)) return false;
    for (qsizetype i = 0; i < batch.size(); ++i) {
      // The batch index plus "from" finds the sentence's rowid.
      if (!update.reset() || !update.bindBlob(1, mp3s[i]) || !update.bindInt(2, rowIds[from + i])) return false;
      update.step();
      if (update.failed()) return false;
      // filled is taken by reference, so it counts across every store.
      ++filled;
    }
  }
  // The prepared statement is released before the transaction is committed.
  update = Statement();
  return store.execute(QStringLiteral("commit;"));
}

}  // namespace

bool FillSentenceAudio(const QString& programFolder) {
  const QString folder = AppPaths::Build(programFolder, QString()).sentenceStoreFolder;
  QElapsedTimer timer;
  timer.start();
  int filled = 0;
  int stores = 0;
  // Every file in the folder tree is treated as a sentence store, and the first store that fails
  // stops the walk.
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (!FillStore(path, filled)) {
      std::fprintf(stderr, "databuild: cannot fill the recordings of %s\n", qPrintable(path));
      return false;
    }
    ++stores;
  }
  std::printf("databuild: %d sentence recordings in %d stores in %.1f s\n", filled, stores, timer.elapsed() / 1000.0);
  return true;
}

}  // namespace qm::databuild
