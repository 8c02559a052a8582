#pragma once
// The recorded speech of the program folder: US and UK pronunciations of the
// core words and phrases, the letter names, and the recordings of the
// example sentences, all synthesised with espeak-ng and stored as MP3.

#include <QString>

#include <cstdint>
#include <vector>

namespace qm::databuild {

// The espeak-ng voices of the recordings and the rate they speak at
// (the program's −10 … 10 scale; slightly slow for pupils). Chosen with
// voicetrial: of the core words, pocketsphinx recognised 66 % from en-us+f2
// against 47 % from en-us and 49 % from en-us+f3, and 54 % from
// en-gb-x-rp+f2 against 37 % from en-gb-x-rp and from en-gb.
inline constexpr char kAmericanVoice[] = "en-us+f2";
inline constexpr char kBritishVoice[] = "en-gb-x-rp+f2";
inline constexpr int kRecordingRate = -2;
inline constexpr int kWordKbps = 32;
inline constexpr int kSentenceKbps = 32;

// Speech as it is heard: the samples between the first and the last sample
// louder than the threshold, with marginMs of the original kept on each side.
struct HeardSpeech {
  int sampleRate = 0;
  std::vector<std::int16_t> samples;
};
HeardSpeech SpeakHeard(const QString& voice, const QString& text, int rate, int marginMs);

// The first and last index of a sample louder than the silence threshold;
// first > last when there is none.
struct AudibleSpan {
  std::int64_t first = 0;
  std::int64_t last = -1;
};
inline constexpr int kSilenceThreshold = 300;
AudibleSpan FindAudibleSpan(const std::vector<std::int16_t>& samples, int threshold = kSilenceThreshold);

// The spoken form of a letter's name ("b" → "bee"); empty for a non-letter.
QString LetterName(QChar letter);

// AppData/Media/Pron/US.data and UK.data: every recorded word of the profile.
bool WritePronunciationStores(const QString& programFolder, const QString& profile);
// AppData/Common/Alphabet.data: the names of a to z (also under A to Z).
bool WriteAlphabetStore(const QString& programFolder);
// Fills the recording column of every sentence store under
// AppData/Media/Sentence/ for the rows that have none yet.
bool FillSentenceAudio(const QString& programFolder);

}  // namespace qm::databuild
