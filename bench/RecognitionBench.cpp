// The recogniser's accuracy and latency on recordings the program's own data
// does not use (espeak-ng voices other than en-us+f2 and en-gb-x-rp+f2):
//  - the right word among ten offered targets: the word-game vocabulary of
//    ten core words, qmasr on the language model and dictionary, the first
//    entry of its hypothesis matched to the targets (goal: 95 % or more);
//  - the pronunciation score of the right word and of a wrong one (another
//    target's recording), the target offered alone with its words, as word
//    reading offers it (goals: a mean of 75 or more, and 50 or less); an
//    attempt the recogniser refuses or does not judge is 0;
//  - learners' mistakes said by the same voices (th said as s or f, v as w,
//    l and r swapped, a final consonant dropped, a vowel added, a short
//    vowel for a long one): the share whose wrong sound is marked (goal:
//    80 % or more), and another word of the same length never scoring 60;
//  - the latency from the end of speech to the line that judges it (goal,
//    with the program's 100 ms poll on top: under 300 ms), and the time from
//    qmasr's start to its "listening" line (goal: under 1 s).
// Many recordings go into one input file with silence between them, so one
// qmasr judges many utterances; the file input plays them in real time.
// The vocabulary runs go one at a time (they give the latency), the judged
// runs several at once. A full run takes about ten minutes.
//
// Usage: recognition_bench [--words N] [--parallel P] [--verbose] [--qmasr PATH] [--offline] [--snr DB]
//   --words N     core words used (default 100; 30 makes a quick run), a multiple of 10
//   --parallel P  judged runs at once (default 3)
//   --verbose     every misheard word, and scores under 60 (right) or over 50 (wrong)
//   --qmasr PATH  another build of the recogniser (default: this build's)
//   --offline     each recording handed to qmasr's decoder directly, as the
//                 recogniser hands it an utterance, in under a minute: for
//                 tuning the decoder; it measures no latency, and the figures
//                 of record are those of the real runs
//   --snr DB      pink noise (a fan, a classroom) under everything the
//                 recogniser hears, DB decibels below the speech
// Recordings are cached in the temporary folder (qm-recognition-bench).

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "BuildSources.h"
#include "Decoder.h"
#include "ListsStep.h"
#include "SourceTables.h"
#include "app/AppPaths.h"
#include "app/CZAZedIzApp.h"
#include "audio/WavFile.h"
#include "lexicon/Lexicon.h"
#include "platform/ProcessRegistry.h"
#include "recognition/Evaluation.h"
#include "recognition/RecognizerOutput.h"
#include "recognition/SpokenJudgement.h"
#include "recognition/Recognizers.h"
#include "recognition/VocabularyWriter.h"

using namespace qm;
using namespace Qt::StringLiterals;

namespace {

constexpr int kRate = 16000;
constexpr double kLeadSeconds = 1.0;
// Silence after each recording: longer than the recogniser's end-of-speech
// wait plus its latency, so each line falls before the next word starts.
constexpr double kGapSeconds = 0.9;
constexpr int kOffered = 10;

struct Voice {
  const char* name;
  const char* accent;
};
// None of them is a voice of the program's data (en-us+f2, en-gb-x-rp+f2).
constexpr Voice kVoices[] = {{"en-us+m3", "US"}, {"en-us+f4", "US"}, {"en-gb", "UK"}};
constexpr int kVoiceCount = int(std::size(kVoices));

// A recording with its silence trimmed: the speech runs to its last sample.
using Speech = std::vector<qint16>;

std::optional<Speech> Record(const QString& cache, const Voice& voice, const QString& word) {
  const QString path = u"%1/%2/%3.wav"_s.arg(cache, QString::fromLatin1(voice.name), word);
  if (!QFile::exists(path)) {
    // Written aside and renamed, so that another run never reads half a file.
    QDir().mkpath(QFileInfo(path).path());
    const QString part = u"%1.%2.part"_s.arg(path).arg(QCoreApplication::applicationPid());
    QProcess espeak;
    espeak.start(u"espeak-ng"_s, {u"-v"_s, QString::fromLatin1(voice.name), u"-w"_s, part, word});
    if (!espeak.waitForFinished(30000) || espeak.exitCode() != 0 || !QFile::rename(part, path)) {
      QFile::remove(part);
      if (!QFile::exists(path)) return std::nullopt;
    }
  }
  const std::optional<WavSound> sound = ReadWav(path);
  if (!sound) return std::nullopt;
  const WavSound mono = ConvertSound(*sound, kRate, 1);
  const auto loud = [](qint16 s) { return std::abs(int(s)) > 300; };
  const auto first = std::find_if(mono.samples.begin(), mono.samples.end(), loud);
  const auto last = std::find_if(mono.samples.rbegin(), mono.samples.rend(), loud);
  if (first == mono.samples.end()) return std::nullopt;
  return Speech(first, last.base());
}

// One qmasr run over an input file of several recordings.
struct Run {
  RecognizerFiles files;  // its own language model, dictionary or grammar
  bool judged = false;  // the target offered alone, its pronunciation judged
  QString input;
  std::vector<const Speech*> speeches;  // what the input holds
  std::vector<double> speechStarts;  // seconds into the input
  std::vector<double> speechEnds;
  // Filled by the run.
  double startToListening = -1;
  std::vector<QString> lines;      // the first line judging each recording
  std::vector<double> latencies;   // seconds from the end of speech to it
  int extraLines = 0;
  bool failed = false;
};

// The noise under the speech, when asked for: its level is set from the
// speech's, snrDb decibels below it.
std::optional<double> g_snrDb;

double Rms(const std::vector<const Speech*>& speeches) {
  double sum = 0;
  size_t count = 0;
  for (const Speech* speech : speeches)
    for (qint16 sample : *speech) sum += double(sample) * sample, ++count;
  return count ? std::sqrt(sum / double(count)) : 0.0;
}

// Pink noise (Voss–McCartney, sixteen rows) at the given RMS, added in place.
void AddPinkNoise(std::vector<qint16>& samples, double rms, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  double rows[16] = {};
  std::vector<double> noise(samples.size());
  double power = 0;
  for (size_t n = 0; n < noise.size(); ++n) {
    rows[n == 0 ? 0 : __builtin_ctzll(n) % 16] = uniform(random);
    double sum = 0;
    for (double r : rows) sum += r;
    noise[n] = sum;
    power += sum * sum;
  }
  const double gain = power > 0 ? rms / std::sqrt(power / double(noise.size())) : 0.0;
  for (size_t n = 0; n < samples.size(); ++n)
    samples[n] = qint16(std::clamp(std::lround(samples[n] + gain * noise[n]), -32768L, 32767L));
}

void AddNoiseIfAsked(std::vector<qint16>& samples, const std::vector<const Speech*>& speeches, unsigned seed) {
  if (g_snrDb) AddPinkNoise(samples, Rms(speeches) / std::pow(10.0, *g_snrDb / 20.0), seed);
}

bool WriteInput(const QString& path, const std::vector<const Speech*>& speeches, Run* run) {
  run->speeches = speeches;
  std::vector<qint16> samples(size_t(kLeadSeconds * kRate), 0);
  for (const Speech* speech : speeches) {
    run->speechStarts.push_back(double(samples.size()) / kRate);
    samples.insert(samples.end(), speech->begin(), speech->end());
    run->speechEnds.push_back(double(samples.size()) / kRate);
    samples.insert(samples.end(), size_t(kGapSeconds * kRate), 0);
  }
  AddNoiseIfAsked(samples, speeches, unsigned(samples.size()));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(WavHeader(kRate, 1, quint32(samples.size() * 2)));
  file.write(reinterpret_cast<const char*>(samples.data()), qint64(samples.size() * 2));
  return file.error() == QFileDevice::NoError;
}

// A run in progress: the recogniser started by the program's process side,
// its output taken every few milliseconds and time-stamped line by line.
class RunningRecognizer {
 public:
  explicit RunningRecognizer(Run& run) : run_(run), judged_(run.judged) {
    qputenv("QM_AUDIO_INPUT", ("file:" + run.input).toUtf8());  // inherited by the child
    recognizers_ = std::make_unique<Recognizers>(registry_, run.files);
    clock_.start();
    recognizers_->StartRecognizer(judged_);
    run_.lines.assign(run_.speechEnds.size(), QString());
    run_.latencies.assign(run_.speechEnds.size(), -1);
  }

  // False once the run is over.
  bool Poll() {
    RecognizerOutput& output = recognizers_->VocabularyOutput;
    pending_ += output.take();
    const double now = clock_.nsecsElapsed() / 1e9;
    for (qsizetype end = pending_.indexOf(u'\n'); end >= 0; end = pending_.indexOf(u'\n')) {
      Take(pending_.left(end).trimmed(), now);
      pending_.remove(0, end + 1);
    }
    const bool listening = recognizers_->VocabularyListening();
    if (listening_ < 0 && now > 20) run_.failed = true;  // never started listening
    if (listening_ >= 0 && now - listening_ > run_.speechEnds.back() + kGapSeconds + 0.5) return Stop();
    if (!listening && now > 1) {
      run_.failed = run_.failed || listening_ < 0;
      return Stop();
    }
    return !run_.failed || Stop();
  }

 private:
  bool Stop() {
    recognizers_->StopRecognizers();
    return false;
  }
  void Take(const QString& line, double now) {
    if (line.isEmpty()) return;
    if (listening_ < 0) {
      if (line.contains(u"listening"_s)) {
        listening_ = now;
        run_.startToListening = now;
      } else if (line.contains(QLatin1String(kErrorMarker))) {
        std::fprintf(stderr, "qmasr: %s\n", qPrintable(line));
        run_.failed = true;
      }
      return;
    }
    // The line judges the last recording that had begun when it came (a
    // word cut short at a pause gives its line before its end).
    const double heard = now - listening_;
    int k = -1;
    for (size_t n = 0; n < run_.speechStarts.size() && run_.speechStarts[n] < heard; ++n) k = int(n);
    if (k < 0 || !run_.lines[k].isEmpty()) {
      ++run_.extraLines;
      return;
    }
    run_.lines[k] = line;
    run_.latencies[k] = heard - run_.speechEnds[k];
  }

  Run& run_;
  ProcessRegistry registry_;
  std::unique_ptr<Recognizers> recognizers_;
  QElapsedTimer clock_;
  bool judged_;
  double listening_ = -1;
  QString pending_;
};

// Runs the runs, at most `parallel` at once.
void RunAll(std::vector<Run>& runs, int parallel) {
  std::vector<std::unique_ptr<RunningRecognizer>> active;
  size_t next = 0;
  while (next < runs.size() || !active.empty()) {
    while (next < runs.size() && int(active.size()) < parallel)
      active.push_back(std::make_unique<RunningRecognizer>(runs[next++]));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    std::erase_if(active, [](const std::unique_ptr<RunningRecognizer>& r) { return !r->Poll(); });
    QThread::msleep(2);
  }
}

// Each recording decoded as qmasr decodes an utterance: with the half second
// it keeps from before the speech was noticed and the quiet that ended it.
// Returns the decoding times in milliseconds.
std::vector<double> DecodeAll(std::vector<Run>& runs) {
  std::vector<double> times;
  const auto local = [](const QString& path) { return QFile::encodeName(path).toStdString(); };
  for (Run& run : runs) {
    qmasr::Decoder decoder([&run](const std::string& error) {
      std::fprintf(stderr, "qmasr: %s\n", error.c_str());
      run.failed = true;
    });
    if (!decoder.Load({local(run.files.modelFolder), local(run.files.dictionary), local(run.files.languageModel), {},
                       run.judged ? local(run.files.words) : std::string()}) ||
        !decoder.Start()) {
      run.failed = true;
      continue;
    }
    run.startToListening = 0;
    for (const Speech* speech : run.speeches) {
      std::vector<qint16> utterance(kRate / 2, 0);
      utterance.insert(utterance.end(), speech->begin(), speech->end());
      utterance.insert(utterance.end(), size_t(kRate * 0.15), 0);
      AddNoiseIfAsked(utterance, {speech}, unsigned(speech->size()));
      QElapsedTimer clock;
      clock.start();
      run.lines.push_back(QString::fromStdString(decoder.Decode(std::move(utterance))));
      times.push_back(clock.nsecsElapsed() / 1e6);
      run.latencies.push_back(-1);
    }
    decoder.Stop();
  }
  return times;
}

// A word said with a learner's mistake, offered alone and judged as word
// reading judges it: is the sound that went wrong the one marked? And a
// different word of the same length, which must never score 60.
struct Mistake {
  const char* kind;
  const char* target;
  const char* said;
  int sound;  // the index of the target's phone said wrong (−1: another word)
};
constexpr Mistake kMistakes[] = {
    {"th→s", "think", "sink", 0},      {"th→s", "thank", "sank", 0},     {"th→f", "three", "free", 0},
    {"th→f", "thin", "fin", 0},        {"v→w", "very", "wary", 0},       {"v→w", "vest", "west", 0},
    {"l↔r", "light", "right", 0},      {"l↔r", "rice", "lice", 0},       {"l↔r", "long", "wrong", 0},
    {"dropped final", "seat", "see", 2}, {"dropped final", "meet", "me", 2}, {"dropped final", "road", "row", 2},
    {"added vowel", "dog", "doggy", 2}, {"added vowel", "desk", "desky", 3}, {"short↔long", "ship", "sheep", 1},
    {"short↔long", "sit", "seat", 1},  {"short↔long", "full", "fool", 1},
    {"another word", "cat", "dog", -1}, {"another word", "book", "cat", -1}, {"another word", "pen", "red", -1},
    {"another word", "fish", "milk", -1}, {"another word", "apple", "table", -1}, {"another word", "seven", "water", -1}};

// Prints the share of mistakes whose sound is marked, and the share of other
// words scoring 60 or more (a refused attempt scores nothing).
void MistakeFigures(const RecognizerFiles& files, const PronunciationLookUp& lookUp, const QString& cache,
                    const QString& scratch) {
  const auto local = [](const QString& path) { return QFile::encodeName(path).toStdString(); };
  int named = 0, mistakes = 0, highOthers = 0, others = 0;
  std::map<QString, std::pair<int, int>> byKind;
  for (const Mistake& mistake : kMistakes) {
    const QString target = QString::fromLatin1(mistake.target);
    const QString tools = scratch + u"/mistake-"_s + target;
    QDir().mkpath(tools);
    VocabularyWriter writer({tools + u"/v.lm"_s, tools + u"/v.dict"_s, tools + u"/v.gram"_s, tools + u"/v.words"_s}, lookUp);
    if (!writer.WriteWordVocabulary({target})) continue;
    qmasr::Decoder decoder([](const std::string&) {});
    if (!decoder.Load({local(files.modelFolder), local(tools + u"/v.dict"_s), local(tools + u"/v.lm"_s), {},
                       local(tools + u"/v.words"_s)}) ||
        !decoder.Start())
      continue;
    for (const Voice& voice : kVoices) {
      const std::optional<Speech> said = Record(cache, voice, QString::fromLatin1(mistake.said));
      if (!said) continue;
      std::vector<qint16> utterance(kRate / 2, 0);
      utterance.insert(utterance.end(), said->begin(), said->end());
      utterance.insert(utterance.end(), size_t(kRate * 0.15), 0);
      const SpokenJudgement judgement = ParseSpokenJudgement(QString::fromStdString(decoder.Decode(std::move(utterance))));
      if (mistake.sound < 0) {
        ++others;
        highOthers += judgement.score.value_or(0) >= 60 ? 1 : 0;
        continue;
      }
      ++mistakes;
      // Refused is not named: the pupil is told to read again, not which sound.
      const bool marked = !judgement.words.isEmpty() && mistake.sound < judgement.words[0].phones.size() &&
                          judgement.words[0].phones[mistake.sound].wrong;
      named += marked ? 1 : 0;
      auto& kind = byKind[QString::fromUtf8(mistake.kind)];
      kind.first += marked ? 1 : 0;
      ++kind.second;
    }
    decoder.Stop();
  }
  std::printf("learners' mistakes on synthetic voices: the wrong sound marked in %d/%d (goal >= 80 %%):", named, mistakes);
  for (const auto& [kind, counts] : byKind) std::printf(" %s %d/%d;", qPrintable(kind), counts.first, counts.second);
  std::printf("\nanother word scoring 60 or more: %d/%d (goal 0)\n", highOthers, others);
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return values.empty() ? 0 : sum / double(values.size());
}

// Core words of one word, letters only, with a pronunciation, spread evenly
// over the grades and topics.
QStringList ChooseWords(Lexicon& lexicon, int count) {
  bool ok = false;
  const databuild::CoreSource source = databuild::ReadCoreSource(databuild::DefaultSources().coreFolder(), &ok);
  QStringList candidates;
  static const QRegularExpression kLetters(u"^[a-z]{2,}$"_s);
  for (const databuild::CoreWord& w : source.words)
    if (kLetters.match(w.word).hasMatch() && !candidates.contains(w.word) && !lexicon.LookupPhonemes(w.word).isEmpty())
      candidates.append(w.word);
  QStringList chosen;
  for (int k = 0; k < count && k < candidates.size(); ++k) chosen.append(candidates[k * candidates.size() / count]);
  return chosen;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  int wordCount = 100;
  int parallel = 3;
  bool verbose = false;
  bool offline = false;
  QString qmasr = QStringLiteral(QM_PROGRAM_DIR "/AppData/Tools/qmasr");
  for (int k = 1; k < argc; ++k) {
    const QString option = QString::fromLocal8Bit(argv[k]);
    if (option == u"--words"_s && k + 1 < argc)
      wordCount = QString::fromLocal8Bit(argv[++k]).toInt();
    else if (option == u"--parallel"_s && k + 1 < argc)
      parallel = std::max(1, QString::fromLocal8Bit(argv[++k]).toInt());
    else if (option == u"--verbose"_s)
      verbose = true;
    else if (option == u"--offline"_s)
      offline = true;
    else if (option == u"--snr"_s && k + 1 < argc)
      g_snrDb = QString::fromLocal8Bit(argv[++k]).toDouble();
    else if (option == u"--qmasr"_s && k + 1 < argc)
      qmasr = QString::fromLocal8Bit(argv[++k]);
    else {
      std::fprintf(stderr, "usage: recognition_bench [--words N] [--parallel P] [--verbose] [--qmasr PATH] [--offline] [--snr DB]\n");
      return 2;
    }
  }
  wordCount = std::max(kOffered, wordCount / kOffered * kOffered);

  // A program folder with the recogniser's files as the data build writes them.
  QTemporaryDir scratch;
  const QString folder = scratch.filePath(u"program"_s);
  if (!databuild::WriteSpeechFiles(databuild::DefaultSources(), folder, u"full"_s)) {
    std::fprintf(stderr, "the speech files could not be built\n");
    return 1;
  }
  CZAZedIzApp app;
  app.paths = AppPaths::Build(folder, scratch.filePath(u"output"_s));
  Lexicon lexicon(app);
  const auto lookUp = [&lexicon](const QString& word) { return lexicon.LookupPhonemes(word); };
  RecognizerFiles files = RecognizerFiles::FromPaths(app.paths);
  files.program = qmasr;

  const QStringList words = ChooseWords(lexicon, wordCount);
  if (words.size() < wordCount) {
    std::fprintf(stderr, "only %d core words\n", int(words.size()));
    return 1;
  }
  const QString cache = QDir::temp().filePath(u"qm-recognition-bench"_s);
  std::vector<std::vector<Speech>> speech(kVoiceCount);  // [voice][word]
  for (int v = 0; v < kVoiceCount; ++v)
    for (const QString& word : words) {
      std::optional<Speech> s = Record(cache, kVoices[v], word);
      if (!s) {
        std::fprintf(stderr, "espeak-ng could not record %s\n", qPrintable(word));
        return 1;
      }
      speech[v].push_back(std::move(*s));
    }
  std::printf("%d core words, voices", wordCount);
  for (const Voice& v : kVoices) std::printf(" %s (%s)", v.name, v.accent);
  std::printf("\n");

  // Word games: ten offered words a run, each said by every voice; the word
  // k joins group k % 10 so that a group mixes grades and topics.
  const int groups = wordCount / kOffered;
  std::vector<Run> vocabularyRuns(groups);
  std::vector<QStringList> groupWords(groups);
  std::vector<QStringList> groupTargets(groups);
  struct Said {
    int voice;
    int word;  // index in the group
  };
  std::vector<std::vector<Said>> groupSaid(groups);
  for (int g = 0; g < groups; ++g) {
    for (int k = g; k < wordCount; k += groups) groupWords[g].append(words[k]);
    const QString tools = scratch.filePath(u"vocabulary%1"_s.arg(g));
    QDir().mkpath(tools);
    VocabularyWriter writer({tools + u"/qmsoft.lm"_s, tools + u"/qmsoft.dict"_s, tools + u"/JsgfFile.data"_s}, lookUp);
    if (!writer.WriteWordVocabulary(groupWords[g])) return 1;
    groupTargets[g] = writer.NormalizedTargets;
    Run& run = vocabularyRuns[g];
    run.files = files;
    run.files.languageModel = tools + u"/qmsoft.lm"_s;
    run.files.dictionary = tools + u"/qmsoft.dict"_s;
    std::vector<const Speech*> speeches;
    for (int v = 0; v < kVoiceCount; ++v)
      for (int n = 0; n < groupWords[g].size(); ++n) {
        // Each voice in another order (3 is prime to the ten offered).
        const int w = (n * 3 + v * 7) % int(groupWords[g].size());
        groupSaid[g].push_back({v, w});
        speeches.push_back(&speech[v][size_t(w) * groups + g]);
      }
    run.input = tools + u"/input.wav"_s;
    if (!WriteInput(run.input, speeches, &run)) return 1;
  }
  if (offline) {
    const std::vector<double> times = DecodeAll(vocabularyRuns);
    std::printf("decoding a word among ten: median %.0f ms, max %.0f ms\n", Percentile(times, 0.5), Percentile(times, 1.0));
  } else
    RunAll(vocabularyRuns, 1);

  std::vector<int> right(kVoiceCount, 0);
  std::vector<int> said(kVoiceCount, 0);
  std::vector<double> latencies;
  std::vector<double> starts;
  int unjudged = 0;
  int extra = 0;
  for (int g = 0; g < groups; ++g) {
    const Run& run = vocabularyRuns[g];
    if (run.failed) {
      std::fprintf(stderr, "the vocabulary run %d failed\n", g);
      return 1;
    }
    starts.push_back(run.startToListening);
    extra += run.extraLines;
    for (size_t n = 0; n < run.lines.size(); ++n) {
      const Said& s = groupSaid[g][n];
      ++said[s.voice];
      if (run.lines[n].isEmpty()) {
        ++unjudged;
      } else {
        if (run.latencies[n] >= 0) latencies.push_back(run.latencies[n]);
      }
      const int index = MatchTarget(ParseRecognizerOutput(run.lines[n]), groupTargets[g]);
      if (index == s.word)
        ++right[s.voice];
      else if (verbose)
        std::printf("  misheard %-12s (%s): %s\n", qPrintable(groupWords[g][s.word]), kVoices[s.voice].name,
                    qPrintable(run.lines[n]));
    }
  }
  int allRight = 0;
  int allSaid = 0;
  std::printf("right word among ten:");
  for (int v = 0; v < kVoiceCount; ++v) {
    std::printf(" %s %d/%d;", kVoices[v].name, right[v], said[v]);
    allRight += right[v];
    allSaid += said[v];
  }
  std::printf(" overall %d/%d = %.1f %% (goal >= 95 %%)\n", allRight, allSaid, 100.0 * allRight / allSaid);
  std::printf("recordings without a line: %d; lines beyond one a recording: %d\n", unjudged, extra);
  if (!offline)
    std::printf("end of speech to the line: median %.0f ms, p90 %.0f ms, max %.0f ms (goal < 300 ms with the 100 ms poll)\n",
              1000 * Percentile(latencies, 0.5), 1000 * Percentile(latencies, 0.9), 1000 * Percentile(latencies, 1.0));
  std::fflush(stdout);

  // Pronunciation: each target's grammar, its recording by every voice and
  // one wrong recording (the target half the list away, voice by turns).
  std::vector<Run> phonemeRuns(wordCount);
  std::vector<QStringList> expected(wordCount);
  for (int w = 0; w < wordCount; ++w) {
    const QString tools = scratch.filePath(u"phonemes%1"_s.arg(w));
    QDir().mkpath(tools);
    VocabularyWriter writer({tools + u"/qmsoft.lm"_s, tools + u"/qmsoft.dict"_s, tools + u"/JsgfFile.data"_s}, lookUp);
    VocabularyWriter judged({tools + u"/qmsoft.lm"_s, tools + u"/qmsoft.dict"_s, tools + u"/JsgfFile.data"_s,
                             tools + u"/qmsoft.words"_s},
                            lookUp);
    if (!judged.WriteWordVocabulary({words[w]})) return 1;
    expected[w] = QStringList{lookUp(words[w]).toLower()};
    Run& run = phonemeRuns[w];
    run.files = files;
    run.files.languageModel = tools + u"/qmsoft.lm"_s;
    run.files.dictionary = tools + u"/qmsoft.dict"_s;
    run.files.words = tools + u"/qmsoft.words"_s;
    run.judged = true;
    std::vector<const Speech*> speeches;
    for (int v = 0; v < kVoiceCount; ++v) speeches.push_back(&speech[v][w]);
    speeches.push_back(&speech[w % kVoiceCount][(w + wordCount / 2) % wordCount]);
    run.input = tools + u"/input.wav"_s;
    if (!WriteInput(run.input, speeches, &run)) return 1;
  }
  if (offline) {
    const std::vector<double> times = DecodeAll(phonemeRuns);
    std::printf("decoding a word's phonemes: median %.0f ms, max %.0f ms\n", Percentile(times, 0.5), Percentile(times, 1.0));
  } else
    RunAll(phonemeRuns, parallel);
  std::vector<double> rightScores;
  std::vector<double> wrongScores;
  std::vector<double> phonemeLatencies;
  int noPhonemeLine = 0;
  for (int w = 0; w < wordCount; ++w) {
    const Run& run = phonemeRuns[w];
    if (run.failed) {
      std::fprintf(stderr, "the phoneme run of %s failed\n", qPrintable(words[w]));
      return 1;
    }
    starts.push_back(run.startToListening);
    for (size_t n = 0; n < run.lines.size(); ++n) {
      const QString& line = run.lines[n];
      const std::optional<int> judged = ParseSpokenJudgement(line).score;
      const bool phonemeLine = judged.has_value();
      if (phonemeLine && run.latencies[n] >= 0) phonemeLatencies.push_back(run.latencies[n]);
      const int score = judged.value_or(0);
      const bool isRight = n + 1 < run.lines.size();
      if (isRight && !phonemeLine) ++noPhonemeLine;
      (isRight ? rightScores : wrongScores).push_back(score);
      if (verbose && (isRight ? score < 60 : score > 50))
        std::printf("  %s %-12s %-28s heard %-28s %3d\n", isRight ? "right" : "wrong", qPrintable(words[w]),
                    qPrintable(expected[w].join(u' ')), qPrintable(line), score);
    }
  }
  MistakeFigures(files, lookUp, cache, scratch.path());
  std::printf("pronunciation score: right word mean %.1f (goal >= 75), wrong word mean %.1f (goal <= 50); "
              "right words refused or unjudged %d/%d\n",
              Mean(rightScores), Mean(wrongScores), noPhonemeLine, int(rightScores.size()));
  if (offline) return 0;
  std::printf("end of speech to the judged line: median %.0f ms, p90 %.0f ms\n",
              1000 * Percentile(phonemeLatencies, 0.5), 1000 * Percentile(phonemeLatencies, 0.9));
  std::printf("qmasr start to listening: median %.0f ms, max %.0f ms (goal < 1000 ms, %d starts)\n",
              1000 * Percentile(starts, 0.5), 1000 * Percentile(starts, 1.0), int(starts.size()));
  return 0;
}
