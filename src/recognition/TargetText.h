#pragma once
// The text forms of a recognition target: the vocabulary form, the words of
// a sentence and numbers written out as English words.

#include <QString>
#include <QStringList>

namespace qm {

// Marks, spaces and case removed: "Ice-cream, please!" → "icecreamplease".
QString StripForVocabulary(const QString& text);
// The words of a text; the first one is empty when the text began with a mark.
QStringList SplitWords(const QString& text);
// Without spaces and full-width spaces.
QString RemoveSpaces(const QString& text);
bool ContainsDigit(const QString& text);
// Every run of digits, commas, dashes and full stops replaced by its words.
QString SpellOutNumbers(const QString& sentence);
// One number as words; read digit by digit after "call", "no", "num",
// "number", in a sentence with a dash and when it begins with 0.
QString NumberToWords(const QString& context, const QString& number);
// The pieces of a text between delimiters (and line ends), trimmed, the
// empty ones left out.
QStringList SplitToList(const QString& text, const QString& delimiter);

}  // namespace qm
