// Random sentence reading end to end in the real window on an X server: the
// sample lesson open, 口语 chosen, the real recogniser hears an espeak-ng
// recording of the offered sentence through the file input, the sentence
// plays from the lesson and the next one is offered.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "SpeakingWindowFixture.h"
#include "app/CommandRouter.h"
#include "frame/FrameController.h"
#include "platform/MediaPlayer.h"
#include "player/LessonMode.h"
#include "practice/RandomSentenceReading.h"
#include "practice/SentenceExercisePage.h"
#include "practice/SentencePracticeMode.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class RandomReadingWindowTest : public SpeakingWindowFixture {
 protected:
  void PrepareFolder() override {
    SpeakingWindowFixture::PrepareFolder();
    if (HasFatalFailure()) return;
    // The built program's recogniser, model and pronunciations.
    const QString built = QStringLiteral(QM_PROGRAM_DIR "/");
    for (const QString& relative : {u"AppData/Tools/qmasr"_s, u"AppData/Tools/model"_s,
                                    u"AppData/Tools/PhonemesDictFile.data"_s, u"AppData/Common/word.dict"_s}) {
      const QString target = folder_.file(relative);
      QDir().mkpath(QFileInfo(target).absolutePath());
      QFile::remove(target);
      ASSERT_TRUE(QFile::link(QFileInfo(built + relative).canonicalFilePath(), target)) << relative.toStdString();
    }
    const QString wav = folder_.file(u"said.wav"_s);
    QProcess espeak;
    // Said twice, two seconds apart: a loaded machine that misses the first
    // still hears the second.
    espeak.start(u"espeak-ng"_s, {u"-m"_s, u"-v"_s, u"en-us"_s, u"-w"_s, wav,
                                  u"<speak>Good morning, class.<break time=\"2s\"/>Good morning, class.</speak>"_s});
    ASSERT_TRUE(espeak.waitForFinished(kRealComponentWaitMs) && espeak.exitCode() == 0);
    ListenTo(wav);
  }
};

TEST_F(RandomReadingWindowTest, TheSentenceReadIsPlayedAndTheNextOffered) {
  ASSERT_NO_FATAL_FAILURE(OpenLessonOnSpeaking());
  MediaPlayer* player = window_->controller().players.sentencePractice;
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return player->IsPaused() || (player->IsPlaying() && player->GetTime() > 400); },
                              kRealComponentWaitMs));
  if (player->IsPlaying()) player->Pause();

  QTextEdit* sentences = window_->sentencePractice().page()->sentenceBox();
  ASSERT_TRUE(window_->router().run(kCmdRandomReading));
  ASSERT_EQ(app_.practiceMode, kPracticeRandomReading);
  // Two sentences: one offered at a time.
  EXPECT_EQ(sentences->toPlainText().trimmed(), u"1. Good morning, class."_s);
  ASSERT_TRUE(QTest::qWaitFor([&] { return player->IsPlaying(); }, 3 * kRealComponentWaitMs))
      << "the sentence read is played from the lesson; notice: "
      << app_.channel.PeekNotice().value_or(Notice{}).text.toStdString() << ", running: " << app_.processes.runningCount()
      << ", highlighted: " << sentences->toPlainText().toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return sentences->toPlainText().trimmed() == u"1. Sit down, please."_s; },
                              3 * kRealComponentWaitMs))
      << sentences->toPlainText().toStdString();
  // The sentence read is judged in the result box, and can be heard again.
  const QString judged = window_->sentencePractice().page()->resultBox()->toPlainText();
  EXPECT_TRUE(judged.startsWith(u"Scores : "_s)) << judged.toStdString();
  EXPECT_TRUE(judged.contains(u"morning "_s)) << judged.toStdString();
  EXPECT_TRUE(window_->sentencePractice().page()->modelButton()->isVisible());
  // The player takes the pause a moment later.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !player->IsPlaying(); }, kRealComponentWaitMs)) << "paused once it was played";

  ASSERT_TRUE(window_->router().run(kCmdRandomReading));
  EXPECT_EQ(app_.practiceMode, 0);
  EXPECT_EQ(app_.processes.runningCount(), 0) << "no recogniser outlives the practice";
}

}  // namespace
}  // namespace qm::test
