// The documents of a lesson export built from small scripts: paragraphs,
// the plain-text dialogue, the printable HTML and the player page.

#include <gtest/gtest.h>

#include <QDateTime>

#include <vector>

#include "QtPrinters.h"
#include "export/DocumentBuilders.h"
#include "export/Paragraphs.h"
#include "script/PlayScript.h"

namespace qm::test {
namespace {

using namespace Qt::StringLiterals;

struct Line {
  // The views are copied into owned strings, so braced lists of literals can build the rows in the
  // test tables.
  Line(int s, QStringView e, QStringView c) : start(s), english(e.toString()), chinese(c.toString()) {}
  int start;
  QString english;
  QString chinese;
};

PlayScript MakeScript(const std::vector<Line>& lines, const QString& path = u"/lessons/Unit 1.srt"_s) {
  PlayScript script;
  for (const Line& line : lines) {
    ScriptLine scriptLine;
    scriptLine.starttime = line.start;
    // Each line lasts 900 ms. With starts 1000 ms apart in most tables, neighbouring lines never
    // overlap.
    scriptLine.endtime = line.start + 900;
    scriptLine.fgntxt = line.english;
    scriptLine.chntxt = line.chinese;
    script.append(scriptLine);
  }
  // The path supplies the script's title, so "/lessons/Unit 1.srt" appears as "<h3>Unit 1</h3>" in
  // the PDF source.
  script.currentScriptPath = path;
  // This runs once, after every line has been appended.
  script.ComputeNoChineseText();
  return script;
}

QStringList EnglishOf(const QList<Paragraph>& paragraphs) {
  QStringList texts;
  for (const Paragraph& paragraph : paragraphs) texts.append(paragraph.english);
  return texts;
}

TEST(ParagraphsTest, LinesJoinUntilAClosingRuleApplies) {
  const QString longWords = u"and then we walked along the river to the old mills"_s;  // 51 bytes
  struct Case {
    const char* what;
    std::vector<Line> lines;
    QStringList expected;
  };
  const Case cases[] = {
      {"sentence ends close", {{0, u"Hello.", u""}, {1000, u"How are you?", u""}}, {u"Hello."_s, u"How are you?"_s}},
      {"no punctuation joins", {{0, u"Good", u""}, {1000, u"morning.", u""}}, {u"Good morning."_s}},
      {"the last line closes", {{0, u"Good", u""}, {1000, u"morning", u""}}, {u"Good morning"_s}},
      {"a closing mark of the list", {{0, u"(laughs)", u""}, {1000, u"yes", u""}}, {u"(laughs)"_s, u"yes"_s}},
      {"a stored apostrophe closes", {{0, u"rock *", u""}, {1000, u"roll", u""}}, {u"rock *"_s, u"roll"_s}},
      {"next starts with a dash", {{0, u"well", u""}, {1000, u"- Yes", u""}}, {u"well"_s, u"- Yes"_s}},
      {"next starts with a bracket", {{0, u"well", u""}, {1000, u"[music]", u""}}, {u"well"_s, u"[music]"_s}},
      {"upper case after a short paragraph joins",
       {{0, u"this is short", u""}, {1000, u"Tom said so.", u""}},
       {u"this is short Tom said so."_s}},
      {"upper case after a paragraph over 100 bytes closes",
       {{0, QString(101, u'a'), u""}, {1000, u"Tom said so.", u""}},
       {QString(101, u'a'), u"Tom said so."_s}},
      {"over 150 bytes before a long unfinished line closes",
       {{0, QString(151, u'a'), u""}, {1000, longWords, u""}},
       {QString(151, u'a'), longWords}},
      {"over 150 bytes before a long finished line joins",
       {{0, QString(151, u'a'), u""}, {1000, longWords + u'.', u""}},
       {QString(151, u'a') + u' ' + longWords + u'.'}},
      {"line breaks never reach the text", {{0, u"  Good\\Nmorning. ", u""}}, {u"Goodmorning."_s}},
  };
  for (const Case& c : cases) EXPECT_EQ(EnglishOf(JoinParagraphs(MakeScript(c.lines))), c.expected) << c.what;
}

TEST(ParagraphsTest, ParagraphsKeepTheFirstStartAndSkipEmptyChinese) {
  const QList<Paragraph> paragraphs = JoinParagraphs(
      MakeScript({{1500, u"Good", u"早"}, {2500, u"morning,", u" "}, {3500, u"Miss Li.", u"李老师。"}, {5000, u"Hi.", u""}}));
  ASSERT_EQ(paragraphs.size(), 2);
  EXPECT_EQ(paragraphs[0].start, 1500);
  EXPECT_EQ(paragraphs[0].chinese, u"早 李老师。"_s);
  EXPECT_EQ(paragraphs[1].start, 5000);
  EXPECT_EQ(paragraphs[1].chinese, QString());
}

class TxtDialogueTest : public ::testing::Test {
 protected:
  // A fixed time makes the creation-time line in the header comparable exactly.
  ExportStamp stamp_{u"https://qm.example"_s, QDateTime(QDate(2026, 9, 1), QTime(8, 30, 5))};
};

TEST_F(TxtDialogueTest, HeaderBodyAndFooterAsThePupilPrintsThem) {
  const PlayScript script = MakeScript({{1000, u"Hello,  Tom：  how are you?", u"你好，汤姆：你好吗？"},
                                        {3000, u"I'm fine；thanks.", u"我很好，谢谢。"},
                                        {5000, u"Bye.", u""}});
  const QString text = BuildTxtDialogue({ExportScript(script)}, true, u"Unit.1.EngChn.txt"_s, stamp_);
  const QStringList lines = text.split(u'\n');
  ASSERT_GE(lines.size(), 12);
  // The header and footer borders are 98 asterisks each.
  EXPECT_EQ(lines[0], QString(98, u'*'));
  EXPECT_EQ(lines[1], u"文件名称：Unit.1.EngChn.txt"_s);
  EXPECT_EQ(lines[2], u"创建者：启明小学英语学习软件(https://qm.example)"_s);
  // The seconds are kept and zero-padded in the creation-time line, for example 08:30:05.
  EXPECT_EQ(lines[3], u"创建时间：2026-09-01 08:30:05"_s);
  EXPECT_EQ(lines[4], QString(98, u'*'));
  EXPECT_EQ(lines[5], QString());
  // English: one space for several, ASCII for the full-width marks named.
  EXPECT_EQ(lines[6], u"1.[00:00:01] Hello, Tom: how are you?"_s);
  // The Chinese line is indented by the width of its number and dot: two spaces for "1.".
  EXPECT_EQ(lines[7], u"  你好，汤姆：你好吗？"_s);
  // The full-width semicolon becomes ";" without an added space, so "fine；thanks" becomes
  // "fine;thanks".
  EXPECT_EQ(lines[8], u"2.[00:00:03] I'm fine;thanks."_s);
  EXPECT_EQ(lines[9], u"  我很好，谢谢。"_s);
  EXPECT_EQ(lines[10], u"3.[00:00:05] Bye."_s);
  EXPECT_TRUE(text.endsWith(u"请勿传播，请勿用于商业用途。\n"_s + QString(98, u'*') + u'\n'));
}

TEST_F(TxtDialogueTest, EnglishOnlyWritesNoChinese) {
  const PlayScript script = MakeScript({{0, u"Hello.", u"你好。"}, {1000, u"Bye.", u"再见。"}});
  const QString text = BuildTxtDialogue({ExportScript(script)}, false, u"a.Eng.txt"_s, stamp_);
  EXPECT_FALSE(text.contains(u"你好"_s));
  EXPECT_FALSE(text.contains(u"再见"_s));
  // Paragraph numbers and start times stay the same when the Chinese is dropped.
  EXPECT_TRUE(text.contains(u"2.[00:00:01] Bye.\n"_s));
}

TEST_F(TxtDialogueTest, TheBannerStandsBetweenGroupsOfParagraphs) {
  std::vector<Line> lines;
  // Each line ends with a full stop, so every line is its own paragraph, giving exactly two groups
  // of kBannerEvery.
  for (int i = 0; i < 2 * kBannerEvery; ++i) lines.push_back({i * 1000, u"Line %1."_s.arg(i + 1), u"第%1句。"_s.arg(i + 1)});
  const QString text = BuildTxtDialogue({ExportScript(MakeScript(lines))}, true, u"a.txt"_s, stamp_);
  const QString banner = PageBanner(stamp_.publisherAddress);
  // The banner is framed by two rows of 49 asterisks, and its middle line names the publisher
  // address it is given.
  EXPECT_EQ(banner, QString(49, u'*') + u"\n本文档由[启明软件(https://qm.example)]生成导出\n"_s + QString(49, u'*') + u'\n');
  // Once between the two groups, never after the last paragraph.
  EXPECT_EQ(text.count(banner), 1);
  EXPECT_LT(text.indexOf(u"第%1句。"_s.arg(kBannerEvery)), text.indexOf(banner));
  // The seconds field here is kBannerEvery unpadded. It matches the hh:mm:ss stamp only for a
  // value from 10 to 59, which the check for "第10句" below also requires.
  EXPECT_GT(text.indexOf(u"%1.[00:00:%2] Line"_s.arg(kBannerEvery + 1).arg(kBannerEvery)), text.indexOf(banner));
  // Numbers wider than one digit indent the Chinese to their width.
  EXPECT_TRUE(text.contains(u"\n   第10句。\n"_s));
}

TEST_F(TxtDialogueTest, TheFileIsUtf8WithItsMarkAndCrlf) {
  const QByteArray bytes = TxtFileBytes(u"你好\nTom\n"_s);
  // The output is the UTF-8 byte-order mark EF BB BF, followed by the text with every "\n" turned
  // into "\r\n".
  EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF") + u"你好\r\nTom\r\n"_s.toUtf8());
}

// Texts that must reach the HTML documents as text, never as markup.
struct Hostile {
  const char* what;
  QString english;
  QString chinese;
  // The English as it must appear in the HTML. In the "Chinese markup" case the English has
  // nothing to escape.
  QString escapedEnglish;
  QString raw;  // must never appear in the document
};

const Hostile kHostile[] = {
    {"a tag", u"<script>alert(1)</script>."_s, u"脚本"_s, u"&lt;script&gt;alert(1)&lt;/script&gt;."_s, u"<script>alert"_s},
    {"an ampersand", u"Tom & Jerry."_s, u"汤姆和杰瑞"_s, u"Tom &amp; Jerry."_s, u"Tom & Jerry"_s},
    {"quotes", u"He said \"hi\"."_s, u"他说“嗨”"_s, u"He said &quot;hi&quot;."_s, u"\"hi\""_s},
    {"Chinese markup", u"Fine."_s, u"<b>好</b>"_s, u"Fine."_s, u"<b>好</b>"_s},
};

TEST(PdfSourceTest, EveryLessonTextIsEscaped) {
  for (const Hostile& h : kHostile) {
    SCOPED_TRACE(h.what);
    // The script path makes the title "<title>&", so the title is escaped as well as the lesson
    // text.
    const PlayScript script = MakeScript({{0, h.english, h.chinese}}, u"/l/<title>&.srt"_s);
    ExportedScript exported = ExportScript(script);
    for (const bool annotated : {false, true}) {
      // The note fields also contain markup characters, and the publisher address contains a raw
      // "&". Every one of them must reach the page escaped.
      exported.paragraphs[0].notes = {{u"<b>"_s, u"\"x\""_s, u"&"_s}};
      const QString html = BuildPdfSource({exported}, {false, annotated, u"https://qm.example/?a=1&b=2"_s});
      EXPECT_FALSE(html.contains(h.raw)) << html.toStdString();
      if (!annotated) {
        // The exact cell is checked only in the plain form, because the annotated form wraps words
        // in font tags and splits up the escaped text.
        EXPECT_TRUE(html.contains(u"<td class=\"eng\">[00:00:00] "_s + h.escapedEnglish + u"</td>"_s));
      }
      EXPECT_TRUE(html.contains(u"&lt;title&gt;&amp;"_s));
      EXPECT_FALSE(html.contains(u"<title>&"_s));
      EXPECT_FALSE(html.contains(u"a=1&b=2"_s));
      EXPECT_FALSE(html.contains(u"<b>\""_s));
    }
  }
}

TEST(PdfSourceTest, BilingualAndEnglishOnlyLayouts) {
  const PlayScript script = MakeScript({{2000, u"Good morning.", u"早上好。"}, {4000, u"Hi.", u""}});
  // The options are, in order: English only, annotated, and the publisher address.
  const QString both = BuildPdfSource({ExportScript(script)}, {false, false, u"https://qm.example"_s});
  EXPECT_TRUE(both.startsWith(u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\""_s));
  // The bilingual form splits the table 55/45. The English-only form below uses 90/10 and drops
  // the Chinese cells entirely.
  EXPECT_TRUE(both.contains(u"<th width=\"55%\"></th><th width=\"45%\"></th>"_s));
  EXPECT_TRUE(both.contains(
      u"<tr><td class=\"eng\">[00:00:02] Good morning.</td><td class=\"chn\">早上好。</td></tr>"_s));
  EXPECT_TRUE(both.contains(u"<link href=\"./style-PDF.css\" type=\"text/css\" rel=\"stylesheet\"/>"_s));
  EXPECT_TRUE(both.contains(u"<h3>Unit 1</h3>"_s));
  EXPECT_TRUE(both.contains(u"启明软件"_s));
  EXPECT_TRUE(both.contains(u"仅供个人学习使用，<br>请勿传播"_s));

  const QString english = BuildPdfSource({ExportScript(script)}, {true, false, QString()});
  EXPECT_TRUE(english.contains(u"<th width=\"90%\"></th><th width=\"10%\"></th>"_s));
  EXPECT_FALSE(english.contains(u"早上好"_s));
  EXPECT_FALSE(english.contains(u"class=\"chn\""_s));
}

TEST(PdfSourceTest, TheCombinedFormGivesEachScriptItsTitleRow) {
  const PlayScript first = MakeScript({{0, u"One.", u"一。"}}, u"/l/Lesson A.srt"_s);
  const PlayScript second = MakeScript({{0, u"Two.", u"二。"}}, u"/l/Lesson B.srt"_s);
  const QString html = BuildPdfSource({ExportScript(first), ExportScript(second)}, {false, false, QString()});
  // Each script gets one title row spanning both columns, so two scripts give a count of two. The
  // order checks below put each title before its own lines.
  EXPECT_EQ(html.count(u"<td class=\"wordphase\" colspan=\"2\">"_s), 2);
  EXPECT_LT(html.indexOf(u"<h3>Lesson A</h3>"_s), html.indexOf(u"One."_s));
  EXPECT_LT(html.indexOf(u"One."_s), html.indexOf(u"<h3>Lesson B</h3>"_s));
  EXPECT_LT(html.indexOf(u"<h3>Lesson B</h3>"_s), html.indexOf(u"Two."_s));
}

TEST(PdfSourceTest, TheAnnotatedFormShowsNotesAndColoursNotedWords) {
  ExportedScript exported = ExportScript(MakeScript({{0, u"I like apples.", u"我喜欢苹果。"}}));
  exported.paragraphs[0].notes = {{u"apples"_s, u"ˈæplz"_s, u"n. 苹果"_s}};
  const QString html = BuildPdfSource({exported}, {false, true, QString()});
  // The noted word is coloured maroon, while "like" is expected in dark blue.
  EXPECT_TRUE(html.contains(u"<font color=\"maroon\">apples</font>"_s));
  EXPECT_TRUE(html.contains(u"<font color=\"darkblue\">like</font>"_s));
  // A note row shows the word, the phonetic in square brackets and the meaning, in that order.
  EXPECT_TRUE(html.contains(u"<div class=\"wordphase\">apples [ˈæplz] n. 苹果</div>"_s));
  EXPECT_TRUE(html.contains(u"<th width=\"90%\">"_s));
}

// The template lines holding the title, media name and media path placeholders are filled in
// place. The TempLrcScriptArr and TempScriptEventArr lines each expand to one line per script
// line.
const QStringList kTemplate = {
    u"<title>tempHtmlTitle</title>"_s,
    u"<audio id=\"player\" src=\"TempMediaFileName\"></audio>"_s,
    u"<div id=\"lines\">"_s,
    u"TempLrcScriptArr"_s,
    u"</div>"_s,
    u"<div>tempMediaFilePath</div>"_s,
    u"<script>"_s,
    u"TempScriptEventArr"_s,
    u"</script>"_s,
};

TEST(PlayerPageTest, PlaceholderLinesAreFilledAndOthersCopied) {
  const PlayScript script = MakeScript({{1500, u"It's Tom's\\Nbook.", u"这是汤姆的书。"}, {62300, u"Yes.", u""}});
  // The title and media path contain "<", "&", "#" and spaces, so that every kind of escaping is
  // exercised.
  const QStringList page = BuildPlayerPage(kTemplate, script, {u"Unit <1> & 2"_s, u"/out/Unit #1&2.mp3"_s, false, {}});
  // At 1500 ms the line is stamped [00:00:01] and setTime(1); at 62300 ms it is [00:01:02] and
  // setTime(62), so whole seconds are truncated. Apostrophes gain a backslash and the "\\N" break
  // is dropped. The audio src is the file's base name with the space, "#" and "&" percent-encoded,
  // while the path div escapes only the "&".
  const QStringList expected = {
      u"<title>Unit &lt;1&gt; &amp; 2</title>"_s,
      u"<audio id=\"player\" src=\"Unit%20%231%262.mp3\"></audio>"_s,
      u"<div id=\"lines\">"_s,
      u"[00:00:01]<a href=\"javascript:;\" id=\"pos1\">It\\'s Tom\\'sbook.<br>这是汤姆的书。</a><br>"_s,
      u"[00:01:02]<a href=\"javascript:;\" id=\"pos2\">Yes.<br></a><br>"_s,
      u"</div>"_s,
      u"<div>/out/Unit #1&amp;2.mp3</div>"_s,
      u"<script>"_s,
      u"document.getElementById(\"pos1\").addEventListener(\"click\",function(){setTime(1);},false);"_s,
      u"document.getElementById(\"pos2\").addEventListener(\"click\",function(){setTime(62);},false);"_s,
      u"</script>"_s,
  };
  EXPECT_EQ(page, expected);
}

TEST(PlayerPageTest, EnglishOnlyAndHostileTexts) {
  for (const Hostile& h : kHostile) {
    SCOPED_TRACE(h.what);
    const PlayScript script = MakeScript({{0, h.english, h.chinese}});
    const QString both = BuildPlayerPage(kTemplate, script, {u"t"_s, u"/o/t.mp3"_s, false, {}}).join(u'\n');
    EXPECT_FALSE(both.contains(h.raw));
    const QString english = BuildPlayerPage(kTemplate, script, {u"t"_s, u"/o/t.mp3"_s, true, {}}).join(u'\n');
    EXPECT_FALSE(english.contains(h.chinese)) << "English only: " << english.toStdString();
    // In English-only form the escaped English is followed directly by "</a><br>", with no "<br>"
    // for a Chinese part.
    EXPECT_TRUE(english.contains(h.escapedEnglish + u"</a><br>"_s));
  }
}

TEST(PlayerPageTest, PagesAreNamedAfterTheirMp3) {
  // The .mp3 ending, matched in any case as the "MP3" example shows, is replaced by
  // ".EngChn.html", or by ".Eng.html" when the flag marks the page as English only.
  EXPECT_EQ(PlayerPagePath(u"/o/Unit.1.mp3"_s, false), u"/o/Unit.1.EngChn.html"_s);
  EXPECT_EQ(PlayerPagePath(u"/o/Unit.1.MP3"_s, true), u"/o/Unit.1.Eng.html"_s);
}

}  // namespace
}  // namespace qm::test
