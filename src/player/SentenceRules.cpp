/*
 * Turns the loop's ribbon combo texts into values (speed rate, pause mode, plays per sentence) and
 * derives pause lengths from them. It also builds the lesson text and desktop subtitle text from a
 * play script and finds line and highlight ranges in that text. It maps a text selection back to a
 * run of script lines and names media subtitle tracks. All are free functions with no shared
 * state.
 */
#include "player/SentenceRules.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <utility>

#include "script/PlayScript.h"
#include "script/SubtitleText.h"

namespace qm {

// An item not in the table, such as an empty one, gives the normal rate 1.0.
float RateOfSpeedItem(const QString& item) {
  static const std::pair<const char16_t*, float> kRates[] = {
      {u"快速3", 1.5f}, {u"快速2", 1.3f}, {u"快速1", 1.1f}, {u"正常", 1.0f}, {u"慢速1", 0.9f},
      {u"慢速2", 0.8f}, {u"慢速3", 0.7f}, {u"慢速4", 0.6f}, {u"慢速5", 0.5f},
  };
  for (const auto& [text, rate] : kRates)
    if (item == QStringView(text)) return rate;
  return 1.0f;
}

// Modes are numbered from 1 in list order, which is the numbering PauseLengthFor switches on; an
// unknown item gives 1, no pause.
int PauseModeOfItem(const QString& item) {
  static const char16_t* const kItems[] = {
      u"句间不停顿", u"停顿1倍对白时长", u"停顿2倍对白时长", u"停顿3倍对白时长", u"停顿1秒",
      u"停顿3秒", u"停顿6秒", u"停顿1倍对白时长+3秒", u"停顿1倍对白时长+6秒",
  };
  for (int i = 0; i < int(std::size(kItems)); ++i)
    if (item == QStringView(kItems[i])) return i + 1;
  return 1;
}

// For example, mode 8 with a 2000 ms line gives 5000 ms; any mode outside 2 to 9 gives 0.
int PauseLengthFor(int pauseMode, int lineMs) {
  switch (pauseMode) {
    case 2: return lineMs;
    case 3: return 2 * lineMs;
    case 4: return 3 * lineMs;
    case 5: return 1000;
    case 6: return 3000;
    case 7: return 6000;
    case 8: return lineMs + 3000;
    case 9: return lineMs + 6000;
    default: return 0;
  }
}

// "20次" gives 20; text that is not a number, or a number below 1, gives 1.
int PlaysOfItem(const QString& item) {
  QString number = item;
  number.remove(u'次');
  bool ok = false;
  const int plays = number.trimmed().toInt(&ok);
  return ok && plays >= 1 ? plays : 1;
}

// Any value other than 2 or 3 falls back to 1, bilingual.
int EffectiveTextMode(int textMode) { return textMode == 2 || textMode == 3 ? textMode : 1; }

QString LessonText(const PlayScript& script, int textMode) {
  const int mode = EffectiveTextMode(textMode);
  QString text;
  for (int i = 0; i < script.count(); ++i) {
    if (mode != 3) text += script.fgnText(i) + u'\n';
    if (mode != 2) text += script.chnText(i) + u'\n';
  }
  return text;
}

// Any languages value other than "Eng" or "Chn" gives both lines.
QString DesktopSubtitleText(const QString& english, const QString& chinese, const QString& languages) {
  if (languages == u"Eng") return english + u'\n';
  if (languages == u"Chn") return chinese + u'\n';
  return english + u'\n' + chinese + u'\n';
}

QString SpokenChineseText(const QString& chinese) {
  QString spoken = chinese;
  spoken.replace(u' ', u'。');
  spoken.replace(u'\u3000', u'。');
  return spoken;
}

// Walks newlines to the index-th line; the range excludes the newline. For "a\nbc\n" and index 1,
// the range is {2, 4}; a negative index or one past the last line gives an empty range.
TextRange TextLineRange(const QString& text, int index) {
  if (index < 0) return {};
  qsizetype start = 0;
  for (int line = 0; line < index; ++line) {
    const qsizetype br = text.indexOf(u'\n', start);
    if (br < 0) return {};
    start = br + 1;
  }
  if (start >= text.size()) return {};
  qsizetype end = text.indexOf(u'\n', start);
  if (end < 0) end = text.size();
  return {int(start), int(end)};
}

// The search starts after the previous highlight so a repeated sentence moves on to its next
// occurrence, then wraps to the start; an empty needle or no match gives an empty range.
TextRange FindHighlight(const QString& text, const QString& needle, TextRange previous) {
  if (needle.isEmpty()) return {};
  const qsizetype from = std::clamp<qsizetype>(previous.end, 0, text.size());
  qsizetype at = text.indexOf(needle, from);
  if (at < 0) at = text.indexOf(needle);
  if (at < 0) return {};
  return {int(at), int(at + needle.size())};
}

QStringList EnglishLinesOf(const QString& selection, const CommonHanZiList& commonHanZi) {
  QString text = selection;
  text.replace(u'\u2029', u'\n');  // paragraph separators of a rich-text selection
  text.remove(u'\r');
  QStringList kept;
  for (const QString& line : text.split(u'\n')) {
    const QString trimmed = line.trimmed();
    if (IsForeignText(trimmed, commonHanZi)) kept.append(trimmed);
  }
  return kept;
}

// Lines are matched as substrings of consecutive foreign texts, so partly selected lines still
// match; the result is the first script index, or -1.
int FindPassageStart(const PlayScript& script, const QStringList& lines) {
  if (lines.isEmpty()) return -1;
  const int n = script.count();
  for (int j = 0; j + int(lines.size()) <= n; ++j) {
    bool matches = true;
    for (int k = 0; k < int(lines.size()) && matches; ++k)
      matches = script.fgnText(j + k).contains(lines[k]);
    if (matches) return j;
  }
  return -1;
}

// "Track 2 [eng]" becomes "字幕 2 [eng]"; "Disable" in any case becomes "关闭".
QString MediaSubtitleCaption(const QString& name, int number) {
  const QString trimmed = name.trimmed();
  if (trimmed.compare(QLatin1String("Disable"), Qt::CaseInsensitive) == 0) return QStringLiteral("关闭");
  if (trimmed.isEmpty()) return QStringLiteral("字幕 %1").arg(number);
  static const QRegularExpression track(QStringLiteral("^Track\\s*(\\d+)(.*)$"),
                                        QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = track.match(trimmed);
  if (match.hasMatch()) return QStringLiteral("字幕 ") + match.captured(1) + match.captured(2);
  return trimmed;
}

}  // namespace qm
