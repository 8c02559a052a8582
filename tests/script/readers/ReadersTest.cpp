// The three subtitle readers, each fed a small file through the normaliser.

#include <gtest/gtest.h>

#include <vector>

#include "ScriptLines.h"
#include "script/SubtitleNormaliser.h"
#include "script/SubtitleReaders.h"

namespace qm::test {
namespace {

using namespace Qt::StringLiterals;

using Reader = void (*)(const QString&, const CommonHanZiList&, PlayScript&);

// Normalises a CP936 file of the given name and reads the copy.
std::vector<Line> Read(Reader reader, const QString& fileName, const QStringList& lines) {
  // A new folder object for each call. The reader is given the converted path from the folder's
  // environment, so it reads the normaliser's output and never the file written under fileName.
  TestProgramFolder folder;
  const QString converted = folder.env().convertedScriptPath;
  // Each line gets a "\n" after it, the text is encoded as CP936 and written under fileName, and
  // the normaliser writes its result to the converted path. The file name is the only thing that
  // differs between the .ass, .ssa and .mysub cases of the merge test below.
  NormaliseSubtitleFile(folder.write(fileName, Cp936(JoinLines(lines))), converted);
  PlayScript script;
  // A reader starts from an empty table.
  script.append(ScriptLine{.starttime = 1, .endtime = 2, .fgntxt = u"Stale"_s});
  // The reader also gets the folder's common-character list, which the reader tests rely on to
  // tell Chinese from foreign text. None of the expected vectors holds the stale line appended
  // above, so a reader that appends without first emptying the table fails every case.
  reader(converted, folder.commonHanZi(), script);
  // Flattens the table to comparable lines and, on the way, checks that each line carries its own
  // index and zeroed text positions.
  return LinesOf(script);
}

// One reader case: a name printed on failure, the file's lines before joining, and the lines the
// table must hold, in order.
struct ReaderCase {
  const char* name;
  QStringList lines;
  std::vector<Line> expected;
};

// ---- SRT -----------------------------------------------------------------

struct SrtTimeCase {
  QString line;
  // Both times are in milliseconds.
  int start;
  int end;
};

// The hours, minutes and seconds are summed with the fraction. For example, "01:02:03.456" is
// 3600000 + 120000 + 3000 + 456 = 3723456.
TEST(SrtReaderTest, TimeLineFractionsOfOneTwoAndThreeDigits) {
  const std::vector<SrtTimeCase> cases = {
      {u"00:00:01,500 --> 00:00:03,000"_s, 1500, 3000},
      // One digit is tenths, two are hundredths: "5" is 500 ms, "05" is 50 ms.
      {u"00:00:01,5 --> 00:00:02,05"_s, 1500, 2050},
      {u"00:00:01,50 --> 00:00:02,500"_s, 1500, 2500},
      {u"00:00:01,050 --> 00:00:02,005"_s, 1050, 2005},
      {u"01:02:03.456 --> 01:02:04.007"_s, 3723456, 3724007},  // points for commas
      {u"10:00:00,000-->10:00:01,000"_s, 36000000, 36001000},
      {u"00:00:01,000 --> 00:00:03,5\t"_s, 1000, 3500},  // the last field is trimmed first
  };
  for (const SrtTimeCase& c : cases) {
    // Start and end are compared separately so a failure shows which side of the arrow was read
    // wrongly.
    const SrtTimes times = ParseSrtTimeLine(c.line);
    EXPECT_EQ(times.start, c.start) << c.line.toStdString();
    EXPECT_EQ(times.end, c.end) << c.line.toStdString();
  }
}

TEST(SrtReaderTest, BlocksBecomeBilingualLines) {
  // Lengths are counted in the bytes of the CP936 file, where a common Chinese character is two
  // bytes. So "好!" is three bytes and ends the block, while "你好" is four and "朋友们" six.
  const std::vector<ReaderCase> cases = {
      {"English and Chinese lines make one line",
       SrtBlock(1, 1000, 3000, {u"Hello there"_s, u"你好"_s}),
       {{1000, 3000, u"Hello there"_s, u"你好"_s}}},
      {"Chinese first, English behind a Chinese font tag",
       SrtBlock(1, 1000, 3000, {u"你好，朋友"_s, u"{\\fn微软雅黑\\fs14}Hello there, friend"_s}),
       {{1000, 3000, u"Hello there, friend"_s, u"你好，朋友"_s}}},
      {"lines of one language are joined with a space",
       SrtBlock(1, 1000, 3000, {u"Hello there"_s, u"你好"_s, u"my friend"_s, u"我的朋友"_s}),
       {{1000, 3000, u"Hello there my friend"_s, u"你好 我的朋友"_s}}},
      {"Chinese-only block is dropped",
       SrtBlock(1, 1000, 3000, {u"你好"_s}) + SrtBlock(2, 4000, 5000, {u"Good morning"_s}),
       {{4000, 5000, u"Good morning"_s, u""_s}}},
      {"a line of three bytes ends the block",
       SrtBlock(1, 1000, 3000, {u"Hello there"_s, u"OK."_s, u"Not read"_s, u"不读"_s}) +
           SrtBlock(2, 4000, 5000, {u"Next one"_s}),
       {{1000, 3000, u"Hello there"_s, u""_s}, {4000, 5000, u"Next one"_s, u""_s}}},
      {"three bytes of Chinese end the block too",
       SrtBlock(1, 1000, 3000, {u"Hello there"_s, u"好!"_s, u"你好"_s}),
       {{1000, 3000, u"Hello there"_s, u""_s}}},
      {"two Chinese characters are four bytes and do not",
       SrtBlock(1, 1000, 3000, {u"Hello there"_s, u"你好"_s, u"朋友们"_s}),
       {{1000, 3000, u"Hello there"_s, u"你好 朋友们"_s}}},
      {"credit blocks are dropped",
       SrtBlock(1, 1000, 2000, {u"[Music playing]"_s}) + SrtBlock(2, 2000, 3000, {u"(laughs)"_s}) +
           SrtBlock(3, 3000, 4000, {u"Subtitles from www.example.org"_s}) +
           SrtBlock(4, 4000, 5000, {u"Hello there"_s, u"本字幕仅供学习"_s}) +
           SrtBlock(5, 5000, 6000, {u"Kept line"_s}),
       {{5000, 6000, u"Kept line"_s, u""_s}}},
      {"markup and full-width punctuation are cleaned",
       SrtBlock(1, 1000, 3000, {u"<i>Where are you？</i>"_s, u"{\\an8}<i>你在哪？</i>"_s}),
       {{1000, 3000, u"Where are you?"_s, u"你在哪？"_s}}},
      {"blocks without a number line",
       QStringList{u"00:00:01,000 --> 00:00:02,000"_s, u"First line"_s, u""_s, u"00:00:03,000 --> 00:00:04,000"_s,
                   u"Second line"_s},
       {{1000, 2000, u"First line"_s, u""_s}, {3000, 4000, u"Second line"_s, u""_s}}},
      {"empty file", {}, {}},
  };
  // Each case gets its own folder and script through Read, so no case sees another's lines.
  for (const ReaderCase& c : cases) EXPECT_EQ(Read(ReadSrtScript, u"lesson.srt"_s, c.lines), c.expected) << c.name;
}

// ---- ASS, SSA and .mysub --------------------------------------------------

TEST(AssReaderTest, EventsBecomeLines) {
  // AssHeader ends at the event format line. AssEvent writes the margins as 0000,0000,0000
  // followed by an empty effect, so only the first and last cases build event lines by hand to
  // test other forms.
  const std::vector<ReaderCase> cases = {
      {"layerless event with 0,0,0 margins is repaired",
       AssHeader() << u"Dialogue: 0:00:01.00,0:00:02.00,Default,,0,0,0,,Hello"_s,
       {{1000, 2000, u"Hello"_s, u""_s}}},
      {"times from their fixed places",
       AssHeader() << AssEvent(3723450, 3724560, u"Later on"_s),
       {{3723450, 3724560, u"Later on"_s, u""_s}}},
      {"override tags go, spaces between words stay",
       AssHeader() << AssEvent(1000, 2000, u"{\\an8}Hello {\\b1}there{\\b0} my friend"_s),
       {{1000, 2000, u"Hello there my friend"_s, u""_s}}},
      {"one event with Chinese, a break and English",
       AssHeader() << AssEvent(1000, 2000, u"你好 \\N{\\fn微软雅黑\\fs14}Hello there"_s)
                   << AssEvent(3000, 4000, u"Good morning\\n早上好"_s),
       {{1000, 2000, u"Hello there"_s, u"你好"_s}, {3000, 4000, u"Good morning"_s, u"早上好"_s}}},
      {"only the first break splits, later ones become spaces",
       AssHeader() << AssEvent(1000, 2000, u"Hello\\N你好\\N朋友"_s),
       {{1000, 2000, u"Hello"_s, u"你好 朋友"_s}}},
      {"credit and Chinese-only events are dropped",
       AssHeader() << AssEvent(1000, 2000, u"Visit www.example.org"_s) << AssEvent(2000, 3000, u"字幕组出品"_s)
                   << AssEvent(3000, 4000, u"[Door opens]"_s) << AssEvent(4000, 5000, u"你好"_s)
                   << AssEvent(5000, 6000, u"Kept line"_s),
       {{5000, 6000, u"Kept line"_s, u""_s}}},
      {"events without the margin group's 0,, are no events",
       AssHeader() << u"Dialogue: 0,0:00:01.00,0:00:02.00,Default,NTP,11,12,13,,Not an event"_s,
       {}},
  };
  // The file is named .ass so these cases go through the same path as a normal ASS file.
  for (const ReaderCase& c : cases) EXPECT_EQ(Read(ReadAssScript, u"lesson.ass"_s, c.lines), c.expected) << c.name;
}

// Where the short event goes: nowhere, before all pairs, or after all pairs.
enum class ShortEvent { kNone, kFirst, kLast };

// pairs is the number of English/Chinese event pairs with equal times. merged says whether each
// Chinese event is expected to be folded into its English line.
struct MergeFileCase {
  const char* name;
  QString fileName;
  int pairs;
  ShortEvent shortEvent;
  bool merged;
};

// Worked from the case names: 14 events check the first 10, which hold 5 pairs, and 5 is more than
// 14/3. 12 events check the first 8, which hold 4 pairs, and 4 is not more than 12/3 = 4.
TEST(AssReaderTest, PairedEventsMergeOnlyInAssAndSsaAndOnlyWhenEnoughArePaired) {
  // n events, the pairs among the first n-4 must be more than n/3. The short
  // event moves the pairs to odd or even places, which changes the count.
  const std::vector<MergeFileCase> cases = {
      {"7 pairs of 14 events: 5 counted, merged", u"lesson.ass"_s, 7, ShortEvent::kNone, true},
      {"6 pairs of 12 events: 4 counted, not merged", u"lesson.ass"_s, 6, ShortEvent::kNone, false},
      {"7 pairs, SSA", u"lesson.ssa"_s, 7, ShortEvent::kNone, true},
      {"7 pairs of 15 events: 6 counted, merged, short event dropped", u"lesson.ass"_s, 7, ShortEvent::kLast, true},
      {"6 pairs of 13 events behind a short one: 4 counted, not merged", u"lesson.ass"_s, 6, ShortEvent::kFirst,
       false},
      {"the program's own file is never merged", u"lesson.mysub"_s, 7, ShortEvent::kLast, false},
  };
  // An event of 48 bytes: read as it is, but too short to survive a merge.
  const QString shortEvent = u"Dialogue: 0,0:00:59.00,0:00:59.50,S,0,,Short one"_s;
  // What the short event reads as when no merge happens; with a merge it is dropped, so it is left
  // out of the expected lines.
  const Line shortLine{59000, 59500, u"Short one"_s, u""_s};
  for (const MergeFileCase& c : cases) {
    // Each case builds its file from a fresh header.
    QStringList lines = AssHeader();
    std::vector<Line> expected;
    // A short event first puts every pair one place later, on odd positions.
    if (c.shortEvent == ShortEvent::kFirst) {
      lines << shortEvent;
      if (!c.merged) expected.push_back(shortLine);
    }
    for (int k = 0; k < c.pairs; ++k) {
      // Both events of a pair share their times; pairs are 2000 ms apart and last 1500 ms. For
      // example, k = 3 runs from 6000 to 7500.
      const int start = k * 2000;
      const QString english = u"English line %1"_s.arg(k);
      const QString chinese = u"中文第%1句"_s.arg(k);
      lines << AssEvent(start, start + 1500, english) << AssEvent(start, start + 1500, chinese);
      // The English line is always expected. Without a merge the Chinese-only events are dropped,
      // as in the event test above, so the Chinese is expected empty.
      expected.push_back({start, start + 1500, english, c.merged ? chinese : QString()});
    }
    if (c.shortEvent == ShortEvent::kLast) {
      lines << shortEvent;
      if (!c.merged) expected.push_back(shortLine);
    }
    // c.fileName is passed so the .mysub case differs from the .ass cases only in its name.
    EXPECT_EQ(Read(ReadAssScript, c.fileName, lines), expected) << c.name;
  }
}

// The same seven-pair layout as the merged cases above, but with the Chinese events in a second
// style. The expected Chinese is the bare text, so none of the event's other fields may remain in
// it.
TEST(AssReaderTest, MergedChineseOfAnotherStyleLosesItsMargins) {
  QStringList lines = AssHeader();
  std::vector<Line> expected;
  // Seven pairs, 14 events, which the previous test shows is enough to merge.
  for (int k = 0; k < 7; ++k) {
    lines << AssEvent(k * 2000, k * 2000 + 1500, u"English line %1"_s.arg(k))
          << AssEvent(k * 2000, k * 2000 + 1500, u"中文第%1句"_s.arg(k), u"Chinese"_s);
    expected.push_back({k * 2000, k * 2000 + 1500, u"English line %1"_s.arg(k), u"中文第%1句"_s.arg(k)});
  }
  EXPECT_EQ(Read(ReadAssScript, u"lesson.ass"_s, lines), expected);
}

// ---- LRC -----------------------------------------------------------------

TEST(LrcReaderTest, TaggedLinesBecomeLines) {
  // In the "tags, short texts" case, "Hi" at 2000 is dropped yet still ends "Hello there" at 2000.
  // The malformed tags give no lines, so "Good morning" starts at 6000.
  const std::vector<ReaderCase> cases = {
      {"a line ends where the next begins, the last at 10000000 ms",
       {u"[00:01.50]Hello there"_s, u"[00:03.00]Good morning"_s},
       {{1500, 3000, u"Hello there"_s, u""_s}, {3000, 10000000, u"Good morning"_s, u""_s}}},
      {"three-digit fractions are milliseconds",
       {u"[00:01.500]Hello there"_s, u"[01:02.007]Good morning"_s},
       {{1500, 62007, u"Hello there"_s, u""_s}, {62007, 10000000, u"Good morning"_s, u""_s}}},
      {"tag, English and Chinese on one line",
       {u"[00:01.50]Hello there 你好"_s},
       {{1500, 10000000, u"Hello there"_s, u"你好"_s}}},
      {"the English follows a three-digit tag too",
       {u"[00:01.500]Hello there 你好"_s},
       {{1500, 10000000, u"Hello there"_s, u"你好"_s}}},
      {"English line, then its Chinese line with the same tag",
       {u"[00:01.50]Hello there"_s, u"[00:01.50]你好"_s, u"[00:03.00]Good morning"_s, u"[00:03.00]早上好"_s},
       {{1500, 3000, u"Hello there"_s, u"你好"_s}, {3000, 10000000, u"Good morning"_s, u"早上好"_s}}},
      {"an untagged line continues the one above",
       {u"[00:01.50]Hello there"_s, u"my dear friend"_s, u"[00:03.00]Good morning"_s},
       {{1500, 3000, u"Hello there  my dear friend"_s, u""_s}, {3000, 10000000, u"Good morning"_s, u""_s}}},
      {"tags, short texts and malformed tags",
       {u"[ti:Lesson one]"_s, u"[00:01.50]Hello there"_s, u"[00:02.00]Hi"_s, u"[0:03.00]Bad tag one"_s,
        u"[00:04:00]Bad tag two"_s, u"[00:05.00"_s, u"[00:06.00]Good morning"_s},
       {{1500, 2000, u"Hello there"_s, u""_s}, {6000, 10000000, u"Good morning"_s, u""_s}}},
      {"full-width punctuation becomes ASCII",
       {u"[00:01.50]“Hello，there！”"_s},
       {{1500, 10000000, u"\"Hello,there!\""_s, u""_s}}},
      {"a Chinese-only line gives nothing", {u"[00:01.50]你好朋友们"_s}, {}},
  };
  // The last line of every case ends at 10000000 ms because nothing follows to end it.
  for (const ReaderCase& c : cases) EXPECT_EQ(Read(ReadLrcScript, u"lesson.lrc"_s, c.lines), c.expected) << c.name;
}

}  // namespace
}  // namespace qm::test
