#pragma once
// Small subtitle files for tests, built line by line.

#include <QString>
#include <QStringList>

namespace qm::test {

// English text of exactly n bytes.
inline QString EnglishOfBytes(int n) {
  QString text;
  for (int i = 0; i < n; ++i) text += (i % 6 == 5) ? u' ' : u'e';
  if (n > 0) text[n - 1] = u'e';  // no trailing space to be trimmed away
  return text;
}

// Common Chinese characters of exactly n bytes in the code page (an odd n
// ends with an ASCII "!").
inline QString ChineseOfBytes(int n) {
  QString text(n / 2, u'中');
  if (n % 2) text += u'!';
  return text;
}

// "H:MM:SS.CC" of an ASS event, or "HH:MM:SS,mmm" of SRT, for whole seconds.
inline QString AssTime(int seconds) {
  return QStringLiteral("%1:%2:%3.00")
      .arg(seconds / 3600)
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
inline QString SrtTime(int seconds) {
  return QStringLiteral("%1:%2:%3,000")
      .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

inline QString SrtTimeLine(int second) { return SrtTime(second) + QStringLiteral(" --> ") + SrtTime(second + 1); }

// One ASS event from second to second + 1 with the usual margin group.
inline QString AssEvent(int second, const QString& text) {
  return QStringLiteral("Dialogue: 0,%1,%2,Default,,0000,0000,0000,,%3")
      .arg(AssTime(second), AssTime(second + 1), text);
}

inline QString Bilingual(const QString& english, const QString& chinese) {
  return english + QStringLiteral("\\N") + chinese;
}

// Lines joined with CRLF, as subtitle files usually come.
inline QString JoinLines(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }

}  // namespace qm::test
