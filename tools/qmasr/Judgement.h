#pragma once
// How well each sound of what was heard was said: the expected phones are
// aligned to the utterance, and each phone's frames are scored as the
// expected phone. The decoder counts every frame's score from the best
// state of any phone in that frame, so the phone's score per frame is its
// goodness of pronunciation: near 0 when no other sound fits its frames
// better, far below 0 when another sound was said. Its margin over a
// competitor (the best phones in the same places) was measured as the
// score too, and agreed a little less with the teachers.
// Pure arithmetic over the decoder's segments, so that it can be tested
// without sound.

#include <optional>
#include <string>
#include <vector>

namespace qmasr {

// One stretch of a decoded path: a word (or phone, or silence) and its
// inclusive frames, with its acoustic score in the decoder's log units.
struct Segment {
  std::string word;
  int first = 0;
  int last = 0;
  double score = 0.0;
  int frames() const { return last - first + 1; }
};

// A target word and the phones it should have.
struct ExpectedWord {
  std::string word;
  std::vector<std::string> phones;
};

// Silence and noise (what is heard around and between the words) and the
// decoder's steps through no word.
bool IsRoomWord(const std::string& word);

// The phones' score over frames first..last: each segment contributes in
// proportion to the frames it shares with them.
double SpanScore(const std::vector<Segment>& phones, int first, int last);

struct PhoneJudgement {
  std::string phone;
  double goodness = 0.0;  // per frame, in natural log units; ≤ 0 mostly
  double margin = 0.0;    // per frame, against the competitor's phones over the same frames
  int score = 0;          // 0–100
  bool wrong = false;
};

struct WordJudgement {
  std::string word;
  std::vector<PhoneJudgement> phones;
  bool skipped = false;  // no frame of the utterance was this word's
  int score = 0;         // 0–100; 0 when skipped
};

struct Judgement {
  std::vector<WordJudgement> words;
  int score = 0;  // the sentence: its words' scores weighted by their phones
};

// How goodness becomes a score and a mark: a phone scores 100 at or above
// `full`, 0 at or below `none`, linearly between; it is marked wrong below
// `wrong`. Measured on recordings of learners with teachers' marks.
// (Measured on the tuning half of the learners' recordings: −0.5 and −2.5
// agree best with the teachers' sentence marks, but give a sentence they
// rated excellent about 33; −1 and −4 agree a little less and give it
// about 60, one rated poor about 20.)
struct GoodnessScale {
  double full = -1.0;
  double none = -4.0;
  double wrong = -4.75;
};

// Judges the alignment segments of the expected words (phones in order,
// silence and noise between words, skipped words absent); logUnit is the
// natural log of one unit of the segments' scores. A word whose phones are
// not all in the alignment, in order, is skipped.
// The competitor's phones, when given, set each phone's margin.
Judgement JudgeAlignment(const std::vector<ExpectedWord>& expected, const std::vector<Segment>& alignment,
                         double logUnit, const GoodnessScale& scale = {}, const std::vector<Segment>& competitor = {});

// "72 | how 80 hh aw | are 55 aa *r | you 0 *y *uw": the sentence score,
// then each word with its score and its phones, lower case, a wrong one
// prefixed with "*".
std::string FormatJudgement(const Judgement& judgement);

}  // namespace qmasr
