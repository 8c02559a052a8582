// The frame's microphone: the configured input, the listening state in the
// status line, 录音 and 播放 on the ribbon, the practice stop's steps, and
// the repair of recordings a killed program left, once the window shows.

#include "app/CZAZedIzApp.h"
#include "audio/FrameMicrophone.h"
#include "frame/FrameController.h"
#include "frame/FrameStatusBar.h"
#include "frame/MainWindow.h"
#include "frame/RibbonBar.h"
#include "platform/TimerHost.h"

namespace qm {
namespace {

constexpr int kCmdBeginRecord = 32771;   // ID_BEGIN_RECORD "录音"
constexpr int kCmdRecordReplay = 32904;  // ID_RECORD_REPLAY "播放"

// Pane 32923 and bar 32840 of the status line.
class StatusBarMicrophoneView final : public MicrophoneView {
 public:
  explicit StatusBarMicrophoneView(FrameStatusBar& status) : status_(status) {}
  void SetListeningText(const QString& text) override { status_.SetListeningText(text); }
  void SetMicrophoneLevel(int level) override { status_.SetMicrophoneLevel(level); }

 private:
  FrameStatusBar& status_;
};

}  // namespace

void MainWindow::WireMicrophone() {
  // Nothing of the sound system is opened here: PortAudio starts at the
  // first use of the microphone.
  audio_ = MakeAudioSystemFromEnvironment();
  microphoneView_ = std::make_unique<StatusBarMicrophoneView>(*status_);
  microphoneTimers_ = std::make_unique<QtTimerHost>([this](int id) {
    microphone_->OnTimer(id);
    if (id == FrameMicrophone::kTimerReplay || id == FrameMicrophone::kTimerRecordingWatch)
      ribbon_->UpdateCommandStates();
  });
  microphone_ = std::make_unique<FrameMicrophone>(*audio_, *microphoneTimers_, app_.channel, *microphoneView_,
                                                  app_.paths.tempFolder);

  router_.setCommand(
      kCmdBeginRecord, [this] { microphone_->ToggleWordRecording(); }, {},
      [this] { return microphone_->recordChecked(); });
  router_.setCommand(
      kCmdRecordReplay, [this] { microphone_->ReplayWordRecording(); },
      [this] { return microphone_->replayEnabled(); }, [this] { return microphone_->replayChecked(); });

  controller_->setListeningState = [this](bool on) { microphone_->SetListeningState(on); };
  controller_->checkMicrophone = [this] { return microphone_->CheckMicrophone(); };
  controller_->listeningOffSteps.push_back([this] { microphone_->StopListening(); });
  controller_->recordingStopSteps.push_back([this] { microphone_->StopRecordingAndReplay(); });

  // At the end of the second start-up step, once the window shows: the
  // replay goes to the hidden sound player made in that step, and a
  // recording left with a header that disagrees with its length (a program
  // killed while recording) is mended.
  controller_->afterStartup.push_back([this] {
    microphone_->SetRecordingPlayer(controller_->players.second);
    FrameMicrophone::RepairLeftRecordings(app_.paths.tempFolder);
  });
}

}  // namespace qm
