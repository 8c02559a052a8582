#pragma once
// Number conversions of stored texts, with the forgiving rules of the C
// runtime: leading white space is skipped, the leading number is taken and
// anything after it is ignored; no number at all gives 0.

#include <QStringView>

namespace qm {

// Optional sign and the leading decimal digits; clamped to the int range.
int LeadingInt(QStringView text);

// Optional sign, digits, a fraction and an exponent; the C locale's point.
double LeadingDouble(QStringView text);

}  // namespace qm
