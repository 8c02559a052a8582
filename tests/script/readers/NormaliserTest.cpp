// The copy of a subtitle file into the converted-script file: decoding,
// line ends, and the pairing of English and Chinese ASS events.

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <vector>

#include "ScriptLines.h"
#include "platform/TextFile.h"
#include "script/SubtitleNormaliser.h"

namespace qm::test {
namespace {

using namespace Qt::StringLiterals;

// An unopenable or missing file reads as empty bytes, not an error.
QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Utf8WithBom(const QString& text) { return QByteArray("\xEF\xBB\xBF") + text.toUtf8(); }

// An English event and its Chinese twin with the same times.
QStringList PairedEvents(int pairs) {
  // English event then its Chinese twin, each pair 2000 apart and 1500 long.
  QStringList events;
  for (int k = 0; k < pairs; ++k) {
    events.append(AssEvent(k * 2000, k * 2000 + 1500, u"English line %1"_s.arg(k)));
    events.append(AssEvent(k * 2000, k * 2000 + 1500, u"中文第%1句"_s.arg(k)));
  }
  return events;
}

// Events with times of their own, none pairing with its neighbour.
QStringList LoneEvents(int count, int firstSecond) {
  // One second apart and 500 long, starting at firstSecond, so no two share times.
  QStringList events;
  for (int k = 0; k < count; ++k)
    events.append(AssEvent((firstSecond + k) * 1000, (firstSecond + k) * 1000 + 500, u"Lone line %1"_s.arg(k)));
  return events;
}

// An event line of 48 bytes: one a reader would still take.
const QString kShortEvent = u"Dialogue: 0,0:00:59.00,0:00:59.50,S,0,,Short one"_s;

struct CountCase {
  const char* name;
  QStringList events;
  int expected;
};

// Pairs starting within the last four events are not counted: seven pairs make 14 events, and
// starts 0, 2, 4, 6, 8 lie at or before n-5 = 9, giving 5; six pairs (12 events) give starts 0 to
// 6, so 4.
TEST(CountEventPairsTest, CountsNeighboursWithEqualTimesLeavingOutTheLastFour) {
  const QString english = AssEvent(1000, 2000, u"Hello there"_s);
  const QString chinese = AssEvent(1000, 2000, u"你好"_s);
  // Nine lone events from second 10, with indices index and index + 1 overwritten by the
  // equal-times pair.
  auto withPairAt = [&](int index, int total) {
    QStringList events = LoneEvents(total, 10);
    events[index] = english;
    events[index + 1] = chinese;
    return events;
  };
  const std::vector<CountCase> cases = {
      {"no events", {}, 0},
      {"one pair but fewer than five events", {english, chinese}, 0},
      {"seven pairs", PairedEvents(7), 5},
      {"six pairs", PairedEvents(6), 4},
      {"pair at n-5 counts", withPairAt(4, 9), 1},
      {"pair at n-4 does not", withPairAt(5, 9), 0},
      {"other style, same times",
       QStringList{english, AssEvent(1000, 2000, u"你好"_s, u"Chinese"_s)} + LoneEvents(4, 10), 1},
      {"different layer",
       QStringList{AssEvent(1000, 2000, u"Hello there"_s), AssEvent(1000, 2000, u"你好"_s, u"Default"_s, 1)} +
           LoneEvents(4, 10),
       0},
      {"different end", QStringList{english, AssEvent(1000, 2100, u"你好"_s)} + LoneEvents(4, 10), 0},
      {"short second event",
       QStringList{u"Dialogue: 0,0:00:59.00,0:00:59.50,S,0,,Long enough text here"_s, kShortEvent} +
           LoneEvents(4, 10),
       0},
  };
  for (const CountCase& c : cases) EXPECT_EQ(CountEventPairs(c.events), c.expected) << c.name;
}

struct MergeCase {
  const char* name;
  QStringList events;
  QStringList expected;
};

TEST(MergeEventPairsTest, JoinsPairsKeepsLongLoneEventsAndDropsShortOnes) {
  // Events reach the merge already repaired: "Default,," has become "Default,".
  const auto repaired = [](QString event) { return event.replace(u"Default,,"_s, u"Default,"_s); };
  const QString english = repaired(AssEvent(1000, 2000, u"Hello there"_s));
  const QString chinese = repaired(AssEvent(1000, 2000, u"你好"_s));
  const QString lone = repaired(AssEvent(5000, 6000, u"On its own"_s));
  // A pair becomes one event: the English event, " \N ", then the Chinese event's text; a lone
  // event is kept as it is if long enough, while the 48-byte event is dropped even without a
  // partner.
  const std::vector<MergeCase> cases = {
      {"pair", {english, chinese}, {english + u" \\N 你好"_s}},
      {"lone event kept", {lone}, {lone}},
      {"short event dropped", {kShortEvent, lone}, {lone}},
      {"mixed", {lone, english, chinese, kShortEvent, lone}, {lone, english + u" \\N 你好"_s, lone}},
      // The Chinese text is taken after the first ",,", which for a style
      // other than "Default" is the empty name field.
      {"pair with another style",
       {english, AssEvent(1000, 2000, u"你好"_s, u"Chinese"_s)},
       {english + u" \\N 0000,0000,0000,,你好"_s}},
      {"nothing", {}, {}},
  };
  // Each case compares the whole merged list, in order.
  for (const MergeCase& c : cases) EXPECT_EQ(MergeEventPairs(c.events), c.expected) << c.name;
}

// The Comment line goes; override tags are stripped; margins "0" become "0000" and "Default,,"
// becomes "Default,"; seven pairs count 5, and the pairs are merged.
TEST(NormaliseSubtitleFileTest, AssKeepsOnlyRepairedEventsAndMergesWhenEnoughArePaired) {
  TestProgramFolder folder;
  QStringList lines = AssHeader();
  lines.append(u"Comment: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,A note"_s);
  QStringList expected;
  for (int k = 0; k < 7; ++k) {
    const QString start = AssTime(k * 2000);
    const QString end = AssTime(k * 2000 + 1500);
    lines.append(u"Dialogue: 0,%1,%2,Default,,0,0,0,,{\\an8}English {\\b1}line{\\b0} %3"_s.arg(start, end).arg(k));
    lines.append(u"Dialogue: 0,%1,%2,Default,,0,0,0,,{\\fn黑体}中文第%3句"_s.arg(start, end).arg(k));
    expected.append(
        u"Dialogue: 0,%1,%2,Default,0000,0000,0000,,English line %3 \\N 中文第%3句"_s.arg(start, end).arg(k));
  }
  const QString path = folder.write(u"lesson.ass"_s, Cp936(JoinLines(lines)));

  // The copy goes to the converted-script path of this folder's environment.
  NormaliseSubtitleFile(path, folder.env().convertedScriptPath);

  EXPECT_EQ(ReadTextLines(folder.env().convertedScriptPath), expected);
}

// .mysub and .srt files are copied without the ASS repairs or merging, even with seven pairs
// present.
TEST(NormaliseSubtitleFileTest, MysubAndSrtAreCopiedLineForLine) {
  TestProgramFolder folder;
  QStringList lines = AssHeader() + PairedEvents(7);
  for (const QString name : {u"lesson.mysub"_s, u"lesson.srt"_s}) {
    const QString path = folder.write(name, Cp936(JoinLines(lines, u"\r\n"_s)));
    NormaliseSubtitleFile(path, folder.env().convertedScriptPath);
    EXPECT_EQ(ReadBytes(folder.env().convertedScriptPath), Cp936(JoinLines(lines))) << name.toStdString();
  }
}

// The first normalise makes a known copy; each later path that is not a handled kind or does not
// exist must leave that copy byte for byte.
TEST(NormaliseSubtitleFileTest, OtherKindsAndMissingFilesLeaveThePreviousCopy) {
  TestProgramFolder folder;
  const QByteArray previous = Cp936(u"1\n00:00:01,000 --> 00:00:02,000\nEarlier lesson\n\n"_s);
  NormaliseSubtitleFile(folder.write(u"earlier.srt"_s, previous), folder.env().convertedScriptPath);
  ASSERT_EQ(ReadBytes(folder.env().convertedScriptPath), previous);

  const QByteArray other = Cp936(u"1\n00:00:05,000 --> 00:00:06,000\nAnother lesson\n\n"_s);
  for (const QString path : {folder.write(u"notes.txt"_s, other), folder.write(u"lesson.script"_s, other),
                             folder.write(u"noextension"_s, other), folder.file(u"gone.srt"_s)}) {
    NormaliseSubtitleFile(path, folder.env().convertedScriptPath);
    EXPECT_EQ(ReadBytes(folder.env().convertedScriptPath), previous) << path.toStdString();
  }
}

// One encoding and line end of a test file; utf16 marks the cases whose copy gains an extra
// trailing line feed.
struct EncodingCase {
  const char* name;
  std::function<QByteArray(const QString&)> encode;
  QString eol;
  bool utf16 = false;
};

// Three code pages, with and without marks, and all three line-end styles.
std::vector<EncodingCase> EncodingCases() {
  return {
      {"CP936, LF", Cp936, u"\n"_s},
      {"CP936, CRLF", Cp936, u"\r\n"_s},
      {"CP936, CR only", Cp936, u"\r"_s},
      {"UTF-8, LF", Utf8, u"\n"_s},
      {"UTF-8, CR only", Utf8, u"\r"_s},
      {"UTF-8 with mark, CRLF", Utf8WithBom, u"\r\n"_s},
      {"UTF-16 LE with mark, CRLF", Utf16LeWithBom, u"\r\n"_s, true},
      {"UTF-16 LE with mark, CR only", Utf16LeWithBom, u"\r"_s, true},
  };
}

// Same expected lines for every case; the {\fn…\fs14} tag on the second English line is stripped.
TEST(NormaliseSubtitleFileTest, SrtReadsTheSameInEveryEncodingAndLineEnd) {
  QStringList lines = SrtBlock(1, 1000, 3000, {u"Hello there, my friend."_s, u"你好，我的朋友。"_s});
  lines += SrtBlock(2, 4000, 6500, {u"{\\fn微软雅黑\\fs14}Where is the library?"_s, u"图书馆在哪里？"_s});
  const std::vector<Line> expected = {{1000, 3000, u"Hello there, my friend."_s, u"你好，我的朋友。"_s},
                                      {4000, 6500, u"Where is the library?"_s, u"图书馆在哪里？"_s}};
  for (const EncodingCase& c : EncodingCases()) {
    TestProgramFolder folder;
    const PlayScript script = LoadFile(folder, u"lesson.srt"_s, c.encode(JoinLines(lines, c.eol)));
    EXPECT_EQ(LinesOf(script), expected) << c.name;
  }
}

// Whatever the source encoding, mark and line ends, the copy must equal the lines in CP936 as
// JoinLines writes them.
TEST(NormaliseSubtitleFileTest, CopyIsInTheCodePageWithLineFeedsAndNoMark) {
  const QStringList lines = SrtBlock(1, 1000, 3000, {u"Hello there"_s, u"你好"_s});
  for (const EncodingCase& c : EncodingCases()) {
    TestProgramFolder folder;
    NormaliseSubtitleFile(folder.write(u"lesson.srt"_s, c.encode(JoinLines(lines, c.eol))),
                          folder.env().convertedScriptPath);
    // A copy of a UTF-16 file ends with one more line feed.
    const QByteArray expected = Cp936(JoinLines(lines)) + (c.utf16 ? "\n" : "");
    EXPECT_EQ(ReadBytes(folder.env().convertedScriptPath), expected) << c.name;
  }
}

// The [ti:] tag gives no line; the last line has nothing after it and gets 10000000 as its end.
TEST(NormaliseSubtitleFileTest, LyricsReadTheSameInEveryEncoding) {
  const QStringList lines = {u"[ti:A lesson]"_s,       u"[00:01.50]Good morning, class."_s, u"[00:01.50]同学们早上好。"_s,
                             u"[00:04.00]Sit down, please."_s, u"[00:04.00]请坐。"_s};
  // Every lyric line, the Chinese ones too, has its full-width punctuation
  // turned to ASCII.
  const std::vector<Line> expected = {{1500, 4000, u"Good morning, class."_s, u"同学们早上好."_s},
                                      {4000, 10000000, u"Sit down, please."_s, u"请坐."_s}};
  // Each encoding case gets a fresh folder, since the copy would otherwise carry over.
  for (const EncodingCase& c : EncodingCases()) {
    TestProgramFolder folder;
    const PlayScript script = LoadFile(folder, u"lesson.lrc"_s, c.encode(JoinLines(lines, c.eol)));
    EXPECT_EQ(LinesOf(script), expected) << c.name;
  }
}

}  // namespace
}  // namespace qm::test
