// The microphone in the real window, headless, with the file input as the
// microphone: a recording a killed program left is mended once the window
// shows, 录音 records the pupil's voice into a whole file, 播放 is disabled
// while recording and plays the copy afterwards.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <vector>

#include "WindowFixture.h"
#include "audio/FrameMicrophone.h"
#include "audio/WavFile.h"
#include "frame/FrameController.h"
#include "frame/RibbonBar.h"

namespace qm::test {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int kBeginRecord = 32771;
constexpr int kRecordReplay = 32904;

class MicrophoneWindowTest : public WindowFixture {
 protected:
  void PrepareFolder() override {
    std::vector<qint16> voice(44100);  // half a second of 44.1 kHz stereo
    for (size_t i = 0; i < voice.size(); ++i) voice[i] = qint16((int(i) * 4) % 8000 - 4000);
    const QByteArray samples(reinterpret_cast<const char*>(voice.data()), qsizetype(voice.size() * 2));
    const QString in = folder_.write(u"voice.wav"_s, WavHeader(44100, 2, quint32(samples.size())) + samples);
    qputenv("QM_AUDIO_INPUT", (u"file:"_s + in).toUtf8());
    // What a program killed while recording leaves: a header that says nothing.
    folder_.write(u"AppData/Temp/record.wav"_s, WavHeader(44100, 2, 0) + samples);
  }
  void TearDown() override {
    qunsetenv("QM_AUDIO_INPUT");
    WindowFixture::TearDown();
  }
};

TEST_F(MicrophoneWindowTest, RecordAndReplayWithTheFileInput) {
  const QString record = app_.paths.tempFolder + u"record.wav"_s;
  EXPECT_FALSE(CheckWav(record).sizesAgree);
  StartUp();
  EXPECT_TRUE(CheckWav(record).sizesAgree);
  EXPECT_EQ(CheckWav(record).dataSize, 44100u * 2);

  RibbonBar& ribbon = window_->ribbon();
  CommandRouter& router = window_->router();
  ASSERT_TRUE(router.run(kBeginRecord));
  ribbon.UpdateCommandStates();
  EXPECT_TRUE(ribbon.action(kBeginRecord)->isChecked());
  EXPECT_FALSE(ribbon.action(kRecordReplay)->isEnabled());
  EXPECT_FALSE(router.run(kRecordReplay));
  // Until the voice and a little silence are in the file.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(record).size() > 44 + 2 * 88200; }, kRealComponentWaitMs));
  ASSERT_TRUE(router.run(kBeginRecord));
  ribbon.UpdateCommandStates();
  EXPECT_FALSE(ribbon.action(kBeginRecord)->isChecked());
  EXPECT_TRUE(ribbon.action(kRecordReplay)->isEnabled());
  const WavCheck check = CheckWav(record);
  EXPECT_TRUE(check.sizesAgree);
  EXPECT_GE(check.dataSize, 88200u * 2);

  ASSERT_TRUE(router.run(kRecordReplay));
  EXPECT_TRUE(window_->microphone().replaying());
  EXPECT_TRUE(QFileInfo::exists(app_.paths.tempFolder + u"replay.wav"_s));
  ribbon.UpdateCommandStates();
  EXPECT_TRUE(ribbon.action(kRecordReplay)->isChecked());
  // The copy ends playing by itself (the players need no sound card here).
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window_->microphone().replaying(); }, kRealComponentWaitMs));
}

TEST_F(MicrophoneWindowTest, ListeningMovesTheMeterInTheStatusLine) {
  StartUp();
  FrameMicrophone& microphone = window_->microphone();
  // As a listening activity turns it on, through the frame's services.
  ASSERT_TRUE(window_->controller().checkMicrophone());
  window_->controller().setListeningState(true);
  EXPECT_TRUE(microphone.listening());
  // The voice's samples reach the meter (its loudest are 4000).
  EXPECT_TRUE(QTest::qWaitFor([&] { return microphone.meterValue() > 0; }, kRealComponentWaitMs));
  // The practice stop turns listening off.
  window_->controller().StopPractice();
  EXPECT_FALSE(microphone.listening());
}

}  // namespace
}  // namespace qm::test
