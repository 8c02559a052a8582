// The command-line tools run as separate processes, as a developer runs them.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "TestProgramFolder.h"
#include "TestWav.h"
#include "ToolRun.h"
#include "platform/TextFile.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// A bilingual SRT of ten lines, long enough for the layout test, which skips
// the head of the file, and Chinese enough to count as bilingual.
QByteArray BilingualSrt() {
  // Ten entries with CRLF line ends. Entry k runs from 2k+1 s to 2k+2.5 s, with seconds padded to
  // two digits; for k=0 that is 00:00:01,000 --> 00:00:02,500.
  QString text;
  for (int k = 0; k < 10; ++k) {
    text += u"%1\r\n00:00:%2,000 --> 00:00:%3,500\r\nThis is sentence %1 of the lesson.\r\n"
            u"这是本课的第%1句话，请跟我读。\r\n\r\n"_s.arg(k + 1)
                .arg(k * 2 + 1, 2, 10, QChar(u'0'))
                .arg(k * 2 + 2, 2, 10, QChar(u'0'));
  }
  // The tools are given the text as Cp936 bytes, not as UTF-8.
  return Cp936(text);
}

TEST(QmtoolTest, ScriptDumpPrintsTimesAndBothColumns) {
  TestProgramFolder folder;
  // The subtitle's file name is Chinese, so the path must pass through as an argument unchanged.
  const QString srt = folder.write(u"lessons/早上好.srt"_s, BilingualSrt());
  const ToolRun run = RunTool(u"qmtool"_s, {u"--data-dir"_s, folder.path(), u"script"_s, u"dump"_s, srt});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
  // Ten entry lines plus one summary line.
  ASSERT_EQ(lines.size(), 11) << run.out.toStdString();
  // Dump prints the zero-based index, the start and end in milliseconds, the English and then the
  // Chinese, separated by tabs; 00:00:01,000 becomes 1000 and 00:00:02,500 becomes 2500.
  EXPECT_EQ(lines[0], u"0\t1000\t2500\tThis is sentence 1 of the lesson.\t这是本课的第1句话，请跟我读。"_s);
  // The last entry, k=9, runs from 19 s to 20.5 s, printed as 19000 and 20500.
  EXPECT_EQ(lines[9], u"9\t19000\t20500\tThis is sentence 10 of the lesson.\t这是本课的第10句话，请跟我读。"_s);
  // None of the ten entries lacks Chinese, hence nochinese=0.
  EXPECT_EQ(lines[10], u"# lines=10 nochinese=0"_s);
}

TEST(QmtoolTest, LayoutAndSubtitleDiscoveryForAMediaFile) {
  TestProgramFolder folder;
  folder.write(u"lessons/lesson1.srt"_s, BilingualSrt());
  // The medium holds no audio, and subtitle find is still expected to succeed beside it.
  const QString media = folder.write(u"lessons/lesson1.mp3"_s, QByteArray("not really audio"));

  const ToolRun layout = RunTool(
      u"qmtool"_s, {u"--data-dir"_s, folder.path(), u"script"_s, u"layout"_s, folder.file(u"lessons/lesson1.srt"_s)});
  EXPECT_EQ(layout.exitCode, 0);
  // Each entry puts its English line above its Chinese one, and layout reports that as engchn.
  EXPECT_EQ(layout.out.trimmed(), u"engchn"_s);

  const ToolRun found = RunTool(u"qmtool"_s, {u"--data-dir"_s, folder.path(), u"subtitle"_s, u"find"_s, media});
  EXPECT_EQ(found.exitCode, 0) << found.err.toStdString();
  // The reply starts with the full path of the subtitle in the medium's folder; startsWith allows
  // anything printed after it.
  EXPECT_TRUE(found.out.startsWith(QDir(folder.file(u"lessons"_s)).filePath(u"lesson1.srt"_s))) << found.out.toStdString();
}

TEST(QmtoolTest, BadInvocationsFailWithAMessage) {
  TestProgramFolder folder;
  // A medium with no subtitle beside it, used by both the unknown-command case and the no-subtitle
  // case.
  const QString lonely = folder.write(u"alone.mp3"_s, QByteArray("x"));
  struct Case {
    const char* name;
    QStringList args;
    int exitCode;
    QString errPart;
  };
  // Usage errors exit with 2 and runtime failures with 1. The first case gives no --data-dir at
  // all.
  const std::vector<Case> cases = {
      {"missing file", {u"script"_s, u"dump"_s, folder.file(u"none.srt"_s)}, 1, u"no such file"_s},
      {"unknown command", {u"script"_s, u"explode"_s, lonely}, 2, u"usage"_s},
      {"no subtitle beside the media", {u"--data-dir"_s, folder.path(), u"subtitle"_s, u"find"_s, lonely}, 1,
       u"没有发现字幕文件"_s},
      {"--data-dir without a folder", {u"--data-dir"_s}, 2, u"usage"_s},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunTool(u"qmtool"_s, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
    EXPECT_TRUE(run.err.contains(c.errPart)) << c.name << ": " << run.err.toStdString();
  }
}

TEST(QmtoolTest, FileKindNamesTheKindByTheFileNameOnly) {
  // A capitalised extension with a dot in the folder's name, set against a folder named like a
  // medium holding a file with no extension. The two kinds must differ.
  const ToolRun run = RunTool(u"qmtool"_s, {u"filekind"_s, u"/some.folder/lesson.MP3"_s});
  ASSERT_EQ(run.exitCode, 0);
  const ToolRun folderDots = RunTool(u"qmtool"_s, {u"filekind"_s, u"/some.mp3/lesson"_s});
  ASSERT_EQ(folderDots.exitCode, 0);
  EXPECT_NE(run.out.trimmed(), folderDots.out.trimmed());
}

TEST(QmtoolVoicesTest, ListsTheFriendlyNamesWithTheBoxEachGoesTo) {
  const ToolRun run = RunTool(u"qmtool"_s, {u"voices"_s});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // Each line gives the friendly name, the voice box it belongs to and the engine's voice id,
  // separated by tabs, with all seven voices in this order.
  const QStringList expected = {
      u"[美][男]eSpeak 美音\t英语语音库\teSpeak_en-us"_s,        u"[美][女]eSpeak 美音\t英语语音库\teSpeak_en-us+f3"_s,
      u"[英][男]eSpeak 英音\t英语语音库\teSpeak_en-gb"_s,        u"[英][女]eSpeak 英音\t英语语音库\teSpeak_en-gb+f3"_s,
      u"[英][男]eSpeak 标准英音\t英语语音库\teSpeak_en-gb-x-rp"_s, u"[中][男]eSpeak 普通话\t中文语音库\teSpeak_cmn"_s,
      u"[中][女]eSpeak 普通话\t中文语音库\teSpeak_cmn+f3"_s,
  };
  EXPECT_EQ(run.out.split(u'\n', Qt::SkipEmptyParts), expected);
}

class QmtoolSpeakTest : public ::testing::Test {
 protected:
  // Runs qmtool speak with the arguments and --wav NAME in the test's folder.
  TestWav Speak(const QStringList& args, const QString& name) {
    // --wav is appended after the caller's arguments, so the tests can place --rate and the text
    // in any order before it.
    const ToolRun run = RunTool(u"qmtool"_s, QStringList{u"speak"_s} + args + QStringList{u"--wav"_s, dir.filePath(name)});
    EXPECT_EQ(run.exitCode, 0) << name.toStdString() << ": " << run.err.toStdString();
    // Only the latest call's output is kept, and it is read right after the Chinese text is
    // spoken.
    lastOut = run.out;
    return ReadTestWav(dir.filePath(name));
  }

  QTemporaryDir dir;
  QString lastOut;
};

TEST_F(QmtoolSpeakTest, WritesWhatTheVoiceSaysLongerForMoreTextShorterWhenFaster) {
  ASSERT_TRUE(dir.isValid());
  const QString sentence = u"Hello, how are you today? I am fine, thank you."_s;
  const TestWav hello = Speak({u"hello"_s}, u"hello.wav"_s);
  const TestWav longer = Speak({sentence}, u"sentence.wav"_s);
  // --rate comes before the text here and after it in the next call, so both orders are exercised.
  const TestWav faster = Speak({u"--rate"_s, u"5"_s, sentence}, u"fast.wav"_s);
  const TestWav slower = Speak({sentence, u"--rate"_s, u"-4"_s}, u"slow.wav"_s);
  // No --voice is given, so the choice of voice follows from the text alone.
  const TestWav chinese = Speak({u"你好，同学们"_s}, u"chinese.wav"_s);
  EXPECT_TRUE(lastOut.contains(u"[中][男]eSpeak 普通话"_s)) << "a Chinese text goes to the Chinese box's first voice";
  const TestWav british = Speak({u"--voice"_s, u"[英][女]eSpeak 英音"_s, u"hello"_s}, u"british.wav"_s);
  // The voice is named by its engine id rather than by its friendly name.
  const TestWav quiet = Speak({u"--voice"_s, u"eSpeak_en-gb+f3"_s, u"--volume"_s, u"40"_s, u"hello"_s}, u"quiet.wav"_s);

  // The hello file's sample rate is the reference that every other file must match.
  ASSERT_GT(hello.sampleRate, 8000u);
  const std::pair<const char*, const TestWav*> files[] = {{"hello", &hello},   {"sentence", &longer},
                                                          {"fast", &faster},   {"slow", &slower},
                                                          {"chinese", &chinese}, {"british", &british},
                                                          {"quiet", &quiet}};
  for (const auto& [name, wav] : files) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(wav->IsMonoPcm16(hello.sampleRate)) << "a 44-byte header of mono 16-bit PCM at the engine's rate";
    EXPECT_GT(wav->peak(), 1000) << "silence";
    EXPECT_GT(wav->seconds(), 0.2);
  }
  // The sentence must last more than 3× hello. At rate 5 it must be under 0.8× the plain sentence,
  // and at rate -4 over 1.2× it.
  EXPECT_GT(longer.seconds(), hello.seconds() * 3);
  EXPECT_LT(faster.seconds(), longer.seconds() * 0.8);
  EXPECT_GT(slower.seconds(), longer.seconds() * 1.2);
  EXPECT_NE(british.samples, hello.samples) << "another voice";
  EXPECT_LT(quiet.peak(), british.peak() * 0.6) << "volume 40 of the same voice";
}

TEST_F(QmtoolSpeakTest, BadArgumentsAndUnwritableFilesFailWithAMessage) {
  ASSERT_TRUE(dir.isValid());
  const QString wav = dir.filePath(u"out.wav"_s);
  struct Case {
    const char* name;
    QStringList args;
    int exitCode;
    QString errPart;
  };
  // Argument errors exit with 2, and only the unwritable folder exits with 1.
  const std::vector<Case> cases = {
      {"no text", {u"speak"_s, u"--wav"_s, wav}, 2, u"nothing to speak"_s},
      {"blank text", {u"speak"_s, u"  "_s, u"--wav"_s, wav}, 2, u"nothing to speak"_s},
      {"no --wav", {u"speak"_s, u"hello"_s}, 2, u"--wav"_s},
      {"--wav without a file", {u"speak"_s, u"hello"_s, u"--wav"_s}, 2, u"--wav needs a value"_s},
      {"rate above 10", {u"speak"_s, u"--rate"_s, u"11"_s, u"hello"_s, u"--wav"_s, wav}, 2, u"--rate"_s},
      {"rate below -10", {u"speak"_s, u"--rate"_s, u"-11"_s, u"hello"_s, u"--wav"_s, wav}, 2, u"--rate"_s},
      {"rate not a number", {u"speak"_s, u"--rate"_s, u"fast"_s, u"hello"_s, u"--wav"_s, wav}, 2, u"--rate"_s},
      {"volume above 100", {u"speak"_s, u"--volume"_s, u"101"_s, u"hello"_s, u"--wav"_s, wav}, 2, u"--volume"_s},
      {"volume below 0", {u"speak"_s, u"--volume"_s, u"-1"_s, u"hello"_s, u"--wav"_s, wav}, 2, u"--volume"_s},
      {"unknown voice", {u"speak"_s, u"--voice"_s, u"Nobody"_s, u"hello"_s, u"--wav"_s, wav}, 2,
       u"no voice named Nobody"_s},
      {"one character for a Chinese voice",
       {u"speak"_s, u"--voice"_s, u"[中][男]eSpeak 普通话"_s, u"好"_s, u"--wav"_s, wav}, 2, u"nothing to speak"_s},
      {"voices takes no arguments", {u"voices"_s, u"all"_s}, 2, u"usage"_s},
      {"a folder that does not exist",
       {u"speak"_s, u"hello"_s, u"--wav"_s, dir.filePath(u"missing/out.wav"_s)}, 1, u"could not write"_s},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunTool(u"qmtool"_s, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
    EXPECT_TRUE(run.err.contains(c.errPart)) << c.name << ": " << run.err.toStdString();
    // No failing case may leave out.wav behind. The unwritable case aims at another path, and
    // out.wav must still be absent after it.
    EXPECT_FALSE(QFileInfo::exists(wav)) << c.name;
  }
}

TEST(DatabuildTest, WritesTheFolderTreeAndTheCommonCharacters) {
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  // The test profile writes its tree into a temporary folder.
  const ToolRun run = RunTool(u"devtools/databuild"_s, {u"--out"_s, out.path(), u"--profile"_s, u"test"_s});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QStringList chars = ReadTextLines(out.filePath(u"AppData/Common/CommonHanZi.data"_s));
  // The character list must have 3755 lines, running from 啊 to 座.
  ASSERT_EQ(chars.size(), 3755);
  EXPECT_EQ(chars.first(), u"啊"_s);
  EXPECT_EQ(chars.last(), u"座"_s);
  // The Temp and UserData folders must exist even though they start empty.
  EXPECT_TRUE(QFileInfo(out.filePath(u"AppData/Temp"_s)).isDir());
  EXPECT_TRUE(QFileInfo(out.filePath(u"AppData/UserData"_s)).isDir());
}

}  // namespace
}  // namespace qm::test
