// Shapes that subtitle files from fansub sites and old Western editors come
// in: ASS styles named like credits, bilingual SRT files that split each line
// into a Chinese and an English cue with the same times, and 8-bit files in a
// Western code page beside the pupil's own GBK files.

#include <gtest/gtest.h>

#include <vector>

#include "ScriptLines.h"

namespace qm::test {
namespace {

using namespace Qt::StringLiterals;

// One subtitle file for a shape test: the name that labels a failing case, the file name whose
// extension picks the reader, the raw bytes written under that name, and the lines the load is
// expected to give in order.
struct ShapeCase {
  const char* name;
  QString fileName;
  QByteArray bytes;
  std::vector<Line> expected;
};

// Each case gets a fresh TestProgramFolder, so a file or converted copy left by one case cannot
// feed the next; the case name is streamed into the failure message, since one test runs several
// cases.
void ExpectLines(const std::vector<ShapeCase>& cases) {
  for (const ShapeCase& c : cases) {
    TestProgramFolder folder;
    EXPECT_EQ(LinesOf(LoadFile(folder, c.fileName, c.bytes)), c.expected) << c.name;
  }
}

// ASS header plus the given events, encoded in CP936, the code page the program's own files use.
QByteArray AssFile(const QStringList& events) { return Cp936(JoinLines(AssHeader() + events, u"\r\n"_s)); }
QByteArray SrtFile(const QStringList& lines) { return Cp936(JoinLines(lines, u"\r\n"_s)); }

// An event as fansub editors write it: a style of its own, an empty name and
// margins of 0.
QString StyledEvent(int start, int end, const QString& style, const QString& text, const QString& name = {}) {
  // Fields in order: layer 0, start, end, style, name, three margins of 0, an empty effect and the
  // text; the name defaults to empty, so ",%4," gives ",," when no name is passed.
  return u"Dialogue: 0,%1,%2,%3,%4,0,0,0,,%5"_s.arg(AssTime(start), AssTime(end), style, name, text);
}

// Style and name fields carry credit-like words here, yet only the text decides whether an event
// is dropped.
TEST(FansubShapesTest, AssStylesAndNamesNeverMakeAnEventACredit) {
  const QString chineseStyle = u"译文字幕"_s;
  const QString englishStyle = u"原文字幕"_s;

  // Chinese and English events of their own styles with equal times; a third
  // of them paired is enough for the pairs to be joined.
  QStringList pairedEvents;
  std::vector<Line> pairedLines;
  // Seven pairs, 3000 apart and 2500 long, so neighbouring pairs never overlap; the Chinese event
  // is written before the English one to show order does not matter.
  for (int k = 0; k < 7; ++k) {
    const int start = 10000 + k * 3000;
    const QString english = u"This is English line number %1"_s.arg(k);
    const QString chinese = u"这是第%1句中文"_s.arg(k);
    pairedEvents << StyledEvent(start, start + 2500, chineseStyle, chinese)
                 << StyledEvent(start, start + 2500, englishStyle, english);
    // Expected: English in fgn and Chinese in chn, whichever event carried which.
    pairedLines.push_back({start, start + 2500, english, chinese});
  }
  // Starts at 40000, after the last pair ends (k = 6: 28000 to 30500); no expected list holds it,
  // so its credit-like text must drop it.
  const QString creditEvent = StyledEvent(40000, 42000, chineseStyle, u"本字幕仅供学习交流 翻译:小明 校对:小红"_s);

  // Expectations: a {\r原文字幕} reset after \N marks the English half of one event; override tags
  // such as {\an8} are stripped; an English-styled event alone gets an empty Chinese half; credit
  // text, a web address or a {\p1} drawing removes the whole event, even with a real style.
  const std::vector<ShapeCase> cases = {
      {"one event a line, the English behind a reset to the English style", u"fansub.ass"_s,
       AssFile({StyledEvent(84950, 86430, chineseStyle, u"我在哪\\N{\\r原文字幕}Where am I?"_s),
                StyledEvent(112320, 115020, chineseStyle, u"你干嘛\\N{\\r原文字幕}Hey! What the hell?"_s),
                StyledEvent(118000, 119000, englishStyle, u"{\\an8}Saved your life."_s)}),
       {{84950, 86430, u"Where am I?"_s, u"我在哪"_s},
        {112320, 115020, u"Hey! What the hell?"_s, u"你干嘛"_s},
        {118000, 119000, u"Saved your life."_s, u""_s}}},
      {"credits in the text are still dropped", u"fansub.ass"_s,
       AssFile({StyledEvent(1000, 2000, chineseStyle, u"字幕组出品\\NSubtitles by the team"_s),
                StyledEvent(2000, 3000, chineseStyle, u"翻译:小明\\NTranslated by Xiaoming"_s),
                StyledEvent(3000, 4000, englishStyle, u"Visit www.example.org"_s),
                StyledEvent(4000, 5000, englishStyle, u"{\\p1}m 0 0 l 100 0 100 100{\\p0}"_s),
                StyledEvent(5000, 6000, chineseStyle, u"早上好\\NGood morning"_s)}),
       {{5000, 6000, u"Good morning"_s, u"早上好"_s}}},
      {"a name that looks like a credit is no text", u"fansub.ass"_s,
       AssFile({StyledEvent(1000, 2000, u"Default"_s, u"你好\\NHello there"_s, u"字幕组"_s),
                StyledEvent(2000, 3000, u"Default"_s, u"Good morning"_s, u"www.example.com"_s)}),
       {{1000, 2000, u"Hello there"_s, u"你好"_s}, {2000, 3000, u"Good morning"_s, u""_s}}},
      {"Chinese and English events of the two styles are joined", u"fansub.ass"_s,
       AssFile(pairedEvents + QStringList{creditEvent}), pairedLines},
      {"the program's own file keeps its events apart, the English of the English style", u"lesson.mysub"_s,
       AssFile(pairedEvents + QStringList{creditEvent}),
       [&] {
         // For a .mysub file the same events are not paired: each English-style event gives its
         // own line with empty Chinese, and neither the Chinese events nor the credit appear.
         std::vector<Line> lines;
         for (const Line& l : pairedLines) lines.push_back({l.start, l.end, l.fgn, u""_s});
         return lines;
       }()},
  };
  // Runs every case above, each in its own folder.
  ExpectLines(cases);
}

// Two cues are joined only when start and end both match and one is Chinese, the other English, in
// either order.
TEST(FansubShapesTest, SrtCuesSplitByLanguageAreJoined) {
  // Expectations: position and font tags are stripped; a cue's lines are joined with a space; a
  // Chinese-only cue gives no line; two English cues with equal times stay apart; a Chinese cue
  // beside a cue that already has both languages, or a credit beside an English cue, is not joined
  // and drops out.
  const std::vector<ShapeCase> cases = {
      {"Chinese raised to the top, then the English with the same times", u"split.srt"_s,
       SrtFile(SrtBlock(1, 1000, 3000, {u"{\\an8}你好，朋友"_s}) +
               SrtBlock(2, 1000, 3000, {u"Hello there, friend"_s}) +
               SrtBlock(3, 4000, 6000, {u"{\\an8}{\\fs14}图书馆在哪里？"_s, u"{\\an8}就在那边"_s}) +
               SrtBlock(4, 4000, 6000, {u"Where is the library?"_s, u"It is over there."_s})),
       {{1000, 3000, u"Hello there, friend"_s, u"你好，朋友"_s},
        {4000, 6000, u"Where is the library? It is over there."_s, u"图书馆在哪里？ 就在那边"_s}}},
      {"English first, then the Chinese", u"split.srt"_s,
       SrtFile(SrtBlock(1, 1000, 3000, {u"{\\an2}Good morning, class."_s}) +
               SrtBlock(2, 1000, 3000, {u"{\\an8}同学们早上好"_s})),
       {{1000, 3000, u"Good morning, class."_s, u"同学们早上好"_s}}},
      {"single-language cues stay as they were", u"split.srt"_s,
       SrtFile(SrtBlock(1, 1000, 2000, {u"{\\an8}只有中文"_s}) + SrtBlock(2, 2000, 3000, {u"Only English here"_s}) +
               SrtBlock(3, 3000, 4000, {u"{\\an8}下一句"_s}) + SrtBlock(4, 3500, 4000, {u"Not the same start"_s}) +
               SrtBlock(5, 5000, 6000, {u"Two people talk"_s}) + SrtBlock(6, 5000, 6000, {u"at the same time"_s})),
       {{2000, 3000, u"Only English here"_s, u""_s},
        {3500, 4000, u"Not the same start"_s, u""_s},
        {5000, 6000, u"Two people talk"_s, u""_s},
        {5000, 6000, u"at the same time"_s, u""_s}}},
      {"a note beside a bilingual cue and a credit beside an English one stay apart", u"split.srt"_s,
       SrtFile(SrtBlock(1, 1000, 3000, {u"我们来甜蜜蜜"_s, u"{\\fn微软雅黑\\fs14}Let's have some fun."_s}) +
               SrtBlock(2, 1000, 3000, {u"{\\an3\\fs16}这是个谐音"_s}) +
               SrtBlock(3, 4000, 5000, {u"{\\an8}本字幕由字幕组翻译"_s}) +
               SrtBlock(4, 4000, 5000, {u"The story begins."_s})),
       {{1000, 3000, u"Let's have some fun."_s, u"我们来甜蜜蜜"_s}, {4000, 5000, u"The story begins."_s, u""_s}}},
      {"pairs follow each other, each with its own times", u"split.srt"_s,
       SrtFile(SrtBlock(1, 1000, 2000, {u"{\\an8}一二三"_s}) + SrtBlock(2, 1000, 2000, {u"One two three"_s}) +
               SrtBlock(3, 2000, 3000, {u"Four five six"_s}) + SrtBlock(4, 2000, 3000, {u"{\\an8}四五六"_s}) +
               SrtBlock(5, 3000, 4000, {u"{\\an8}七八九"_s}) + SrtBlock(6, 3000, 4000, {u"Seven eight nine"_s})),
       {{1000, 2000, u"One two three"_s, u"一二三"_s},
        {2000, 3000, u"Four five six"_s, u"四五六"_s},
        {3000, 4000, u"Seven eight nine"_s, u"七八九"_s}}},
  };
  // Runs every split-cue case, each in a fresh folder.
  ExpectLines(cases);
}

// Text in Windows-1252: Latin-1 for what Latin-1 has, the code page's own
// bytes for the quote marks, the ellipsis and the ligature.
QByteArray Cp1252(const QString& text) {
  // Byte-per-character encoder, so out.size() always equals text.size().
  QByteArray out;
  for (QChar c : text) {
    // These six characters lie above U+00FF, so Latin-1 cannot hold them; each goes to its
    // Windows-1252 byte.
    switch (c.unicode()) {
      case u'’': out += '\x92'; break;
      case u'“': out += '\x93'; break;
      case u'”': out += '\x94'; break;
      case u'…': out += '\x85'; break;
      case u'œ': out += '\x9C'; break;
      case u'€': out += '\x80'; break;
      // Any other code point below 0x100 becomes the same byte value (é, U+00E9, becomes 0xE9);
      // anything higher, such as 中, becomes '?'.
      default: out += static_cast<char>(c.unicode() < 0x100 ? c.unicode() : '?');
    }
  }
  return out;
}

// The same loader must tell 8-bit Western files from GBK ones by their bytes alone, since both
// have no mark.
TEST(FansubShapesTest, WesternFilesAreReadInTheirCodePageAndGbkFilesStayGbk) {
  const QStringList french =
      SrtBlock(1, 27074, 30566, {u"CE FILM RELATE DES ÉVÉNEMENTS"_s, u"QUI ONT EXISTÉ."_s}) +
      SrtBlock(2, 48061, 51588, {u"Il fut un temps,"_s, u"avant l’existence du câble,"_s}) +
      SrtBlock(3, 53166, 56533, {u"où le présentateur local"_s, u"régnait en maître."_s}) +
      SrtBlock(4, 59272, 63003, {u"Ça coûte 5 € à mon cœur…"_s});
  // Expected text: the curly apostrophe in "l’existence" comes back as ASCII "'", while €, œ and …
  // are kept as they are.
  const std::vector<Line> frenchLines = {
      {27074, 30566, u"CE FILM RELATE DES ÉVÉNEMENTS QUI ONT EXISTÉ."_s, u""_s},
      {48061, 51588, u"Il fut un temps, avant l'existence du câble,"_s, u""_s},
      {53166, 56533, u"où le présentateur local régnait en maître."_s, u""_s},
      {59272, 63003, u"Ça coûte 5 € à mon cœur…"_s, u""_s}};

  // English and Chinese share one cue here, so each block gives one bilingual line without any
  // pairing.
  const QStringList chinese = SrtBlock(1, 1000, 3000, {u"Hello there, my friend."_s, u"你好，我的朋友。"_s}) +
                              SrtBlock(2, 4000, 6500, {u"Where is the library?"_s, u"图书馆在哪里？"_s});
  // The English text becomes fgn and the Chinese becomes chn, with the cue times unchanged.
  const std::vector<Line> chineseLines = {{1000, 3000, u"Hello there, my friend."_s, u"你好，我的朋友。"_s},
                                          {4000, 6500, u"Where is the library?"_s, u"图书馆在哪里？"_s}};
  // A GBK file of a lesson's length cut in the middle of its last
  // character, as some tools leave them: it is still read as GBK.
  QStringList longChinese;
  std::vector<Line> longChineseLines;
  // Twenty cues one second apart and 800 long make the file long enough to be judged as a lesson.
  for (int k = 0; k < 20; ++k) {
    longChinese += SrtBlock(k + 1, k * 1000, k * 1000 + 800, {u"Hello there, my friend."_s, u"你好，我的朋友。"_s});
    longChineseLines.push_back({k * 1000, k * 1000 + 800, u"Hello there, my friend."_s, u"你好，我的朋友。"_s});
  }
  // The last cue, at 30000, ends with 家, whose second byte the chop below removes.
  QByteArray cutGbk = SrtFile(longChinese + SrtBlock(21, 30000, 31000, {u"Thank you."_s, u"谢谢你们大家"_s}));
  cutGbk.chop(5);  // the second byte of the last character and the line ends after it
  // Restores the block end, so the truncated cue is still closed and read.
  cutGbk += "\r\n\r\n";
  // The lone lead byte becomes U+FFFD, while 谢谢你们大 before it still decode as GBK.
  longChineseLines.push_back({30000, 31000, u"Thank you."_s, u"谢谢你们大\uFFFD"_s});
  // GBK characters whose second byte is an ASCII letter, the way a Western
  // accent followed by a letter looks: valid GBK all the same.
  const QString gbkWithLetterTrails = u"镕丂乗的人"_s;

  // Cases: Windows-1252 SRT and ASS with accents, €, œ and …; Windows-1252 curly double quotes
  // read back as ASCII '"'; and GBK files, plain, truncated, or with ASCII-letter trail bytes, all
  // expected to decode as GBK.
  const std::vector<ShapeCase> cases = {
      {"French subtitles from a Western Windows", u"film.srt"_s, Cp1252(JoinLines(french, u"\r\n"_s)), frenchLines},
      {"Latin-1 ASS file", u"film.ass"_s,
       Cp1252(JoinLines(AssHeader() << AssEvent(1000, 2000, u"Grüß Gott, schöne Grüße!"_s)
                                    << AssEvent(2000, 3000, u"Señor, ¿qué pasó aquí?"_s),
                        u"\r\n"_s)),
       {{1000, 2000, u"Grüß Gott, schöne Grüße!"_s, u""_s}, {2000, 3000, u"Señor, ¿qué pasó aquí?"_s, u""_s}}},
      {"English with curly quotes ending a word", u"film.srt"_s,
       Cp1252(JoinLines(SrtBlock(1, 1000, 2000, {u"He said “wait” and left…"_s}), u"\r\n"_s)),
       {{1000, 2000, u"He said \"wait\" and left…"_s, u""_s}}},
      {"GBK file", u"lesson.srt"_s, SrtFile(chinese), chineseLines},
      {"GBK file cut inside its last character", u"lesson.srt"_s, cutGbk,
       longChineseLines},
      {"GBK characters with letters for second bytes", u"lesson.srt"_s,
       SrtFile(SrtBlock(1, 1000, 2000, {u"Rare characters"_s, gbkWithLetterTrails})),
       {{1000, 2000, u"Rare characters"_s, gbkWithLetterTrails}}},
  };
  // Runs each encoding case in its own folder, labelled by its name.
  ExpectLines(cases);
}

}  // namespace
}  // namespace qm::test
