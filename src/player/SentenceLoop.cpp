#include "player/SentenceLoop.h"

#include <QFileInfo>
#include <Qt>

#include <algorithm>

#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "platform/TimerHost.h"
#include "platform/MediaPlayer.h"
#include "player/SentenceRules.h"
#include "script/SubtitleText.h"
#include "speech/SpeechEngine.h"

namespace qm {
namespace {

QString RepeatNotice(int remaining) { return QStringLiteral("正在复读，还要朗读%1次。").arg(remaining); }

// Said when there is no passage to repeat, with how to choose one.
const QString kNoPassageNotice = QStringLiteral("请先选择要复读的段落：在课文中用鼠标选中要复读的句子。");
const QString kNoNewWordsNotice = QStringLiteral("这一课没有生词，按顺序播放。");

// States of a player on its way to playing (the library's opening and buffering).
constexpr int kPlayerOpening = 1;
constexpr int kPlayerBuffering = 2;

bool IsFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

}  // namespace

SentenceLoop::SentenceLoop(CZAZedIzApp& app, MediaPlayer& player, TimerHost& timers, LessonTextView& view,
                           SpeechEngine* speech)
    : app_(app), player_(player), timers_(timers), view_(view), speech_(speech) {}

// --- State --------------------------------------------------------------------

int SentenceLoop::currentLine() const { return app_.playScript.currentLine; }
bool SentenceLoop::jumpOn() const { return app_.settings.jumpPlay != 0; }
int SentenceLoop::textMode() const { return EffectiveTextMode(app_.settings.textMode); }
bool SentenceLoop::speechReady() const { return speech_ != nullptr && app_.VoicesReady != 0; }
bool SentenceLoop::PlayerActive() const { return player_.IsPlaying() || player_.IsPaused(); }
bool SentenceLoop::HasLine(int line) const { return line >= 0 && line < app_.playScript.count(); }

bool SentenceLoop::HasNewWords(int line) const {
  return line >= 0 && line < int(newWordFlags_.size()) && newWordFlags_[size_t(line)];
}

bool SentenceLoop::AnyNewWords() const {
  return std::find(newWordFlags_.begin(), newWordFlags_.end(), true) != newWordFlags_.end();
}

bool SentenceLoop::canResume() const {
  const int state = player_.GetState();
  return state != kPlayerPlaying && state != kPlayerPaused && state != kPlayerOpening && state != kPlayerBuffering &&
         IsFile(app_.currentMediaPath);
}

void SentenceLoop::SetNewWordFlags(std::vector<bool> flags) {
  newWordFlags_ = std::move(flags);
  noNewWordsTold_ = false;
  TellNoNewWords();
}

void SentenceLoop::Notice(int kind, const QString& text, int seconds) { app_.channel.ShowNotice(kind, text, seconds); }

// --- Commands -----------------------------------------------------------------

void SentenceLoop::Register(CommandRouter& router) {
  const auto loaded = [this] { return scriptLoaded_; };
  const auto active = [this] { return PlayerActive(); };

  router.setTextCommand(kCmdPlaysPerSentence, [this](const QString& text) { SetPlaysPerSentenceText(text); });
  router.setTextCommand(kCmdSpeed, [this](const QString& text) { SetSpeedText(text); });
  router.setTextCommand(kCmdPauseMode, [this](const QString& text) { SetPauseModeText(text); }, loaded);

  router.setCommand(kCmdJumpPlay, [this] { ToggleJumpPlay(); }, loaded, [this] { return jumpOn(); });
  router.setCommand(kCmdSkipSilence, [this] { SetJumpMode(1); }, {}, [this] { return jumpMode_ == 1; });
  router.setCommand(kCmdSkipKnownLines, [this] { SetJumpMode(2); }, {}, [this] { return jumpMode_ == 2; });

  router.setCommand(kCmdClickRead, [this] { ToggleClickRead(); }, loaded, [this] { return clickReadOn_; });
  router.setCommand(kCmdClickReadPause, [this] { SetAfterClick(1); }, {}, [this] { return afterClick_ == 1; });
  router.setCommand(kCmdClickReadContinue, [this] { SetAfterClick(2); }, {}, [this] { return afterClick_ == 2; });

  router.setCommand(kCmdBeginRepeat, [this] { BeginRepeat(); }, loaded, [this] { return paragraphActive(); });
  for (int id = kCmdRepeatFirst; id <= kCmdRepeatLast; ++id) {
    const int count = kParagraphRepeatCounts[id - kCmdRepeatFirst];
    // Items of the "开始复读" menu: without a script there is no passage.
    // The chosen count is checked and is the count of the button from then on.
    router.setCommand(id, [this, count] { ChooseParagraphCount(count); }, loaded,
                      [this, count] { return paragraphCount_ == count; });
  }

  router.setCommand(kCmdSpeakChinese, [this] { ToggleSpeakChinese(); }, [this] { return speechReady(); },
                    [this] { return speakChinese_; });

  router.setCommand(kCmdOffsetEarlier, [this] { ShiftSubtitleOffset(-100); });
  router.setCommand(kCmdOffsetLater, [this] { ShiftSubtitleOffset(100); });
  router.setTextCommand(kCmdOffsetBox, [this](const QString& text) { SetSubtitleOffsetText(text); });
  router.setCommand(kCmdSaveUserSubtitles, [this] { SaveUserSubtitles(); },
                    [this] { return bool(hooks.saveUserSubtitles); });

  const std::pair<int, int> modes[] = {{kCmdTextBilingual, 1}, {kCmdTextEnglish, 2}, {kCmdTextChinese, 3}};
  for (const auto& [id, mode] : modes)
    router.setCommand(id, [this, mode] { SetTextMode(mode); }, {}, [this, mode] { return textMode() == mode; });

  router.setCommand(kCmdPlayerStop, [this] { StopPlayback(); }, active);
  // A stopped lesson goes on from here too: the button stays pressed while
  // the lesson stands still, and a click plays it.
  router.setCommand(kCmdPlayerPause, [this] { TogglePause(); }, [this] { return PlayerActive() || canResume(); },
                    [this] { return player_.IsPaused() || canResume(); });
  router.setCommand(kCmdPlayerReplay, [this] { Replay(); }, [this] { return IsFile(app_.currentMediaPath); });
}

void SentenceLoop::SetPlaysPerSentenceText(const QString& item) { playsPerSentence_ = PlaysOfItem(item); }

void SentenceLoop::SetSpeedText(const QString& item) {
  rate_ = RateOfSpeedItem(item);  // kept for the next medium too
  player_.SetRate(rate_);
}

void SentenceLoop::SetPauseModeText(const QString& item) {
  pauseMode_ = PauseModeOfItem(item);
  pauseLength_ = 0;
}

void SentenceLoop::ToggleJumpPlay() {
  app_.settings.jumpPlay = jumpOn() ? 0 : 1;
  noNewWordsTold_ = false;
  TellNoNewWords();
}

void SentenceLoop::SetJumpMode(int mode) {
  jumpMode_ = mode == 2 ? 2 : 1;
  noNewWordsTold_ = false;
  TellNoNewWords();
}

// Skipping the lines without new words in a lesson that has none would skip
// it all: it plays in order, and the pupil is told why, once per choice.
void SentenceLoop::TellNoNewWords() {
  if (!jumpOn() || jumpMode_ != 2 || noNewWordsTold_ || !scriptLoaded_) return;
  if (newWordFlags_.empty() || AnyNewWords()) return;  // not analysed yet, or something to play
  Notice(3, kNoNewWordsNotice, 5);
  noNewWordsTold_ = true;
}

void SentenceLoop::ToggleClickRead() {
  if (clickReadOn_) {
    clickReadOn_ = false;
    return;
  }
  clickReadOn_ = true;
  if (paragraphActive()) CancelParagraphRepetition(false);
}

void SentenceLoop::SetAfterClick(int afterClick) { afterClick_ = afterClick == 2 ? 2 : 1; }

void SentenceLoop::ToggleSpeakChinese() { speakChinese_ = !speakChinese_; }

void SentenceLoop::ShiftSubtitleOffset(int deltaMs) {
  subtitleOffset_ += deltaMs;
  if (hooks.showRibbonText) hooks.showRibbonText(kCmdOffsetBox, QString::number(subtitleOffset_));
  RestartSubtitleRefresh();
}

void SentenceLoop::SetSubtitleOffsetText(const QString& text) {
  bool ok = false;
  const int offset = text.trimmed().toInt(&ok);
  if (!ok) return;  // half-typed or not a number: the offset stays
  subtitleOffset_ = offset;
  RestartSubtitleRefresh();
}

// Every change restarts the 2 s wait, so a run of changes rewrites the files once.
void SentenceLoop::RestartSubtitleRefresh() { timers_.start(kTimerSubtitleRefresh, 2000); }

void SentenceLoop::SaveUserSubtitles() {
  if (hooks.saveUserSubtitles) hooks.saveUserSubtitles(subtitleOffset_);
}

void SentenceLoop::SetTextMode(int mode) {
  app_.settings.textMode = EffectiveTextMode(mode);
  highlightRange_ = {};
  BuildLessonText();
}

void SentenceLoop::StopPlayback() {
  resumeAt_ = ResumePosition();
  player_.Stop();
  ForgetPlayback();
}

qint32 SentenceLoop::ResumePosition() const {
  const int cur = currentLine();
  if (scriptLoaded_ && HasLine(cur))
    return std::max<qint32>(0, app_.playScript.starttime(cur) + subtitleOffset_);
  const qint32 t = player_.GetTime();
  return t > 0 ? t : -1;
}

void SentenceLoop::TogglePause() {
  if (player_.IsPlaying()) {
    player_.Pause();
  } else if (player_.IsPaused()) {
    player_.Play();
  } else if (canResume()) {
    // A stopped player has no position left: it starts from the beginning
    // and is taken to where the pupil stopped once it runs.
    const qint32 resumeAt = resumeAt_;
    PlayFromStart();
    if (resumeAt > 0) player_.SeekTo(resumeAt);
  }
}

// A stopped player reports no position and starts again from the beginning.
// What the loop kept of the line it was on (a repetition waiting for the
// line's end, a pause, a jump target, a passage) would otherwise act on the
// new run and throw it back to that line.
void SentenceLoop::ForgetPlayback() {
  if (!highlightRange_.isEmpty()) view_.SetNormalFormat(highlightRange_);
  ClearLineState();
  if (paragraphActive()) EndParagraphRepetition();
  app_.playScript.currentLine = 0;
}

void SentenceLoop::PlayFromStart() {
  ForgetPlayback();
  resumeAt_ = -1;
  player_.Play();
  player_.SetRate(rate_);
}

void SentenceLoop::Replay() {
  if (!IsFile(app_.currentMediaPath)) return;
  resumeAt_ = -1;
  StartPlayback(app_.currentMediaPath);
  app_.playScript.currentLine = 0;
  // Playing again from the start: no repetition, pause or click wait of the
  // line that was playing carries over, nor a passage under repetition (it
  // would throw the new run back to the passage at its end).
  ClearLineState();
  if (paragraphActive()) EndParagraphRepetition();
  paragraphMarked_ = false;  // the formats are cleared below
  view_.ClearLineWords();
  view_.ClearFormats();
  view_.ScrollToTop();
  // A medium opened again has lost the subtitle file given to the one before.
  if (scriptLoaded_) timers_.start(kTimerPlayerSettings, 300);
}

// --- Opening ------------------------------------------------------------------

void SentenceLoop::StartPlayback(const QString& mediaPath) {
  player_.Open(mediaPath);
  player_.Play();
  player_.SetRate(rate_);
}

void SentenceLoop::ClearLineState() {
  for (int id : {kTimerSentenceRepeat, kTimerClickReadEnd, kTimerSentencePause, kTimerSpeechWait, kTimerVideoClick})
    timers_.stop(id);
  trackingOn_ = true;
  playsDone_ = 0;
  repeatLine_ = -1;
  pausedLine_ = -1;
  spokenLine_ = -1;
  lastJumpTarget_ = 0;
  highlightRange_ = {};
  highlightedLine_ = -1;
  wordsShownLine_ = -1;
}

void SentenceLoop::ResetLesson() {
  app_.playScript.currentLine = 0;
  resumeAt_ = -1;
  noNewWordsTold_ = false;
  subtitleOffset_ = 0;
  timers_.stop(kTimerSubtitleRefresh);  // a pending rewrite was for the lesson before
  scriptLoaded_ = false;
  ClearLineState();
  // A passage of the lesson before means nothing in this one.
  paragraphRemaining_ = 0;
  paragraphMarked_ = false;
  newWordFlags_.clear();
  lessonText_.clear();
  view_.SetLessonText(QString());
  view_.ClearLineWords();
  app_.channel.PostFrameCommand(QStringLiteral("ResetAdjustInterval:"));
}

void SentenceLoop::OpenMedium(const QString& mediaPath) {
  player_.Stop();
  timers_.stop(kTimerLessonTick);
  ResetLesson();
  app_.currentMediaPath = mediaPath;
  StartPlayback(mediaPath);
  playsDone_ = 0;
  repeatLine_ = -1;
  trackingOn_ = true;
  if (hooks.loadPlayScript && hooks.loadPlayScript()) UseLoadedScript(300);
}

void SentenceLoop::UseLoadedScript(int subtitleDelayMs) {
  scriptLoaded_ = true;
  if (hooks.writeProgramSubtitles) hooks.writeProgramSubtitles(subtitleOffset_);
  timers_.start(kTimerPlayerSettings, subtitleDelayMs);
  BuildLessonText();
  timers_.start(kTimerLessonTick, 200);
}

void SentenceLoop::ApplySubtitleChoice() {
  const int choice = app_.settings.subtitleChoice;
  if (choice < 25 || choice > 27 || !hooks.programSubtitleFile) return;
  const QString file = hooks.programSubtitleFile(choice);
  if (!file.isEmpty()) player_.SetSubtitleFile(file);
}

void SentenceLoop::RefreshSubtitles() {
  if (!scriptLoaded_ || app_.playScript.isEmpty()) return;
  if (hooks.writeProgramSubtitles) hooks.writeProgramSubtitles(subtitleOffset_);
  ApplySubtitleChoice();
}

// --- The lesson text ------------------------------------------------------------

void SentenceLoop::BuildLessonText() {
  lessonText_ = LessonText(app_.playScript, textMode());
  highlightedLine_ = -1;
  view_.SetLessonText(lessonText_);
  if (currentLine() < 1)
    view_.ScrollToTop();
  else
    HighlightLine(currentLine());
}

void SentenceLoop::HighlightLine(int line) {
  if (!HasLine(line)) return;
  const PlayScript& script = app_.playScript;
  HighlightText(textMode() == 3 ? script.chnText(line) : script.fgnText(line));
  highlightedLine_ = line;
}

void SentenceLoop::HighlightText(const QString& text) {
  if (player_.IsFullscreen()) return;
  if (!highlightRange_.isEmpty()) view_.SetNormalFormat(highlightRange_);
  const TextRange found = FindHighlight(lessonText_, text, highlightRange_);
  if (found.isEmpty()) return;
  highlightRange_ = found;
  view_.ShowHighlight(found);
}

// --- Timers ---------------------------------------------------------------------

void SentenceLoop::OnTimer(int id) {
  switch (id) {
    case kTimerLessonTick:
      Tick();
      break;
    case kTimerSentenceRepeat:
      OnRepeatTimer();
      break;
    case kTimerSentencePause:
      ResumeAfterPause(kTimerSentencePause);
      break;
    case kTimerSpeechWait:
      if (!speech_ || !speech_->IsSpeaking()) ResumeAfterPause(kTimerSpeechWait);
      break;
    case kTimerClickReadEnd:
      OnClickReadTimer();
      break;
    case kTimerPlayerSettings:
      timers_.stop(kTimerPlayerSettings);
      player_.SetVolume(app_.settings.lessonVolume * 3 / 2);
      ApplySubtitleChoice();
      break;
    case kTimerVideoClick:
      timers_.stop(kTimerVideoClick);
      TogglePause();
      break;
    case kTimerSubtitleRefresh:
      timers_.stop(kTimerSubtitleRefresh);
      RefreshSubtitles();
      break;
    default:
      break;
  }
}

void SentenceLoop::ResumeAfterPause(int timerId) {
  timers_.stop(timerId);
  // Only the loop's own pause is ended: a player stopped meanwhile stays
  // stopped instead of starting the medium again from its beginning.
  if (player_.IsPaused()) player_.Play();
}

void SentenceLoop::Tick() {
  if (!PlayerActive() || !scriptLoaded_ || (!trackingOn_ && playsDone_ >= 1)) return;

  // The count is the number of plays: the passage is heard exactly that
  // often, and then playback runs on.
  if (paragraphRemaining_ > 0 && player_.GetTime() >= paragraphEnd_) {
    --paragraphRemaining_;
    if (paragraphRemaining_ > 0) {
      player_.SeekTo(paragraphStart_);
      Notice(3, RepeatNotice(paragraphRemaining_), 100);
    } else {
      EndParagraphRepetition();
    }
  }

  if (player_.IsPlaying()) LineStep();

  if (playsPerSentence_ > 1 && repeatLine_ == currentLine()) {
    trackingOn_ = false;
    timers_.start(kTimerSentenceRepeat, 100);
  }
}

void SentenceLoop::LineStep() {
  PlayScript& script = app_.playScript;
  const int cur = script.currentLine;
  const qint32 t = player_.GetTime();
  if (t < 0) return;  // no position yet: nothing to follow or to seek from

  if (HasLine(cur)) {
    const qint32 end = script.endtime(cur);
    const int lineMs = end - script.starttime(cur);

    const QString chinese = script.chnText(cur).trimmed();
    if (speakChinese_ && speech_ && chinese.size() > 1 && t >= end && spokenLine_ != cur) {
      player_.Pause();
      pauseLength_ = PauseLengthFor(pauseMode_, lineMs);
      timers_.start(kTimerSpeechWait, 100);
      speech_->SpeakChinese(SpokenChineseText(chinese));
      spokenLine_ = cur;
      HighlightText(script.chnText(cur));
      return;
    }

    if (pauseMode_ != 1 && t >= end && pausedLine_ != cur) {
      player_.Pause();
      pauseLength_ = PauseLengthFor(pauseMode_, lineMs);
      timers_.start(kTimerSentencePause, std::max(0, pauseLength_));
      pausedLine_ = cur;
      return;
    }
  }

  if (jumpOn()) JumpStep(t);

  const int found = script.FindLineAtTime(t, subtitleOffset_);
  if (found < 0) return;
  if (found == cur && cur != 0) return;  // line 0 is refreshed on every tick while current
  EnterLine(found);
}

void SentenceLoop::JumpStep(qint32 t) {
  const PlayScript& script = app_.playScript;
  const int n = script.count();
  const int cur = script.currentLine;
  if (n == 0 || !HasLine(cur)) return;

  if (jumpMode_ == 2) {
    if (!AnyNewWords()) {
      TellNoNewWords();
      return;
    }
    const int here = script.FindLineAtTime(t, subtitleOffset_);
    if (here >= 0 && HasNewWords(here)) return;
    for (int j = 0; j < n; ++j) {
      const qint32 start = script.starttime(j) + subtitleOffset_;
      if (start >= t && HasNewWords(j)) {
        player_.SeekTo(start);
        return;
      }
    }
    if (player_.IsPlaying()) player_.Pause();
    Notice(3, QStringLiteral("播放结束"), 3);
    return;
  }

  qint32 target = 0;
  if (cur == 0) {
    const qint32 first = script.starttime(0) + subtitleOffset_;
    if (first - t <= gapThreshold_) return;
    target = first - 1000;
  } else if (cur + 1 < n) {
    if (t <= script.endtime(cur) || script.starttime(cur + 1) - t <= gapThreshold_) return;
    target = script.starttime(cur + 1) - 1000;
  } else {
    return;  // the last line: nothing to jump to
  }
  if (target != lastJumpTarget_) player_.SeekTo(target);
  lastJumpTarget_ = target;
}

void SentenceLoop::EnterLine(int line) {
  PlayScript& script = app_.playScript;
  script.currentLine = line;
  // Entering a line arms its repetition, line 0 too. Line 0 comes back here
  // on every tick while current: it is armed once, or its count would start
  // again at every tick and it would never be heard more than once.
  if (repeatLine_ != line) {
    playsDone_ = 1;
    repeatLine_ = line;
  }
  // Line 0 comes back here on every tick: its highlight and its words are
  // shown once, or the highlight would wander to a later copy of its text
  // and the word panel would fill with the same words.
  if (highlightedLine_ != line) HighlightLine(line);
  if (wordsShownLine_ != line) {
    view_.ShowLineWords(line);
    wordsShownLine_ = line;
  }
  if (app_.settings.desktopSubtitlesOn)
    app_.channel.SetDesktopText(
        DesktopSubtitleText(script.fgnText(line), script.chnText(line), app_.settings.desktopSubtitleLanguages));
}

void SentenceLoop::OnRepeatTimer() {
  const int cur = currentLine();
  if (!HasLine(cur)) {
    trackingOn_ = true;
    timers_.stop(kTimerSentenceRepeat);
    return;
  }
  const PlayScript& script = app_.playScript;
  if (player_.GetTime() < script.endtime(cur)) return;
  if (playsDone_ < playsPerSentence_) {
    player_.SeekTo(script.starttime(cur));
    ++playsDone_;
    return;
  }
  trackingOn_ = true;
  timers_.stop(kTimerSentenceRepeat);
  if (clickReadOn_ && afterClick_ == 1 && player_.IsPlaying()) player_.Pause();
}

void SentenceLoop::OnClickReadTimer() {
  // A stopped player never reaches the end of the line: stop waiting for it.
  if (!PlayerActive()) {
    timers_.stop(kTimerClickReadEnd);
    return;
  }
  view_.SelectRange(clickRange_);
  if (player_.GetTime() < clickEnd_) return;
  timers_.stop(kTimerClickReadEnd);
  if (player_.IsPlaying()) player_.Pause();
}

// --- Paragraph repetition ---------------------------------------------------------

void SentenceLoop::BeginRepeat() {
  if (paragraphActive())
    CancelParagraphRepetition(true);
  else
    StartParagraphRepetition(paragraphCount_);  // without a passage it says how to choose one
  clickReadOn_ = false;
}

void SentenceLoop::ChooseParagraphCount(int count) {
  paragraphCount_ = std::max(1, count);
  StartParagraphRepetition(paragraphCount_);
}

void SentenceLoop::StartParagraphRepetition(int count) {
  clickReadOn_ = false;
  timers_.stop(kTimerLessonTick);
  // A refused start leaves line tracking running as it was.
  const auto restoreTick = [this] {
    if (scriptLoaded_) timers_.start(kTimerLessonTick, paragraphActive() ? 300 : 200);
  };

  TextRange selection = view_.Selection();
  selection.start = std::clamp(selection.start, 0, int(lessonText_.size()));
  selection.end = std::clamp(selection.end, selection.start, int(lessonText_.size()));
  if (paragraphMarked_) {
    view_.SetNormalFormat(paragraphRange_);
    paragraphMarked_ = false;
  }
  paragraphRange_ = selection;

  const QStringList lines =
      EnglishLinesOf(lessonText_.mid(selection.start, selection.length()), app_.lists.commonHanZi);
  if (lines.isEmpty()) {
    Notice(1, kNoPassageNotice, 5);
    restoreTick();
    return;
  }
  const PlayScript& script = app_.playScript;
  const int first = FindPassageStart(script, lines);
  if (first < 0) {
    Notice(1, QStringLiteral("复读设置失败"), 5);
    restoreTick();
    return;
  }
  paragraphFirstLine_ = first;
  paragraphLastLine_ = first + int(lines.size()) - 1;
  paragraphStart_ = script.starttime(paragraphFirstLine_) + subtitleOffset_;
  paragraphEnd_ = script.endtime(paragraphLastLine_) + subtitleOffset_;
  paragraphRemaining_ = count;

  view_.MarkPassage(paragraphRange_);
  paragraphMarked_ = true;

  player_.SeekTo(paragraphStart_);
  player_.Play();
  timers_.start(kTimerLessonTick, 300);
  Notice(3, RepeatNotice(count), 100);
}

// The last play is done (or the player stopped): the count notice goes, the
// passage gets its normal look back and the tick its normal pace.
void SentenceLoop::EndParagraphRepetition() {
  paragraphRemaining_ = 0;
  Notice(3, RepeatNotice(0), 0);
  if (paragraphMarked_) {
    view_.SetNormalFormat(paragraphRange_);
    paragraphMarked_ = false;
  }
  if (scriptLoaded_) timers_.start(kTimerLessonTick, 200);
}

void SentenceLoop::CancelParagraphRepetition(bool clearLineWords) {
  paragraphRemaining_ = 0;
  view_.SetNormalFormat(paragraphRange_);
  paragraphMarked_ = false;
  if (clearLineWords) {
    view_.ClearLineWords();
    wordsShownLine_ = -1;
  }
  Notice(3, QStringLiteral("已取消复读。"), 2);
}

// --- Keys and mouse ---------------------------------------------------------------

bool SentenceLoop::OnKeyPressed(int key) {
  const PlayScript& script = app_.playScript;
  const int cur = script.currentLine;
  const bool playing = player_.IsPlaying();
  switch (key) {
    case Qt::Key_Space:
      TogglePause();
      return true;
    case Qt::Key_Right:
      if (playing) player_.SeekTo(player_.GetTime() + 10000);
      return false;
    case Qt::Key_Left:
      if (playing && player_.GetTime() > 10000) player_.SeekTo(player_.GetTime() - 10000);
      return false;
    case Qt::Key_Up:
      if (playing && cur > 0 && HasLine(cur - 1)) player_.SeekTo(script.starttime(cur - 1));
      return false;
    case Qt::Key_Down:
      if (playing && cur >= 0 && HasLine(cur + 1)) player_.SeekTo(script.starttime(cur + 1));
      return false;
    case Qt::Key_Escape:
      if (hooks.cancelExport) hooks.cancelExport();
      return false;
    default:
      return false;
  }
}

void SentenceLoop::OnVideoClicked() {
  if (PlayerActive()) timers_.start(kTimerVideoClick, 500);
}

void SentenceLoop::OnVideoDoubleClicked() { timers_.stop(kTimerVideoClick); }

void SentenceLoop::OnLessonTextClickedAt(int position) {
  if (position < 0 || position > lessonText_.size()) return;
  OnLessonTextClicked(int(QStringView(lessonText_).left(position).count(u'\n')));
}

void SentenceLoop::OnLessonTextClicked(int textLine) {
  // Off, a click on a running lesson is the start of a word selection.
  if (!clickReadOn_ && !canResume()) return;
  const TextRange range = TextLineRange(lessonText_, textLine);
  if (range.isEmpty()) return;
  view_.SelectRange(range);
  clickRange_ = range;
  const QString text = lessonText_.mid(range.start, range.length());
  if (text.trimmed().isEmpty()) return;

  const PlayScript& script = app_.playScript;
  const bool english = IsForeignText(text, app_.lists.commonHanZi);
  int clicked = -1;
  for (int k = 0; k < script.count() && clicked < 0; ++k)
    if ((english ? script.fgnText(k) : script.chnText(k)).contains(text)) clicked = k;
  if (clicked < 0) return;

  clickStart_ = script.starttime(clicked) + subtitleOffset_;
  clickEnd_ = script.endtime(clicked) + subtitleOffset_;
  if (!clickReadOn_) {
    // A lesson standing still plays on from the clicked line.
    PlayFromStart();
    player_.SeekTo(clickStart_);
    return;
  }
  if (player_.IsPaused()) {
    player_.Play();
    player_.SeekTo(clickStart_);
  } else if (player_.IsPlaying()) {
    player_.SeekTo(clickStart_);
  } else if (canResume()) {
    // A stopped lesson goes on from the clicked line; the library takes the
    // seek once the medium runs.
    PlayFromStart();
    player_.SeekTo(clickStart_);
  }

  if (afterClick_ == 1 && playsPerSentence_ == 1) timers_.start(kTimerClickReadEnd, 100);
  if (playsPerSentence_ > 1) {
    timers_.stop(kTimerSentenceRepeat);
    trackingOn_ = true;
    // The play that starts now counts. A click on another line is counted
    // when the tick enters that line; on the current line it is not entered
    // again, so it counts here, or the line would be heard once too often.
    playsDone_ = clicked == script.currentLine && repeatLine_ == clicked ? 1 : 0;
  }
}

}  // namespace qm
