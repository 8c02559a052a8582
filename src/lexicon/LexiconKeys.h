#pragma once
// How the reference and user stores are keyed, and the small text rules that
// go with the keys. The data builder makes its keys with these same functions
// so that a key is stored exactly as it is looked up.
//
// Stored English text never holds an apostrophe: it is written as "*" (and in
// sentence texts also as "#").
//
// Key bytes: stores that are read as text (meanings, phonetics, relations,
// translations, dialogue replies, the dictionary, the sentence search and the
// user stores) compare CP936 bytes; stores that are read for a recording or a
// picture (pronunciations, letters, word pictures, image stores, sentence
// audio) compare the key's UTF-8 bytes. For plain English keys the two agree.

#include <QByteArray>
#include <QString>

namespace qm {

// Every "'" written as "*".
QString StoreApostrophes(QString text);
// Every "*" turned back into "'".
QString RestoreApostrophes(QString text);
// Every "*" and "#" turned back into "'" (stored sentence texts).
QString RestoreSentenceApostrophes(QString text);

// Meaning and detail stores: lower-cased, trimmed, "'" as "*".
QString MakeWordKey(const QString& word);
// Phonetics and relation stores: lower-cased and trimmed, the apostrophe kept.
QString MakeLowerWordKey(const QString& word);
// The local dictionary: trimmed, "'" as "*", the case unchanged.
QString MakeDictionaryKey(const QString& word);
// The recorded pronunciations (US.data, UK.data): "'" as "*", case and
// spaces unchanged.
QString MakePronunciationKey(const QString& word);

// The key of an English sentence: the punctuation * . , ; ? ! ' ’ — ； ， ‘ " [ ] ( )
// becomes spaces, runs of spaces shrink (6, 5, 4, 3, then 2 spaces to one, in
// that order), the ends are trimmed, one space goes before and after, spaces
// become "_", and the whole is lower-cased. "Hello, Tom!" gives "_hello_tom_".
// A word w occurs in a sentence exactly when the sentence key holds "_w_".
QString MakeSentenceKey(const QString& sentence);

// The bytes a key is compared as in the two kinds of store.
QByteArray TextKeyBytes(const QString& key);  // CP936
QByteArray BlobKeyBytes(const QString& key);  // UTF-8

// A sentence for the pupil: after trimming, at least 3 characters, a capital
// A to Z first, ".", "!" or "?" last, and at least minimumWords words between
// spaces.
bool IsSentence(const QString& text, int minimumWords);

}  // namespace qm
