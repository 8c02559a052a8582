// Word reading in the real window on an X server, end to end: the real
// recogniser hears an espeak-ng recording of the word through the file
// input and judges it; the score and the word's sounds appear on the page,
// and the page's 示范 plays the word; pressing 朗读 again leaves no
// recogniser behind. The status line's listening pane speaks only while the
// practice runs.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>

#include "WindowFixture.h"
#include "app/CommandRouter.h"
#include "frame/FrameStatusBar.h"
#include "frame/FrameController.h"
#include "lexicon/PlaylistPage.h"
#include "platform/MediaPlayer.h"
#include "study/WordPracticePage.h"
#include "study/WordReadingPractice.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class WordReadingWindowTest : public StartedWindowFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sounds_.isValid());
    const QString wav = sounds_.filePath(u"cat.wav"_s);
    QProcess espeak;
    espeak.start(u"espeak-ng"_s, {u"-v"_s, u"en-us"_s, u"-w"_s, wav, u"cat"_s});
    ASSERT_TRUE(espeak.waitForFinished(kRealComponentWaitMs) && espeak.exitCode() == 0);
    qputenv("QM_AUDIO_INPUT", (u"file:"_s + wav).toUtf8());
    StartedWindowFixture::SetUp();
  }
  void TearDown() override {
    StartedWindowFixture::TearDown();
    qunsetenv("QM_AUDIO_INPUT");
  }
  // The built program's recogniser, model, pronunciations and recordings.
  void PrepareFolder() override {
    const QString built = QStringLiteral(QM_PROGRAM_DIR "/");
    for (const QString& relative : {u"AppData/Tools/qmasr"_s, u"AppData/Tools/model"_s,
                                    u"AppData/Tools/PhonemesDictFile.data"_s, u"AppData/Common/word.dict"_s,
                                    u"AppData/Media/Pron/US.data"_s, u"AppData/Media/Pron/UK.data"_s}) {
      const QString target = folder_.file(relative);
      QDir().mkpath(QFileInfo(target).absolutePath());
      QFile::remove(target);
      ASSERT_TRUE(QFile::link(QFileInfo(built + relative).canonicalFilePath(), target)) << relative.toStdString();
    }
  }

  QTemporaryDir sounds_;
};

TEST_F(WordReadingWindowTest, TheReadWordIsScoredOnThePage) {
  ASSERT_TRUE(window_->ChooseModeCategory(5));
  window_->playlistPage().wordText()->setPlainText(u"cat\n"_s);
  ASSERT_TRUE(window_->ChooseModeCategory(1));
  FrameStatusBar& status = window_->frameStatusBar();
  EXPECT_EQ(status.listeningText(), u""_s) << "nothing listens yet";
  ASSERT_TRUE(window_->router().run(kCmdWordReading));
  ASSERT_EQ(app_.practiceMode, kPracticeWordReading);
  EXPECT_EQ(status.listeningText(), u"准备中..."_s) << "the first word's grammar is being written";
  EXPECT_EQ(window_->wordPracticePage().answerBox()->placeholderText(), u""_s) << "no hint over the results";
  QTextEdit* results = window_->wordPracticePage().answerBox();
  EXPECT_TRUE(window_->wordPracticePage().wordBox()->toPlainText().startsWith(u"1: cat"_s));
  ASSERT_TRUE(QTest::qWaitFor([&] { return results->toPlainText().contains(u"Scores : "_s); },
                              3 * kRealComponentWaitMs))
      << results->toPlainText().toStdString();
  const QString text = results->toPlainText();
  EXPECT_TRUE(QRegularExpression(u"^Scores : \\d+分\ncat \\d+分 \\[k ae t\\]\n"_s).match(text).hasMatch())
      << text.toStdString();
  EXPECT_EQ(app_.processes.runningCount(), 1) << "one recogniser hears and judges";

  QPushButton* model = window_->wordPracticePage().modelButton();
  ASSERT_TRUE(model->isVisible());
  QTest::mouseClick(model, Qt::LeftButton);
  MediaPlayer* player = window_->controller().players.pronunciation;
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return player->IsPlaying() || player->HasEnded(); }, kRealComponentWaitMs))
      << "示范 says the word";

  ASSERT_TRUE(window_->router().run(kCmdWordReading));
  EXPECT_EQ(app_.practiceMode, 0);
  EXPECT_EQ(app_.processes.runningCount(), 0) << "no recogniser outlives the practice";
  EXPECT_EQ(status.listeningText(), u""_s) << "nothing listens any more";
}

}  // namespace
}  // namespace qm::test
