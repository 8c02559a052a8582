// Loading the play script: the reader by extension, what an unknown or
// missing file does to the script, what a damaged file gives and says, the
// no-Chinese flag, the trimmed sentences and the line limit.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "ScriptLines.h"
#include "script/ScriptLoader.h"

namespace qm::test {
namespace {

using namespace Qt::StringLiterals;

// A one-line lesson in each subtitle format, the line being
// {1000, 2000, "Hello there", "你好"}.
struct FormatFixture {
  // Lower-case extension under which the lines are written.
  QString extension;
  // File lines before joining and encoding.
  QStringList lines;
};

std::vector<FormatFixture> Formats() {
  const QString event = AssEvent(1000, 2000, u"Hello there\\N你好"_s);
  return {
      {u"srt"_s, SrtBlock(1, 1000, 2000, {u"Hello there"_s, u"你好"_s})},
      {u"ass"_s, AssHeader() << event},
      {u"ssa"_s, AssHeader() << event},
      {u"mysub"_s, AssHeader() << event},
      {u"lrc"_s, {u"[00:01.00]Hello there"_s, u"[00:01.00]你好"_s, u"[00:02.00]End."_s}},
  };
}

// Expected line for every fixture in Formats().
const Line kHelloLine{1000, 2000, u"Hello there"_s, u"你好"_s};

// Each extension is tried three ways, e.g. "srt", "SRT" and "Srt", each with the same expected
// result.
TEST(LoadPlayScriptTest, ReaderIsChosenByExtensionInAnyCase) {
  for (const FormatFixture& f : Formats()) {
    for (const QString& ext : {f.extension, f.extension.toUpper(), f.extension.left(1).toUpper() + f.extension.mid(1)}) {
      TestProgramFolder folder;
      PlayScript script;
      // A line from an earlier lesson is put in first, so a load that appended instead of
      // replacing would leave two lines.
      script.append(ScriptLine{.starttime = 5, .endtime = 6, .fgntxt = u"Earlier lesson"_s});
      LoadInto(script, folder, u"lesson."_s + ext, Cp936(JoinLines(f.lines)));
      EXPECT_EQ(LinesOf(script), std::vector<Line>{kHelloLine}) << ext.toStdString();
      EXPECT_EQ(script.sentences.fgnSentences, QStringList{u"Hello there"_s}) << ext.toStdString();
    }
  }
}

// A .txt path is no subtitle kind, so the lines stay as they are, hand edits included, while
// sentences and the no-Chinese flag are rebuilt from them.
TEST(LoadPlayScriptTest, UnknownExtensionKeepsTheLinesButRebuildsTheSentences) {
  TestProgramFolder folder;
  PlayScript script;
  LoadInto(script, folder, u"lesson.srt"_s, Cp936(JoinLines(Formats()[0].lines)));
  ASSERT_EQ(LinesOf(script), std::vector<Line>{kHelloLine});

  // Hand edits: surrounding spaces, a new end and a cleared flag, each to be seen after the
  // reload.
  script.line(0).fgntxt = u"  Changed by hand  "_s;
  script.line(0).endtime = 2500;
  script.NoChineseText = false;
  LoadInto(script, folder, u"notes.txt"_s, Cp936(JoinLines(SrtBlock(1, 0, 1, {u"Other text"_s}))));

  // Lines keep the edit untouched, the spaces included.
  EXPECT_EQ(LinesOf(script), (std::vector<Line>{{1000, 2500, u"  Changed by hand  "_s, u"你好"_s}}));
  // Sentences are the trimmed texts, so the spaces go here only.
  EXPECT_EQ(script.sentences.fgnSentences, QStringList{u"Changed by hand"_s});
  EXPECT_EQ(script.sentences.chnSentences, QStringList{u"你好"_s});
  // Sentence times follow the line's times, the hand-edited end of 2500 included.
  EXPECT_EQ(script.sentences.sentenceStarts, QList<std::int32_t>{1000});
  EXPECT_EQ(script.sentences.sentenceEnds, QList<std::int32_t>{2500});
  EXPECT_TRUE(script.NoChineseText);  // the flag is worked out again too
}

// The loaded lesson is left in the converted copy, yet pointing at a missing file must give an
// empty script, not that copy read again.
TEST(LoadPlayScriptTest, MissingSubtitleGivesAnEmptyScriptNotTheLastLesson) {
  for (const FormatFixture& f : Formats()) {
    TestProgramFolder folder;
    PlayScript script;
    LoadInto(script, folder, u"lesson."_s + f.extension, Cp936(JoinLines(f.lines)));
    ASSERT_EQ(script.count(), 1) << f.extension.toStdString();

    // The converted copy still holds the lesson just loaded.
    script.currentScriptPath = folder.file(u"gone."_s + f.extension);
    // No LoadInto here: nothing is written, so the named file does not exist.
    LoadPlayScript(script, folder.env());
    EXPECT_TRUE(script.isEmpty()) << f.extension.toStdString();
    EXPECT_TRUE(script.sentences.fgnSentences.isEmpty()) << f.extension.toStdString();
    EXPECT_TRUE(script.sentences.sentenceStarts.isEmpty()) << f.extension.toStdString();
    EXPECT_TRUE(script.NoChineseText) << f.extension.toStdString();
  }
}

// One case of the no-Chinese rule: how many one-second cues, which zero-based line carries
// Chinese, its text, and the flag expected after loading.
struct NoChineseCase {
  const char* name;
  int lineCount;
  int chineseLine;  // the one line with Chinese text
  QString chinese;
  bool expected;
};

TEST(LoadPlayScriptTest, NoChineseTextBelowOneHundredBytesInTheFirstThirtyLines) {
  const QString hao = u"好"_s;
  const std::vector<NoChineseCase> cases = {
      {"99 bytes", 3, 1, hao.repeated(49) + u"1"_s, true},
      {"100 bytes", 3, 1, hao.repeated(50), false},
      {"Chinese only on line 31", 31, 30, hao.repeated(60), true},
      {"Chinese on line 30", 31, 29, hao.repeated(60), false},
  };
  for (const NoChineseCase& c : cases) {
    QStringList lines;
    for (int i = 0; i < c.lineCount; ++i) {
      QStringList text{u"English line %1"_s.arg(i)};
      if (i == c.chineseLine) text.append(c.chinese);
      lines += SrtBlock(i + 1, i * 1000, i * 1000 + 900, text);
    }
    TestProgramFolder folder;
    PlayScript script;
    // The flag starts at the opposite of the expected value, so each case proves the load sets it
    // rather than leaving it.
    script.NoChineseText = !c.expected;
    LoadInto(script, folder, u"lesson.srt"_s, Cp936(JoinLines(lines)));
    ASSERT_EQ(script.count(), c.lineCount) << c.name;
    EXPECT_EQ(script.NoChineseText, c.expected) << c.name;
  }
}

// Stale sentences are replaced, not extended, and a line without Chinese still gets an empty
// Chinese sentence, keeping both lists the same length.
TEST(LoadPlayScriptTest, SentencesFollowTheLoadedLines) {
  TestProgramFolder folder;
  PlayScript script;
  script.sentences.fgnSentences = QStringList{u"From before"_s};
  QStringList lines = SrtBlock(1, 1000, 2000, {u"Hello there"_s, u"你好"_s});
  lines += SrtBlock(2, 3000, 4500, {u"Good morning"_s});
  LoadInto(script, folder, u"lesson.srt"_s, Cp936(JoinLines(lines)));

  EXPECT_EQ(script.sentences.fgnSentences, (QStringList{u"Hello there"_s, u"Good morning"_s}));
  EXPECT_EQ(script.sentences.chnSentences, (QStringList{u"你好"_s, u""_s}));
  EXPECT_EQ(script.sentences.sentenceStarts, (QList<std::int32_t>{1000, 3000}));
  EXPECT_EQ(script.sentences.sentenceEnds, (QList<std::int32_t>{2000, 4500}));
}

// Five cues more than the table holds; the script and all its parallel lists stop at
// MaxScriptLines.
TEST(LoadPlayScriptTest, LongSourceIsCutAtTheTableSize) {
  QStringList lines;
  const int blocks = MaxScriptLines + 5;
  for (int i = 0; i < blocks; ++i) lines += SrtBlock(i + 1, i * 1000, i * 1000 + 800, {u"Line number %1"_s.arg(i)});
  TestProgramFolder folder;
  const PlayScript script = LoadFile(folder, u"long.srt"_s, Cp936(JoinLines(lines)));

  ASSERT_EQ(script.count(), MaxScriptLines);
  EXPECT_EQ(script.fgnTexts().size(), MaxScriptLines);
  EXPECT_EQ(script.chnTexts().size(), MaxScriptLines);
  EXPECT_EQ(script.sentences.fgnSentences.size(), MaxScriptLines);
  EXPECT_EQ(script.sentences.sentenceEnds.size(), MaxScriptLines);
  const int last = MaxScriptLines - 1;
  EXPECT_EQ(script.fgnText(last), u"Line number %1"_s.arg(last));
  EXPECT_EQ(script.starttime(last), last * 1000);
  // linecnt is the zero-based index, so the last kept line has MaxScriptLines - 1.
  EXPECT_EQ(script.line(last).linecnt, last);
}

// A two-line lesson in each subtitle format: "Hello there" 你好 from 1 s,
// "Good morning" 早上好 from 3 s.
std::vector<FormatFixture> TwoLineFormats() {
  // Both ASS-family files share these two events.
  const QStringList events{AssEvent(1000, 2000, u"Hello there\\N你好"_s),
                           AssEvent(3000, 4000, u"Good morning\\N早上好"_s)};
  return {
      {u"srt"_s, SrtBlock(1, 1000, 2000, {u"Hello there"_s, u"你好"_s}) +
                     SrtBlock(2, 3000, 4000, {u"Good morning"_s, u"早上好"_s})},
      {u"ass"_s, AssHeader() + events},
      {u"ssa"_s, AssHeader() + events},
      {u"mysub"_s, AssHeader() + events},
      {u"lrc"_s, {u"[00:01.00]Hello there"_s, u"你好"_s, u"[00:03.00]Good morning"_s, u"早上好"_s}},
  };
}

// The same lesson with every text in Chinese: timed, but nothing to keep.
QStringList ChineseOnly(const QString& extension) {
  // Each form has timings but only Chinese text, so the load finds timed lines with nothing to
  // keep.
  if (extension == u"srt") return SrtBlock(1, 1000, 2000, {u"你好"_s});
  if (extension == u"lrc") return {u"[00:01.00]你好"_s, u"[00:02.00]再见"_s};
  // ASS, SSA and mysub all get the ASS form.
  return AssHeader() << AssEvent(1000, 2000, u"你好"_s);
}

// Seeded mt19937 yields the same sequence for a seed with any standard library, so each
// random-bytes case reads the same bytes on every run.
QByteArray RandomBytes(unsigned seed, int size) {
  std::mt19937 random(seed);
  QByteArray bytes(size, Qt::Uninitialized);
  for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
  return bytes;
}

// What a load tells its caller, and what it leaves in the script: a file that
// is no text, or text without a single timing of its format, is unreadable
// and gives no lines (never lines of garbage); a file with good lines and
// some damage keeps its good lines.
TEST(LoadPlayScriptTest, DamagedFilesAreUnreadableAndGiveNoLines) {
  // One kind of damage applied to the valid two-line file of each format, with the result and line
  // count expected.
  struct Case {
    const char* what;
    std::function<QByteArray(const QByteArray& valid, const QString& extension)> bytes;
    ScriptLoad result;
    // With -1 the count is not checked, since a cut second line may survive or not; only the first
    // line must be right.
    int lines;  // -1: at least the first line
  };
  const std::vector<Case> cases = {
      {"valid", [](const QByteArray& valid, const QString&) { return valid; }, ScriptLoad::Loaded, 2},
      {"valid with a tail of NULs", [](const QByteArray& valid, const QString&) { return valid + QByteArray(4000, '\0'); },
       ScriptLoad::Loaded, 2},
      {"cut inside its second line", [](const QByteArray& valid, const QString&) { return valid.left(valid.size() - 6); },
       ScriptLoad::Loaded, -1},
      // As a lyric file these bytes once gave a line of garbage.
      {"random bytes", [](const QByteArray&, const QString&) { return RandomBytes(5, 3000); }, ScriptLoad::Unreadable, 0},
      {"more random bytes", [](const QByteArray&, const QString&) { return RandomBytes(11, 4096); },
       ScriptLoad::Unreadable, 0},
      {"a few random bytes", [](const QByteArray&, const QString&) { return RandomBytes(12, 300); },
       ScriptLoad::Unreadable, 0},
      {"random bytes after a UTF-16 mark",
       [](const QByteArray&, const QString&) { return QByteArray("\xFF\xFE") + RandomBytes(13, 4096); },
       ScriptLoad::Unreadable, 0},
      // A lyric reader takes any bracketed line: "</body>  </html>" once.
      {"a web page under a subtitle's name",
       [](const QByteArray&, const QString&) {
         return QByteArray("<html>\r\n<head><title>404 Not Found</title></head>\r\n<body>Not Found [01:00.00]</body>\r\n</html>\r\n");
       },
       ScriptLoad::Unreadable, 0},
      {"cut before its first timing", [](const QByteArray& valid, const QString&) { return valid.left(8); },
       ScriptLoad::Unreadable, 0},
      {"empty", [](const QByteArray&, const QString&) { return QByteArray(); }, ScriptLoad::Unreadable, 0},
      {"timed, but only Chinese",
       [](const QByteArray&, const QString& extension) { return Cp936(JoinLines(ChineseOnly(extension))); },
       ScriptLoad::NoLines, 0},
  };
  // Every damage case is run against every format, five formats in all.
  for (const FormatFixture& f : TwoLineFormats()) {
    const QByteArray valid = Cp936(JoinLines(f.lines, u"\r\n"_s));
    for (const Case& c : cases) {
      // Case and extension together, e.g. "empty .lrc", so a failure shows which pair broke.
      SCOPED_TRACE(c.what + (" ." + f.extension.toStdString()));
      TestProgramFolder folder;
      PlayScript script;
      // Any line from this earlier lesson left after an Unreadable or NoLines result would break
      // the count check below.
      script.append(ScriptLine{.starttime = 5, .endtime = 6, .fgntxt = u"Earlier lesson"_s});
      script.currentScriptPath = folder.write(u"lesson."_s + f.extension, c.bytes(valid, f.extension));

      EXPECT_EQ(LoadPlayScript(script, folder.env()), c.result);

      // For a -1 case the count check is skipped and only the first line is compared below.
      if (c.lines >= 0) EXPECT_EQ(script.count(), c.lines);
      if (c.lines != 0) {
        ASSERT_GE(script.count(), 1);
        // End taken from the script itself, since cutting the second line may change where the
        // first one ends; start and texts must still match.
        EXPECT_EQ(LinesOf(script).front(), (Line{1000, script.endtime(0), u"Hello there"_s, u"你好"_s}));
      }
      // Sentences are rebuilt in step with the lines in every case, damaged or not.
      EXPECT_EQ(script.sentences.fgnSentences.size(), script.count());
    }
  }
}

// Kept for an unknown extension leaves the loaded line; Missing for an absent lyric file empties
// the script.
TEST(LoadPlayScriptTest, MissingAndForeignFilesSayWhatTheyDid) {
  TestProgramFolder folder;
  PlayScript script;
  LoadInto(script, folder, u"lesson.srt"_s, Cp936(JoinLines(Formats()[0].lines)));
  ASSERT_EQ(script.count(), 1);

  script.currentScriptPath = folder.file(u"notes.txt"_s);
  folder.write(u"notes.txt"_s, "Hello");
  EXPECT_EQ(LoadPlayScript(script, folder.env()), ScriptLoad::Kept);
  EXPECT_EQ(script.count(), 1);

  script.currentScriptPath = folder.file(u"gone.lrc"_s);
  EXPECT_EQ(LoadPlayScript(script, folder.env()), ScriptLoad::Missing);
  EXPECT_TRUE(script.isEmpty());
}

// A UTF-16 file with the big-endian mark reads like its little-endian twin.
TEST(LoadPlayScriptTest, BigEndianUtf16ReadsLikeLittleEndian) {
  // SRT text of the two-line fixture, written by hand in both byte orders.
  const QString text = JoinLines(TwoLineFormats()[0].lines, u"\r\n"_s);
  QByteArray little("\xFF\xFE");
  QByteArray big("\xFE\xFF");
  // Each QChar is one UTF-16 code unit, written low byte first for the FF FE mark and high byte
  // first for FE FF.
  for (QChar c : text) {
    little += char(c.unicode() & 0xFF);
    little += char(c.unicode() >> 8);
    big += char(c.unicode() >> 8);
    big += char(c.unicode() & 0xFF);
  }
  TestProgramFolder folder;
  PlayScript littleScript;
  PlayScript bigScript;
  littleScript.currentScriptPath = folder.write(u"little.srt"_s, little);
  bigScript.currentScriptPath = folder.write(u"big.srt"_s, big);
  EXPECT_EQ(LoadPlayScript(littleScript, folder.env()), ScriptLoad::Loaded);
  EXPECT_EQ(LoadPlayScript(bigScript, folder.env()), ScriptLoad::Loaded);
  // Checks big-endian gives both lines before comparing, so two equally empty results cannot pass.
  ASSERT_EQ(LinesOf(bigScript).size(), 2u);
  EXPECT_EQ(LinesOf(bigScript), LinesOf(littleScript));
}

}  // namespace
}  // namespace qm::test
