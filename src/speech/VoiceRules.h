#pragma once
// The rules of the speech voices that need no engine: the friendly name of a
// voice, which engine box a name goes to, the speed and volume texts of the
// ribbon turned into a rate and a volume, the rate turned into espeak-ng's
// speed, and the cleaning of a Chinese text before it is read aloud.

#include <QString>
#include <QStringList>

#include <vector>

namespace qm {

// The names of the voice list as the two engine boxes show them, each in
// list order. The first item of a box that has items is selected.
struct VoiceComboLists {
  QStringList chinese;
  QStringList english;
  bool operator==(const VoiceComboLists&) const = default;
};

// The identifier of a voice without its registry path (everything up to the
// last backslash) and without a leading "TTS_".
QString VoiceIdentifierName(const QString& voiceId);

// The key the friendly-name table is matched against: the identifier name,
// trimmed, runs of spaces made single, spaces and "+" made "_", lower case,
// wrapped in "_".
QString VoiceKey(const QString& voiceId);

// The name a voice is listed under: the first row of the table whose pattern
// occurs in the key (letter case ignored), else the identifier name, trimmed
// so that the name survives the trimming of the combo box text.
QString FriendlyVoiceName(const QString& voiceId);

// English voices are the names that begin with "[美]" or "[英]".
bool IsEnglishVoiceName(const QString& friendlyName);

// English names to the English box, every other name to the Chinese box.
VoiceComboLists SplitVoiceNames(const QStringList& names);

// The index of a name in the voice list: the last match for the Chinese box,
// the first for the English box; 0 when no name matches.
int LastVoiceIndex(const QStringList& names, const QString& name);
int FirstVoiceIndex(const QStringList& names, const QString& name);

// Rate of a speed text: "慢5" −10, "慢4" −8, "慢3" −6, "慢2" −4, "慢1" −2,
// "快1" 1, "快2" 3, "快3" 5, any other text 0.
int VoiceRate(const QString& speedText);

// Volume of a volume text: its leading decimal number; above 100 or below 0
// it is 100.
int VoiceVolume(const QString& volumeText);

// A rate from −10 to 10 as espeak-ng speaks it. Rate 0 is espeak-ng's normal
// 175 words a minute; each step multiplies the speed by 3^(1/10), so −10 is a
// third of normal and +10 three times. espeak-ng speaks no slower than 80
// words a minute, so slower rates add pauses between the words instead.
struct EspeakSpeed {
  int wordsPerMinute = 175;
  int wordGap = 0;  // espeak-ng's unit: 10 ms at the normal speed
  bool operator==(const EspeakSpeed&) const = default;
};
inline constexpr int kEspeakNormalWordsPerMinute = 175;
inline constexpr int kEspeakSlowestWordsPerMinute = 80;
EspeakSpeed EspeakSpeedOfRate(int rate);

// A Chinese text as it is read aloud: trimmed; empty when it has one
// character or less; otherwise without the word-class marks "conj.",
// "prep.", "adv.", "adj.", "n.", "v." and without "…", trimmed again.
QString ChineseTextToSpeak(const QString& text);

// The espeak-ng voices the program offers, in list order: a language, and
// optionally one of espeak-ng's variants (its voice files under "!v/"). The
// identifier a voice is listed under is "eSpeak_", the language and
// "+variant" ("eSpeak_en-us+f3").
struct OfferedVoice {
  const char* language;
  const char* variant = nullptr;
  QString id() const;
};
const std::vector<OfferedVoice>& OfferedEspeakVoices();

}  // namespace qm
