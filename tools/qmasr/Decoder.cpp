#include "Decoder.h"

#include <sphinxbase/cmn.h>
#include <sphinxbase/err.h>
#include <sphinxbase/feat.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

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

}  // namespace

Decoder::Decoder(std::function<void(const std::string&)> reportError) : reportError_(std::move(reportError)) {
  g_logTarget = this;
  err_set_callback(DecoderLog, nullptr);
  err_set_logfp(nullptr);
}

Decoder::~Decoder() {
  if (decoder_) ps_free(decoder_);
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

bool Decoder::Load(const DecoderFiles& files) {
  const bool grammar = !files.grammar.empty();
  const std::vector<DictionaryEntry> dictionary = ReadDictionary(files.dictionary);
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

  std::vector<std::string> settings{
      "-hmm", files.model, "-dict", files.dictionary, grammar ? "-jsgf" : "-lm",
      grammar ? files.grammar : files.languageModel, "-samprate", std::to_string(kRate),
      "-vad_postspeech", std::to_string(longest > kLongestWordPhones ? kSentenceEndFrames : kWordEndFrames),
      // Silence is heard only where the utterance was cut, never inside a word.
      "-fsgusefiller", "no",
      // Our own trimming and normalisation stand in for its noise removal,
      // which made the consonants of clean speech unlike the model's.
      "-remove_noise", "no"};
  std::vector<char*> arguments{const_cast<char*>("qmasr")};
  for (std::string& setting : settings) arguments.push_back(setting.data());
  cmd_ln_t* config = cmd_ln_parse_r(nullptr, ps_args(), int(arguments.size()), arguments.data(), TRUE);
  decoder_ = config ? ps_init(config) : nullptr;
  if (config) cmd_ln_free_r(config);  // the decoder holds its own reference
  if (!decoder_) return false;

  logmath_t* lmath = ps_get_logmath(decoder_);
  const float lw = float(cmd_ln_float_r(ps_get_config(decoder_), "-lw"));
  fsg_model_t* search = nullptr;
  if (!grammar && !words.empty()) {
    // British variants go in before the search is made: it takes every
    // pronunciation the dictionary then holds for an entry.
    for (const DictionaryEntry& entry : dictionary) {
      const std::vector<std::string> british = BritishPronunciation(entry.phones);
      if (british.empty() || IsSilence(entry.word)) continue;
      std::string phones;
      for (const std::string& phone : british) phones += (phones.empty() ? "" : " ") + phone;
      ps_add_word(decoder_, (entry.word + "(uk)").c_str(), phones.c_str(), FALSE);
    }
    search = BuildEntryGrammar(words, lmath, lw);
  } else if (grammar && !positions.empty() && known) {
    search = BuildPhonemeGrammar(positions, words, PhonemeWeights(), lmath, lw);
  }
  if (search) {
    phonemes_ = ps_set_fsg(decoder_, fsg_model_name(search), search) == 0 &&
                ps_set_search(decoder_, fsg_model_name(search)) == 0 && grammar;
    fsg_model_free(search);  // the decoder keeps its own reference
  }
  decoding_ = ps_get_search(decoder_);
  fsg_model_t* quiet = BuildQuietGrammar(lmath, lw);
  if (ps_set_fsg(decoder_, fsg_model_name(quiet), quiet) == 0 && ps_set_search(decoder_, fsg_model_name(quiet)) == 0)
    listening_ = fsg_model_name(quiet);
  else
    listening_ = decoding_;
  fsg_model_free(quiet);
  loaded_ = true;
  return true;
}

bool Decoder::Start() { return decoder_ && ps_start_utt(decoder_) >= 0; }

bool Decoder::Listen(const qint16* samples, size_t count) {
  ps_process_raw(decoder_, samples, count, FALSE, FALSE);
  return ps_get_in_speech(decoder_);
}

std::string Decoder::Decode(std::vector<qint16> utterance) {
  ps_end_utt(decoder_);
  utterance = TrimQuiet(utterance);
  // A first pass with the silence search leaves the utterance's own mean
  // spectrum behind for the second: the mean is the sum over its frames.
  cmn_t* const cmn = ps_get_feat(decoder_)->cmn_struct;
  std::fill(cmn->sum, cmn->sum + cmn->veclen, mfcc_t(0));
  cmn->nframe = 0;
  ps_set_search(decoder_, listening_.c_str());
  ps_start_utt(decoder_);
  ps_process_raw(decoder_, utterance.data(), utterance.size(), FALSE, TRUE);
  ps_end_utt(decoder_);

  ps_set_search(decoder_, decoding_.c_str());
  ps_start_utt(decoder_);
  ps_process_raw(decoder_, utterance.data(), utterance.size(), FALSE, TRUE);
  ps_end_utt(decoder_);
  const char* hypothesis = ps_get_hyp(decoder_, nullptr);
  const std::string heard = QString::fromUtf8(hypothesis ? hypothesis : "").simplified().toStdString();
  ps_set_search(decoder_, listening_.c_str());
  ps_start_utt(decoder_);
  if (heard.empty()) return {};
  // Silence is no phone of our search; the line says where it was.
  return phonemes_ ? "sil " + heard + " sil" : heard;
}

void Decoder::Stop() {
  if (decoder_) ps_end_utt(decoder_);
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
