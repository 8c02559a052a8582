// The rules of the voices that need no engine: friendly names and boxes,
// speed and volume texts, espeak-ng's speed, the Chinese text read aloud.

#include <gtest/gtest.h>

#include <QSet>
#include <QString>
#include <QStringList>

#include "QtPrinters.h"
#include "speech/VoiceRules.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;

// Registry path that comes before other engines' voice identifiers; VoiceIdentifierName drops it.
const QString kTokens = u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\"_s;

// An engine identifier, the name its box should show, and whether that name goes to the English
// box.
struct NameCase {
  QString id;
  QString name;
  bool english;
};

// Rows are matched against VoiceKey of the identifier, and the first matching row wins. With no
// row the name is VoiceIdentifierName, so HAZEL keeps its own identifier and, carrying no [美] or
// [英], lands in the Chinese box.
TEST(FriendlyVoiceName, NamesVoicesByTheTableAndSortsThemIntoTheirBox) {
  const NameCase cases[] = {
      // Other engines' voices, by their registry identifiers.
      {kTokens + u"TTS_MS_EN-US_ZIRA_11.0"_s, u"[美][女]Zira"_s, true},
      {kTokens + u"TTS_MS_ZH-CN_HUIHUI_11.0"_s, u"[中][女]Hui"_s, false},
      {kTokens + u"TTS_MS_EN-GB_HAZEL_11.0"_s, u"MS_EN-GB_HAZEL_11.0"_s, false},  // no row: own identifier
      {kTokens + u"MS-Anna-1033-20-DSK"_s, u"MS-Anna-1033-20-DSK"_s, false},
      {kTokens + u"TTS_MS_EN-US_DAVID_ZIRA"_s, u"[美][男]David"_s, true},  // the first row that matches wins
      {kTokens + u"TTS_MS_EN-GB_BRIAN"_s, u"[英][男]Brian"_s, true},
      {kTokens + u"TTS_MS_JA-JP_SHOW"_s, u"[日][男]Show"_s, false},
      {u"Voice  Lily"_s, u"[中][女]Lily"_s, false},           // a run of spaces becomes one "_"
      {u"Test+Paul"_s, u"[美][男]Paul"_s, true},              // "+" becomes "_"
      {u"CN-LILI-Voice"_s, u"[中][女]-Lili-"_s, false},        // letter case ignored
      {u"Lili"_s, u"Lili"_s, false},                          // "-Lili-" needs its dashes
      {u"davidson"_s, u"[美][男]David"_s, true},              // the key is wrapped in "_"
      {u"TTS_Robot Voice  "_s, u"Robot Voice"_s, false},       // trimmed, so the box text finds it again
      {u"tts_amy"_s, u"[英][女]Amy"_s, true},                   // only an upper-case "TTS_" is cut, "_amy" still matches
      // espeak-ng's voices as the engine lists them.
      {u"eSpeak_en-us"_s, u"[美][男]eSpeak 美音"_s, true},
      {u"eSpeak_en-us+f3"_s, u"[美][女]eSpeak 美音"_s, true},
      {u"eSpeak_en-gb"_s, u"[英][男]eSpeak 英音"_s, true},
      {u"eSpeak_en-gb+f3"_s, u"[英][女]eSpeak 英音"_s, true},
      {u"eSpeak_en-gb-x-rp"_s, u"[英][男]eSpeak 标准英音"_s, true},
      {u"eSpeak_cmn"_s, u"[中][男]eSpeak 普通话"_s, false},
      {u"eSpeak_cmn+f3"_s, u"[中][女]eSpeak 普通话"_s, false},
      {u"eSpeak_yue"_s, u"eSpeak_yue"_s, false},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.id.toStdString());
    EXPECT_EQ(FriendlyVoiceName(c.id), c.name);
    EXPECT_EQ(IsEnglishVoiceName(FriendlyVoiceName(c.id)), c.english);
  }
}

// Traced: the path and an upper-case "TTS" go, the rest is lower-cased, runs of spaces and "+"
// become one "_", and "_" wraps both ends, so even an empty identifier gives "__".
TEST(FriendlyVoiceName, KeyIsTheNormalisedIdentifierWithoutPath) {
  EXPECT_EQ(VoiceIdentifierName(kTokens + u"TTS_MS_EN-US_ZIRA_11.0"_s), u"MS_EN-US_ZIRA_11.0"_s);
  EXPECT_EQ(VoiceKey(kTokens + u"TTS_MS_EN-US_ZIRA_11.0"_s), u"_ms_en-us_zira_11.0_"_s);
  EXPECT_EQ(VoiceKey(u"  A    B+C  "_s), u"_a_b_c_"_s);
  EXPECT_EQ(VoiceKey(u"eSpeak_cmn+f3"_s), u"_espeak_cmn_f3_"_s);
  EXPECT_EQ(VoiceKey(QString()), u"__"_s);
}

// Because the first matching row wins, a row meant for another engine whose text also occurs in an
// espeak key would take that voice and leave "eSpeak" out of its name.
TEST(FriendlyVoiceName, EveryOfferedEspeakVoiceHasItsOwnName) {
  QSet<QString> names;
  for (const OfferedVoice& voice : OfferedEspeakVoices()) {
    const QString name = FriendlyVoiceName(voice.id());
    SCOPED_TRACE(voice.id().toStdString());
    EXPECT_NE(name, VoiceIdentifierName(voice.id())) << "no row names it";
    EXPECT_TRUE(name.contains(u"eSpeak"_s)) << "an older row took it: " << name.toStdString();
    names.insert(name);
    // Language codes starting "en" belong in the English box; "en-us" expects [美], "en-gb" expects
    // [英], and any other code expects [中].
    const QString language = QString::fromLatin1(voice.language);
    EXPECT_EQ(IsEnglishVoiceName(name), language.startsWith(u"en"_s));
    const QString mark = language.startsWith(u"en-us"_s)   ? u"[美]"_s
                         : language.startsWith(u"en-gb"_s) ? u"[英]"_s
                                                           : u"[中]"_s;
    EXPECT_TRUE(name.startsWith(mark)) << name.toStdString();
  }
  // A box finds a voice by its name, so two voices must never share one.
  EXPECT_EQ(names.size(), static_cast<qsizetype>(OfferedEspeakVoices().size()));
  // The variant is joined with "+" only when one is given, which is why the one-argument voice has
  // no "+".
  EXPECT_EQ((OfferedVoice{"en-us", "f3"}.id()), u"eSpeak_en-us+f3"_s);
  EXPECT_EQ(OfferedVoice{"cmn"}.id(), u"eSpeak_cmn"_s);
}

// Names marked [美] or [英] go to the English box and all others, unmarked and [日] included, go to
// the Chinese one, with duplicates and order kept.
TEST(VoiceBoxes, SplitKeepsOrderAndIndexesFollowTheBoxRule) {
  const QStringList names = {u"[中][女]Hui"_s, u"[美][女]Zira"_s, u"Robot"_s, u"[英][女]Amy"_s,
                             u"[中][女]Hui"_s, u"[美][女]Zira"_s, u"[日][男]Show"_s};
  const VoiceComboLists lists = SplitVoiceNames(names);
  EXPECT_EQ(lists.chinese, (QStringList{u"[中][女]Hui"_s, u"Robot"_s, u"[中][女]Hui"_s, u"[日][男]Show"_s}));
  EXPECT_EQ(lists.english, (QStringList{u"[美][女]Zira"_s, u"[英][女]Amy"_s, u"[美][女]Zira"_s}));
  EXPECT_EQ(SplitVoiceNames({}), VoiceComboLists{});

  // Last finds the final match (the second Hui, at 4) and First the earliest; an absent name or an
  // empty list gives 0.
  EXPECT_EQ(LastVoiceIndex(names, u"[中][女]Hui"_s), 4);
  EXPECT_EQ(FirstVoiceIndex(names, u"[美][女]Zira"_s), 1);
  EXPECT_EQ(LastVoiceIndex(names, u"nobody"_s), 0);
  EXPECT_EQ(FirstVoiceIndex(names, u"nobody"_s), 0);
  EXPECT_EQ(FirstVoiceIndex({}, u"x"_s), 0);
}

// Slow steps fall by 2 down to -10 and fast steps give 1, 3 and 5; the normal text and any other
// text, an untrimmed one included, give 0.
TEST(VoiceSettingsTexts, SpeedTextGivesTheRate) {
  const std::pair<QString, int> cases[] = {
      {u"慢5"_s, -10}, {u"慢4"_s, -8}, {u"慢3"_s, -6}, {u"慢2"_s, -4}, {u"慢1"_s, -2},
      {u"正常"_s, 0},  {u"快1"_s, 1},  {u"快2"_s, 3},  {u"快3"_s, 5},  {u"快4"_s, 0},
      {QString(), 0},  {u" 慢2"_s, 0},  // the box text is trimmed before it gets here
  };
  for (const auto& [text, rate] : cases) EXPECT_EQ(VoiceRate(text), rate) << text.toStdString();
}

// The leading number is read, so "50%" gives 50. No number gives 0, and a negative value, one
// above 100 or one too large for an int gives 100.
TEST(VoiceSettingsTexts, VolumeTextGivesTheVolume) {
  const std::pair<QString, int> cases[] = {
      {u"60"_s, 60}, {u"0"_s, 0},     {u"100"_s, 100}, {u"101"_s, 100}, {u"-5"_s, 100},
      {u"50%"_s, 50}, {u" 70"_s, 70}, {u"abc"_s, 0},   {QString(), 0},  {u"99999999999"_s, 100},
  };
  for (const auto& [text, volume] : cases) EXPECT_EQ(VoiceVolume(text), volume) << text.toStdString();
}

// Expected speeds follow 175·3^(rate/10), rounded: rate 5 gives 175·1.732 ≈ 303. Below 80 (rate -8
// would give about 73) the speed stays 80 and a word gap grows instead. Rates beyond ±10 act as
// the end value.
TEST(EspeakSpeed, RateScalesNormalSpeedByPowersOfThree) {
  const std::pair<int, EspeakSpeed> cases[] = {
      {-10, {80, 7}}, {-8, {80, 2}}, {-6, {91, 0}},  {-4, {113, 0}}, {-2, {140, 0}}, {0, {175, 0}},
      {1, {195, 0}},  {3, {243, 0}}, {5, {303, 0}},  {10, {525, 0}}, {-30, {80, 7}}, {30, {525, 0}},
  };
  for (const auto& [rate, speed] : cases) {
    SCOPED_TRACE(rate);
    EXPECT_EQ(EspeakSpeedOfRate(rate).wordsPerMinute, speed.wordsPerMinute);
    EXPECT_EQ(EspeakSpeedOfRate(rate).wordGap, speed.wordGap);
  }
  // Faster rates never speak slower or pause longer.
  for (int rate = -10; rate < 10; ++rate) {
    EXPECT_LE(EspeakSpeedOfRate(rate).wordsPerMinute, EspeakSpeedOfRate(rate + 1).wordsPerMinute);
    EXPECT_GE(EspeakSpeedOfRate(rate).wordGap, EspeakSpeedOfRate(rate + 1).wordGap);
  }
}

// The one-character rule looks at the trimmed text before any marks are removed, with a surrogate
// pair counting as one character, so "好…" still says "好". A mark such as "n." is removed together
// with any space after it.
TEST(ChineseTextToSpeak, OneCharacterIsNotSpokenAndWordClassMarksGo) {
  const std::pair<QString, QString> cases[] = {
      {u"好"_s, QString()},
      {u"  好 "_s, QString()},
      {QString(), QString()},
      {u"𠀀"_s, QString()},  // one character outside the basic plane
      {u"𠀀𠀁"_s, u"𠀀𠀁"_s},
      {u" 你好 "_s, u"你好"_s},
      {u"n. 苹果"_s, u"苹果"_s},
      {u"adv. 很快地"_s, u"很快地"_s},  // not "ad 很快地"
      {u"v.跑；n.跑步"_s, u"跑；跑步"_s},
      {u"adj.红色的 conj.和 prep.在…上"_s, u"红色的 和 在上"_s},
      {u"n."_s, QString()},
      {u"好…"_s, u"好"_s},
  };
  for (const auto& [text, spoken] : cases) EXPECT_EQ(ChineseTextToSpeak(text), spoken) << text.toStdString();
}

}  // namespace
}  // namespace qm
