// voicetrial: which espeak-ng voice speaks the core words most clearly, by a
// figure rather than by taste. Every sampled core word that the pronouncing
// dictionary knows is spoken by each candidate voice and recognised by
// pocketsphinx (the Debian en-us acoustic model, a grammar of all those
// words); the share recognised as the word spoken is the voice's score.
//
//   voicetrial [--every N] [--voice NAME]...
//
// Give one voice per run: espeak-ng keeps a variant's voice quality when the
// next voice is named without one, so a plain voice that follows "+f3" in the
// same process would be heard with it.
//
// A developer's tool: the builder does not run it.

#include <pocketsphinx.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include "MediaSources.h"
#include "Recordings.h"
#include "speech/VoiceOutput.h"

namespace {

constexpr char kModel[] = "/usr/share/pocketsphinx/model/en-us/en-us";
constexpr char kDictionary[] = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict";
constexpr int kRecogniserRate = 16000;

// The dictionary's pronunciations of each word (alternatives such as
// "read(2)" belong to "read").
QHash<QString, QSet<QString>> DictionaryWords() {
  QHash<QString, QSet<QString>> words;
  QFile file(QString::fromLatin1(kDictionary));
  if (!file.open(QIODevice::ReadOnly)) return words;
  while (!file.atEnd()) {
    const QByteArray line = file.readLine().trimmed();
    const qsizetype space = line.indexOf(' ');
    if (space <= 0) continue;
    QByteArray word = line.left(space);
    if (const qsizetype paren = word.indexOf('('); paren > 0) word.truncate(paren);
    words[QString::fromUtf8(word)].insert(QString::fromUtf8(line.mid(space + 1)));
  }
  return words;
}

// Recognised as the word: the word itself or a word that sounds the same
// ("won" for "one"), since no listener can tell those apart either.
bool SameSound(const QHash<QString, QSet<QString>>& dictionary, const QString& word, const QString& heard) {
  if (heard == word) return true;
  const auto a = dictionary.constFind(word);
  const auto b = dictionary.constFind(heard);
  return a != dictionary.constEnd() && b != dictionary.constEnd() && a->intersects(*b);
}

struct Score {
  QString voice;
  int heard = 0;
  int right = 0;
  double seconds = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addOption({QStringLiteral("every"), QStringLiteral("Take every Nth core word."), QStringLiteral("N"),
                    QStringLiteral("1")});
  parser.addOption({QStringLiteral("voice"), QStringLiteral("A candidate voice (repeatable)."), QStringLiteral("NAME")});
  parser.process(app);
  const int every = std::max(1, parser.value(QStringLiteral("every")).toInt());
  QStringList voices = parser.values(QStringLiteral("voice"));
  if (voices.isEmpty())
    voices = {QStringLiteral("en-us"),        QStringLiteral("en-us+f3"),        QStringLiteral("en-us+m3"),
              QStringLiteral("en-gb"),        QStringLiteral("en-gb-x-rp"),      QStringLiteral("en-gb-x-rp+f3"),
              QStringLiteral("en-gb-x-gbclan"), QStringLiteral("en-gb-scotland")};

  // The sampled single words that the recogniser can know.
  const QHash<QString, QSet<QString>> known = DictionaryWords();
  QStringList words;
  int index = 0;
  for (const QString& entry : qm::databuild::RecordedWords(QStringLiteral("full"))) {
    const QString word = entry.toLower();
    if (word.contains(u' ') || word.contains(u'-') || !known.contains(word)) continue;
    if (index++ % every == 0 && !words.contains(word)) words.append(word);
  }
  if (words.isEmpty()) {
    std::fprintf(stderr, "voicetrial: no words\n");
    return 1;
  }

  QTemporaryDir dir;
  const QString grammar = dir.filePath(QStringLiteral("words.gram"));
  {
    QFile file(grammar);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write("#JSGF V1.0;\ngrammar corewords;\npublic <word> = ");
    file.write(words.join(QStringLiteral(" | ")).toUtf8());
    file.write(";\n");
  }
  cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", kModel, "-dict", kDictionary, "-jsgf",
                                 grammar.toUtf8().constData(), "-logfn", "/dev/null", nullptr);
  ps_decoder_t* decoder = config ? ps_init(config) : nullptr;
  if (!decoder) {
    std::fprintf(stderr, "voicetrial: pocketsphinx cannot start\n");
    return 1;
  }

  std::printf("%lld words, every %d of the core words the dictionary knows\n", static_cast<long long>(words.size()),
              every);
  std::vector<Score> scores;
  for (const QString& voice : voices) {
    Score score{voice};
    QElapsedTimer timer;
    timer.start();
    QStringList misses;
    for (const QString& word : words) {
      const qm::databuild::HeardSpeech heard =
          qm::databuild::SpeakHeard(voice, word, qm::databuild::kRecordingRate, 200);
      if (heard.samples.empty()) continue;
      qm::SpeechResampler resampler;
      resampler.Reset(heard.sampleRate, kRecogniserRate, 1);
      std::vector<qint16> samples;
      resampler.Convert(heard.samples.data(), int(heard.samples.size()), samples);
      ps_start_utt(decoder);
      ps_process_raw(decoder, samples.data(), samples.size(), FALSE, TRUE);
      ps_end_utt(decoder);
      const char* hypothesis = ps_get_hyp(decoder, nullptr);
      ++score.heard;
      if (hypothesis && SameSound(known, word, QString::fromUtf8(hypothesis).trimmed()))
        ++score.right;
      else if (misses.size() < 8)
        misses << word + QStringLiteral("→") + QString::fromUtf8(hypothesis ? hypothesis : "");
    }
    score.seconds = timer.elapsed() / 1000.0;
    std::printf("%-16s %4d / %4d  %5.1f %%   (%.0f s)  e.g. %s\n", qPrintable(voice), score.right, score.heard,
                score.heard ? 100.0 * score.right / score.heard : 0.0, score.seconds, qPrintable(misses.join(u' ')));
    std::fflush(stdout);
    scores.push_back(score);
  }
  ps_free(decoder);
  cmd_ln_free_r(config);
  return 0;
}
