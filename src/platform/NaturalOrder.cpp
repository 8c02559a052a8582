/*
 * Orders names the way a reader expects. Chinese numerals that count a grade, unit, lesson or
 * similar are rewritten as Arabic digits, and a Chinese collator in numeric mode compares the
 * rewritten keys. NaturalNameLess is the entry point; NaturalSortKey builds each key, and
 * ChineseNumeralValue gives the value of a run of numerals.
 */
#include "platform/NaturalOrder.h"

#include <QCollator>
#include <QLocale>

namespace qm {
namespace {

int DigitOf(QChar c) {
  // Each digit's index in the array is its value; 〇 and 两 are other forms of zero and two.
  static constexpr char16_t kDigits[] = u"零一二三四五六七八九";
  if (c == u'〇') return 0;
  if (c == u'两') return 2;
  for (int d = 0; d < 10; ++d)
    if (c == kDigits[d]) return d;
  return -1;
}

int UnitOf(QChar c) {
  if (c == u'十') return 10;
  if (c == u'百') return 100;
  if (c == u'千') return 1000;
  return 0;
}

bool IsNumeral(QChar c) { return DigitOf(c) >= 0 || UnitOf(c) > 0; }

// What a counting numeral stands before.
bool CountsBefore(QStringView rest) {
  static const char16_t* const kCounted[] = {u"年级", u"单元", u"课", u"册", u"集", u"章", u"节", u"部分"};
  for (const char16_t* counted : kCounted)
    if (rest.startsWith(QStringView(counted))) return true;
  return false;
}

}  // namespace

// For 一百零五, 一 waits, 百 adds 100, 零 waits as 0 and 五 is added at the end, giving 105; 三十五 gives 35
// and 十二 gives 12.
int ChineseNumeralValue(QStringView numerals) {
  if (numerals.isEmpty()) return -1;
  int total = 0;
  int digit = -1;  // the digit waiting for its unit
  for (QChar c : numerals) {
    if (const int d = DigitOf(c); d >= 0) {
      digit = d;
    } else if (const int unit = UnitOf(c); unit > 0) {
      // A unit with no digit before it, or with 零 before it, counts once.
      total += (digit <= 0 ? 1 : digit) * unit;  // "十" alone is ten
      digit = -1;
    } else {
      return -1;
    }
  }
  return total + (digit > 0 ? digit : 0);
}

QString NaturalSortKey(const QString& name) {
  QString key;
  key.reserve(name.size());
  for (qsizetype i = 0; i < name.size();) {
    if (!IsNumeral(name[i])) {
      key.append(name[i++]);
      continue;
    }
    qsizetype end = i;
    while (end < name.size() && IsNumeral(name[end])) ++end;
    const QStringView run = QStringView(name).mid(i, end - i);
    // A run is converted only after 第 or before a counted word: 第十二课 becomes 第12课 and 三年级 becomes
    // 3年级, while the 一 of 一起 stays as written.
    const bool counting = (i > 0 && name[i - 1] == u'第') || CountsBefore(QStringView(name).mid(end));
    const int value = counting ? ChineseNumeralValue(run) : -1;
    if (value >= 0)
      key.append(QString::number(value));
    else
      key.append(run);
    i = end;
  }
  return key;
}

bool NaturalNameLess(const QString& a, const QString& b) {
  static const QCollator collator = [] {
    QCollator c(QLocale(QLocale::Chinese, QLocale::China));
    c.setNumericMode(true);  // "Lesson 2" before "Lesson 10"
    return c;
  }();
  // The collator is built once; because numeric mode is on, 第2课 sorts before 第12课 once both names
  // are turned into keys.
  return collator.compare(NaturalSortKey(a), NaturalSortKey(b)) < 0;
}

}  // namespace qm
