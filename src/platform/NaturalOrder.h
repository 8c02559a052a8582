#pragma once
// The order in which a family expects names of lessons and folders: numbers
// by their value ("Unit 2" before "Unit 10"), and Chinese numerals that
// count something (第二课, 第十二单元, 三年级) by theirs, so that 第一课,
// 第二课 … 第十课 come in lesson order whatever mix of digits and numerals
// the names use.

#include <QString>
#include <QStringView>

namespace qm {

// The value of a run of Chinese numerals ("十二" 12, "二十" 20, "一百零五"
// 105, "两" 2); -1 when the text is not one.
int ChineseNumeralValue(QStringView numerals);

// The name with each counting Chinese numeral (after "第", or before 年级,
// 单元, 课, 册, 集, 章, 节, 部分) written in digits; the key the order uses.
QString NaturalSortKey(const QString& name);

// True when a comes before b: by NaturalSortKey, numbers by value, other
// text by the Chinese collation.
bool NaturalNameLess(const QString& a, const QString& b);

}  // namespace qm
