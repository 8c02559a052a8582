/*
 * Turns recognition targets into the text forms that the recogniser and the matching code compare:
 * a vocabulary key without marks or spaces, the words of a sentence, and sentences whose numbers
 * are written out in English. SpellOutNumbers finds each run of number marks and passes it to
 * NumberToWords. NumberToWords checks the sentence's ContextForm to decide how to read the run. It
 * reads it either digit by digit or by its length, through the Ones, Tens and Hundreds lookups.
 */
#include "recognition/TargetText.h"

#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

QString Ones(const QString& digit) {
  static const QHash<QString, QString> kOnes{{u"0"_s, u"zero"_s},  {u"1"_s, u"one"_s}, {u"2"_s, u"two"_s},
                                             {u"3"_s, u"three"_s}, {u"4"_s, u"four"_s}, {u"5"_s, u"five"_s},
                                             {u"6"_s, u"six"_s},   {u"7"_s, u"seven"_s}, {u"8"_s, u"eight"_s},
                                             {u"9"_s, u"nine"_s}};
  return kOnes.value(digit);
}

QString TensLookup(const QString& key) {
  static const QHash<QString, QString> kTens{
      {u"10"_s, u"ten"_s},       {u"11"_s, u"eleven"_s},   {u"12"_s, u"twelve"_s},  {u"13"_s, u"thirteen"_s},
      {u"14"_s, u"fourteen"_s},  {u"15"_s, u"fifteen"_s},  {u"16"_s, u"sixteen"_s}, {u"17"_s, u"seventeen"_s},
      {u"18"_s, u"eighteen"_s},  {u"19"_s, u"nineteen"_s}, {u"20"_s, u"twenty"_s},  {u"30"_s, u"thirty"_s},
      {u"40"_s, u"forty"_s},     {u"50"_s, u"fifty"_s},    {u"60"_s, u"sixty"_s},   {u"70"_s, u"seventy"_s},
      {u"80"_s, u"eighty"_s},    {u"90"_s, u"ninety"_s}};
  return kTens.value(key);
}

// Two digits as words. "42" gives "forty" + " " + "two". For "07" the lookup of "00" finds no
// entry, so only "seven" is left after the trim. "00" gives nothing.
QString Tens(const QString& two) {
  if (two == u"00"_s) return QString();
  bool ok = false;
  const int value = two.toInt(&ok);
  if (ok && value >= 10 && value <= 20) return TensLookup(two);
  const QString second = two.mid(1, 1);
  QString words = TensLookup(two.left(1) + u'0') + u' ';
  if (second != u"0"_s) words += Ones(second);
  return words.trimmed();
}

// "305" gives "three hundred " + Tens("05"), which is "three hundred five". "000" gives nothing.
QString Hundreds(const QString& three) {
  if (three == u"000"_s) return QString();
  return (Ones(three.left(1)) + u" hundred "_s + Tens(three.mid(1, 2))).trimmed();
}

QString ByLength(const QString& number) {
  switch (number.size()) {
    case 0: return QString();
    case 1: return Ones(number);
    case 2: return Tens(number);
    case 3: return Hundreds(number);
    default: break;
  }
  // Past three digits, the last three go to Hundreds and the rest goes to Ones, Tens or Hundreds
  // by its length, so "2500" gives "two thousand and five hundred". A leading part of four or more
  // digits gets no words.
  const QString leading = number.left(number.size() - 3);
  QString lead;
  if (leading.size() == 1) lead = Ones(leading);
  else if (leading.size() == 2) lead = Tens(leading);
  else if (leading.size() == 3) lead = Hundreds(leading);
  return (lead + u" thousand and "_s + Hundreds(number.right(3))).trimmed();
}

// Builds a lower-case key with underscores between words and at both ends, so a keyword matches
// only as a whole word: "Call 110." gives "_call_110_". Dashes are not among the marks, so
// NumberToWords can still find them.
QString ContextForm(QString context) {
  static const QStringList kMarks{u"*"_s, u"."_s, u","_s, u";"_s, u"?"_s, u"!"_s, u"'"_s, u"’"_s, u"—"_s,
                                  u"；"_s, u"，"_s, u"‘"_s, u"\""_s, u"["_s, u"]"_s, u"("_s, u")"_s};
  for (const QString& mark : kMarks) context.replace(mark, u" "_s);
  static const QRegularExpression kSpaces(u" {2,6}"_s);
  context.replace(kSpaces, u" "_s);
  context = u' ' + context.trimmed() + u' ';
  context.replace(u' ', u'_');
  return context.toLower();
}

bool IsNumberMark(QChar c) { return c == u',' || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9'); }

}  // namespace

QString StripForVocabulary(const QString& text) {
  QString result = text;
  for (const QString& mark : {u"*"_s, u"."_s, u","_s, u";"_s, u"?"_s, u"!"_s, u"…"_s, u"'"_s, u"’"_s, u"\""_s,
                              u"-"_s, u"_"_s})
    result.remove(mark);
  result = result.trimmed();
  result.remove(u' ');
  return result.toLower();
}

QStringList SplitWords(const QString& text) {
  QString rest = text.trimmed();
  rest.replace(u'\n', u' ');
  rest += u' ';
  // A leading mark becomes a space at index 0, which the loop below cuts off as an empty word.
  for (QChar mark : {u'.', u',', u';', u'!', u':', u'?', u'"', u'*', u'&', u'-'}) rest.replace(mark, u' ');
  rest.replace(u'’', u'\'');
  // The rest keeps its trailing space, so the last word is cut like the others.
  QStringList words;
  qsizetype space;
  // Example: "Hi, you." becomes "Hi  you  ", which gives "Hi" and "you".
  while ((space = rest.indexOf(u' ')) >= 0) {
    words.append(rest.left(space).trimmed());
    rest = rest.mid(space + 1);
    qsizetype start = 0;
    while (start < rest.size() && rest.at(start).isSpace()) ++start;
    rest = rest.mid(start);
  }
  return words;
}

QString RemoveSpaces(const QString& text) {
  QString result = text;
  result.remove(u' ');
  result.remove(u'　');
  return result;
}

bool ContainsDigit(const QString& text) {
  for (QChar c : text)
    if (c >= u'0' && c <= u'9') return true;
  return false;
}

QString NumberToWords(const QString& context, const QString& numberText) {
  QString number = numberText;
  number.remove(u',');
  number = number.trimmed();
  const QString form = ContextForm(context);
  // The number is read digit by digit when there is any dash in the sentence, when it has a
  // leading zero, or when it comes right after a keyword, as in "_call_110".
  bool digitByDigit = form.contains(u'-') || number.startsWith(u'0');
  for (const QString& word : {u"_number_"_s, u"_num_"_s, u"_no_"_s, u"_call_"_s})
    digitByDigit = digitByDigit || form.contains(word + number);
  if (!digitByDigit) return ByLength(number);
  QString words;
  for (QChar c : number) {
    // "0451" gives "zero,four,five,one,". Dashes are dropped and other marks, such as a full stop,
    // are kept.
    if (c >= u'0' && c <= u'9') words += Ones(QString(c)) + u',';
    else if (c != u'-') words += c;
  }
  return words;
}

QString SpellOutNumbers(const QString& sentence) {
  QString result = sentence;
  const QString scan = sentence + u"   "_s;
  const QString context = sentence.trimmed();
  qsizetype k = 0;
  while (k < scan.size()) {
    if (!IsNumberMark(scan.at(k))) {
      ++k;
      continue;
    }
    qsizetype end = k;
    while (end < scan.size() && IsNumberMark(scan.at(end))) ++end;
    const QString run = scan.mid(k, end - k);
    k = end;
    QString words;
    // "3.25" gives "three point two,five,". Putting "_no_" before the fraction makes its context
    // contain "_no_25", so the fraction is always read digit by digit.
    if (run.indexOf(u'.', 1) > 0) {
      const qsizetype point = run.indexOf(u'.');
      const QString fraction = run.mid(point + 1);
      words = NumberToWords(context, run.left(point)) + u" point "_s + NumberToWords(u"_no_"_s + fraction, fraction);
    } else {
      words = NumberToWords(context, run);
    }
    // Every occurrence of the run's text is replaced. A comma run has no digits left once
    // NumberToWords removes commas, so it replaces every comma in result with nothing.
    result.replace(run, words);
  }
  return result;
}

QStringList SplitToList(const QString& text, const QString& delimiter) {
  QString joined = text;
  // Each delimiter becomes a blank line, so "a|b||c" split on "|" gives "a", "b" and "c".
  if (!delimiter.isEmpty()) joined.replace(delimiter, u"\n\n"_s);
  static const QRegularExpression kLineEnd(u"\r\n|\n|\r"_s);
  QStringList pieces;
  for (const QString& line : joined.split(kLineEnd)) {
    const QString piece = line.trimmed();
    if (!piece.isEmpty()) pieces.append(piece);
  }
  return pieces;
}

}  // namespace qm
