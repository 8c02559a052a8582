#include "Phonetics.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <QSet>
#include <QStringList>

#include <cstring>

#include "speech/EspeakVoice.h"

namespace qm::databuild {

namespace {

constexpr char16_t kPrimary = u'ˈ';
constexpr char16_t kSecondary = u'ˌ';
constexpr char16_t kLength = u'ː';

bool IsStress(QChar c) { return c == kPrimary || c == kSecondary; }

bool IsVowel(QChar c) {
  static const QString vowels = QStringLiteral("aeiouyæɑɒɔəɚɜɝɛɪʊʌɐᵻɨʉøœɤ");
  return vowels.contains(c);
}

// The phoneme tokens of one word: the affricates "tʃ" and "dʒ" stay one
// token; the length mark and combining marks stay with the symbol before them.
QStringList Tokens(const QString& word) {
  QStringList tokens;
  for (qsizetype i = 0; i < word.size(); ++i) {
    const QChar c = word[i];
    if ((c == kLength || c.category() == QChar::Mark_NonSpacing) && !tokens.isEmpty() &&
        !IsStress(tokens.back()[0])) {
      tokens.back() += c;
      continue;
    }
    if (i + 1 < word.size() && ((c == u't' && word[i + 1] == u'ʃ') || (c == u'd' && word[i + 1] == u'ʒ'))) {
      tokens.append(word.mid(i, 2));
      ++i;
      continue;
    }
    tokens.append(QString(c));
  }
  return tokens;
}

bool IsConsonantToken(const QString& token) { return !token.isEmpty() && !IsStress(token[0]) && !IsVowel(token[0]); }

// Whether consonants may begin an English syllable together.
bool IsLegalOnset(const QStringList& cluster) {
  if (cluster.isEmpty()) return true;
  if (cluster.size() == 1) return cluster[0] != QStringLiteral("ŋ");
  static const QSet<QString> kOnsets = [] {
    QSet<QString> set;
    const char* const onsets[] = {
        "p r", "b r", "t r", "d r", "k r", "ɡ r", "f r", "θ r", "ʃ r",                   //
        "p l", "b l", "k l", "ɡ l", "f l", "s l",                                         //
        "t w", "d w", "k w", "ɡ w", "s w", "θ w",                                         //
        "p j", "b j", "k j", "ɡ j", "f j", "v j", "h j", "m j", "n j", "l j",             //
        "s p", "s t", "s k", "s m", "s n", "s f",                                         //
        "s p r", "s t r", "s k r", "s p l", "s k l", "s k w", "s p j", "s k j", "s t j",  //
    };
    for (const char* onset : onsets) set.insert(QString::fromUtf8(onset));
    return set;
  }();
  return kOnsets.contains(cluster.join(u' '));
}

// The number of syllables: runs of vowel tokens (a diphthong is one run).
int Syllables(const QStringList& tokens) {
  int count = 0;
  bool inVowel = false;
  for (const QString& token : tokens) {
    const bool vowel = !token.isEmpty() && IsVowel(token[0]);
    if (vowel && !inVowel) ++count;
    if (!IsStress(token[0])) inVowel = vowel;
  }
  return count;
}

// Moves each stress mark from before its vowel to before its syllable: past
// the consonants before the vowel that may begin a syllable together (all of
// them at the start of a word). A word of one syllable shows no stress mark.
QString PlaceStressMarks(const QString& word) {
  QStringList tokens = Tokens(word);
  if (Syllables(tokens) <= 1) {
    tokens.removeIf([](const QString& token) { return IsStress(token[0]); });
    return tokens.join(QString());
  }
  // A word of several syllables with only a secondary stress (any) has its
  // main stress there.
  if (!tokens.contains(QString(QChar(kPrimary)))) {
    const qsizetype secondary = tokens.indexOf(QString(QChar(kSecondary)));
    if (secondary >= 0) tokens[secondary] = QString(QChar(kPrimary));
  }
  for (qsizetype i = 0; i < tokens.size(); ++i) {
    if (!IsStress(tokens[i][0])) continue;
    qsizetype start = i;
    while (start > 0 && IsConsonantToken(tokens[start - 1])) --start;
    qsizetype onset = start;
    if (start > 0) {
      // Inside the word: keep the longest legal onset with the stressed syllable.
      while (onset < i && !IsLegalOnset(tokens.mid(onset, i - onset))) ++onset;
    }
    if (onset < i) {
      const QString mark = tokens.takeAt(i);
      tokens.insert(onset, mark);
    }
  }
  return tokens.join(QString());
}

QString WithFlapsResolved(QString ipa, const QString& spelling) {
  const QString lower = spelling.toLower();
  const QChar flap = lower.contains(u'd') && !lower.contains(u't') ? u'd' : u't';
  return ipa.replace(u'ɾ', flap);
}

}  // namespace

QString SpeakableText(const QString& entry) {
  QString text = entry;
  text.replace(QStringLiteral("..."), QStringLiteral(" "));
  text.replace(u'…', u' ');
  return text.simplified();
}

QString DictionaryIpa(const QString& espeakIpa, Accent accent, const QString& spelling) {
  QString ipa = espeakIpa.simplified();
  ipa = WithFlapsResolved(ipa, spelling);
  if (accent == Accent::American) {
    ipa.replace(QStringLiteral("ɚɹ"), QStringLiteral("əɹ"));  // arrive: not "ərr"
    ipa.replace(QStringLiteral("iəɹ"), QStringLiteral("ɪɹ"));  // hero, near
    ipa.replace(QStringLiteral("oː"), QStringLiteral("ɔː"));   // more
  } else {
    ipa.replace(QStringLiteral("iə"), QStringLiteral("ɪə"));  // year, here
  }
  ipa.replace(u'ɹ', u'r');
  ipa.replace(u'ᵻ', u'ɪ');
  ipa.replace(u'ɐ', u'ə');
  ipa.replace(u'ɬ', u'l');
  ipa.replace(u'ɫ', u'l');
  // A glottal stop stands for a t (button, written); a syllabic consonant
  // is written with its schwa.
  ipa.replace(u'ʔ', u't');
  for (const char16_t consonant : {u'n', u'l', u'm'})
    ipa.replace(QString(QChar(consonant)) + QChar(0x0329), u'ə' + QString(QChar(consonant)));
  ipa.remove(QChar(0x0329));  // syllabic mark
  ipa.remove(QChar(0x0361));  // tie bars
  ipa.remove(QChar(0x035C));
  ipa.replace(u'ɛ', u'e');
  if (accent == Accent::American) {
    ipa.replace(QStringLiteral("ɚ"), QStringLiteral("ər"));
    ipa.replace(QStringLiteral("ɝ"), QStringLiteral("ɜːr"));
    // An American ɜː is always r-coloured.
    QString out;
    for (qsizetype i = 0; i < ipa.size(); ++i) {
      out += ipa[i];
      if (ipa[i] == u'ː' && i > 0 && ipa[i - 1] == u'ɜ' && (i + 1 >= ipa.size() || ipa[i + 1] != u'r')) out += u'r';
    }
    ipa = out;
  } else {
    ipa.replace(QStringLiteral("ɚ"), QStringLiteral("ə"));
    // espeak-ng's British "a" of apple is the æ of the dictionaries; the
    // diphthongs aɪ, aʊ and the long aː keep their a.
    QString out;
    for (qsizetype i = 0; i < ipa.size(); ++i) {
      const QChar next = i + 1 < ipa.size() ? ipa[i + 1] : QChar();
      out += ipa[i] == u'a' && next != u'ɪ' && next != u'ʊ' && next != u'ː' && next != u'ə' ? QChar(u'æ') : ipa[i];
    }
    ipa = out;
  }
  QStringList words = ipa.split(u' ', Qt::SkipEmptyParts);
  for (QString& word : words) word = PlaceStressMarks(word);
  return words.join(u' ');
}

IpaTranscriber::IpaTranscriber() : ready_(EspeakVoice::SampleRate() > 0) {}

IpaTranscriber::~IpaTranscriber() = default;

bool IpaTranscriber::select(Accent accent) {
  const int wanted = accent == Accent::American ? 0 : 1;
  if (selected_ == wanted) return true;
  if (espeak_ng_SetVoiceByName(accent == Accent::American ? kAmericanIpaVoice : kBritishIpaVoice) != ENS_OK)
    return false;
  selected_ = wanted;
  return true;
}

QString IpaTranscriber::espeakIpa(const QString& text, Accent accent) {
  if (!ready_ || !select(accent)) return QString();
  const QByteArray utf8 = text.toUtf8();
  const void* position = utf8.constData();
  QStringList clauses;
  while (position) {
    const char* phonemes = espeak_TextToPhonemes(&position, espeakCHARS_UTF8, espeakPHONEMES_IPA);
    const QString clause = phonemes ? QString::fromUtf8(phonemes).trimmed() : QString();
    if (!clause.isEmpty()) clauses.append(clause);
  }
  return clauses.join(u' ');
}

QString IpaTranscriber::transcribe(const QString& entry, Accent accent) {
  const QString raw = espeakIpa(SpeakableText(entry), accent);
  return raw.isEmpty() ? QString() : DictionaryIpa(raw, accent, entry);
}

}  // namespace qm::databuild
