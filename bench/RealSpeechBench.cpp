// The speaking half on real voices: recordings of Mandarin-speaking children
// and adults reading English sentences, each scored by five teachers
// (speechocean762, CC BY 4.0: Zhang et al., "speechocean762: An Open-Source
// Non-native English Speech Corpus For Pronunciation Assessment",
// Interspeech 2021; the subset and its README are in shared/speech).
//
// The speakers are split by a fixed rule: an even speaker number tunes, an
// odd one checks. The figures of record are the check half's, for children
// (aged 12 or under) and adults apart:
//  (a) the right sentence among ten offered: its own text and nine others of
//      the set (fixed seed), in random order;
//  (b) the Pearson correlation of the sentence score with the teachers'
//      median sentence accuracy; (c) the same for each word's score; (d) the
//      phones marked wrong against the phones at least three of the five
//      teachers marked: precision, recall, F1;
//  (e) wrongly accepted: the recording offered ten sentences that do not
//      include it, and noise and silence offered one and ten sentences;
//  (f) the decoding time after the end of speech, beside the decoder's wait
//      for the end of speech;
// each beside the plain engine on the same material: Debian's pocketsphinx
// with its defaults, the same model and dictionary and a grammar of the same
// sentences (it has no pronunciation score of its own; its acoustic score
// per frame of the sentence is given for (b)).
//
// By default every recording goes through the real qmasr (-infile, as fast
// as it decodes) on files written by the program's vocabulary writer.
// --offline runs qmasr's decoder in this process instead, and --tune then
// searches the judgement's settings on the tuning half.
//
// Usage: real_speech_bench [--half check|tune] [--offline] [--tune] [--limit N]
//                          [--shard K/N] [--corpus DIR] [--verbose]
// (--shard K/N takes every Nth recording from the Kth, so that N runs share
// the machine's cores; their figures are then read together.)

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <pocketsphinx.h>
#include <sphinxbase/err.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <vector>

#include "Decoder.h"
#include "audio/WavFile.h"
#include "recognition/TargetText.h"
#include "recognition/VocabularyWriter.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kOffered = 10;
constexpr int kRate = 16000;
constexpr char kModel[] = "/usr/share/pocketsphinx/model/en-us/en-us";
constexpr char kCmuDict[] = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict";

// ---- the corpus ------------------------------------------------------------

struct PhoneTruth {
  QString phone;  // our phone set
  bool wrong = false;  // at least three of the five teachers marked it
};

struct WordTruth {
  QString text;
  double accuracy = 0.0;  // the teachers' median, 0–10
  std::vector<PhoneTruth> phones;
};

struct Utterance {
  QString id;
  QString speaker;
  QString text;
  int age = 0;
  double accuracy = 0.0;  // the teachers' median, 0–10
  std::vector<WordTruth> words;
  QString wav;
  bool child() const { return age <= 12; }
  bool checks() const { return speaker.toInt() % 2 == 1; }
};

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The teachers' phone symbols in our set: stress dropped, the schwa and
// r-coloured schwa as the dictionary has them, affricate clusters split.
QStringList OurPhones(QString symbol) {
  symbol.remove(QRegularExpression(u"[0-9]"_s));
  static const std::map<QString, QStringList> kMap{
      {u"AX"_s, {u"AH"_s}},         {u"AXR"_s, {u"ER"_s}},        {u"OO"_s, {u"UH"_s}},
      {u"EE"_s, {u"IY"_s}},         {u"AR"_s, {u"AA"_s, u"R"_s}}, {u"IR"_s, {u"IH"_s, u"R"_s}},
      {u"UR"_s, {u"UH"_s, u"R"_s}}, {u"TS"_s, {u"T"_s, u"S"_s}},  {u"DZ"_s, {u"D"_s, u"Z"_s}},
      {u"DR"_s, {u"D"_s, u"R"_s}},  {u"TR"_s, {u"T"_s, u"R"_s}}};
  if (const auto found = kMap.find(symbol); found != kMap.end()) return found->second;
  return {symbol};
}

// One teacher's string: the canonical phones with those judged wrong marked
// ("M AA {R} K"); bracketed insertions are left out.
std::vector<std::pair<QString, bool>> ReadMarks(const QString& text) {
  std::vector<std::pair<QString, bool>> marks;
  QString spaced = text;
  spaced.replace(u"{"_s, u" { "_s).replace(u"}"_s, u" } "_s).replace(u"("_s, u" ( "_s).replace(u")"_s, u" ) "_s);
  spaced.replace(u"["_s, u" [ "_s).replace(u"]"_s, u" ] "_s);
  bool marked = false, inserted = false;
  for (const QString& token : spaced.split(u' ', Qt::SkipEmptyParts)) {
    if (token == u"{"_s || token == u"("_s) marked = true;
    else if (token == u"}"_s || token == u")"_s) marked = false;
    else if (token == u"["_s) inserted = true;
    else if (token == u"]"_s) inserted = false;
    else if (!inserted)
      for (const QString& phone : OurPhones(token)) marks.emplace_back(phone, marked);
  }
  return marks;
}

QMap<QString, QString> ReadTable(const QString& path) {
  QMap<QString, QString> table;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return table;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QString text = QString::fromUtf8(line).trimmed();
    const qsizetype gap = text.indexOf(QRegularExpression(u"\\s"_s));
    if (gap > 0) table.insert(text.left(gap), text.mid(gap + 1).trimmed());
  }
  return table;
}

std::vector<Utterance> ReadCorpus(const QString& folder) {
  const QMap<QString, QString> texts = ReadTable(folder + u"/text"_s);
  const QMap<QString, QString> speakers = ReadTable(folder + u"/utt2spk"_s);
  const QMap<QString, QString> ages = ReadTable(folder + u"/spk2age"_s);
  const QMap<QString, QString> scores = ReadTable(folder + u"/utt2score"_s);
  std::vector<Utterance> utterances;
  for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
    Utterance u;
    u.id = it.key();
    u.text = it.value().toLower();
    u.speaker = speakers.value(u.id);
    u.age = ages.value(u.speaker).toInt();
    u.wav = folder + u"/wav/"_s + u.id + u".WAV"_s;
    const QJsonObject score = QJsonDocument::fromJson(scores.value(u.id).toUtf8()).object();
    std::vector<double> accuracy;
    for (const QJsonValue& v : score.value(u"accuracy"_s).toArray()) accuracy.push_back(v.toDouble());
    u.accuracy = Median(accuracy);
    for (const QJsonValue& w : score.value(u"words"_s).toArray()) {
      const QJsonObject word = w.toObject();
      WordTruth truth;
      truth.text = word.value(u"text"_s).toString().toLower();
      std::vector<double> wordAccuracy;
      for (const QJsonValue& v : word.value(u"accuracy"_s).toArray()) wordAccuracy.push_back(v.toDouble());
      truth.accuracy = Median(wordAccuracy);
      std::vector<std::vector<std::pair<QString, bool>>> teachers;
      for (const QJsonValue& v : word.value(u"phones"_s).toArray()) teachers.push_back(ReadMarks(v.toString()));
      if (!teachers.empty())
        for (size_t k = 0; k < teachers[0].size(); ++k) {
          int marked = 0;
          for (const auto& teacher : teachers) marked += k < teacher.size() && teacher[k].second ? 1 : 0;
          truth.phones.push_back({teachers[0][k].first, marked >= 3});
        }
      u.words.push_back(std::move(truth));
    }
    utterances.push_back(std::move(u));
  }
  return utterances;
}

// ---- pronunciations --------------------------------------------------------

// The dictionary the program's lexicon is built from; a word it lacks (a
// name) takes the teachers' canonical phones.
class Pronunciations {
 public:
  Pronunciations() {
    QFile file(QString::fromLatin1(kCmuDict));
    if (!file.open(QIODevice::ReadOnly)) return;
    for (const QByteArray& line : file.readAll().split('\n')) {
      const qsizetype space = line.indexOf(' ');
      if (space <= 0 || line.left(space).contains('(')) continue;
      words_.insert(QString::fromUtf8(line.left(space)), QString::fromUtf8(line.mid(space + 1)).simplified());
    }
  }
  void AddFallback(const WordTruth& word) {
    if (words_.contains(word.text) || word.phones.empty()) return;
    QStringList phones;
    for (const PhoneTruth& phone : word.phones) phones.append(phone.phone);
    words_.insert(word.text, phones.join(u' '));
  }
  QString operator()(const QString& word) const { return words_.value(word.toLower()); }

 private:
  QHash<QString, QString> words_;
};

// ---- hearing ---------------------------------------------------------------

struct WordHeard {
  QString word;
  int score = 0;
  std::vector<std::pair<QString, bool>> phones;  // phone, marked wrong
  std::vector<double> goodness;                  // offline only
  std::vector<double> margin;                    // offline only
};

struct Heard {
  int index = -1;  // the offered sentence heard, −1: none
  std::optional<int> score;
  std::vector<WordHeard> words;
  double decodeMs = 0.0;
  double confidence = 0.0;  // offline only
  double margin = 0.0;      // offline only
  QString line;
};

// "xxxxxentry | 72 | how 80 hh aw | are 55 aa *r"
void ReadJudgementLine(const QString& line, Heard& heard) {
  const QStringList parts = line.split(u" | "_s);
  if (parts.size() < 2) return;
  heard.score = parts[1].toInt();
  for (qsizetype k = 2; k < parts.size(); ++k) {
    const QStringList tokens = parts[k].split(u' ', Qt::SkipEmptyParts);
    if (tokens.size() < 2) continue;
    WordHeard word{tokens[0], tokens[1].toInt(), {}, {}, {}};
    for (qsizetype t = 2; t < tokens.size(); ++t)
      word.phones.emplace_back(QString(tokens[t]).remove(u'*').toUpper(), tokens[t].startsWith(u'*'));
    heard.words.push_back(std::move(word));
  }
}

class Hearer {
 public:
  Hearer(const Pronunciations& pronunciations, QString qmasr, bool offline, qmasr::Tuning tuning)
      : pronunciations_(pronunciations), qmasr_(std::move(qmasr)), offline_(offline), tuning_(tuning) {}

  // The recording with the targets offered, the first hit as the program takes it.
  Heard Hear(const QString& wav, const QStringList& targets, bool judge) {
    const QString base = scratch_.path();
    qm::VocabularyWriter writer({base + u"/v.lm"_s, base + u"/v.dict"_s, base + u"/v.jsgf"_s, base + u"/v.words"_s},
                                [this](const QString& word) { return pronunciations_(word); });
    writer.SentenceList = targets;
    writer.SentenceIndex = 0;
    writer.WriteSentenceVocabulary();
    Heard heard;
    QString line;
    if (offline_) {
      std::optional<qmasr::Hearing> first;
      qmasr::Decoder decoder([](const std::string&) {});
      decoder.SetTuning(tuning_);
      decoder.Load({kModel, (base + u"/v.dict"_s).toStdString(), (base + u"/v.lm"_s).toStdString(), {},
                    judge ? (base + u"/v.words"_s).toStdString() : std::string()});
      std::vector<qint16> sound = Sound(wav);
      decoder.Start();
      QElapsedTimer timer;
      qmasr::UtteranceCutter cutter(decoder, [&](const qmasr::Hearing& hearing) {
        if (!first && !hearing.line.empty()) {
          first = hearing;
          heard.decodeMs = double(timer.nsecsElapsed()) / 1e6;
        }
        if (!first && hearing.confidence != 0.0) heard.confidence = std::min(heard.confidence, hearing.confidence);
      });
      for (size_t at = 0; at < sound.size(); at += 320) {
        timer.start();
        cutter.Feed(sound.data() + at, std::min<size_t>(320, sound.size() - at));
      }
      decoder.Stop();
      if (first) {
        line = QString::fromStdString(first->line);
        heard.confidence = first->confidence;
        heard.margin = first->margin;
        if (first->judgement) {
          heard.score = first->judgement->score;
          for (const qmasr::WordJudgement& w : first->judgement->words) {
            WordHeard word{QString::fromStdString(w.word), w.score, {}, {}, {}};
            for (const qmasr::PhoneJudgement& p : w.phones) {
              word.phones.emplace_back(QString::fromStdString(p.phone), p.wrong);
              word.goodness.push_back(w.skipped ? -99.0 : p.goodness);
              word.margin.push_back(w.skipped ? -99.0 : p.margin);
            }
            heard.words.push_back(std::move(word));
          }
        }
      }
    } else {
      QProcess process;
      QStringList arguments{u"-inmic"_s, u"yes"_s, u"-hmm"_s, QString::fromLatin1(kModel), u"-lm"_s, base + u"/v.lm"_s,
                            u"-dict"_s, base + u"/v.dict"_s, u"-infile"_s, wav};
      if (judge) arguments << u"-words"_s << base + u"/v.words"_s;
      process.start(qmasr_, arguments);
      process.closeWriteChannel();
      process.waitForFinished(120000);
      for (const QString& printed : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n'))
        if (printed.startsWith(u"xxxxx"_s)) {
          line = printed.trimmed();
          break;
        }
      if (!line.isEmpty()) ReadJudgementLine(line, heard);
    }
    heard.line = line;
    const QString entry = line.section(u' ', 0, 0).mid(5);
    heard.index = entry.isEmpty() ? -1 : int(writer.NormalizedTargets.indexOf(entry));
    return heard;
  }

  static std::vector<qint16> Sound(const QString& wav) {
    const std::optional<qm::WavSound> read = qm::ReadWav(wav);
    std::vector<qint16> sound = read ? qm::ConvertSound(*read, kRate, 1).samples : std::vector<qint16>();
    sound.resize(sound.size() + kRate, 0);
    return sound;
  }

 private:
  const Pronunciations& pronunciations_;
  QString qmasr_;
  bool offline_;
  qmasr::Tuning tuning_;
  QTemporaryDir scratch_;
};

// ---- the plain engine ------------------------------------------------------

class PlainEngine {
 public:
  PlainEngine() {
    err_set_logfp(nullptr);
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", kModel, "-dict", kCmuDict, nullptr);
    decoder_ = ps_init(config);
    cmd_ln_free_r(config);
  }
  ~PlainEngine() { ps_free(decoder_); }

  // The index of the target heard, −1 for none; the acoustic score per
  // frame of its path.
  int Hear(const std::vector<qint16>& sound, const QStringList& targets, double* perFrame = nullptr) {
    QStringList rules;
    for (const QString& target : targets) {
      QStringList words;
      for (const QString& word : qm::SplitWords(target)) words.append(word.toLower());
      rules.append(words.join(u' '));
    }
    const QByteArray grammar = (u"#JSGF V1.0;\ngrammar plain;\npublic <s> = "_s + rules.join(u" | "_s) + u";\n"_s).toUtf8();
    if (ps_set_jsgf_string(decoder_, "plain", grammar.constData()) < 0 || ps_set_search(decoder_, "plain") < 0) return -1;
    ps_start_utt(decoder_);
    ps_process_raw(decoder_, sound.data(), sound.size(), FALSE, TRUE);
    ps_end_utt(decoder_);
    int score = 0;
    const char* hyp = ps_get_hyp(decoder_, &score);
    if (perFrame) {
      double acoustic = 0.0;
      int frames = 0;
      for (ps_seg_t* seg = ps_seg_iter(decoder_); seg; seg = ps_seg_next(seg)) {
        int sf = 0, ef = 0;
        int32 a = 0, l = 0, b = 0;
        ps_seg_frames(seg, &sf, &ef);
        ps_seg_prob(seg, &a, &l, &b);
        if (QByteArray(ps_seg_word(seg)).startsWith('<')) continue;
        acoustic += a;
        frames += ef - sf + 1;
      }
      *perFrame = frames > 0 ? acoustic / frames : 0.0;
    }
    const QString heard = QString::fromUtf8(hyp ? hyp : "").simplified();
    return heard.isEmpty() ? -1 : int(rules.indexOf(heard));
  }

 private:
  ps_decoder_t* decoder_ = nullptr;
};

// ---- figures ---------------------------------------------------------------

double Pearson(const std::vector<double>& x, const std::vector<double>& y) {
  const size_t n = x.size();
  if (n < 3) return 0.0;
  double mx = 0, my = 0;
  for (size_t k = 0; k < n; ++k) mx += x[k], my += y[k];
  mx /= double(n), my /= double(n);
  double sxy = 0, sxx = 0, syy = 0;
  for (size_t k = 0; k < n; ++k) sxy += (x[k] - mx) * (y[k] - my), sxx += (x[k] - mx) * (x[k] - mx), syy += (y[k] - my) * (y[k] - my);
  return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0.0;
}

// Our phones of a word aligned to the teachers' (edit distance): the
// teachers' mark for each of ours, nullopt where nothing lines up.
std::vector<std::optional<bool>> AlignMarks(const std::vector<std::pair<QString, bool>>& ours,
                                            const std::vector<PhoneTruth>& theirs) {
  const size_t n = ours.size(), m = theirs.size();
  std::vector<std::vector<int>> cost(n + 1, std::vector<int>(m + 1, 0));
  for (size_t i = 0; i <= n; ++i) cost[i][0] = int(i);
  for (size_t j = 0; j <= m; ++j) cost[0][j] = int(j);
  for (size_t i = 1; i <= n; ++i)
    for (size_t j = 1; j <= m; ++j)
      cost[i][j] = std::min({cost[i - 1][j - 1] + (ours[i - 1].first == theirs[j - 1].phone ? 0 : 1),
                             cost[i - 1][j] + 1, cost[i][j - 1] + 1});
  std::vector<std::optional<bool>> marks(n);
  size_t i = n, j = m;
  while (i > 0 && j > 0) {
    if (cost[i][j] == cost[i - 1][j - 1] + (ours[i - 1].first == theirs[j - 1].phone ? 0 : 1)) {
      marks[i - 1] = theirs[j - 1].wrong;
      --i, --j;
    } else if (cost[i][j] == cost[i - 1][j] + 1) {
      --i;
    } else {
      --j;
    }
  }
  return marks;
}

struct Tally {
  int offered = 0, right = 0, plainRight = 0;
  int foreign = 0, accepted = 0, plainAccepted = 0;
  std::vector<double> sentenceOurs, sentencePlain, sentenceTruth;
  std::vector<double> wordOurs, wordTruth;
  int truePositive = 0, falsePositive = 0, falseNegative = 0;
  std::vector<double> decodeMs;
  int refusedOwn = 0;
  int refusedAmong = 0;  // among ten: nothing taken (the rest of the misses took another sentence)
};

QString Percent(int part, int whole) { return whole > 0 ? QString::number(100.0 * part / whole, 'f', 1) + u" %"_s : u"—"_s; }

void Print(const char* group, const Tally& t) {
  const double precision = t.truePositive + t.falsePositive > 0 ? double(t.truePositive) / (t.truePositive + t.falsePositive) : 0;
  const double recall = t.truePositive + t.falseNegative > 0 ? double(t.truePositive) / (t.truePositive + t.falseNegative) : 0;
  const double f1 = precision + recall > 0 ? 2 * precision * recall / (precision + recall) : 0;
  std::vector<double> ms = t.decodeMs;
  std::sort(ms.begin(), ms.end());
  const auto at = [&](double q) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
  std::printf("%s (%d recordings)\n", group, t.offered);
  std::printf("  (a) right sentence among ten        qmasr %-8s plain %s\n", qPrintable(Percent(t.right, t.offered)),
              qPrintable(Percent(t.plainRight, t.offered)));
  std::printf("  (b) sentence score PCC              qmasr %.3f    plain %.3f (acoustic score per frame)\n",
              Pearson(t.sentenceOurs, t.sentenceTruth), Pearson(t.sentencePlain, t.sentenceTruth));
  std::printf("  (c) word score PCC                  qmasr %.3f    plain —\n", Pearson(t.wordOurs, t.wordTruth));
  std::printf("  (d) wrong phones P / R / F1         qmasr %.2f / %.2f / %.2f    plain —\n", precision, recall, f1);
  std::printf("  (e) not offered, wrongly accepted   qmasr %-8s plain %s\n", qPrintable(Percent(t.accepted, t.foreign)),
              qPrintable(Percent(t.plainAccepted, t.foreign)));
  std::printf("      own sentence alone refused      qmasr %s; among ten, refused %s\n",
              qPrintable(Percent(t.refusedOwn, t.offered)), qPrintable(Percent(t.refusedAmong, t.offered)));
  std::printf("  (f) decoding after the end of speech: median %.0f ms, 90th %.0f ms (plus the decoder's wait of 300 ms)\n",
              at(0.5), at(0.9));
}

QStringList OtherTexts(const std::vector<Utterance>& all, const QString& own, int count, std::mt19937& random) {
  QStringList texts;
  while (texts.size() < count) {
    const QString& text = all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(random)].text;
    if (text != own && !texts.contains(text)) texts.append(text);
  }
  return texts;
}

// Pink noise (Voss–McCartney) at a modest level, and digital silence.
std::vector<qint16> PinkNoise(int seconds, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  double rows[16] = {};
  std::vector<qint16> sound(size_t(seconds) * kRate);
  for (size_t n = 0; n < sound.size(); ++n) {
    const int row = n == 0 ? 0 : __builtin_ctzll(n) % 16;
    rows[row] = uniform(random);
    double sum = 0;
    for (double r : rows) sum += r;
    sound[n] = qint16(std::clamp(sum * 300.0, -32768.0, 32767.0));
  }
  return sound;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  QString half = u"check"_s;
  QString corpus = QDir::cleanPath(QStringLiteral(QM_SOURCE_DIR) + u"/../shared/speech/speechocean762-dev"_s);
  bool offline = false, tune = false, verbose = false;
  int limit = 1 << 30;
  int shard = 0, shards = 1;  // --shard K/N: every Nth recording of the half, from the Kth
  while (!args.isEmpty()) {
    const QString arg = args.takeFirst();
    if (arg == u"--half"_s && !args.isEmpty()) half = args.takeFirst();
    else if (arg == u"--corpus"_s && !args.isEmpty()) corpus = args.takeFirst();
    else if (arg == u"--limit"_s && !args.isEmpty()) limit = args.takeFirst().toInt();
    else if (arg == u"--offline"_s) offline = true;
    else if (arg == u"--tune"_s) tune = offline = true, half = u"tune"_s;
    else if (arg == u"--verbose"_s) verbose = true;
    else if (arg == u"--shard"_s && !args.isEmpty()) {
      const QStringList parts = args.takeFirst().split(u'/');
      shard = parts.value(0).toInt();
      shards = std::max(1, parts.value(1).toInt());
    }
    else {
      std::fprintf(stderr, "usage: real_speech_bench [--half check|tune] [--offline] [--tune] [--limit N] [--corpus DIR] [--verbose]\n");
      return 2;
    }
  }
  const std::vector<Utterance> all = ReadCorpus(corpus);
  if (all.empty()) {
    std::fprintf(stderr, "no recordings in %s\n", qPrintable(corpus));
    return 1;
  }
  Pronunciations pronunciations;
  for (const Utterance& u : all)
    for (const WordTruth& w : u.words) pronunciations.AddFallback(w);
  const QString qmasr = QStringLiteral(QM_PROGRAM_DIR) + u"/AppData/Tools/qmasr"_s;
  qmasr::Tuning tuning;
  if (tune) tuning.refuseBelow = -1e9;  // every confidence is seen
  Hearer hearer(pronunciations, qmasr, offline, tuning);
  // The decoding time is measured in this process, with qmasr's own decoder.
  Hearer timer(pronunciations, qmasr, true, tuning);
  PlainEngine plain;

  std::printf("real speech bench: %s half, %s\n", qPrintable(half), offline ? "qmasr's decoder in this process" : "the real qmasr");
  Tally children, adults;
  std::mt19937 random(762);
  int done = 0, seen = 0;
  for (const Utterance& u : all) {
    if (u.checks() != (half == u"check"_s) || done >= limit) continue;
    if (seen++ % shards != shard) continue;
    ++done;
    std::mt19937 random(u.id.toUInt());  // the same offers whatever else runs
    Tally& tally = u.child() ? children : adults;
    const std::vector<qint16> sound = Hearer::Sound(u.wav);
    // (a) among ten, in random order.
    QStringList offered = OtherTexts(all, u.text, kOffered - 1, random);
    const int own = std::uniform_int_distribution<int>(0, kOffered - 1)(random);
    offered.insert(own, u.text);
    const Heard among = hearer.Hear(u.wav, offered, false);
    ++tally.offered;
    tally.right += among.index == own ? 1 : 0;
    tally.refusedAmong += among.index < 0 ? 1 : 0;
    tally.plainRight += plain.Hear(sound, offered) == own ? 1 : 0;
    // (e) ten others.
    const QStringList others = OtherTexts(all, u.text, kOffered, random);
    ++tally.foreign;
    const Heard foreign = hearer.Hear(u.wav, others, tune);
    tally.accepted += foreign.index >= 0 ? 1 : 0;
    if (tune) {
      int lowWords = 0;
      for (const WordHeard& word : foreign.words) lowWords += word.score < 20 ? 1 : 0;
      std::printf("F\t%s\t%f\t%d\t%d\t%d\t%f\t%s\n", qPrintable(u.id), foreign.confidence, foreign.score.value_or(-1), lowWords,
                  int(foreign.words.size()), foreign.margin, u.child() ? "child" : "adult");
    }
    tally.plainAccepted += plain.Hear(sound, others) >= 0 ? 1 : 0;
    // (b)–(d) the sentence alone, judged.
    const Heard judged = hearer.Hear(u.wav, {u.text}, true);
    double plainPerFrame = 0.0;
    plain.Hear(sound, {u.text}, &plainPerFrame);
    tally.refusedOwn += judged.index < 0 ? 1 : 0;
    tally.sentenceOurs.push_back(judged.score.value_or(0));
    tally.sentencePlain.push_back(plainPerFrame);
    tally.sentenceTruth.push_back(u.accuracy);
    tally.decodeMs.push_back(offline ? judged.decodeMs : timer.Hear(u.wav, {u.text}, true).decodeMs);
    for (size_t k = 0; k < u.words.size(); ++k) {
      const WordHeard* word = k < judged.words.size() ? &judged.words[k] : nullptr;
      tally.wordOurs.push_back(word ? word->score : 0);
      tally.wordTruth.push_back(u.words[k].accuracy);
      if (!word) continue;
      const std::vector<std::optional<bool>> marks = AlignMarks(word->phones, u.words[k].phones);
      for (size_t p = 0; p < marks.size(); ++p) {
        if (!marks[p]) continue;
        const bool ours = word->phones[p].second;
        tally.truePositive += ours && *marks[p];
        tally.falsePositive += ours && !*marks[p];
        tally.falseNegative += !ours && *marks[p];
      }
    }
    if (tune) {
      static QFile dump(qEnvironmentVariable("QM_TUNE_DUMP", u"/tmp/tune.tsv"_s));
      if (!dump.isOpen()) dump.open(QIODevice::WriteOnly);
      QTextStream out(&dump);
      int lowWords = 0;
      for (const WordHeard& word : judged.words) lowWords += word.score < 20 ? 1 : 0;
      out << "S\t" << u.id << '\t' << u.accuracy << '\t' << judged.confidence << '\t' << among.confidence << '\t'
          << (among.index == own) << '\t' << judged.score.value_or(-1) << '\t' << lowWords << '\t' << judged.words.size()
          << '\t' << (u.child() ? "child" : "adult") << '\t' << judged.margin << '\n';
      for (size_t k = 0; k < u.words.size() && k < judged.words.size(); ++k) {
        const WordHeard& word = judged.words[k];
        out << "W\t" << u.id << '\t' << u.words[k].accuracy;
        const std::vector<std::optional<bool>> marks = AlignMarks(word.phones, u.words[k].phones);
        for (size_t p = 0; p < word.goodness.size(); ++p)
          out << '\t' << word.goodness[p] << ':' << (p < marks.size() && marks[p] ? (*marks[p] ? 1 : 0) : -1) << ':'
              << word.margin[p];
        out << '\n';
      }
      out.flush();
    }
    if (verbose)
      std::printf("%s %s age %d acc %.1f: among ten %s, others %s | %s\n", qPrintable(u.id), qPrintable(u.text), u.age,
                  u.accuracy, among.index == own ? "right" : "WRONG", qPrintable(u.text), qPrintable(judged.line));
    std::fflush(stdout);
  }
  // (e) noise and silence, offered one and ten sentences.
  Tally room;
  QTemporaryDir scratch;
  for (int trial = 0; trial < 10; ++trial) {
    for (const bool noisy : {true, false}) {
      std::vector<qint16> sound = noisy ? PinkNoise(3, unsigned(trial)) : std::vector<qint16>(3 * kRate, 0);
      const QString wav = scratch.path() + u"/room.wav"_s;
      QFile file(wav);
      file.open(QIODevice::WriteOnly);
      file.write(qm::WavHeader(kRate, 1, quint32(sound.size() * 2)));
      file.write(reinterpret_cast<const char*>(sound.data()), qint64(sound.size() * 2));
      file.close();
      for (const int count : {1, kOffered}) {
        const QStringList offered = OtherTexts(all, {}, count, random);
        ++room.foreign;
        room.accepted += hearer.Hear(wav, offered, false).index >= 0 ? 1 : 0;
        sound.resize(sound.size() + kRate, 0);
        room.plainAccepted += plain.Hear(sound, offered) >= 0 ? 1 : 0;
      }
    }
  }
  Print("children (aged 12 or under)", children);
  Print("adults", adults);
  std::printf("noise and silence (%d trials): wrongly accepted qmasr %s, plain %s\n", room.foreign,
              qPrintable(Percent(room.accepted, room.foreign)), qPrintable(Percent(room.plainAccepted, room.foreign)));
  return 0;
}
