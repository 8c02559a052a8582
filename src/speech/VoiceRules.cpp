#include "speech/VoiceRules.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "platform/NumberText.h"
#include "platform/StringOps.h"

namespace qm {
namespace {

struct NameRow {
  const char16_t* pattern;
  const char16_t* name;
};

// First match wins. The first block names the voices of other speech
// engines by the names pupils know; the second block names espeak-ng's
// voices. A variant's row comes before its base voice's, whose key is part
// of the variant's ("_espeak_en-us_" occurs in "_espeak_en-us_f3_").
constexpr NameRow kNameRows[] = {
    {u"_david", u"[美][男]David"},
    {u"_brian", u"[英][男]Brian"},
    {u"_joey", u"[美][男]Joey"},
    {u"_kendra", u"[美][女]Kendra"},
    {u"_amy", u"[英][女]Amy"},
    {u"_zira", u"[美][女]Zira"},
    {u"_julie", u"[美][女]Julie"},
    {u"_paul", u"[美][男]Paul"},
    {u"_eric", u"[美][男]Eric"},
    {u"_jennifer", u"[美][女]Jennifer"},
    {u"_misaki", u"[日][女]Misaki"},
    {u"_show", u"[日][男]Show"},
    {u"_hui", u"[中][女]Hui"},
    {u"_liang", u"[中][男]Liang"},
    {u"_lily", u"[中][女]Lily"},
    {u"-Lili-", u"[中][女]-Lili-"},

    {u"_espeak_en-us_f3_", u"[美][女]eSpeak 美音"},
    {u"_espeak_en-us_", u"[美][男]eSpeak 美音"},
    {u"_espeak_en-gb-x-rp_", u"[英][男]eSpeak 标准英音"},
    {u"_espeak_en-gb_f3_", u"[英][女]eSpeak 英音"},
    {u"_espeak_en-gb_", u"[英][男]eSpeak 英音"},
    {u"_espeak_cmn_f3_", u"[中][女]eSpeak 普通话"},
    {u"_espeak_cmn_", u"[中][男]eSpeak 普通话"},
};

struct RateRow {
  const char16_t* text;
  int rate;
};
constexpr RateRow kRateRows[] = {
    {u"慢5", -10}, {u"慢4", -8}, {u"慢3", -6}, {u"慢2", -4}, {u"慢1", -2},
    {u"快1", 1},   {u"快2", 3},  {u"快3", 5},
};

// Longer marks first, so that "adv." goes whole instead of leaving "ad"
// behind once "v." is gone.
constexpr const char16_t* kWordClassMarks[] = {u"conj.", u"prep.", u"adv.", u"adj.", u"n.", u"v.", u"…"};

qsizetype CodePointCount(const QString& text) {
  qsizetype count = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    ++count;
  }
  return count;
}

}  // namespace

QString VoiceIdentifierName(const QString& voiceId) {
  QString name = voiceId.mid(voiceId.lastIndexOf(u'\\') + 1);
  if (name.startsWith(u"TTS_")) name.remove(0, 4);
  return name;
}

QString VoiceKey(const QString& voiceId) {
  static const QRegularExpression spaceRun(QStringLiteral(" {2,}"));
  QString key = VoiceIdentifierName(voiceId).trimmed();
  key.replace(spaceRun, QStringLiteral(" "));
  key.replace(u' ', u'_');
  key.replace(u'+', u'_');
  return u'_' + key.toLower() + u'_';
}

QString FriendlyVoiceName(const QString& voiceId) {
  const QString key = VoiceKey(voiceId);
  for (const NameRow& row : kNameRows)
    if (Contains(key, QString::fromUtf16(row.pattern).toLower())) return QString::fromUtf16(row.name);
  return VoiceIdentifierName(voiceId).trimmed();
}

bool IsEnglishVoiceName(const QString& friendlyName) {
  return friendlyName.startsWith(u"[美]") || friendlyName.startsWith(u"[英]");
}

VoiceComboLists SplitVoiceNames(const QStringList& names) {
  VoiceComboLists lists;
  for (const QString& name : names) (IsEnglishVoiceName(name) ? lists.english : lists.chinese).append(name);
  return lists;
}

int LastVoiceIndex(const QStringList& names, const QString& name) {
  const qsizetype at = names.lastIndexOf(name);
  return at < 0 ? 0 : static_cast<int>(at);
}

int FirstVoiceIndex(const QStringList& names, const QString& name) {
  const qsizetype at = names.indexOf(name);
  return at < 0 ? 0 : static_cast<int>(at);
}

int VoiceRate(const QString& speedText) {
  for (const RateRow& row : kRateRows)
    if (speedText == QStringView(row.text)) return row.rate;
  return 0;
}

int VoiceVolume(const QString& volumeText) {
  const int volume = LeadingInt(volumeText);
  return volume > 100 || volume < 0 ? 100 : volume;
}

EspeakSpeed EspeakSpeedOfRate(int rate) {
  rate = std::clamp(rate, -10, 10);
  const double wordsPerMinute = kEspeakNormalWordsPerMinute * std::pow(3.0, rate / 10.0);
  EspeakSpeed speed;
  speed.wordsPerMinute = std::max(kEspeakSlowestWordsPerMinute, static_cast<int>(std::lround(wordsPerMinute)));
  if (wordsPerMinute < kEspeakSlowestWordsPerMinute) {
    // What the slowest speed lacks, as a pause after every word. A word at
    // the normal speed takes about 300 ms and a gap unit adds about 35 ms at
    // the slowest speed (measured on English and Mandarin sentences).
    const double missingShare = kEspeakNormalWordsPerMinute / wordsPerMinute -
                                double(kEspeakNormalWordsPerMinute) / kEspeakSlowestWordsPerMinute;
    speed.wordGap = static_cast<int>(std::lround(missingShare * 300.0 / 35.0));
  }
  return speed;
}

QString ChineseTextToSpeak(const QString& text) {
  QString spoken = text.trimmed();
  if (CodePointCount(spoken) <= 1) return {};
  for (const char16_t* mark : kWordClassMarks) RemoveAll(spoken, QStringView(mark));
  return spoken.trimmed();
}

QString OfferedVoice::id() const {
  QString id = QStringLiteral("eSpeak_") + QString::fromLatin1(language);
  if (variant) id += u'+' + QString::fromLatin1(variant);
  return id;
}

const std::vector<OfferedVoice>& OfferedEspeakVoices() {
  // The plain voices are male; "f3" ("female3") is one of espeak-ng's
  // female variants.
  static const std::vector<OfferedVoice> voices = {
      {"en-us"}, {"en-us", "f3"}, {"en-gb"}, {"en-gb", "f3"}, {"en-gb-x-rp"}, {"cmn"}, {"cmn", "f3"},
  };
  return voices;
}

}  // namespace qm
