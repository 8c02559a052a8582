// Dubbing in the real window on an X server of the test's own, with the file
// input as the microphone: the pupil opens the sample lesson, goes to 口语,
// dubs it fully, the playback starts by itself, and 导出 leaves an MP3 with
// its LRC and player page.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTextEdit>

#include "SpeakingWindowFixture.h"
#include "TestWav.h"
#include "audio/WavFile.h"
#include "export/ConversionRunner.h"
#include "frame/FrameController.h"
#include "platform/MediaPlayer.h"
#include "player/LessonMode.h"
#include "player/LyricsWindow.h"
#include "platform/TextFile.h"
#include "practice/Dubbing.h"
#include "practice/SentenceExercisePage.h"
#include "practice/SentencePracticeMode.h"
#include "script/SubtitleWriters.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class DubbingWindowTest : public SpeakingWindowFixture {
 protected:
  void PrepareFolder() override {
    SpeakingWindowFixture::PrepareFolder();
    if (HasFatalFailure()) return;
    std::vector<qint16> voice(16000);  // a second of the pupil at 16 kHz
    for (size_t i = 0; i < voice.size(); ++i) voice[i] = qint16((int(i) * 53) % 8000 - 4000);
    const QByteArray samples(reinterpret_cast<const char*>(voice.data()), qsizetype(voice.size() * 2));
    const QString in = folder_.write(u"voice.wav"_s, WavHeader(16000, 1, quint32(samples.size())) + samples);
    ListenTo(in);
    if (!QFileInfo::exists(folder_.paths().htmlForMedia))
      folder_.write(QDir(folder_.path()).relativeFilePath(folder_.paths().htmlForMedia),
                    "<title>tempHtmlTitle</title>\n<audio src=\"TempMediaFileName\"></audio>\nTempLrcScriptArr\n"
                    "TempScriptEventArr\n");
  }
};

TEST_F(DubbingWindowTest, DubTheSampleLessonHearItAndExportIt) {
  ASSERT_NO_FATAL_FAILURE(OpenLessonOnSpeaking());
  SentencePracticeMode& mode = window_->sentencePractice();
  SentenceExercisePage* page = mode.page();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
  EXPECT_FALSE(page->videoWindow()->isVisible());
  const SentencePaneLayout layout = LayOutSentencePane(page->width(), page->height());
  EXPECT_EQ(page->resultBox()->geometry(), layout.result);
  EXPECT_EQ(page->sentenceBox()->geometry(), layout.sentence);
  EXPECT_EQ(page->lineBox()->geometry(), layout.line);
  EXPECT_TRUE(page->sentenceBox()->isReadOnly());

  // The frame leaves the lesson loaded and paused in the pane's player, 200 ms
  // after it started it (a lesson slow to start may miss that pause and play
  // on, which does the dubbing no harm); the pupil presses after that.
  MediaPlayer* player = window_->controller().players.sentencePractice;
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return player->IsPaused() || (player->IsPlaying() && player->GetTime() > 400); },
                              kRealComponentWaitMs));

  Dubbing& dubbing = mode.dubbing();
  ASSERT_TRUE(window_->router().run(kCmdFullDubbing));
  EXPECT_EQ(app_.practiceMode, kPracticeFullDubbing);
  EXPECT_EQ(page->sentenceBox()->toPlainText(), u"1. Good morning, class.\n2. Sit down, please.\n"_s);
  // The whole lesson is dubbed in real time; then the playback starts by itself.
  ASSERT_TRUE(QTest::qWaitFor([&] { return app_.practiceMode == kPracticeDubPlayback; }, 2 * kRealComponentWaitMs))
      << "lines " << dubbing.RecordedLines().join(u',').toStdString() << ", mode " << app_.practiceMode
      << ", player " << player->GetState() << " at " << player->GetTime();
  EXPECT_EQ(dubbing.RecordedLines(), (QStringList{u"0"_s, u"1"_s}));
  // The last line gets its end mark a second after it ended.
  EXPECT_TRUE(QTest::qWaitFor([&] { return dubbing.EndMarks().size() == 2; }, kRealComponentWaitMs));
  // The playback hears the last line to its end: the lesson ends with it
  // (a second after the line, where the playback would wait for it).
  EXPECT_TRUE(QTest::qWaitFor([&] { return window_->noticeWindow().renderer().text() == u"播放已经完成"_s; },
                              2 * kRealComponentWaitMs))
      << "player " << player->GetState() << " at " << player->GetTime();
  const TestWav recording = ReadTestWav(dubbing.DubRecordingPath());
  EXPECT_TRUE(recording.IsMonoPcm16(16000));
  EXPECT_GT(recording.peak(), 1000) << "the pupil's voice is in the file";

  const QString mp3 = folder_.file(u"导出/配音.mp3"_s);
  dubbing.chooseMp3Path = [&](const QString&, const QString&) { return mp3; };
  dubbing.openFolder = [](const QString&) {};
  ASSERT_TRUE(window_->router().run(kCmdDubExport));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(mp3).size() > 0 && !mode.converter().running(); },
                              kRealComponentWaitMs));
  const QStringList lrc = ReadTextLines(folder_.file(u"导出/配音.lrc"_s));
  ASSERT_EQ(lrc.size(), 2);
  // Each line at the moment in the recording when the pupil was shown it.
  for (int k = 0; k < 2; ++k) {
    const qint64 at = dubbing.StartMarks()[k].toLongLong() - dubbing.DubRunNumber().toLongLong();
    EXPECT_TRUE(lrc[k].startsWith(FormatLrcTime(at))) << lrc[k].toStdString();
    EXPECT_LT(at, recording.seconds() * 1000) << "inside the recording";
  }
  EXPECT_TRUE(lrc[0].endsWith(u"]Good morning, class."_s)) << lrc[0].toStdString();
  EXPECT_TRUE(lrc[1].endsWith(u"]Sit down, please."_s)) << lrc[1].toStdString();
  EXPECT_TRUE(QFileInfo::exists(folder_.file(u"导出/配音.html"_s)));

  // 停止 ends the playback.
  ASSERT_TRUE(window_->router().run(kCmdDubStop));
  EXPECT_EQ(app_.practiceMode, 0);
}

}  // namespace
}  // namespace qm::test
