/*
 * Builds the keys and key bytes that the stores are searched by, and keeps the apostrophe rule in
 * one place. Each key maker combines lower-casing and trimming with StoreApostrophes, so a key
 * made when writing matches one made when reading. Sentence keys and IsSentence work on the
 * pupil's English sentences.
 */
#include "lexicon/LexiconKeys.h"

#include <QStringList>

#include "platform/StringOps.h"
#include "platform/TextCodec.h"

namespace qm {

QString StoreApostrophes(QString text) { return text.replace(u'\'', u'*'); }

QString RestoreApostrophes(QString text) { return text.replace(u'*', u'\''); }

QString RestoreSentenceApostrophes(QString text) {
  text.replace(u'*', u'\'');
  return text.replace(u'#', u'\'');
}

QString MakeWordKey(const QString& word) { return StoreApostrophes(word.toLower().trimmed()); }

QString MakeLowerWordKey(const QString& word) { return word.toLower().trimmed(); }

QString MakeDictionaryKey(const QString& word) { return StoreApostrophes(word.trimmed()); }

QString MakePronunciationKey(const QString& word) { return StoreApostrophes(word); }

QString MakeSentenceKey(const QString& sentence) {
  // "*" is in the table because stored text writes apostrophes as "*", so a stored sentence and a
  // freshly typed one give the same key. The trailing null ends the scan.
  static constexpr char16_t kSeparators[] = u"*.,;?!'\u2019\u2014\uFF1B\uFF0C\u2018\"[]()";
  QString key = sentence;
  for (QChar& c : key) {
    for (const char16_t* s = kSeparators; *s; ++s) {
      if (c.unicode() == *s) {
        c = u' ';
        break;
      }
    }
  }
  // "Hi, Tom" becomes "Hi  Tom" after the comma turns into a space, and the two-space pass makes
  // it "Hi Tom".
  for (int run = 6; run >= 2; --run) ReplaceAll(key, QString(run, u' '), u" ");
  key = key.trimmed();
  key = u' ' + key + u' ';
  key.replace(u' ', u'_');
  return key.toLower();
}

QByteArray TextKeyBytes(const QString& key) { return Cp936Encode(key); }

QByteArray BlobKeyBytes(const QString& key) { return key.toUtf8(); }

bool IsSentence(const QString& text, int minimumWords) {
  const QString trimmed = text.trimmed();
  if (trimmed.size() < 3) return false;
  const QChar first = trimmed.front();
  // Only ASCII capitals pass, so a sentence that opens with a digit or a quote mark is refused.
  if (first < u'A' || first > u'Z') return false;
  const QChar last = trimmed.back();
  if (last != u'.' && last != u'!' && last != u'?') return false;
  return trimmed.split(u' ', Qt::SkipEmptyParts).size() >= minimumWords;
}

}  // namespace qm
