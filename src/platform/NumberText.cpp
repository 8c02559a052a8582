#include "platform/NumberText.h"

#include <QByteArray>

#include <climits>

namespace qm {
namespace {

qsizetype SkipSpace(QStringView text, qsizetype i) {
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' ||
                             text[i] == u'\r' || text[i] == u'\v' || text[i] == u'\f'))
    ++i;
  return i;
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

int LeadingInt(QStringView text) {
  qsizetype i = SkipSpace(text, 0);
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  long long value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10 + (text[i].unicode() - u'0');
    // Capping at INT_MAX + 1 stops the long long from overflowing on long digit runs, yet lets
    // "-2147483648" reach INT_MIN exactly; "99999999999" ends as INT_MAX.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

double LeadingDouble(QStringView text) {
  qsizetype i = SkipSpace(text, 0);
  const qsizetype start = i;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  qsizetype digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == u'.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  // A lone sign or point, such as "+" or "-.", has no digit and gives 0 before any exponent is
  // considered.
  if (digits == 0) return 0.0;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    qsizetype j = i + 1;
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) ++j;
    // The exponent joins the number only when a digit follows it, so "3e" and "3e+" both parse as
    // 3.
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  bool ok = false;
  const double value = text.mid(start, i - start).toLatin1().toDouble(&ok);
  return ok ? value : 0.0;
}

}  // namespace qm
