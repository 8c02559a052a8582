// The microphone monitor and the frame's microphone: the ring of ten slots,
// the level meter, the listening texts, the microphone check, the word
// recording and its replay, on a fed-by-hand input or the file input and a
// virtual clock.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

#include <unistd.h>

#include "FakeAudioSystem.h"
#include "FakeMediaPlayer.h"
#include "ManualTimerHost.h"
#include "audio/FileAudioInput.h"
#include "audio/FrameMicrophone.h"
#include "audio/SoundMonitor.h"
#include "audio/WavFile.h"
#include "platform/TextChannel.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;
using test::FakeAudioSystem;
using Clock = std::chrono::steady_clock;

struct RingCase {
  const char* name;
  // With -1, the second StartMonitor is skipped and only buffersAfter are pushed.
  int buffersBefore;  // buffers before a second StartMonitor (-1: none)
  int buffersAfter;
  int writeIndex;
  std::vector<int> fullSlots;
  // Pushed buffers carry the values 1, 2, 3… in arrival order. The value in slot 0 therefore shows
  // which buffer landed there last.
  int slot0Value;  // the value of the buffer in slot 0 (0 when empty)
};

TEST(CPipe, RingSlotsAsBuffersArrive) {
  // Trace of the last case: buffers 1–5 arrive, and the second StartMonitor returns false. Buffers
  // 6 and 7 then go to slots 0 and 1, giving index 2 and a slot 0 value of 6. The second start
  // empties the ring without reopening the device.
  const std::vector<RingCase> cases = {
      {"no buffer yet", -1, 0, 0, {}, 0},
      {"three buffers", -1, 3, 3, {0, 1, 2}, 1},
      {"ten buffers fill the ring and wrap the index", -1, 10, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 1},
      {"the eleventh overwrites slot 0", -1, 11, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 11},
      {"a second start keeps capturing into fresh slots from 0", 5, 2, 2, {0, 1}, 6},
  };
  for (const RingCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeAudioSystem system;
    CPipe pipe(system);
    ASSERT_TRUE(pipe.StartMonitor());
    pipe.SetRingMode(true);
    test::FakeAudioInput* input = system.last();
    // The monitor asks for mono 44.1 kHz buffers of 2048 frames, so one slot is 2048 × 2 = 4096
    // bytes.
    ASSERT_EQ(input->framesPerBuffer, 2048);
    EXPECT_EQ(input->format.sampleRate, 44100);
    EXPECT_EQ(input->format.channels, 1);
    int value = 0;
    if (c.buffersBefore >= 0) {
      for (int i = 0; i < c.buffersBefore; ++i) input->Push(qint16(++value), 0);
      // A start while already capturing reports false, but capture continues.
      EXPECT_FALSE(pipe.StartMonitor());
      EXPECT_TRUE(pipe.capturing());
    }
    for (int i = 0; i < c.buffersAfter; ++i) input->Push(qint16(++value), 0);
    EXPECT_EQ(pipe.writeIndex(), c.writeIndex);
    // Every one of the ten slots is checked, so a slot filled by mistake also fails.
    for (int slot = 0; slot < CPipe::kSlots; ++slot)
      EXPECT_EQ(pipe.slotFull(slot), std::count(c.fullSlots.begin(), c.fullSlots.end(), slot) == 1) << slot;
    const QByteArray slot0 = pipe.slotBytes(0);
    // Even an empty slot has its full 4096 bytes. It reads as 0 in the "no buffer yet" case.
    ASSERT_EQ(slot0.size(), 4096);
    EXPECT_EQ(reinterpret_cast<const qint16*>(slot0.constData())[0], qint16(c.slot0Value));
    // Only one device open, including the case with a second StartMonitor.
    EXPECT_EQ(pipe.opens(), 1);
  }
}

TEST(CPipe, RingModeOffLeavesTheSlotsAlone) {
  FakeAudioSystem system;
  CPipe pipe(system);
  ASSERT_TRUE(pipe.StartMonitor());
  // With ring mode off, a buffer fills no slot but still feeds the meter its middle sample (700).
  system.last()->Push(5, 700);
  EXPECT_FALSE(pipe.slotFull(0));
  EXPECT_EQ(pipe.meterSample(), 700);
}

TEST(CPipe, AnInputThatCannotOpenSaysWhy) {
  FakeAudioSystem system;
  system.failStart = true;
  CPipe pipe(system);
  EXPECT_FALSE(pipe.StartMonitor());
  EXPECT_FALSE(pipe.capturing());
  // The error text is the one the input reports for its failed start.
  EXPECT_EQ(pipe.error(), u"device busy"_s);
}

// Records every listening text and meter level the microphone sends, in order, so the tests can
// read the latest one or count them.
class RecordingMicrophoneView final : public MicrophoneView {
 public:
  void SetListeningText(const QString& text) override { texts.push_back(text); }
  void SetMicrophoneLevel(int l) override { levels.push_back(l); }
  std::vector<QString> texts;
  std::vector<int> levels;
};

struct MeterCase {
  qint16 middle;
  int value;
  int bar;
};

TEST(FrameMicrophone, ListeningTextsAndTheLevelMeter) {
  FakeAudioSystem system;
  ManualTimerHost timers;
  TextChannel channel;
  RecordingMicrophoneView view;
  QTemporaryDir temp;
  FrameMicrophone microphone(system, timers, channel, view, temp.path());
  timers.setHandler([&](int id) { microphone.OnTimer(id); });

  microphone.SetListeningState(true);
  EXPECT_TRUE(microphone.listening());
  EXPECT_EQ(view.texts.back(), u"请大声说英语"_s);
  EXPECT_TRUE(timers.isRunning(120));
  test::FakeAudioInput* input = system.last();
  ASSERT_TRUE(input && input->running);

  // The meter value is the absolute middle sample: -32768 gives 32768, held in an int. The bar is
  // that value capped at 1000, so 12000 and 32768 both draw 1000.
  const std::vector<MeterCase> cases = {
      {0, 0, 0}, {1, 1, 1}, {-1, 1, 1}, {999, 999, 999}, {1000, 1000, 1000},
      {-1000, 1000, 1000}, {12000, 12000, 1000}, {-32768, 32768, 1000},
  };
  for (const MeterCase& c : cases) {
    input->Push(100, c.middle);  // only the middle sample counts
    view.levels.clear();
    // Each 100 ms of virtual time with listening on gives exactly one meter update while timer 120
    // runs.
    timers.advance(100);
    ASSERT_EQ(view.levels.size(), 1u) << c.middle;
    EXPECT_EQ(microphone.meterValue(), c.value) << c.middle;
    EXPECT_EQ(view.levels.back(), c.bar) << c.middle;
  }

  // Off stops the meter but not the capture; on again reuses the device.
  microphone.SetListeningState(false);
  EXPECT_FALSE(microphone.listening());
  EXPECT_EQ(view.texts.back(), u"准备中..."_s);
  // Listening off stops timer 120, so no levels arrive. The input keeps running.
  EXPECT_FALSE(timers.isRunning(120));
  EXPECT_TRUE(input->running);
  view.levels.clear();
  timers.advance(500);
  EXPECT_TRUE(view.levels.empty());
  microphone.SetListeningState(true);
  // Turning listening on again reuses that input: one input made, one open, one start.
  EXPECT_EQ(system.made, 1);  // one input for the monitor, made once
  EXPECT_EQ(microphone.pipe().opens(), 1);
  EXPECT_EQ(input->starts, 1);
  // None of these steps posts a notice.
  EXPECT_FALSE(channel.PeekNotice().has_value());

  // The practice stop: no practice prepares either, the pane says nothing.
  microphone.StopListening();
  EXPECT_FALSE(microphone.listening());
  // StopListening empties the pane text, where SetListeningState(false) shows 准备中....
  EXPECT_EQ(view.texts.back(), u""_s);
  EXPECT_FALSE(timers.isRunning(120));
}

TEST(FrameMicrophone, NoMicrophoneIsToldAndNothingStarts) {
  FakeAudioSystem system;
  system.devices = 0;
  ManualTimerHost timers;
  TextChannel channel;
  RecordingMicrophoneView view;
  QTemporaryDir temp;
  FrameMicrophone microphone(system, timers, channel, view, temp.path());
  // With zero input devices, the check fails and posts a kind 1 notice that lasts six seconds.
  EXPECT_FALSE(microphone.CheckMicrophone());
  std::optional<Notice> notice = channel.TakeNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->kind, 1);
  EXPECT_EQ(notice->seconds, 6);
  EXPECT_EQ(notice->text, u"请插入话筒，否则软件无法正常运行。"_s);

  // A recording attempt without a device posts the same notice and creates no record file.
  microphone.ToggleWordRecording();
  EXPECT_FALSE(microphone.recording());
  notice = channel.TakeNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->text, u"请插入话筒，否则软件无法正常运行。"_s);
  EXPECT_FALSE(QFile::exists(microphone.recordPath()));

  system.devices = 1;
  // Once a device is there, the check passes and posts nothing.
  EXPECT_TRUE(microphone.CheckMicrophone());
  EXPECT_FALSE(channel.PeekNotice().has_value());
}

TEST(FrameMicrophone, AReadOnlyTempFolderFailsTheRecording) {
  // root ignores the missing write permission, so the failure could not happen.
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  FakeAudioSystem system;
  ManualTimerHost timers;
  TextChannel channel;
  RecordingMicrophoneView view;
  QTemporaryDir temp;
  // Owner read and execute only, so the recording file cannot be created in the folder.
  ASSERT_TRUE(QFile::setPermissions(temp.path(), QFile::ReadOwner | QFile::ExeOwner));
  FrameMicrophone microphone(system, timers, channel, view, temp.path());
  microphone.ToggleWordRecording();
  EXPECT_FALSE(microphone.recording());
  const std::optional<Notice> notice = channel.TakeNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->text, u"录音失败！"_s);
  EXPECT_EQ(notice->seconds, 5);
  // Write permission is restored so QTemporaryDir can remove the folder.
  QFile::setPermissions(temp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(FrameMicrophone, ATempFolderThatIsNoFolderFailsTheRecording) {
  FakeAudioSystem system;
  ManualTimerHost timers;
  TextChannel channel;
  RecordingMicrophoneView view;
  QTemporaryDir temp;
  // A plain file stands where the temp folder should be, so nothing can be created inside it.
  const QString notAFolder = temp.filePath(u"Temp"_s);
  {
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  FrameMicrophone microphone(system, timers, channel, view, notAFolder);
  microphone.ToggleWordRecording();
  EXPECT_FALSE(microphone.recording());
  const std::optional<Notice> notice = channel.TakeNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->text, u"录音失败！"_s);
  EXPECT_EQ(notice->kind, 1);
}

TEST(FrameMicrophone, AMicrophoneUnpluggedEndsTheRecordingWithAWholeFile) {
  FakeAudioSystem system;
  ManualTimerHost timers;
  TextChannel channel;
  RecordingMicrophoneView view;
  QTemporaryDir temp;
  FrameMicrophone microphone(system, timers, channel, view, temp.path());
  timers.setHandler([&](int id) { microphone.OnTimer(id); });
  microphone.ToggleWordRecording();
  ASSERT_TRUE(microphone.recording());
  test::FakeAudioInput* input = system.last();
  // Recording uses buffers of 4410 frames, a tenth of a second at 44.1 kHz. In stereo 16-bit, one
  // buffer is 4410 × 4 = 17640 bytes.
  ASSERT_EQ(input->framesPerBuffer, 4410);
  for (int i = 0; i < 3; ++i) input->Push(9, 9);
  input->isLost = true;
  // The lost input is only noticed at a timer tick. After it, the recording has ended, a kind 1
  // notice is posted, and the header counts the three buffers already written.
  timers.advance(500);
  EXPECT_FALSE(microphone.recording());
  const std::optional<Notice> notice = channel.TakeNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->kind, 1);
  const WavCheck check = CheckWav(microphone.recordPath());
  EXPECT_TRUE(check.sizesAgree);
  EXPECT_EQ(check.dataSize, 3u * 17640);
}

// Writes 22050 samples under a stereo header: 11025 frames, a quarter second at 44.1 kHz. The
// samples ramp from -2000 to 1998 and repeat.
QString WriteVoice(const QString& path) {
  std::vector<qint16> samples(22050);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = qint16((int(i) * 2) % 4000 - 2000);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(WavHeader(44100, 2, quint32(samples.size() * 2)));
  file.write(reinterpret_cast<const char*>(samples.data()), qint64(samples.size() * 2));
  return path;
}

TEST(FrameMicrophone, RecordThenReplayFromTheFileInput) {
  QTemporaryDir temp;
  FileAudioSystem system(WriteVoice(temp.filePath(u"voice.wav"_s)));
  ManualTimerHost timers;
  TextChannel channel;
  RecordingMicrophoneView view;
  test::FakeMediaPlayer player;
  FrameMicrophone microphone(system, timers, channel, view, temp.path());
  microphone.SetRecordingPlayer(&player);
  timers.setHandler([&](int id) { microphone.OnTimer(id); });

  // Nothing recorded yet.
  microphone.ReplayWordRecording();
  std::optional<Notice> notice = channel.TakeNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->text, u"音频文件不存在。"_s);
  EXPECT_EQ(notice->kind, 3);
  EXPECT_FALSE(microphone.replaying());

  microphone.ToggleWordRecording();
  ASSERT_TRUE(microphone.recording());
  EXPECT_TRUE(microphone.recordChecked());
  EXPECT_FALSE(microphone.replayEnabled());
  // Until the voice (a quarter of a second) is in the file.
  const auto start = Clock::now();
  // The file input delivers on its own, so this polls real time, capped at 30 s. It waits until
  // the file holds the 44-byte header, the voice, and one more 17640-byte buffer.
  while (QFileInfo(microphone.recordPath()).size() < 44 + 22050 * 2 + 17640 &&
         Clock::now() - start < std::chrono::seconds(30))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  microphone.ToggleWordRecording();
  EXPECT_FALSE(microphone.recording());
  EXPECT_TRUE(microphone.replayEnabled());
  const WavCheck check = CheckWav(microphone.recordPath());
  EXPECT_TRUE(check.sizesAgree);
  EXPECT_EQ(check.sampleRate, 44100);
  EXPECT_EQ(check.channels, 2);
  EXPECT_GE(check.dataSize, 22050u * 2);
  const std::optional<WavSound> back = ReadWav(microphone.recordPath());
  ASSERT_TRUE(back.has_value());
  // The recorded samples must equal the voice sample for sample, from the first one on.
  for (int i = 0; i < 22050; ++i) ASSERT_EQ(back->samples[i], qint16((i * 2) % 4000 - 2000)) << i;

  microphone.ReplayWordRecording();
  EXPECT_TRUE(microphone.replaying());
  EXPECT_TRUE(microphone.replayChecked());
  // Replay opens the copy at replayPath, not record.wav, at volume 200. Timer 170 watches the
  // player.
  EXPECT_EQ(player.openedPath, microphone.replayPath());
  EXPECT_EQ(player.volume, 200);
  EXPECT_TRUE(timers.isRunning(170));
  // The copy has the same size as the recording it was taken from.
  EXPECT_EQ(QFile(microphone.replayPath()).size(), QFile(microphone.recordPath()).size());
  // A new recording may start while the copy plays: record.wav is truncated, the copy is not.
  timers.advance(300);
  EXPECT_TRUE(microphone.replaying());
  player.state = 6;  // ended
  // The next timer-170 tick sees the ended state, ends the replay, and stops the timer.
  timers.advance(100);
  EXPECT_FALSE(microphone.replaying());
  EXPECT_FALSE(timers.isRunning(170));

  // Pressed again while playing: stopped.
  microphone.ReplayWordRecording();
  ASSERT_TRUE(microphone.replaying());
  microphone.ReplayWordRecording();
  EXPECT_FALSE(microphone.replaying());
  // A second press while playing ends the replay with a Stop call to the player.
  EXPECT_EQ(player.calls.back(), u"Stop"_s);
}

TEST(FrameMicrophone, ExitAndPracticeStopCloseTheRecording) {
  // Runs twice. In the exit run, the microphone is only destroyed at the end of its scope; in the
  // other run, StopRecordingAndReplay closes it first.
  for (const bool exit : {true, false}) {
    SCOPED_TRACE(exit ? "program exit" : "practice stop");
    FakeAudioSystem system;
    ManualTimerHost timers;
    TextChannel channel;
    RecordingMicrophoneView view;
    QTemporaryDir temp;
    QString path;
    {
      FrameMicrophone microphone(system, timers, channel, view, temp.path());
      microphone.ToggleWordRecording();
      ASSERT_TRUE(microphone.recording());
      path = microphone.recordPath();
      for (int i = 0; i < 2; ++i) system.last()->Push(3, 3);
      if (!exit) {
        microphone.StopRecordingAndReplay();
        EXPECT_FALSE(microphone.recording());
      }
    }
    const WavCheck check = CheckWav(path);
    EXPECT_TRUE(check.sizesAgree);
    // In both ways the header ends up counting the two pushed buffers.
    EXPECT_EQ(check.dataSize, 2u * 17640);
  }
}

TEST(FrameMicrophone, RepairsWhatAKilledProgramLeftAtTheNextStart) {
  QTemporaryDir temp;
  QDir(temp.path()).mkpath(u"Audio"_s);
  // Three 17640-byte buffers of sound follow each header.
  const QByteArray sound(17640 * 3, '\x02');
  // Writes a header that claims saidBytes of data, followed by the whole sound, as a killed
  // recording would leave it.
  const auto leave = [&](const QString& relative, quint32 saidBytes) {
    QFile file(temp.filePath(relative));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WavHeader(44100, 2, saidBytes) + sound);
  };
  leave(u"record.wav"_s, 0);          // killed in its first second
  leave(u"Audio/3.wav"_s, 17640);     // killed later
  leave(u"replay.wav"_s, sound.size());  // whole
  QFile other(temp.filePath(u"Audio/notes.wav"_s));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.write("not a wave file");
  other.close();

  // Only record.wav (claims 0 bytes) and Audio/3.wav (claims 17640 bytes) are rewritten.
  // replay.wav already agrees, and notes.wav is not a wave file and keeps its 15 bytes.
  EXPECT_EQ(FrameMicrophone::RepairLeftRecordings(temp.path()), 2);
  for (const QString& relative : {u"record.wav"_s, u"Audio/3.wav"_s, u"replay.wav"_s}) {
    const WavCheck check = CheckWav(temp.filePath(relative));
    EXPECT_TRUE(check.sizesAgree) << relative.toStdString();
    EXPECT_EQ(check.dataSize, quint32(sound.size())) << relative.toStdString();
  }
  EXPECT_EQ(QFileInfo(temp.filePath(u"Audio/notes.wav"_s)).size(), 15);
  // A second run finds nothing left to repair.
  EXPECT_EQ(FrameMicrophone::RepairLeftRecordings(temp.path()), 0);
}

}  // namespace
}  // namespace qm
