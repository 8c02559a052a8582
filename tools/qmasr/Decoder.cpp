#include "Decoder.h"

#include <sphinxbase/ckd_alloc.h>
#include <sphinxbase/err.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>

#include "Searches.h"

namespace qmasr {

namespace {

constexpr int kRate = 16000;  // the acoustic model's rate
// An utterance ends after this many 10 ms frames without speech: a word
// has no pauses, so its line comes about 0.17 s after it; a sentence may be
// read with pauses between its words, so what may be heard is taken for
// sentences when an entry has more phones than a long word of the lessons
// (a sentence as short as "how are you" is still cut at a pause of 0.12 s).
constexpr int kWordEndFrames = 12;
constexpr int kSentenceEndFrames = 30;
constexpr size_t kLongestWordPhones = 10;
// The vocal tract warps each utterance is decoded at: as heard, then its
// spectrum pressed down a tenth and a fifth (a higher voice's formants
// brought to where the model has them).
constexpr const char* kWarps[] = {"1.0", "1.1", "1.2"};

Decoder* g_logTarget = nullptr;

// The decoder's log: its errors are passed on while it loads, its chatter
// is dropped (it would go to standard error, which the program reads too).
void DecoderLog(void*, err_lvl_t level, const char* format, ...) {
  if ((level != ERR_ERROR && level != ERR_FATAL) || !g_logTarget) return;
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Decoder::LogCallback(g_logTarget, int(level), text);
}

bool IsSilence(const std::string& word) { return word == "sil" || word == "SIL"; }

// The segments of the decoder's best path for the utterance it decoded last.
std::vector<Segment> BestPath(ps_decoder_t* decoder) {
  std::vector<Segment> segments;
  for (ps_seg_t* seg = ps_seg_iter(decoder); seg; seg = ps_seg_next(seg)) {
    Segment segment;
    segment.word = ps_seg_word(seg);
    ps_seg_frames(seg, &segment.first, &segment.last);
    int32 acoustic = 0, language = 0, backoff = 0;
    ps_seg_prob(seg, &acoustic, &language, &backoff);
    segment.score = acoustic;
    if (segment.last >= segment.first) segments.push_back(std::move(segment));
  }
  return segments;
}

// Each sound of the competitor may be any phone, the expected one no
// likelier than another, and may be left out only rarely.
constexpr PhonemeWeights kCompetitorWeights{1.0, 1.0, 0.001};

}  // namespace

Decoder::Decoder(std::function<void(const std::string&)> reportError) : reportError_(std::move(reportError)) {
  g_logTarget = this;
  err_set_callback(DecoderLog, nullptr);
  err_set_logfp(nullptr);
}

Decoder::~Decoder() {
  for (Warped& warped : warped_) ps_free(warped.decoder);
  g_logTarget = nullptr;
}

void Decoder::LogCallback(void* self, int level, const char* text) {
  auto* decoder = static_cast<Decoder*>(self);
  if (decoder->loaded_ && level != ERR_FATAL) return;
  std::string line(text);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  // The message may come with the decoder's own level prefix already.
  for (const char* prefix : {"FATAL_ERROR: ", "ERROR: "}) {
    if (line.rfind(prefix, 0) == 0) {
      line.erase(0, std::strlen(prefix));
      break;
    }
  }
  if (!line.empty()) decoder->reportError_(line);
}

ps_decoder_t* Decoder::Init(std::vector<std::string> settings) {
  std::vector<char*> arguments{const_cast<char*>("qmasr")};
  for (std::string& setting : settings) arguments.push_back(setting.data());
  cmd_ln_t* config = cmd_ln_parse_r(nullptr, ps_args(), int(arguments.size()), arguments.data(), TRUE);
  ps_decoder_t* decoder = config ? ps_init(config) : nullptr;
  if (config) cmd_ln_free_r(config);  // the decoder holds its own reference
  return decoder;
}

std::map<std::string, std::vector<ExpectedWord>> ReadEntryWords(const std::string& path) {
  std::map<std::string, std::vector<ExpectedWord>> entries;
  QFile file(QFile::decodeName(path.c_str()));
  if (!file.open(QIODevice::ReadOnly)) return entries;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QList<QByteArray> fields = line.trimmed().split('\t');
    if (fields.size() < 2 || fields[0].isEmpty()) continue;
    std::vector<ExpectedWord> words;
    for (qsizetype k = 1; k < fields.size(); ++k) {
      const QList<QByteArray> parts = fields[k].simplified().split(' ');
      if (parts.size() < 2) continue;
      ExpectedWord word{parts[0].toStdString(), {}};
      for (qsizetype p = 1; p < parts.size(); ++p) word.phones.push_back(parts[p].toUpper().toStdString());
      words.push_back(std::move(word));
    }
    if (!words.empty()) entries[fields[0].toStdString()] = std::move(words);
  }
  return entries;
}

bool Decoder::Load(const DecoderFiles& files) {
  const bool grammar = !files.grammar.empty();
  const std::vector<DictionaryEntry> dictionary = ReadDictionary(files.dictionary);
  for (const DictionaryEntry& entry : dictionary) entryPhones_[entry.word] = entry.phones;
  if (!files.words.empty()) entryWords_ = ReadEntryWords(files.words);
  std::vector<std::string> words;  // the dictionary's words other than silence
  size_t longest = 0;
  for (const DictionaryEntry& entry : dictionary) {
    if (IsSilence(entry.word)) continue;
    words.push_back(entry.word);
    longest = std::max(longest, entry.phones.size());
  }
  const std::vector<PhonemePosition> positions = grammar ? ReadPhonemeGrammar(files.grammar) : std::vector<PhonemePosition>();
  bool known = true;  // every phone of the grammar is a word of the dictionary
  for (const PhonemePosition& position : positions)
    for (const std::string& phone : position) known = known && std::find(words.begin(), words.end(), phone) != words.end();
  if (grammar) longest = positions.size();

  const std::vector<std::string> settings{
      "-hmm", files.model, "-dict", files.dictionary, grammar ? "-jsgf" : "-lm",
      grammar ? files.grammar : files.languageModel, "-samprate", std::to_string(kRate),
      "-vad_postspeech", std::to_string(longest > kLongestWordPhones ? kSentenceEndFrames : kWordEndFrames),
      // Silence is heard only where the utterance was cut, never inside a word.
      "-fsgusefiller", "no",
      // Our own trimming and normalisation stand in for its noise removal,
      // which made the consonants of clean speech unlike the model's.
      "-remove_noise", "no"};
  for (const char* warp : kWarps) {
    std::vector<std::string> warpedSettings = settings;
    if (std::strcmp(warp, "1.0") != 0)
      warpedSettings.insert(warpedSettings.end(), {"-warp_type", "inverse_linear", "-warp_params", warp});
    ps_decoder_t* decoder = Init(std::move(warpedSettings));
    if (!decoder) return false;
    warped_.push_back({decoder, {}});
  }

  for (Warped& warped : warped_) {
    logmath_t* lmath = ps_get_logmath(warped.decoder);
    const float lw = float(cmd_ln_float_r(ps_get_config(warped.decoder), "-lw"));
    fsg_model_t* search = nullptr;
    if (!grammar && !words.empty()) {
      // The phones as words, for the alignment.
      for (const std::string& phone : ModelPhones())
        if (char* known = ps_lookup_word(warped.decoder, phone.c_str()); known)
          ckd_free(known);
        else
          ps_add_word(warped.decoder, phone.c_str(), phone.c_str(), FALSE);
      // British variants go in before the search is made: it takes every
      // pronunciation the dictionary then holds for an entry.
      for (const DictionaryEntry& entry : dictionary) {
        const std::vector<std::string> british = BritishPronunciation(entry.phones);
        if (british.empty() || IsSilence(entry.word)) continue;
        std::string phones;
        for (const std::string& phone : british) phones += (phones.empty() ? "" : " ") + phone;
        ps_add_word(warped.decoder, (entry.word + "(uk)").c_str(), phones.c_str(), FALSE);
      }
      search = BuildEntryGrammar(words, lmath, lw);
    } else if (grammar && !positions.empty() && known) {
      search = BuildPhonemeGrammar(positions, words, PhonemeWeights(), lmath, lw);
    }
    if (search) {
      const bool set = ps_set_fsg(warped.decoder, fsg_model_name(search), search) == 0 &&
                       ps_set_search(warped.decoder, fsg_model_name(search)) == 0;
      phonemes_ = set && grammar;
      vocabulary_ = set && !grammar;
      fsg_model_free(search);  // the decoder keeps its own reference
    }
    warped.decoding = ps_get_search(warped.decoder);
  }

  // Acoustic scores come in the log units of the decoder shifted by ten
  // bits, and each frame's are counted from its best senone's.
  logBase_ = logmath_log_to_ln(ps_get_logmath(warped_.front().decoder), 1) * 1024.0;
  ps_decoder_t* first = warped_.front().decoder;
  fsg_model_t* quiet = BuildQuietGrammar(ps_get_logmath(first), float(cmd_ln_float_r(ps_get_config(first), "-lw")));
  if (ps_set_fsg(first, fsg_model_name(quiet), quiet) == 0 && ps_set_search(first, fsg_model_name(quiet)) == 0)
    listening_ = fsg_model_name(quiet);
  else
    listening_ = warped_.front().decoding;
  fsg_model_free(quiet);
  loaded_ = true;
  return true;
}

bool Decoder::Start() { return !warped_.empty() && ps_start_utt(warped_.front().decoder) >= 0; }

bool Decoder::Listen(const qint16* samples, size_t count) {
  ps_decoder_t* first = warped_.front().decoder;
  ps_process_raw(first, samples, count, FALSE, FALSE);
  return ps_get_in_speech(first);
}

std::string Decoder::DecodeWith(const Warped& warped, const std::vector<qint16>& utterance, int* score) {
  // The utterance goes in whole, so that it is normalised by its own mean.
  ps_set_search(warped.decoder, warped.decoding.c_str());
  ps_start_utt(warped.decoder);
  ps_process_raw(warped.decoder, utterance.data(), utterance.size(), FALSE, TRUE);
  ps_end_utt(warped.decoder);
  *score = 0;
  const char* hypothesis = ps_get_hyp(warped.decoder, score);
  // Silence and noise are heard around the entry, never as it.
  QStringList words;
  for (const QString& word : QString::fromUtf8(hypothesis ? hypothesis : "").split(u' ', Qt::SkipEmptyParts))
    if (!word.startsWith(u'<') && !word.startsWith(u'[')) words.append(word);
  return words.join(u' ').toStdString();
}

std::vector<Segment> Decoder::SegmentsOf(ps_decoder_t* decoder, const std::string& search,
                                         const std::vector<qint16>& utterance) {
  if (ps_set_search(decoder, search.c_str()) < 0) return {};
  ps_start_utt(decoder);
  ps_process_raw(decoder, utterance.data(), utterance.size(), FALSE, TRUE);
  ps_end_utt(decoder);
  return BestPath(decoder);
}

std::vector<ExpectedWord> Decoder::WordsOf(const std::string& entry) const {
  const std::string base = entry.substr(0, entry.find('('));
  std::vector<ExpectedWord> words;
  if (const auto found = entryWords_.find(base); found != entryWords_.end()) {
    words = found->second;
  } else if (const auto phones = entryPhones_.find(base); phones != entryPhones_.end()) {
    words.push_back({base, phones->second});
  }
  if (entry.size() > base.size())  // the British variant was heard
    for (ExpectedWord& word : words)
      if (std::vector<std::string> british = BritishPronunciation(word.phones); !british.empty())
        word.phones = std::move(british);
  return words;
}

std::vector<Segment> Decoder::CompetitorPath(const Warped& warped, const std::vector<ExpectedWord>& words,
                                             const std::vector<qint16>& utterance) {
  // The same number of sounds in the same places, each free to be any
  // phone, decoded as the alignment is (so that the two are scored alike,
  // context and all).
  std::vector<PhonemePosition> positions;
  for (const ExpectedWord& word : words)
    for (const std::string& phone : word.phones) positions.push_back({phone});
  if (positions.empty()) return {};
  ps_decoder_t* decoder = warped.decoder;
  logmath_t* lmath = ps_get_logmath(decoder);
  const float lw = float(cmd_ln_float_r(ps_get_config(decoder), "-lw"));
  std::vector<Segment> path;
  ps_set_search(decoder, warped.decoding.c_str());  // a search replaced is never the current one
  fsg_model_t* free = BuildPhonemeGrammar(positions, ModelPhones(), kCompetitorWeights, lmath, lw);
  if (ps_set_fsg(decoder, fsg_model_name(free), free) == 0) path = SegmentsOf(decoder, fsg_model_name(free), utterance);
  fsg_model_free(free);
  // Its scores carry the cost of choosing among many phones: the phones it
  // chose are aligned again as a plain sequence, scored as the expected
  // ones are.
  std::vector<std::string> chosen;
  for (const Segment& segment : path)
    if (!IsRoomWord(segment.word)) chosen.push_back(segment.word);
  path.clear();
  if (chosen.empty()) return path;
  ps_set_search(decoder, warped.decoding.c_str());
  fsg_model_t* plain = BuildAlignmentGrammar({chosen}, 1e-6, lmath, lw);
  if (ps_set_fsg(decoder, fsg_model_name(plain), plain) == 0) path = SegmentsOf(decoder, fsg_model_name(plain), utterance);
  fsg_model_free(plain);
  return path;
}

std::optional<Judgement> Decoder::Judge(const Warped& warped, const std::vector<ExpectedWord>& words,
                                        const std::vector<Segment>& competitor, const std::vector<qint16>& utterance) {
  ps_decoder_t* decoder = warped.decoder;
  std::vector<std::vector<std::string>> phones;
  for (const ExpectedWord& word : words) phones.push_back(word.phones);
  ps_set_search(decoder, warped.decoding.c_str());
  fsg_model_t* alignment = BuildAlignmentGrammar(phones, tuning_.skipProbability, ps_get_logmath(decoder),
                                                 float(cmd_ln_float_r(ps_get_config(decoder), "-lw")));
  std::optional<Judgement> judgement;
  if (ps_set_fsg(decoder, fsg_model_name(alignment), alignment) == 0)
    judgement = JudgeAlignment(words, SegmentsOf(decoder, fsg_model_name(alignment), utterance), logBase_,
                               tuning_.scale, competitor);
  fsg_model_free(alignment);
  return judgement;
}

Hearing Decoder::Hear(std::vector<qint16> utterance) {
  ps_end_utt(warped_.front().decoder);
  utterance = TrimQuiet(utterance);
  AddNoiseFloor(utterance);
  // The warps are decoded side by side: each has a decoder of its own.
  std::vector<WarpedLine> lines(warped_.size());
  std::vector<std::vector<Segment>> paths(warped_.size());
  const auto decodeWarp = [&](size_t k) {
    lines[k].line = DecodeWith(warped_[k], utterance, &lines[k].score);
    if (vocabulary_) paths[k] = BestPath(warped_[k].decoder);
  };
  std::vector<std::thread> others;
  for (size_t k = 1; k < warped_.size(); ++k) others.emplace_back(decodeWarp, k);
  decodeWarp(0);
  for (std::thread& other : others) other.join();
  Hearing hearing;
  hearing.line = ChooseLine(lines);
  if (vocabulary_ && !hearing.line.empty()) {
    // The warp that heard the chosen line best is the one measured further.
    size_t best = 0;
    bool found = false;
    for (size_t k = 0; k < lines.size(); ++k)
      if (lines[k].line == hearing.line && (!found || lines[k].score > lines[best].score)) {
        best = k;
        found = true;
      }
    double entryScore = 0.0;
    int first = -1, last = -1;
    for (const Segment& segment : paths[best]) {
      if (IsRoomWord(segment.word)) continue;
      hearing.entry = segment.word;
      entryScore += segment.score;
      if (first < 0) first = segment.first;
      last = segment.last;
    }
    const std::vector<ExpectedWord> words = WordsOf(hearing.entry);
    size_t phoneCount = 0;
    for (const ExpectedWord& word : words) phoneCount += word.phones.size();
    const bool word = phoneCount <= kLongestWordPhones;
    const std::vector<Segment> competitor = CompetitorPath(warped_[best], words, utterance);
    if (first >= 0 && last >= first) {
      hearing.confidence = entryScore * logBase_ / double(last - first + 1);
      if (!competitor.empty())
        hearing.margin = (entryScore - SpanScore(competitor, first, last)) * logBase_ / double(last - first + 1);
      hearing.refused = hearing.confidence + hearing.margin < (word ? tuning_.refuseWordBelow : tuning_.refuseBelow);
    }
    if (hearing.refused) {
      hearing.line.clear();
    } else if (!entryWords_.empty() && !words.empty()) {
      hearing.judgement = Judge(warped_[best], words, competitor, utterance);
      // A word with most of its sounds wrong was another word.
      size_t wrong = 0;
      for (const WordJudgement& judged : hearing.judgement.value_or(Judgement()).words)
        for (const PhoneJudgement& phone : judged.phones) wrong += phone.wrong ? 1 : 0;
      if (word && 2 * wrong > phoneCount) {
        hearing.refused = true;
        hearing.line.clear();
      } else if (hearing.judgement) {
        hearing.line += " | " + FormatJudgement(*hearing.judgement);
      }
    }
  }
  ps_set_search(warped_.front().decoder, listening_.c_str());
  ps_start_utt(warped_.front().decoder);
  if (hearing.line.empty()) return hearing;
  // Silence is no phone of our search; the line says where it was.
  if (phonemes_) hearing.line = "sil " + hearing.line + " sil";
  return hearing;
}

void Decoder::Stop() {
  if (!warped_.empty()) ps_end_utt(warped_.front().decoder);
}

UtteranceCutter::Sound UtteranceCutter::Feed(const qint16* samples, size_t count) {
  // The sound kept from before the decoder noticed speech.
  constexpr size_t kLeadSamples = kRate / 2;
  // How long a piece that gave nothing waits for the rest of its sentence.
  constexpr size_t kPieceWaitSamples = kRate * 3 / 2;
  if (decoder_.Listen(samples, count)) {
    if (!inUtterance_) {
      // The quiet kept before the speech is the end of the unused piece's.
      utterance_ = unused_.empty() ? before_ : unused_;
      pieceStart_ = utterance_.size() - std::min(utterance_.size(), before_.size());
      unused_.clear();
    }
    utterance_.insert(utterance_.end(), samples, samples + count);
    inUtterance_ = true;
    return Sound::Speech;
  }
  if (inUtterance_) {
    // The speech has ended: the utterance is decoded whole.
    inUtterance_ = false;
    utterance_.insert(utterance_.end(), samples, samples + count);
    const std::vector<qint16> piece(utterance_.begin() + long(pieceStart_), utterance_.end());
    Hearing hearing = decoder_.Hear(utterance_);
    // Joined to a piece before it, it may be a new attempt after a wrong
    // one: then it is heard alone as well.
    if (hearing.line.empty() && pieceStart_ > 0) hearing = decoder_.Hear(piece);
    utterance_.clear();
    before_.clear();
    unused_ = hearing.line.empty() && piece.size() < size_t(kRate) * 20 ? piece : std::vector<qint16>();
    quietSinceUnused_ = 0;
    if (heard_) heard_(hearing);
    return Sound::Ended;
  }
  before_.insert(before_.end(), samples, samples + count);
  if (before_.size() > kLeadSamples) before_.erase(before_.begin(), before_.end() - long(kLeadSamples));
  if (!unused_.empty()) {
    unused_.insert(unused_.end(), samples, samples + count);
    quietSinceUnused_ += count;
    if (quietSinceUnused_ > kPieceWaitSamples) unused_.clear();
  }
  return Sound::Quiet;
}

void AddNoiseFloor(std::vector<qint16>& sound) {
  // About 64 dB under full scale: under the quiet of a room with a
  // microphone, so a real recording keeps its own.
  constexpr double kFloor = 20.0;
  std::minstd_rand random(1);
  std::normal_distribution<double> noise(0.0, kFloor);
  for (qint16& sample : sound) sample = qint16(std::clamp(std::lround(sample + noise(random)), -32768L, 32767L));
}

std::string ChooseLine(const std::vector<WarpedLine>& lines) {
  const WarpedLine* chosen = nullptr;
  int chosenCount = 0;
  for (const WarpedLine& candidate : lines) {
    if (candidate.line.empty()) continue;
    const int count = int(std::count_if(lines.begin(), lines.end(),
                                        [&](const WarpedLine& other) { return other.line == candidate.line; }));
    if (!chosen || count > chosenCount || (count == chosenCount && candidate.score > chosen->score)) {
      chosen = &candidate;
      chosenCount = count;
    }
  }
  return chosen ? chosen->line : std::string();
}

std::vector<qint16> TrimQuiet(const std::vector<qint16>& sound) {
  constexpr size_t kFrame = kRate / 100;
  const size_t frames = sound.size() / kFrame;
  if (frames == 0) return sound;
  std::vector<double> energy(frames, 0.0);
  for (size_t f = 0; f < frames; ++f)
    for (size_t k = 0; k < kFrame; ++k) energy[f] += double(sound[f * kFrame + k]) * sound[f * kFrame + k];
  std::vector<double> sorted = energy;
  std::sort(sorted.begin(), sorted.end());
  const double threshold = std::max(sorted.back() * std::pow(10.0, -3.5), sorted[frames / 10] * 4.0);
  size_t first = 0;
  while (first < frames && energy[first] <= threshold) ++first;
  if (first == frames) return sound;  // no frame stands out: nothing to cut
  size_t last = frames - 1;
  while (last > first && energy[last] <= threshold) --last;
  first = first >= 3 ? first - 3 : 0;
  last = std::min(frames - 1, last + 3);
  return std::vector<qint16>(sound.begin() + long(first * kFrame), sound.begin() + long((last + 1) * kFrame));
}

}  // namespace qmasr
