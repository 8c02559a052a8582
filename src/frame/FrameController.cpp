/*
 * Runs the main frame without owning a window. OnTimer dispatches TimerHost ticks to the polling
 * routines: text channels and notices every 100 ms, and the playback display every 300 ms once
 * start-up is done. Start-up runs as a chain: Start, then show the frame, then one second later
 * RunSecondStartup builds players and applies settings. Pages talk to the frame through
 * app_.channel, whose frame commands this class turns into view calls. Hooks filled in by the
 * pages (players, modeShown, practiceStops and others) are called through null checks, so any of
 * them may be absent.
 */
#include "frame/FrameController.h"


#include <QFileInfo>

#include "app/CZAZedIzApp.h"
#include "frame/FrameCommandSet.h"
#include "app/CommandTable.h"
#include "frame/FrameTimers.h"
#include "frame/FrameView.h"
#include "platform/TextCodec.h"
#include "platform/TimerHost.h"
#include "platform/MediaPlayer.h"

namespace qm {
namespace {

// Texts of a single byte are never shown.
bool LongerThanOneByte(const QString& text) { return Cp936Length(text) > 1; }

// Compared with the trimmed category, so surrounding spaces still match.
const QString kLessonCategory = QStringLiteral("学课文");

}  // namespace

QString FormatMinSec(qint64 ms) {
  const qint64 minutes = ms / 60000;
  // Seconds are the total seconds less the whole minutes: 125400 ms gives 2 minutes and 125 - 120
  // = 5 seconds, "02:05".
  const qint64 seconds = ms / 1000 - minutes * 60;
  auto two = [](qint64 v) { return v < 10 ? QStringLiteral("0") + QString::number(v) : QString::number(v); };
  return two(minutes) + u':' + two(seconds);
}

QString LineCounterText(int lineCount, int currentLine) {
  if (lineCount <= 0) return QStringLiteral("第0句/共0句");
  // The counter is shown from 1: currentLine 0 of 12 lines gives "第1句/共12句".
  return QStringLiteral("第%1句/共%2句").arg(currentLine + 1).arg(lineCount);
}

quint32 NoticeColour(int kind) {
  if (kind == 1) return 0xFF0000;
  if (kind == 2) return 0xFF9912;
  return 0x00CD00;
}

FrameController::FrameController(CZAZedIzApp& app, TimerHost& timers, FrameView& view)
    : app_(app), timers_(timers), view_(view),
      recent_(app.paths.recentLessonsFile) {
  recent_.Load();
  // Each key is the exact text a page posts as a frame command, as SetCompactMode posts the two
  // compact-style texts.
  frameCommands.setHandler(QStringLiteral("MainWindMaxsize"), [this](const QString&) { view_.RestoreAndMaximise(); });
  frameCommands.setHandler(QStringLiteral("QimaSoftPlayerSetMiniStytle:"),
                           [this](const QString&) { EnterCompactLayout(); });
  frameCommands.setHandler(QStringLiteral("QimaSoftPlayerCancelMiniStytle:"),
                           [this](const QString&) { LeaveCompactLayout(); });
  // A new medium or subtitle stream starts again from no offset.
  frameCommands.setHandler(QStringLiteral("ResetAdjustInterval:"),
                           [this](const QString&) { view_.SetComboText(kSubtitleOffsetBoxId, QStringLiteral("0")); });
}

void FrameController::Start() {
  // Both channels are polled every 100 ms for as long as the program runs.
  timers_.start(kTimerTextChannels, 100);
  timers_.start(kTimerNotices, 100);
  // The frame is whole once Start returns; waiting before showing it would
  // only keep the pupil looking at nothing.
  timers_.start(kTimerShowFrame, 0);
}

void FrameController::OnTimer(int id) {
  switch (id) {
    case kTimerTextChannels:
      RunTextChannels();
      break;
    case kTimerNotices:
      RunNotices();
      break;
    case kTimerHideNotice:
      // One-shot timers stop themselves on their first tick.
      timers_.stop(kTimerHideNotice);
      view_.HideNoticeWindow();
      break;
    case kTimerPlaybackDisplay:
      // The recent-lessons check rides on the 300 ms playback tick, so a new medium is noted
      // within about that time.
      NoteOpenedLesson();
      RunPlaybackDisplay();
      break;
    case kTimerShowFrame:
      timers_.stop(kTimerShowFrame);
      view_.ShowMaximised();
      // The second start-up runs one second after the frame is shown.
      timers_.start(kTimerSecondStartup, 1000);
      break;
    case kTimerSecondStartup:
      timers_.stop(kTimerSecondStartup);
      RunSecondStartup();
      break;
    case kTimerPausePracticePlayers:
      timers_.stop(kTimerPausePracticePlayers);
      // Ends the short playback that OpenForPractice started.
      for (MediaPlayer* player : {players.wordListExamples, players.sentencePractice})
        if (player && player->IsPlaying()) player->Pause();
      break;
    case kTimerDesktopTextExpiry: {
      const bool speaking = (players.pronunciation && players.pronunciation->IsPlaying()) ||
                            (players.second && players.second->IsPlaying());
      // While a pronunciation or second player still speaks, the text stays and the check repeats
      // on the next tick.
      if (!speaking) {
        timers_.stop(kTimerDesktopTextExpiry);
        view_.ClearDesktopText();
      }
      break;
    }
    default:
      break;
  }
}

void FrameController::RunTextChannels() {
  // Only texts longer than one byte are taken out of the slot.
  const QString desktop = app_.channel.TakeDesktopTextIf(&LongerThanOneByte);
  if (!desktop.isEmpty() && app_.settings.desktopSubtitlesOn) {
    view_.ShowDesktopText(desktop, app_.settings.desktopSubtitleFontSize);
    // Each new text restarts the 10 s expiry; a text not shown because the panel is off starts no
    // timer.
    timers_.start(kTimerDesktopTextExpiry, 10000);
  }
  // The slot is empty after the tick whatever it held.
  const QString command = app_.channel.TakeFrameCommand();
  // Texts of a single byte are dropped rather than dispatched.
  if (LongerThanOneByte(command)) frameCommands.dispatch(command);
}

void FrameController::RunNotices() {
  if (const std::optional<Notice> notice = app_.channel.TakeNoticeIf(&LongerThanOneByte)) {
    view_.ShowNoticeWindow(notice->text, NoticeColour(notice->kind));
    // A newer notice replaces the one on show and restarts its time.
    timers_.start(kTimerHideNotice, notice->seconds * 1000);
  }
  // An empty status leaves the line counter as it is.
  const QString status = app_.channel.TakeStatusText();
  if (!status.isEmpty()) view_.SetLineCounterText(status);
}

void FrameController::RunPlaybackDisplay() {
  MediaPlayer* player = players.lesson;
  // A paused or absent lesson player leaves the display frozen; an unknown length would make the
  // division below meaningless.
  if (!player || !player->IsPlaying()) return;
  const qint64 length = player->GetLength();
  if (length <= 0) return;
  const qint64 position = player->GetTime();
  const QString positionText = position < 1000 ? QStringLiteral("00:00") : FormatMinSec(position);
  // The slider scale is 0 to 10000: at 30000 ms of 120000 ms it reads 2500, with "00:30/02:00".
  view_.SetProgress(static_cast<int>(position * 10000 / length), positionText + u'/' + FormatMinSec(length));
  view_.SetLineCounterText(LineCounterText(app_.playScript.count(), app_.playScript.currentLine));
}

void FrameController::RunSecondStartup() {
  view_.ShowStatusBar();
  // The players are built before ApplySettingsToPlayers so that it finds them.
  if (createPlayers) createPlayers();
  if (createVoices && createVoices()) app_.VoicesReady = 1;
  ApplySettingsToPlayers();
  ShowSettingsInRibbon();
  // The desktop windows take RGB, so the stored colour is converted first.
  view_.SetUpDesktopWindows(app_.settings.desktopSubtitleFontSize, RgbOfStoredColour(app_.settings.desktopSubtitleColour));
  if (createTaskDialog) createTaskDialog();
  view_.SetRibbonExpanded(app_.settings.ribbonExpanded != 0);
  if (testInternet) app_.InternetOnline = testInternet() ? 1 : 0;
  if (writeLauncher) writeLauncher();
  view_.ApplyTheme();
  // The mode and the shown pane are set together.
  app_.AppMode = 4;
  view_.ShowModePane(4);
  timers_.start(kTimerPlaybackDisplay, 300);
  app_.channel.ShowNotice(3, QStringLiteral("软件启动完成"), 3);
  app_.StartupDone = 1;
  // The afterStartup offers run last, after StartupDone is set.
  for (const std::function<void()>& offer : afterStartup) offer();
}

void FrameController::ApplySettingsToPlayers() {
  const AppSettings& s = app_.settings;
  // Lesson players get 3/2 of the slider value (100 gives 150); example players get twice theirs
  // (50 gives 100). The slider itself shows the unscaled value.
  const int lessonVolume = s.lessonVolume * 3 / 2;
  for (MediaPlayer* player : {players.lesson, players.sentencePractice})
    if (player) player->SetVolume(lessonVolume);
  view_.SetVolumeSlider(s.lessonVolume);
  if (players.pronunciation) {
    players.pronunciation->SetVolume(s.wordVolume);
    players.pronunciation->SetRate(static_cast<float>(s.wordRate));
  }
  for (MediaPlayer* player : {players.second, players.wordListExamples}) {
    if (!player) continue;
    player->SetVolume(s.exampleVolume * 2);
    player->SetRate(static_cast<float>(s.exampleRate));
  }
  if (players.authoring) players.authoring->SetVolume(200);
}

void FrameController::ShowSettingsInRibbon() {
  const AppSettings& s = app_.settings;
  // 32836 is kCmdLyricsFontSize; the other ids are passed as they stand.
  view_.SetComboText(32898, QStringLiteral("%1次").arg(s.wordReadTimes));
  // A speed never chosen (a first start) keeps the box's "正常".
  if (!s.wordSpeedName.isEmpty()) view_.SetComboText(32901, s.wordSpeedName);
  if (!s.exampleSpeedName.isEmpty()) view_.SetComboText(32944, s.exampleSpeedName);
  view_.SetComboText(32943, QString::number(s.wordVolume));
  view_.SetComboText(32945, QString::number(s.exampleVolume));
  view_.SetComboText(32836, QString::number(s.desktopSubtitleFontSize));
  view_.SetComboText(32954, QStringLiteral("%1次").arg(s.dictationPlays));
  // Whole seconds by integer division: 2500 ms shows "2秒".
  view_.SetComboText(32953, QStringLiteral("%1秒").arg(s.dictationIntervalMs / 1000));
}

bool FrameController::SwitchCategory(const QString& category) {
  // A refused switch returns before anything is stopped or changed.
  if (app_.TaskIdle == 0 || app_.VocabReady == 0) return false;
  StopPractice();
  app_.channel.SetStatusText(QStringLiteral("第000行/共000行"));

  const QString name = category.trimmed();
  MediaPlayer* lesson = players.lesson;
  // Leaving for any category other than the lesson one pauses a playing lesson.
  if (name != kLessonCategory && lesson && lesson->IsPlaying()) lesson->Pause();

  const int mode = ModeOfCategory(name);
  // The switch is still accepted, so the practice stopped above stays stopped.
  if (mode == 0) return true;  // "配置" shows no page of its own
  app_.AppMode = mode;
  view_.ShowModePane(mode);
  if (auto it = modeShown.find(mode); it != modeShown.end() && it->second) it->second();

  // Pause on a paused player resumes it, so returning to mode 4 carries on where the lesson
  // stopped.
  if (mode == 4 && lesson && lesson->IsPaused()) lesson->Pause();  // resumes
  if (mode == 3) OpenForPractice(players.wordListExamples);
  if (mode == 7) OpenForPractice(players.sentencePractice);
  return true;
}

// The lesson medium waits, loaded and paused, in the player of the new page.
void FrameController::OpenForPractice(MediaPlayer* player) {
  // With no player or no medium file on disk, the page opens empty.
  if (!player || !QFileInfo(app_.currentMediaPath).isFile()) return;
  player->Open(app_.currentMediaPath);
  player->Play();
  // The pause timer ends this playback 200 ms later, leaving the medium loaded and paused.
  timers_.start(kTimerPausePracticePlayers, 200);
}

void FrameController::StopPractice() {
  // A practice that starts within 200 ms of its page being chosen plays the
  // lesson itself: the pending pause must not land on its player.
  timers_.stop(kTimerPausePracticePlayers);
  // The steps run in a fixed order: listening off, microphone meter stopped, recognition processes
  // ended, flags cleared, recording stopped, then the practice's own stop.
  for (const auto& step : listeningOffSteps)
    if (step) step();
  timers_.stop(kTimerMicrophoneMeter);
  app_.processes.endProcesses(QStringLiteral("qmasr"));
  app_.settings.wordAutoReading = 0;
  app_.settings.exampleAutoPlay = 0;
  // TaskIdle is set to 1 here, which SwitchCategory requires before it accepts a switch.
  app_.TaskIdle = 1;
  app_.recognitionAttempts = 0;
  for (const auto& step : recordingStopSteps)
    if (step) step();

  auto it = practiceStops.find(app_.practiceMode);
  // A practice with a stop hook is stopped by that hook; any other practice mode is cleared to 0
  // here.
  if (it != practiceStops.end() && it->second)
    it->second();
  else
    app_.practiceMode = 0;
}

void FrameController::NoteOpenedLesson() {
  // Runs on every playback tick, so an unchanged path returns at once.
  if (app_.currentMediaPath == lastMediaPath_) return;
  lastMediaPath_ = app_.currentMediaPath;
  // The view is told only when Note reports that the list changed.
  if (recent_.Note(lastMediaPath_)) view_.ShowRecentFiles(recent_.paths());
}

bool FrameController::OpenRecentLesson(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    app_.channel.ShowNotice(1, QStringLiteral("文件不存在：") + QFileInfo(path).fileName(), 3);
    // A gone file is dropped from the list, and the view hears of it only when Forget removed an
    // entry.
    if (recent_.Forget(path)) view_.ShowRecentFiles(recent_.paths());
    return false;
  }
  // With no opener hooked in, the entry counts as not opened.
  return openLesson && openLesson(path);
}

void FrameController::ShowComboText(int commandId, const QString& text) { view_.SetComboText(commandId, text); }

void FrameController::OnProgressSliderMoved(int position) {
  MediaPlayer* lesson = players.lesson;
  const qint64 length = lesson ? lesson->GetLength() : 0;
  // Without a lesson or a known length the slider snaps back to 0.
  if (length <= 0) {
    view_.SetProgressSlider(0);
    return;
  }
  // The inverse of the display: 2500 of 10000 on a 120000 ms medium seeks to 30000 ms.
  lesson->SeekTo(static_cast<qint32>(position * length / 10000));
}

void FrameController::OnVolumeSliderMoved(int position) {
  // The setting keeps the slider value; only the players get the 3/2 scaled volume, as
  // ApplySettingsToPlayers does.
  app_.settings.lessonVolume = position;
  for (MediaPlayer* player : {players.lesson, players.sentencePractice})
    if (player) player->SetVolume(position * 3 / 2);
}

void FrameController::SetCompactMode(bool on) {
  compactMode_ = on;
  // Entering clears the topmost flag so that EnterCompactLayout raises the window exactly once.
  if (on) compactTopmost_ = false;
  // The layout changes only when RunTextChannels dispatches this command on a later tick.
  app_.channel.PostFrameCommand(on ? QStringLiteral("QimaSoftPlayerSetMiniStytle:")
                                   : QStringLiteral("QimaSoftPlayerCancelMiniStytle:"));
}

void FrameController::OnEscape() {
  if (compactMode_) SetCompactMode(false);
}

void FrameController::EnterCompactLayout() {
  const int w = app_.screenWidth;
  const int h = app_.screenHeight;
  // The compact window takes the middle third of the screen: 1920 × 1080 gives QRect(640, 360,
  // 640, 360).
  view_.EnterCompactLayout(QRect(w / 3, h / 3, w / 3, h / 3));
  if (compactMode_ && !compactTopmost_) {
    view_.SetTopmost(true);
    compactTopmost_ = true;
  }
}

void FrameController::LeaveCompactLayout() {
  view_.LeaveCompactLayout();
  // The topmost state is dropped only after compact mode was really switched off and had been set.
  if (!compactMode_ && compactTopmost_) {
    view_.SetTopmost(false);
    compactTopmost_ = false;
  }
}

}  // namespace qm
