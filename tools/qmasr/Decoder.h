#pragma once
// The decoder behind qmasr: pocketsphinx over the acoustic model, listening
// for speech in a stream and decoding each utterance once it has ended.
//
// How an utterance is decoded (each step measured on espeak-ng voices the
// program's data does not use, see bench/RecognitionBench.cpp):
//  - the stream is searched with silence only: there the decoder just tells
//    speech from quiet, which is all the stream needs;
//  - the utterance is cut to its speech (the quiet before and after it
//    would otherwise be heard as part of a short entry) and normalised by
//    its own mean spectrum, not by one carried over from another speaker;
//  - it is searched with the grammars of Searches.h, or with the given
//    language model or grammar when they cannot be built.
// Single-threaded: the caller feeds it sound and takes the lines.

#include <pocketsphinx.h>

#include <QtGlobal>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qmasr {

struct DecoderFiles {
  std::string model;       // -hmm
  std::string dictionary;  // -dict
  std::string languageModel;  // -lm, or
  std::string grammar;        // -jsgf
};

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
  std::string Decode(std::vector<qint16> utterance);
  void Stop();

  static void LogCallback(void* self, int level, const char* text);

 private:
  std::function<void(const std::string&)> reportError_;
  bool loaded_ = false;
  ps_decoder_t* decoder_ = nullptr;
  std::string listening_;  // the search names
  std::string decoding_;
  bool phonemes_ = false;  // decoding with our phoneme search
};

// The samples of the utterance with the quiet before and after its speech
// cut off: frames of 10 ms quieter than both 35 dB under the loudest and
// 6 dB over the quiet floor (the quietest tenth), less a margin of 30 ms.
std::vector<qint16> TrimQuiet(const std::vector<qint16>& sound);

}  // namespace qmasr
