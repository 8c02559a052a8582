// Subtitle authoring on a virtual clock with a fake player: loading a text,
// an LRC or the lesson's subtitle beside the medium, a lesson without lines,
// stamps, seeks, the exported LRC read back by the lesson's own reader (the
// round trip), and an LRC already there kept whole unless the pupil agrees.

#include <gtest/gtest.h>

#include <QFile>

#include <random>

#include "FakeMediaPlayer.h"
#include "ManualTimerHost.h"
#include "QtPrinters.h"
#include "TestProgramFolder.h"
#include "platform/TextCodec.h"
#include "script/PlayScript.h"
#include "script/ScriptAuthoring.h"
#include "script/ScriptLoader.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;

class FakeAuthoringList final : public AuthoringListView {
 public:
  void ShowLines(const QList<AuthoringLine>& shown, const QList<qint32>& starts) override {
    lines = shown;
    times = starts;
  }
  void ShowStartTime(int row, qint32 ms) override { times[row] = ms; }
  void SelectRow(int row) override { selected = row; }
  void ShowSource(const QString& text) override { source = text; }
  QList<AuthoringLine> lines;
  QString source;
  QList<qint32> times;
  int selected = -1;
};

TEST(AuthoringTextTest, EnglishLinesTakeTheChineseLineAfterThem) {
  const QList<AuthoringLine> lines =
      AuthoringLinesOfText({u"Good morning."_s, u"早上好。"_s, u""_s, u"It’s me."_s, u"Sit down."_s, u"请坐。"_s, u"只有中文。"_s});
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0].english, u"Good morning."_s);
  EXPECT_EQ(lines[0].chinese, u"早上好。"_s);
  EXPECT_EQ(lines[1].english, u"It's me."_s) << "a typographic apostrophe becomes '";
  EXPECT_EQ(lines[1].chinese, u""_s);
  EXPECT_EQ(lines[2].chinese, u"请坐。"_s);
  EXPECT_EQ(lines[3].english, u""_s);
  EXPECT_EQ(lines[3].chinese, u"只有中文。"_s);
  EXPECT_EQ(AuthoredLrcText({{u"Don*t go."_s, u"别走*"_s}}, {83456}), u"[01:23.45]Don't go.\n别走'\n"_s);
}

class ScriptAuthoringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    timers.setHandler([this](int id) { authoring.OnTimer(id); });
    authoring.SetPlayer(&player);
    media = folder.write(u"lessons/课文 one.mp3"_s, "a medium");
  }
  QString NoticeText() {
    const std::optional<Notice> notice = folder.channel().TakeNotice();
    return notice ? notice->text : QString();
  }

  test::TestProgramFolder folder;
  ManualTimerHost timers;
  FakeAuthoringList list;
  test::FakeMediaPlayer player;
  ScriptAuthoring authoring{folder.channel(), folder.env(), timers, list};
  QString media;
};

TEST_F(ScriptAuthoringTest, OpeningNeedsAMediumWithItsText) {
  EXPECT_FALSE(authoring.OpenMedium(folder.write(u"lessons/notes.doc"_s, "x")));
  EXPECT_EQ(NoticeText(), u"请打开媒体文件！"_s);
  EXPECT_FALSE(authoring.OpenMedium(media));
  EXPECT_EQ(NoticeText(), u"没有发现视频对应的文本文件！"_s);
  EXPECT_TRUE(authoring.mediaPath().isEmpty());
  EXPECT_FALSE(authoring.Export()) << "nothing loaded, nothing written";
  EXPECT_FALSE(QFile::exists(folder.file(u"lessons/课文 one.lrc"_s)));
}

TEST_F(ScriptAuthoringTest, StampsTimeTheLinesAndTheLrcReadsBack) {
  folder.write(u"lessons/课文 one.txt"_s,
               test::Cp936(u"Good morning, class.\r\n同学们早上好。\r\nSit down, please.\r\n请坐。\r\nDon*t talk.\r\n"_s));
  ASSERT_TRUE(authoring.OpenMedium(media));
  EXPECT_EQ(player.openedPath, media);
  ASSERT_EQ(list.lines.size(), 3);
  EXPECT_EQ(list.times, (QList<qint32>{0, 0, 0}));

  authoring.PlayPause();  // loaded, not playing: opened and played
  EXPECT_TRUE(player.IsPlaying());
  player.time = 500;
  authoring.StampStart();
  player.time = 3000;
  authoring.StampEnd();  // the end of line 0 is the start of line 1
  EXPECT_EQ(authoring.endTimes()[0], 3000);
  EXPECT_EQ(authoring.startTimes()[1], 3000);
  EXPECT_EQ(authoring.selectedLine(), 1);
  EXPECT_EQ(list.selected, 1);
  player.time = 7000;
  authoring.StampEnd();
  EXPECT_EQ(list.times, (QList<qint32>{500, 3000, 7000}));

  // Back 2 s near the start goes below 0, which the player takes as the start.
  player.time = 1200;
  authoring.SeekBack();
  EXPECT_EQ(authoring.lastPosition(), 1200);
  EXPECT_EQ(player.time, -800);
  authoring.SeekForward();
  EXPECT_EQ(player.time, 4200);

  // A click on a row seeks to its start 200 ms later.
  authoring.ClickRow(1);
  timers.advance(100);
  EXPECT_EQ(authoring.selectedLine(), 2);
  timers.advance(100);
  EXPECT_EQ(authoring.selectedLine(), 1);
  EXPECT_EQ(player.time, 3000);

  ASSERT_TRUE(authoring.Export());
  EXPECT_EQ(player.state, 5) << "stopped before the write";
  const QString lrc = folder.file(u"lessons/课文 one.lrc"_s);
  EXPECT_EQ(Cp936Decode(test::ReadAll(lrc)),
            u"[00:00.50]Good morning, class.\n同学们早上好。\n[00:03.00]Sit down, please.\n请坐。\n[00:07.00]Don't talk.\n\n"_s);

  // The lesson page reads it back with the stamped times.
  PlayScript script;
  script.currentScriptPath = lrc;
  LoadPlayScript(script, folder.env());
  ASSERT_EQ(script.count(), 3);
  EXPECT_EQ(script.starttime(0), 500);
  EXPECT_EQ(script.starttime(1), 3000);
  EXPECT_EQ(script.starttime(2), 7000);
  EXPECT_EQ(script.fgnText(1), u"Sit down, please."_s);
  EXPECT_EQ(script.chnText(1), u"请坐。"_s);

  // Opened again, the LRC wins over the text and brings its times.
  FakeAuthoringList again;
  ScriptAuthoring reopened{folder.channel(), folder.env(), timers, again};
  ASSERT_TRUE(reopened.OpenMedium(media));
  EXPECT_EQ(again.times, (QList<qint32>{500, 3000, 7000}));
}

QByteArray SrtOfTwoLines() {
  return test::Cp936(u"1\r\n00:00:00,500 --> 00:00:03,000\r\nGood morning, class.\r\n同学们早上好。\r\n\r\n"
                     u"2\r\n00:00:03,500 --> 00:00:07,000\r\nIt’s time for English.\r\n上英语课了。\r\n\r\n"_s);
}

QByteArray RandomBytes(int size) {
  std::mt19937 random(5);
  QByteArray bytes(size, Qt::Uninitialized);
  for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
  return bytes;
}

// Where the lines come from: the lesson's LRC, else its text, else the
// subtitle the lesson page plays it by, with that subtitle's times.
TEST_F(ScriptAuthoringTest, LinesComeFromTheLrcTheTextOrTheLessonsSubtitle) {
  struct Case {
    const char* what;
    std::vector<std::pair<QString, QByteArray>> files;  // beside the medium
    QString source;
    QList<qint32> times;
    QString secondEnglish;
  };
  const QByteArray lrc = test::Cp936(u"[00:01.00]Good morning, class.\r\n同学们早上好。\r\n[00:04.00]Sit down.\r\n请坐。\r\n"_s);
  const QByteArray txt = test::Cp936(u"Good morning, class.\r\n同学们早上好。\r\nSit down, please.\r\n请坐。\r\n"_s);
  const std::vector<Case> cases = {
      {"only a subtitle", {{u"课文 one.srt"_s, SrtOfTwoLines()}}, u"课文 one.srt"_s, {500, 3500},
       u"It's time for English."_s},
      {"a subtitle named by the lesson's key", {{u"课文one.eng.srt"_s, SrtOfTwoLines()}}, u"课文one.eng.srt"_s,
       {500, 3500}, u"It's time for English."_s},
      {"the text before the subtitle", {{u"课文 one.srt"_s, SrtOfTwoLines()}, {u"课文 one.txt"_s, txt}},
       u"课文 one.txt"_s, {0, 0}, u"Sit down, please."_s},
      {"the LRC before everything", {{u"课文 one.srt"_s, SrtOfTwoLines()}, {u"课文 one.txt"_s, txt}, {u"课文 one.lrc"_s, lrc}},
       u"课文 one.lrc"_s, {1000, 4000}, u"Sit down."_s},
      {"a damaged LRC gives way to the subtitle",
       {{u"课文 one.srt"_s, SrtOfTwoLines()}, {u"课文 one.lrc"_s, RandomBytes(3000)}}, u"课文 one.srt"_s, {500, 3500},
       u"It's time for English."_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestProgramFolder lessonFolder;
    const QString medium = lessonFolder.write(u"lessons/课文 one.mp3"_s, "a medium");
    for (const auto& [name, bytes] : c.files) lessonFolder.write(u"lessons/"_s + name, bytes);
    FakeAuthoringList shown;
    ScriptAuthoring opened{lessonFolder.channel(), lessonFolder.env(), timers, shown};
    opened.SetPlayer(&player);

    ASSERT_TRUE(opened.OpenMedium(medium));
    ASSERT_EQ(shown.lines.size(), 2);
    EXPECT_EQ(shown.times, c.times);
    EXPECT_EQ(shown.lines[0].english, u"Good morning, class."_s);
    EXPECT_EQ(shown.lines[0].chinese, u"同学们早上好。"_s);
    EXPECT_EQ(shown.lines[1].english, c.secondEnglish);
    EXPECT_EQ(opened.sourceName(), c.source);
    EXPECT_TRUE(shown.source.contains(c.source)) << shown.source.toStdString();
    EXPECT_EQ(player.openedPath, medium);
  }
}

// The lesson page's own copies of its subtitles stay as they were.
TEST_F(ScriptAuthoringTest, TheLessonPagesSubtitleCopiesAreLeftAlone) {
  folder.write(u"lessons/课文 one.srt"_s, SrtOfTwoLines());
  const QString lessonCopy = folder.write(u"AppData/Temp/课文 one.srt"_s, "the lesson page's copy");
  ASSERT_TRUE(authoring.OpenMedium(media));
  EXPECT_EQ(test::ReadAll(lessonCopy), QByteArray("the lesson page's copy"));
}

// A lesson without lines leaves nothing of the lesson before: the list is
// empty, the player stops, and the notice and the source line say why.
TEST_F(ScriptAuthoringTest, ALessonWithoutLinesEmptiesTheList) {
  struct Case {
    const char* what;
    std::vector<std::pair<QString, QByteArray>> files;
    QString why;
  };
  const std::vector<Case> cases = {
      {"nothing beside it", {}, u"没有发现视频对应的文本文件！"_s},
      {"an empty text", {{u"第二课.txt"_s, "\r\n\r\n"}}, u"没有发现视频对应的文本文件！"_s},
      {"a damaged subtitle", {{u"第二课.srt"_s, RandomBytes(4000)}}, u"字幕文件已损坏，无法读取。"_s},
      {"a damaged LRC", {{u"第二课.lrc"_s, RandomBytes(4000)}}, u"字幕文件已损坏，无法读取。"_s},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    folder.write(u"lessons/课文 one.srt"_s, SrtOfTwoLines());
    ASSERT_TRUE(authoring.OpenMedium(media));
    ASSERT_EQ(list.lines.size(), 2);
    authoring.PlayPause();
    ASSERT_TRUE(player.IsPlaying());
    NoticeText();
    const QString lesson = u"lessons/case%1/"_s.arg(i);
    const QString second = folder.write(lesson + u"第二课.mp3"_s, "another medium");
    for (const auto& [name, bytes] : c.files) folder.write(lesson + name, bytes);

    EXPECT_FALSE(authoring.OpenMedium(second));
    EXPECT_TRUE(list.lines.isEmpty());
    EXPECT_TRUE(list.times.isEmpty());
    EXPECT_TRUE(authoring.lines().isEmpty());
    EXPECT_TRUE(authoring.mediaPath().isEmpty());
    EXPECT_EQ(player.state, 5) << "the last lesson stops";
    EXPECT_EQ(NoticeText(), c.why);
    EXPECT_EQ(list.source, u"课文：第二课.mp3　"_s + c.why);
    EXPECT_FALSE(authoring.Export()) << "nothing to write";
    EXPECT_FALSE(QFile::exists(folder.file(u"lessons/课文 one.lrc"_s)));
  }

  // What is not a medium changes nothing.
  folder.write(u"lessons/课文 one.srt"_s, SrtOfTwoLines());
  ASSERT_TRUE(authoring.OpenMedium(media));
  EXPECT_FALSE(authoring.OpenMedium(folder.write(u"lessons/notes.doc"_s, "x")));
  EXPECT_EQ(list.lines.size(), 2);
  EXPECT_EQ(authoring.mediaPath(), media);
}

TEST(AuthoringTextTest, LrcHeaderTagsAreTitleArtistAlbumAndMaker) {
  EXPECT_EQ(LrcHeaderTags({u"[ti:第二课 学校]"_s, u" [AR:Amy] "_s, u"[offset:500]"_s, u"[al:Book 3]"_s,
                           u"[00:01.00]Hello."_s, u"[by:启明小学英语学习软件]"_s, u"[re:editor]"_s, u"ti:no bracket"_s}),
            (QStringList{u"[ti:第二课 学校]"_s, u"[AR:Amy]"_s, u"[al:Book 3]"_s, u"[by:启明小学英语学习软件]"_s}));
}

// An LRC beside the medium is the pupil's: its title and maker stay, and it
// is replaced only when the pupil agrees. Exporting again what was just
// exported asks nothing; a file changed since asks again.
TEST_F(ScriptAuthoringTest, ExportKeepsTheLrcsTagsAndAsksBeforeReplacingIt) {
  const QString lrc = folder.file(u"lessons/课文 one.lrc"_s);
  const QByteArray pupils = test::Cp936(
      u"[ti:第二课 学校]\r\n[ar:Amy]\r\n[al:Book 3]\r\n[by:启明小学英语学习软件]\r\n[offset:500]\r\n"
      u"[00:01.00]Good morning, class.\r\n同学们早上好。\r\n[00:04.00]Sit down.\r\n请坐。\r\n"_s);
  folder.write(u"lessons/课文 one.lrc"_s, pupils);
  ASSERT_TRUE(authoring.OpenMedium(media));
  ASSERT_EQ(list.times, (QList<qint32>{1000, 4000}));
  player.time = 2500;
  authoring.StampEnd();

  // No one to ask: the file stays.
  EXPECT_FALSE(authoring.Export());
  EXPECT_EQ(test::ReadAll(lrc), pupils);
  EXPECT_EQ(NoticeText(), u"没有导出字幕，课文 one.lrc保持原样。"_s);

  QStringList asked;
  bool answer = false;
  authoring.confirmOverwrite = [&](const QString& path) {
    asked.append(path);
    return answer;
  };
  EXPECT_FALSE(authoring.Export());
  EXPECT_EQ(asked, QStringList{lrc});
  EXPECT_EQ(test::ReadAll(lrc), pupils);

  answer = true;
  ASSERT_TRUE(authoring.Export());
  EXPECT_EQ(asked.size(), 2);
  EXPECT_EQ(Cp936Decode(test::ReadAll(lrc)),
            u"[ti:第二课 学校]\n[ar:Amy]\n[al:Book 3]\n[by:启明小学英语学习软件]\n"
            u"[00:01.00]Good morning, class.\n同学们早上好。\n[00:02.50]Sit down.\n请坐。\n"_s);

  // More stamps, exported again over the file just written: no question.
  player.time = 3000;
  authoring.StampStart();
  ASSERT_TRUE(authoring.Export());
  EXPECT_EQ(asked.size(), 2);
  PlayScript script;
  script.currentScriptPath = lrc;
  ASSERT_EQ(LoadPlayScript(script, folder.env()), ScriptLoad::Loaded);
  ASSERT_EQ(script.count(), 2);
  EXPECT_EQ(script.starttime(1), 3000);
  EXPECT_EQ(script.chnText(1), u"请坐。"_s);

  // Changed by someone else since: asked again.
  folder.write(u"lessons/课文 one.lrc"_s, pupils);
  answer = false;
  EXPECT_FALSE(authoring.Export());
  EXPECT_EQ(asked.size(), 3);
  EXPECT_EQ(test::ReadAll(lrc), pupils);
}

// A lesson without an LRC gets one without a question.
TEST_F(ScriptAuthoringTest, ANewLrcNeedsNoQuestion) {
  folder.write(u"lessons/课文 one.srt"_s, SrtOfTwoLines());
  int asked = 0;
  authoring.confirmOverwrite = [&](const QString&) { return ++asked, false; };
  ASSERT_TRUE(authoring.OpenMedium(media));
  ASSERT_TRUE(authoring.Export());
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(Cp936Decode(test::ReadAll(folder.file(u"lessons/课文 one.lrc"_s))),
            u"[00:00.50]Good morning, class.\n同学们早上好。\n[00:03.50]It's time for English.\n上英语课了。\n"_s);
}

}  // namespace
}  // namespace qm
