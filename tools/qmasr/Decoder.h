#pragma once
// The decoder behind qmasr: pocketsphinx over the acoustic model, listening
// for speech in a stream and decoding each utterance once it has ended.
//
// How an utterance is decoded (each step measured on espeak-ng voices the
// program's data does not use, see bench/RecognitionBench.cpp):
//  - the stream is searched with silence only: there the decoder just tells
//    speech from quiet, which is all the stream needs;
//  - the utterance is cut to its speech (the quiet before and after it
//    would otherwise be heard as part of a short entry), given a faint
//    floor of noise (digital silence, as from a file or a muted input,
//    has no spectrum, and a few such frames skew the whole utterance) and
//    normalised by its own mean spectrum, not by one carried over from
//    another speaker;
//  - it is searched with the grammars of Searches.h, or with the given
//    language model or grammar when they cannot be built;
//  - it is searched three times, with the spectrum as heard and as if the
//    voice came from a longer vocal tract (a woman's, a child's: the model
//    learnt from adults, most of them men), and the line heard most often
//    wins; when all three differ, the one the decoder scored best;
//  - with the vocabulary, silence and noise may be heard before the entry;
//    how well the entry explains its frames is measured twice: by its
//    acoustic score per frame (counted, as the decoder does, from each
//    frame's best state of any phone) and against a competitor with as
//    many sounds in the same places, each free to be any phone. An entry
//    that explains its frames much worse (noise, a breath, a sentence that
//    was not offered) is refused, so that nothing is judged that was not
//    said;
//  - with the words of the entries, the entry's phones are aligned to the
//    utterance and each is judged (Judgement.h); a word with most of its
//    sounds wrong is refused too: it was another word.
// Single-threaded: the caller feeds it sound and takes the lines.

#include <pocketsphinx.h>

#include <QtGlobal>

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "Judgement.h"

namespace qmasr {

struct DecoderFiles {
  std::string model;       // -hmm
  std::string dictionary;  // -dict
  std::string languageModel;  // -lm, or
  std::string grammar;        // -jsgf
  std::string words;          // -words: each entry's words and their phones
};

// Settings measured on recordings of learners (bench/RealSpeechBench.cpp).
struct Tuning {
  // The sum of the entry's score per frame and its margin over the
  // competitor (natural log) under which it is refused. On the tuning half
  // of the learners' recordings: children's sentences that were not
  // offered pass it one time in eleven, and one in eight of their own is
  // refused; adults' one in eight and one in twenty. (At −4.5 three in a
  // hundred not offered pass, but one in six of a child's own sentences
  // is refused: a pupil told to read again what he read well gives up.)
  double refuseBelow = -5.0;
  // The same for a word (an entry of ten phones or fewer), measured on
  // synthetic voices only (the learners' recordings are sentences): a
  // short entry's score per frame varies more, and a voice unlike the
  // model's lowers it further; noise still falls far under it.
  double refuseWordBelow = -8.0;
  double skipProbability = 0.01;  // a whole word left out of the alignment
  GoodnessScale scale;
};

// What an utterance was heard as.
struct Hearing {
  std::string line;         // the line to print; empty when nothing usable
  std::string entry;        // the vocabulary entry heard, before any refusal
  double confidence = 0.0;  // the entry's score per frame
  double margin = 0.0;      // the same, less the competitor's over its frames
  bool refused = false;     // heard as an entry, but too unlike it
  std::optional<Judgement> judgement;  // with the words of the entries
};

// "ENTRY<TAB>word PH PH<TAB>word PH…" lines: the words of each entry.
std::map<std::string, std::vector<ExpectedWord>> ReadEntryWords(const std::string& path);

class Decoder {
 public:
  // The decoder's own errors while it loads go to reportError as lines
  // without our prefix; later ones (an utterance with no path through the
  // grammar) are not errors of the program's: that utterance gives nothing.
  explicit Decoder(std::function<void(const std::string&)> reportError);
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // False when the model, the dictionary or the grammar cannot be loaded.
  bool Load(const DecoderFiles& files);
  // Starts listening; false when the decoder cannot.
  bool Start();
  // Takes 16 kHz mono sound as heard; true while it is speech.
  bool Listen(const qint16* samples, size_t count);
  // The line for an utterance: the entry heard, or the phoneme line
  // beginning with "sil"; empty when nothing usable was heard. Listening
  // goes on afterwards.
  std::string Decode(std::vector<qint16> utterance) { return Hear(std::move(utterance)).line; }
  // The same, with what was measured on the way.
  Hearing Hear(std::vector<qint16> utterance);
  void Stop();

  void SetTuning(const Tuning& tuning) { tuning_ = tuning; }

  static void LogCallback(void* self, int level, const char* text);

 private:
  // One decoder a vocal tract warp; the first, unwarped, also listens.
  struct Warped {
    ps_decoder_t* decoder = nullptr;
    std::string decoding;  // its search's name
  };
  ps_decoder_t* Init(std::vector<std::string> settings);
  // The line one decoder hears in the utterance, with its path score.
  std::string DecodeWith(const Warped& warped, const std::vector<qint16>& utterance, int* score);
  // The segments of the best path of a search over the utterance.
  std::vector<Segment> SegmentsOf(ps_decoder_t* decoder, const std::string& search,
                                  const std::vector<qint16>& utterance);
  // The entry's words, as the words file gives them or as one word.
  std::vector<ExpectedWord> WordsOf(const std::string& entry) const;
  // The best phones in the places of the words' phones, scored as an
  // alignment is; empty without words.
  std::vector<Segment> CompetitorPath(const Warped& warped, const std::vector<ExpectedWord>& words,
                                      const std::vector<qint16>& utterance);
  // The words' phones aligned to the utterance and judged.
  std::optional<Judgement> Judge(const Warped& warped, const std::vector<ExpectedWord>& words,
                                 const std::vector<Segment>& competitor, const std::vector<qint16>& utterance);

  std::function<void(const std::string&)> reportError_;
  bool loaded_ = false;
  std::vector<Warped> warped_;
  std::string listening_;  // the first decoder's search while it waits
  bool phonemes_ = false;  // decoding with our phoneme search
  bool vocabulary_ = false;  // decoding with our entry grammar
  std::map<std::string, std::vector<std::string>> entryPhones_;
  std::map<std::string, std::vector<ExpectedWord>> entryWords_;
  Tuning tuning_;
  double logBase_ = 1e-4;  // natural log of one of the decoder's units
};

// Cuts a stream of sound into utterances where the decoder says speech
// starts and ends, keeping a little of the sound from before it noticed
// (it notices some frames late), and hands each utterance's hearing on.
// An utterance that gave nothing usable is kept for a while: a pupil who
// pauses in a sentence for longer than the decoder waits says it in two
// pieces, and the next piece is decoded with the first one before it (and
// alone, when the two together give nothing: it may be a new attempt).
class UtteranceCutter {
 public:
  enum class Sound { Quiet, Speech, Ended };
  UtteranceCutter(Decoder& decoder, std::function<void(const Hearing&)> heard)
      : decoder_(decoder), heard_(std::move(heard)) {}
  Sound Feed(const qint16* samples, size_t count);

 private:
  Decoder& decoder_;
  std::function<void(const Hearing&)> heard_;
  bool inUtterance_ = false;
  std::vector<qint16> utterance_;
  std::vector<qint16> before_;
  std::vector<qint16> unused_;  // the last piece that gave nothing, and the quiet since
  size_t pieceStart_ = 0;       // where the utterance's own sound starts after it
  size_t quietSinceUnused_ = 0;
};

// The utterance with a faint, fixed floor of noise added (the same sound
// always gives the same line).
void AddNoiseFloor(std::vector<qint16>& sound);

// The line heard at most warps; among lines heard equally often, the first
// with the best score.
struct WarpedLine {
  std::string line;  // empty: nothing heard
  int score = 0;
};
std::string ChooseLine(const std::vector<WarpedLine>& lines);

// The samples of the utterance with the quiet before and after its speech
// cut off: frames of 10 ms quieter than both 35 dB under the loudest and
// 6 dB over the quiet floor (the quietest tenth), less a margin of 30 ms.
std::vector<qint16> TrimQuiet(const std::vector<qint16>& sound);

}  // namespace qmasr
