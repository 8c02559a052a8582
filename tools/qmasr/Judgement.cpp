/*
 * Scores how well each expected phone was said, using the segments of a decoded alignment.
 * JudgeAlignment first drops silence, noise and null steps with IsRoomWord. It then walks the
 * expected words, matching each word's phones, in order, against the next heard segments. Each
 * matched phone's per-frame score becomes a goodness, a 0–100 score through ScoreOf, and a wrong
 * mark. Words average their phones, and the sentence averages its words weighted by phone count.
 * SpanScore gives a competitor path's score over the same frames for the margin, and
 * FormatJudgement writes the result as one line.
 */
#include "Judgement.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace qmasr {

// Each segment adds its score in proportion to the frames it shares with first..last. For example,
// a segment over frames 10..19 scoring −50, against span 15..24, overlaps 5 of its 10 frames and
// adds −25. Segments with no overlap or no frames add nothing, so there is no division by zero.
double SpanScore(const std::vector<Segment>& phones, int first, int last) {
  double total = 0.0;
  for (const Segment& segment : phones) {
    const int from = std::max(first, segment.first);
    const int to = std::min(last, segment.last);
    if (to < from || segment.frames() <= 0) continue;
    total += segment.score * double(to - from + 1) / double(segment.frames());
  }
  return total;
}

bool IsRoomWord(const std::string& word) {
  // "(NULL)": the decoder's name for a step through no word.
  return word.empty() || word.front() == '<' || word.front() == '[' || word.front() == '(';
}

namespace {

// Linear between the scale's ends. With the defaults (full −1, none −4), a goodness of −2.5 gives
// 100 × 1.5 / 3 = 50.
int ScoreOf(double goodness, const GoodnessScale& scale) {
  if (goodness >= scale.full) return 100;
  if (goodness <= scale.none) return 0;
  return int(std::lround(100.0 * (goodness - scale.none) / (scale.full - scale.none)));
}

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

Judgement JudgeAlignment(const std::vector<ExpectedWord>& expected, const std::vector<Segment>& alignment,
                         double logUnit, const GoodnessScale& scale, const std::vector<Segment>& competitor) {
  std::vector<Segment> heard;
  for (const Segment& segment : alignment)
    if (!IsRoomWord(segment.word)) heard.push_back(segment);
  Judgement judgement;
  size_t at = 0;
  int weighted = 0;
  int phoneCount = 0;
  for (const ExpectedWord& word : expected) {
    WordJudgement judged{word.word, {}, false, 0};
    // The word is present when its phones come next, in order.
    bool present = !word.phones.empty() && at + word.phones.size() <= heard.size();
    // On a mismatch the word is skipped and `at` stays put, so the next expected word is matched
    // from the same heard segment.
    for (size_t k = 0; present && k < word.phones.size(); ++k) present = heard[at + k].word == word.phones[k];
    int total = 0;
    for (size_t k = 0; k < word.phones.size(); ++k) {
      // An absent phone keeps score 0 and stays marked wrong.
      PhoneJudgement phone{.phone = word.phones[k], .wrong = true};
      if (present) {
        const Segment& segment = heard[at + k];
        // Capped at 0, so a segment scoring above 0 per frame counts as perfect.
        phone.goodness = std::min(0.0, segment.score * logUnit / double(segment.frames()));
        if (!competitor.empty())
          phone.margin = (segment.score - SpanScore(competitor, segment.first, segment.last)) * logUnit / double(segment.frames());
        phone.score = ScoreOf(phone.goodness, scale);
        phone.wrong = phone.goodness < scale.wrong;
      }
      total += phone.score;
      judged.phones.push_back(phone);
    }
    if (present) {
      at += word.phones.size();
      judged.score = word.phones.empty() ? 0 : int(std::lround(double(total) / double(word.phones.size())));
    } else {
      judged.skipped = true;
    }
    // A skipped word still adds its phones to the count with score 0. For example, a 2-phone word
    // scoring 80 and a skipped 3-phone word give a sentence score of 160 / 5 = 32.
    weighted += judged.score * int(word.phones.size());
    phoneCount += int(word.phones.size());
    judgement.words.push_back(std::move(judged));
  }
  judgement.score = phoneCount > 0 ? int(std::lround(double(weighted) / phoneCount)) : 0;
  return judgement;
}

std::string FormatJudgement(const Judgement& judgement) {
  std::string line = std::to_string(judgement.score);
  for (const WordJudgement& word : judgement.words) {
    line += " | " + word.word + " " + std::to_string(word.score);
    for (const PhoneJudgement& phone : word.phones) line += std::string(phone.wrong ? " *" : " ") + Lower(phone.phone);
  }
  return line;
}

}  // namespace qmasr
