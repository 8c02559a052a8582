#pragma once
// American and British phonetic transcriptions from espeak-ng (the voices
// en-us and en-gb-x-rp, Received Pronunciation, as in the British recordings),
// rewritten in the symbols of a pupil's dictionary.
//
// espeak-ng writes its own flavour of IPA: the stress mark stands before the
// vowel ("wˈɔːɾɚ"), "ɹ" for r, "ᵻ" and "ɐ" for weak vowels, the US flap "ɾ",
// and the British TRAP vowel as "a". A pupil's dictionary puts the stress
// mark before the syllable and uses r, ɪ, ə, t/d and æ, so the transcription
// is rewritten to that style: "ˈwɔːtər" (US) and "ˈwɔːtə" (UK).

#include <QString>

namespace qm::databuild {

enum class Accent { American, British };

// The text espeak-ng is given for a word or phrase: "..." and "…" placeholders
// (between...and...) become spaces.
QString SpeakableText(const QString& entry);

// Rewrites espeak-ng's IPA in the dictionary style described above. The
// spelling decides whether a flap was a t or a d.
QString DictionaryIpa(const QString& espeakIpa, Accent accent, const QString& spelling);

// The voices the transcriptions come from (those of the recordings).
inline constexpr char kAmericanIpaVoice[] = "en-us";
inline constexpr char kBritishIpaVoice[] = "en-gb-x-rp";

// espeak-ng's IPA for text, through the process's one espeak-ng engine (the
// speech layer's, initialised once and never ended). It selects its voices
// itself: in a process that also synthesises speech, transcribe first (the
// data builder's word step runs before its recording steps).
class IpaTranscriber {
 public:
  IpaTranscriber();
  ~IpaTranscriber();
  IpaTranscriber(const IpaTranscriber&) = delete;
  IpaTranscriber& operator=(const IpaTranscriber&) = delete;

  bool isReady() const { return ready_; }
  // espeak-ng's raw IPA (clauses joined by a space); empty when it fails.
  QString espeakIpa(const QString& text, Accent accent);
  // The dictionary-style transcription of a word or phrase.
  QString transcribe(const QString& entry, Accent accent);

 private:
  bool select(Accent accent);
  bool ready_ = false;
  int selected_ = -1;
};

}  // namespace qm::databuild
