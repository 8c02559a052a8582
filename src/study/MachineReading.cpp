#include "study/MachineReading.h"

#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "app/FrameServices.h"
#include "platform/TextFile.h"
#include "platform/TimerHost.h"
#include "script/SubtitleText.h"
#include "speech/SpeechEngine.h"

namespace qm {

QString ReadingTextOfFile(const QString& path) {
  QString text;
  for (const QString& line : ReadTextLines(path)) {
    const QString trimmed = line.trimmed();
    if (!trimmed.isEmpty()) text += trimmed + u'\n';
  }
  return text;
}

MachineReading::MachineReading(CZAZedIzApp& app, TimerHost& timers, ReadingBoxView& box, SpeechEngine* speech)
    : app_(app), timers_(timers), box_(box), speech_(speech) {}

void MachineReading::Register(CommandRouter& router, FrameServices& frame) {
  router.setCommand(kCmdReadClipboard, [this] { PasteClipboard(); });
  router.setCommand(kCmdReadTextFile, [this] {
    if (chooseTextFile) LoadTextFile(chooseTextFile());
  });
  // Without voices there is nothing to read with.
  const auto voices = [this] { return speech_ && app_.VoicesReady != 0; };
  router.setCommand(kCmdReadPlay, [this] { Play(); }, voices,
                    [this] { return app_.practiceMode == kPracticeMachineReading; });
  router.setCommand(kCmdReadPause, [this] { TogglePause(); }, {}, [this] { return paused_; });
  frame.practiceStops[kPracticeMachineReading] = [this] { Stop(); };
}

void MachineReading::PasteClipboard() {
  const QString text = clipboardText ? clipboardText().trimmed() : QString();
  if (text.isEmpty()) {
    app_.channel.ShowNotice(1, QStringLiteral("剪贴板为空！"), 3);
    return;
  }
  box_.SetText(text);
}

void MachineReading::LoadTextFile(const QString& path) {
  if (path.isEmpty()) return;
  box_.SetText(ReadingTextOfFile(path));
}

void MachineReading::Play() {
  QString text = box_.Text();
  text.remove(u'\n');
  if (text.trimmed().isEmpty()) {
    app_.channel.ShowNotice(1, QStringLiteral("没有可以朗读的文本!"), 5);
    return;
  }
  app_.practiceMode = kPracticeMachineReading;
  paused_ = false;
  readingLine_ = 0;
  if (speech_) speech_->SpeakEnglish(QStringLiteral("Let's begin"));
  timers_.start(kTimerMachineReading, 1000);
}

void MachineReading::TogglePause() { paused_ = !paused_; }

void MachineReading::Stop() {
  app_.practiceMode = 0;
  paused_ = true;
}

void MachineReading::OnTimer(int id) {
  if (id == kTimerMachineReading) ReadNextLine();
}

void MachineReading::ReadNextLine() {
  // The timer runs for good; it reads only while a reading is on.
  if (paused_ || app_.practiceMode != kPracticeMachineReading) return;
  if (speech_ && speech_->IsSpeaking()) return;
  if (readingLine_ >= box_.LineCount()) {
    readingLine_ = 0;  // from the top at the next tick
    return;
  }
  currentText_ = box_.SelectLine(readingLine_);
  if (app_.settings.desktopSubtitlesOn) app_.channel.SetDesktopText(currentText_ + u' ');
  if (speech_) {
    if (IsForeignText(currentText_, app_.lists.commonHanZi))
      speech_->SpeakEnglish(currentText_);
    else
      speech_->SpeakChinese(currentText_);
  }
  ++readingLine_;
}

}  // namespace qm
