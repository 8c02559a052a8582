// Subtitle authoring on a virtual clock with a fake player: loading a text
// or an LRC beside the medium, stamps, seeks, and the exported LRC read back
// by the lesson's own reader (the round trip).

#include <gtest/gtest.h>

#include <QFile>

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
  QList<AuthoringLine> lines;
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

}  // namespace
}  // namespace qm
