/*
 * Text rules shared by the subtitle readers and writers: a language test and a credit test on a
 * line, cleaning of Chinese and English texts, removal of "{...}" override tags, and repair of
 * malformed ASS/SSA event lines. Every function works on a copy and returns a new value. The only
 * kept state is the credit test's first-character table, built once on the first call.
 */
#include "script/SubtitleText.h"

#include <bitset>
#include <initializer_list>

#include "platform/StringOps.h"
#include "script/CommonHanZiList.h"

namespace qm {
namespace {

// Replacements run in list order on the same string, so a later pattern sees the result of the
// earlier ones.
void ReplaceEach(QString& text, std::initializer_list<const char16_t*> from, QStringView to) {
  for (const char16_t* f : from) ReplaceAll(text, f, to);
}

}  // namespace

bool IsForeignText(QStringView text, const CommonHanZiList& commonHanZi) {
  QString cleaned = text.toString();
  cleaned.remove(u'\n');
  cleaned.remove(u'\t');
  cleaned = cleaned.trimmed();
  // Blank text is not foreign, so an empty or whitespace-only line is never taken as the English
  // half.
  if (cleaned.isEmpty()) return false;
  return !commonHanZi.containsAnyEntry(cleaned);
}

bool IsForeignSubtitleLine(QStringView line, const CommonHanZiList& commonHanZi) {
  if (!line.contains(u'{')) return IsForeignText(line, commonHanZi);
  return IsForeignText(StripBraceTags(line), commonHanZi);
}

bool IsCreditLine(QStringView text) {
  const QStringView t = text.trimmed();
  // A line wholly in square or round brackets, such as "[Music]" or "(laughs)", counts as a credit
  // at once.
  if (t.startsWith(u'[') && t.endsWith(u']')) return true;
  if (t.startsWith(u'(') && t.endsWith(u')')) return true;
  static const char16_t* const kMarkers[] = {
      u"yyets",  u"人人影视", u"字幕组", u"zimuzu",   u"仅供学习",   u"字幕", u"翻译:",
      u"校对:",  u"商业用途", u"时间轴：", u"校对监制：", u"http:", u"www.", u".com",
      u"m -",    u"\\h\\h",
  };
  // One pass over the text, trying only the markers that begin with the
  // character at hand.
  static const std::bitset<0x10000> kFirstCharacters = [] {
    std::bitset<0x10000> first;
    for (const char16_t* marker : kMarkers) first.set(marker[0]);
    first.set(u'm');
    return first;
  }();
  for (qsizetype i = 0; i < t.size(); ++i) {
    const char16_t c = t[i].unicode();
    // Every UTF-16 code unit is below 0x10000, so test() stays in range for any character.
    if (!kFirstCharacters.test(c)) continue;
    const QStringView rest = t.mid(i);
    if (c == u'm' && rest.size() >= 3 && rest[1] == u' ' && rest[2] >= u'0' && rest[2] <= u'9')
      return true;  // "m 0" to "m 9": the start of a vector drawing
    for (const char16_t* marker : kMarkers)
      if (marker[0] == c && rest.startsWith(QStringView(marker))) return true;
  }
  return false;
}

QString CleanChineseText(QStringView text) {
  QString t = text.trimmed().toString();
  // Each pattern becomes one space and nothing is trimmed afterwards, so "<i>Hi</i>" gives " Hi ".
  ReplaceEach(t, {u"—", u"<i>", u"</i>", u"0000,,", u"0000,", u"\\N", u"{\\r}"}, u" ");
  return t;
}

QString CleanForeignText(QStringView text) {
  QString t = CleanChineseText(text);
  // Full-width punctuation, one character for one.
  for (QChar& c : t) {
    switch (c.unicode()) {
      case u'。': c = u'.'; break;
      case u'？': c = u'?'; break;
      case u'！': c = u'!'; break;
      case u'，': c = u','; break;
      case u'；': c = u';'; break;
      case u'“': case u'”': c = u'"'; break;
      case u'’': case u'‘': c = u'\''; break;
      case u'（': c = u'('; break;
      case u'）': c = u')'; break;
      default: break;
    }
  }
  return t;
}

QString StripBraceTags(QStringView text) {
  QString t = text.toString();
  for (;;) {
    const qsizetype open = t.indexOf(u'{');
    if (open < 0) break;
    // With a "{" but no "}" after it, the rest of the text is left as it is, tag text included.
    const qsizetype close = t.indexOf(u'}', open + 1);
    if (close < 0) break;
    // The group from the first "{" to the next "}"; a stray "}" in front of
    // it is text and stays.
    const QString group = t.mid(open, close - open + 1);
    RemoveAll(t, group);
  }
  return t;
}

QString NormaliseDialogueLine(QStringView line) {
  QString t = line.toString();
  RemoveAll(t, u"Marked=");
  RemoveAll(t, u"!Effect,");
  ReplaceAll(t, u"0000,0000,0010", u"0000,0000,0000");
  ReplaceEach(t, {u",0,0,0,", u",00,00,00,", u",000,000,000,"}, u",0000,0000,0000,");
  ReplaceAll(t, u"Default,,", u"Default,");
  ReplaceAll(t, u"default,,", u"default,");
  ReplaceEach(t, {u"Dialogue:,", u"Dialogue::", u"Dialogue:.", u"Dialogue:'"}, u"Dialogue:");
  ReplaceEach(t, {u"Dialogue: ,", u"Dialogue: :", u"Dialogue: .", u"Dialogue: '"}, u"Dialogue: ");
  // A Layer field is added where the start time follows "Dialogue: " directly: "Dialogue:
  // 2:00:01.00,..." becomes "Dialogue: 0,2:00:01.00,...", for start hours 0 to 4.
  static const char16_t* const kLayerless[][2] = {
      {u"Dialogue: 0:", u"Dialogue: 0,0:"}, {u"Dialogue: 1:", u"Dialogue: 0,1:"},
      {u"Dialogue: 2:", u"Dialogue: 0,2:"}, {u"Dialogue: 3:", u"Dialogue: 0,3:"},
      {u"Dialogue: 4:", u"Dialogue: 0,4:"},
  };
  for (const auto& pair : kLayerless) ReplaceAll(t, pair[0], pair[1]);
  // An empty Effect field is added after the three margins, so "...,0000,0000,0000,Hello" becomes
  // "...,0000,0000,0000,,Hello". A line that already has the double comma is left alone.
  if (IndexOf(t, u"0000,0000,0000,") > 0 && !Contains(t, u"0000,0000,0000,,"))
    ReplaceAll(t, u"0000,0000,0000,", u"0000,0000,0000,,");
  return t;
}

}  // namespace qm
