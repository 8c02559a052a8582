/*
 * Runs the dubbing practice: the lesson plays muted in the pane's player while one WAV file
 * records the pupil, and timers on the pane walk each line through a seek, a 3-2-1 countdown, the
 * line's progress and an end mark. Full dubbing chains the lines through kTimerDubNextLine, and
 * partial dubbing starts a line on each click in the sentence box. Each counted line appends its
 * sentence index and a start mark together, then an end mark a second after the line ends. The
 * marks are times of day, and subtracting the run number (the time of day at the run's start)
 * places them in the recording. Playback and export read the three lists back, up to the shortest
 * of them.
 */
#include "practice/Dubbing.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <algorithm>

#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "app/FrameServices.h"
#include "export/DocumentBuilders.h"
#include "lexicon/UserStores.h"
#include "platform/MediaPlayer.h"
#include "platform/TextFile.h"
#include "platform/TimerHost.h"
#include "practice/SentencePane.h"
#include "script/SubtitleWriters.h"

namespace qm {

// Counts from midnight: 01:00:02.250 gives (3600 + 0 + 2) × 1000 + 250 = 3602250.
int TimeOfDayMs() {
  const QTime now = QTime::currentTime();
  return ((now.hour() * 3600 + now.minute() * 60 + now.second()) * 1000) + now.msec();
}

// A line such as "12. Hello" gives 11. A line with no dot, or with the dot as its first character,
// gives -1, as does text before the dot that is not a number from 1 to 1000.
int PickedSentenceIndex(const QString& boxLine) {
  const qsizetype dot = boxLine.indexOf(u'.');
  if (dot <= 0) return -1;
  bool ok = false;
  const int number = boxLine.left(dot).trimmed().toInt(&ok);
  if (!ok || number < 1 || number > 1000) return -1;
  return number - 1;
}

Dubbing::Dubbing(CZAZedIzApp& app, SentencePane& pane, FrameServices& frame, AudioSystem& audio)
    : app_(app), pane_(pane), frame_(frame), recorder_(audio) {}

Dubbing::~Dubbing() { StopDubRecording(); }

void Dubbing::Register(CommandRouter& router) {
  // Each test lambda reads app_.practiceMode when it is called, not when it is registered, so the
  // ribbon follows mode changes made anywhere.
  const auto mode = [this] { return app_.practiceMode; };
  const auto running = [this] {
    const int m = app_.practiceMode;
    return m == kPracticePartialDubbing || m == kPracticeFullDubbing || m == kPracticeDubPlayback;
  };
  router.setCommand(kCmdPartialDubbing, [this] { TogglePartialDubbing(); }, {},
                    [mode] { return mode() == kPracticePartialDubbing; });
  router.setCommand(kCmdFullDubbing, [this] { ToggleFullDubbing(); }, {},
                    [mode] { return mode() == kPracticeFullDubbing; });
  router.setCommand(kCmdDubPause, [this] { TogglePause(); }, running, [this, running] { return running() && paused_; });
  router.setCommand(kCmdDubStop, [this] { Stop(); }, running);
  router.setCommand(kCmdDubPlayback, [this] { TogglePlayback(); }, {},
                    [mode] { return mode() == kPracticeDubPlayback; });
  router.setCommand(kCmdDubExport, [this] { Export(); });

  // The practice stop of the three modes resets the pane; the recording is
  // closed by the stop's recording step, which runs before it, so a dubbing
  // ended by another activity or a category switch leaves a whole file.
  for (int code : {kPracticePartialDubbing, kPracticeFullDubbing, kPracticeDubPlayback}) {
    frame_.practiceStops[code] = [this] {
      pane_.ResetSentencePane();
      app_.practiceMode = 0;
    };
  }
  // StopDubRecording does nothing when no recording is open, so it can run on every recording
  // stop, dubbing or not.
  frame_.recordingStopSteps.push_back([this] { StopDubRecording(); });
  // A pane reset empties the played lines, so 播放 then reports nothing to play; the marks stay
  // until the next run clears them.
  pane_.resetSteps.push_back([this] { recordedLines_.clear(); });
  // NextFullLine posts this command when a full run ends, so playback of the new recording follows
  // by itself.
  frame_.frameCommands.setHandler(QStringLiteral("PlayRecordSentence:"), [this](const QString&) { TogglePlayback(); });
}

bool Dubbing::inDubbingMode() const {
  return app_.practiceMode == kPracticePartialDubbing || app_.practiceMode == kPracticeFullDubbing;
}

void Dubbing::TogglePartialDubbing() {
  if (!pane_.StartChecks(kPracticePartialDubbing, frame_)) return;
  StartDubbingRun(kPracticePartialDubbing);
}

void Dubbing::ToggleFullDubbing() {
  if (!pane_.StartChecks(kPracticeFullDubbing, frame_)) return;
  StartDubbingRun(kPracticeFullDubbing);
}

void Dubbing::StartDubbingRun(int mode) {
  practiceStartTime_ = StudyLogKey(QDateTime::currentDateTime());
  pane_.ListSentences();
  // A recording of an earlier run is closed whole before its lists go.
  StopDubRecording();
  // The three lists are cleared together so that their entries pair by position within this run.
  recordedLines_.clear();
  startMarks_.clear();
  endMarks_.clear();
  pane_.PracticeIndex = 0;
  paused_ = false;
  MediaPlayer* player = pane_.player();
  if (player) {
    player->Open(app_.currentMediaPath);
    player->Play();
  }
  // The run number is taken just before the recording opens, and it serves both as the WAV's name
  // and as the zero of every mark, so MarkOffset gives positions in the file.
  runNumber_ = QString::number(timeOfDayMs());
  // Every "strAudioNo" in the path pattern becomes the run number.
  recordingPath_ = QString(app_.paths.audioNoWavPattern).replace(QStringLiteral("strAudioNo"), runNumber_);
  StartDubRecording(recordingPath_);
  if (player) player->SetVolume(0);
  if (mode == kPracticeFullDubbing) pane_.timers().start(kTimerDubNextLine, 100);
}

void Dubbing::StartDubRecording(const QString& path) {
  // A second call while recording keeps the file that is open; a new run closes the old file
  // first.
  if (recording_) return;
  QDir().mkpath(QFileInfo(path).absolutePath());
  writer_ = std::make_unique<CWaveWriter>(path, kDubSampleRate, 1);
  // The steps must succeed in order: the file opens, the recorder takes it as its data store, and
  // recording starts. On any failure the store is detached before the writer is destroyed, so the
  // recorder is left pointing at nothing.
  if (!writer_->isOpen() || !recorder_.SetDataStore(writer_.get()) || !recorder_.Start()) {
    recorder_.SetDataStore(nullptr);
    const bool made = writer_->isOpen();
    writer_.reset();
    // No file is left behind: 导出 then says there is nothing to save.
    if (made) QFile::remove(path);
    app_.channel.ShowNotice(1, QStringLiteral("录音失败！"), 5);
    return;
  }
  recording_ = true;
  // Every 500 ms OnTimer checks whether the microphone was lost.
  pane_.timers().start(kTimerDubRecordingWatch, 500);
}

void Dubbing::StopDubRecording() {
  // The flag makes repeated calls do nothing, so the destructor, a new run, 停止, 播放, 导出 and the
  // practice stop can all call this.
  if (!recording_) return;
  recording_ = false;
  pane_.timers().stop(kTimerDubRecordingWatch);
  // The recorder stops and is detached before the writer closes, so no data arrives after the file
  // is finished.
  recorder_.Stop();
  recorder_.CloseDevice();
  recorder_.SetDataStore(nullptr);
  recorder_.FreeBuffers();
  if (writer_) writer_->Close();
  writer_.reset();
}

void Dubbing::TogglePause() {
  // The recording keeps running through a pause, and only the lesson stops. The full-run timers
  // and the playback timers check paused_ on each tick and wait; the partial countdown and the
  // partial progress do not.
  paused_ = !paused_;
  MediaPlayer* player = pane_.player();
  if (!player) return;
  if (paused_ && player->IsPlaying()) player->Pause();
  if (!paused_ && player->IsPaused()) player->Pause();  // resumes
}

void Dubbing::Stop() {
  app_.practiceMode = 0;
  StopDubbing();
}

void Dubbing::StopDubbing() {
  // The recording watch is not in this list; StopDubRecording stops it.
  for (int id : {kTimerDubNextLine, kTimerDubCountdown, kTimerDubProgress, kTimerDubPlaybackNext,
                 kTimerDubPlaybackProgress, kTimerPartCountdown, kTimerPartProgress})
    pane_.timers().stop(id);
  StopDubRecording();
  if (MediaPlayer* player = pane_.player(); player && player->IsPlaying()) player->Pause();
  if (MediaPlayer* player = frame_.players.pronunciation; player && player->IsPlaying()) player->Pause();
}

void Dubbing::TogglePlayback() {
  // A second 播放 during playback ends it. Otherwise any run is stopped first, which also closes the
  // WAV before the pronunciation player opens it.
  if (app_.practiceMode == kPracticeDubPlayback) {
    app_.practiceMode = 0;
    StopDubbing();
    return;
  }
  StopDubbing();
  if (recordedLines_.isEmpty()) {
    app_.channel.ShowNotice(1, QStringLiteral("没有录音可以播放"), 3);
    return;
  }
  app_.practiceMode = kPracticeDubPlayback;
  StartDubPlayback();
}

void Dubbing::StartDubPlayback() {
  pane_.PracticeIndex = 0;
  // During playback, PaneCounter is the position k in the recorded lists, not a countdown.
  pane_.PaneCounter = 0;
  paused_ = false;
  if (MediaPlayer* player = pane_.player()) player->SetVolume(0);
  pane_.view().ScrollSentenceBoxToTop();
  // The whole recording plays on the pronunciation player, and NextPlaybackLine seeks it to each
  // line's mark.
  if (MediaPlayer* voice = frame_.players.pronunciation) {
    voice->Open(recordingPath_);
    voice->Play();
    voice->SetVolume(100);
  }
  pane_.timers().start(kTimerDubPlaybackNext, 100);
}

void Dubbing::OnSentenceBoxPressed(const QString& lineText) {
  if (app_.practiceMode != kPracticePartialDubbing || lineText.isEmpty()) return;
  const int index = PickedSentenceIndex(lineText);
  // Lines that number past the lesson's sentences are ignored.
  if (index < 0 || index >= app_.playScript.sentences.fgnSentences.size()) return;
  pane_.PracticeIndex = index;
  // A line picked while another is under way starts afresh.
  pane_.timers().stop(kTimerPartProgress);
  if (!TakeLine(index)) return;
  StartCountdown(kTimerPartCountdown);
}

bool Dubbing::TakeLine(int index) {
  const ScriptSentences& s = app_.playScript.sentences;
  const QString numbered = pane_.NumberedSentence(index);
  pane_.HighlightSentenceLine(numbered, kPaneHighlight);
  pane_.AppendWordNotes(numbered);
  // A missing start or end time counts as 0, so a line that lacks both fails the check below;
  // equal times such as 4200 and 4200 also fail.
  pane_.LineStart = index < s.sentenceStarts.size() ? s.sentenceStarts[index] : 0;
  pane_.LineEnd = index < s.sentenceEnds.size() ? s.sentenceEnds[index] : 0;
  if (pane_.LineStart >= pane_.LineEnd) {
    app_.channel.ShowNotice(1, QStringLiteral("字幕时间轴错误"), 3);
    return false;
  }
  return true;
}

void Dubbing::StartCountdown(int timer) {
  if (MediaPlayer* player = pane_.player()) {
    // The medium starts a second before the line; a line in the first second
    // of the medium starts with the medium. A lesson that has ended (its last
    // line dubbed again) or was never started here starts again.
    PlayFrom(*player, qint32(std::max<qint64>(0, pane_.LineStart - 1000)));
  }
  // Three ticks of 333 ms take about a second. "3" shows now, "2" and "1" on the first two ticks,
  // and the line on the third, so a line at 4200 ms appears when the medium, started at 3200, has
  // played about 999 ms.
  pane_.timers().start(timer, 333);
  pane_.PaneCounter = 3;
  pane_.view().SetLineBoxText(QStringLiteral("3"));
}

bool Dubbing::OnTimer(int id) {
  switch (id) {
    case kTimerDubNextLine:
      NextFullLine();
      return true;
    case kTimerDubCountdown:
      if (!paused_) CountDown(kTimerDubProgress);
      return true;
    case kTimerPartCountdown:
      CountDown(kTimerPartProgress);
      return true;
    case kTimerDubProgress:
      FullProgress();
      return true;
    case kTimerPartProgress:
      PartialProgress();
      return true;
    // The end-mark timers fire once: each is stopped before its mark is noted, one second after
    // the line ended.
    case kTimerDubEndMark:
    case kTimerPartEndMark:
      pane_.timers().stop(id);
      NoteEndMark();
      return true;
    case kTimerDubPlaybackNext:
      NextPlaybackLine();
      return true;
    case kTimerDubPlaybackProgress:
      PlaybackProgress();
      return true;
    case kTimerDubRecordingWatch:
      // A lost microphone closes the file, so the header is written and the recording up to that
      // point is kept.
      if (recording_ && recorder_.deviceLost()) {
        StopDubRecording();
        app_.channel.ShowNotice(1, QStringLiteral("话筒已断开，录音已停止。"), 5);
      }
      return true;
    default:
      return false;
  }
}

void Dubbing::NextFullLine() {
  // While paused, the timer stays on, so the next line is taken on the first tick after the pause
  // ends.
  if (paused_) return;
  pane_.timers().stop(kTimerDubNextLine);
  // A PracticeIndex past the last sentence means the run is complete.
  if (pane_.PracticeIndex < app_.playScript.sentences.fgnSentences.size()) {
    // A broken line stops the run there; no timer goes on.
    if (TakeLine(pane_.PracticeIndex)) StartCountdown(kTimerDubCountdown);
    return;
  }
  app_.channel.ShowNotice(3, QStringLiteral("配音已经完成"), 3);
  // The recording is closed before playback is posted, and the lesson is reopened and left paused.
  StopDubRecording();
  if (MediaPlayer* player = pane_.player()) {
    player->Open(app_.currentMediaPath);
    player->Play();
    player->Pause();
  }
  app_.channel.PostFrameCommand(QStringLiteral("PlayRecordSentence:"));
}

void Dubbing::CountDown(int next) {
  // The countdown timer to stop follows from the progress timer asked for, full or partial.
  const int current = next == kTimerDubProgress ? kTimerDubCountdown : kTimerPartCountdown;
  // The pupil sees 3, 2 and 1; at 0 the sentence takes their place.
  if (--pane_.PaneCounter >= 1) {
    pane_.view().SetLineBoxText(QString::number(pane_.PaneCounter));
    return;
  }
  // The start mark is noted at the moment the line appears.
  NoteStartMark();
  pane_.ShowLine(app_.playScript.sentences.fgnSentences.value(pane_.PracticeIndex));
  pane_.timers().stop(current);
  pane_.timers().start(next, 100);
}

void Dubbing::NoteStartMark() {
  // The index and the start mark are appended together, so entry k of each belongs to one line.
  // The end mark comes a second after the line ends and may be missing for a line that was cut
  // short.
  recordedLines_.append(QString::number(pane_.PracticeIndex));
  startMarks_.append(QString::number(timeOfDayMs()));
}

void Dubbing::NoteEndMark() { endMarks_.append(QString::number(timeOfDayMs())); }

void Dubbing::FullProgress() {
  if (paused_) return;
  MediaPlayer* player = pane_.player();
  // Without a player, t stays 0 and the line ends on the first tick.
  const qint64 t = player ? player->GetTime() : 0;
  pane_.ShowLineProgressAt(t);
  // A line that runs to the end of the medium ends with it.
  if (player && !PlayedTo(*player, pane_.LineEnd)) return;
  pane_.timers().stop(kTimerDubProgress);
  // The next line follows in 100 ms and this line's end mark in 1000 ms, so the end mark lies a
  // second after the line's end.
  ++pane_.PracticeIndex;
  pane_.timers().start(kTimerDubNextLine, 100);
  pane_.timers().start(kTimerDubEndMark, 1000);
}

void Dubbing::PartialProgress() {
  MediaPlayer* player = pane_.player();
  const qint64 t = player ? player->GetTime() : 0;
  pane_.LineText = app_.playScript.sentences.fgnSentences.value(pane_.PracticeIndex);
  pane_.ShowLineProgressAt(t);
  if (player && !PlayedTo(*player, pane_.LineEnd)) return;
  pane_.timers().stop(kTimerPartProgress);
  // Partial dubbing pauses the lesson at the line's end and waits for the next click.
  if (player && player->IsPlaying()) player->Pause();
  ++pane_.PracticeIndex;
  pane_.timers().start(kTimerPartEndMark, 1000);
}

// For example, run number 3600000 and start mark 3605250 give 5250 ms into the recording.
qint64 Dubbing::MarkOffset(int k) const { return startMarks_.value(k).toLongLong() - runNumber_.toLongLong(); }

void Dubbing::NextPlaybackLine() {
  if (paused_) return;
  pane_.timers().stop(kTimerDubPlaybackNext);
  // k counts the lines played so far; a line plays only when it has both a start mark and an end
  // mark.
  const int k = pane_.PaneCounter;
  const bool complete = k < startMarks_.size() && k < endMarks_.size();
  if (k < recordedLines_.size()) {
    const int i = recordedLines_[k].toInt();
    pane_.PracticeIndex = i;
    const ScriptSentences& s = app_.playScript.sentences;
    const QString numbered = pane_.NumberedSentence(i);
    pane_.HighlightSentenceLine(numbered, kPaneHighlight);
    pane_.AppendWordNotes(numbered);
    pane_.LineStart = s.sentenceStarts.value(i);
    pane_.LineEnd = s.sentenceEnds.value(i);
    MediaPlayer* player = pane_.player();
    // The muted lesson restarts at the line while the recording seeks to where the pupil began it,
    // so the two stay in step line by line.
    if (player) PlayFrom(*player, qint32(pane_.LineStart));
    if (complete) {
      pane_.ShowLine(s.fgnSentences.value(i));
      if (MediaPlayer* voice = frame_.players.pronunciation) voice->SeekTo(qint32(MarkOffset(k)));
      pane_.timers().start(kTimerDubPlaybackProgress, 100);
      return;
    }
  }
  // This is reached when k passes the recorded lines or line k lacks a mark.
  app_.channel.ShowNotice(3, QStringLiteral("播放已经完成"), 3);
  if (MediaPlayer* player = pane_.player(); player && player->IsPlaying()) player->Pause();
}

void Dubbing::PlaybackProgress() {
  if (paused_) return;
  MediaPlayer* player = pane_.player();
  const qint64 t = player ? player->GetTime() : 0;
  pane_.ShowLineProgressAt(t);
  // Waits until a second past the line's end, matching the second the end mark waited during
  // recording.
  if (player && !PlayedTo(*player, pane_.LineEnd + 1000)) return;
  pane_.timers().stop(kTimerDubPlaybackProgress);
  ++pane_.PaneCounter;
  pane_.timers().start(kTimerDubPlaybackNext, 100);
}

void Dubbing::Export() {
  // The WAV must exist on disk; a failed start leaves none.
  if (recordingPath_.isEmpty() || !QFileInfo(recordingPath_).isFile()) {
    app_.channel.ShowNotice(1, QStringLiteral("没有可以保存的音频"), 3);
    return;
  }
  // Closing the recording first gives the converter a whole file.
  StopDubRecording();
  if (!chooseMp3Path) return;
  QDir().mkpath(app_.paths.outputFolder);
  // The proposed name is the WAV's base name, and an empty answer cancels the export.
  const QString mp3 = chooseMp3Path(QFileInfo(recordingPath_).completeBaseName(), app_.paths.outputFolder);
  if (mp3.isEmpty()) return;
  if (openFolder) openFolder(QFileInfo(mp3).absolutePath());
  if (startMp3Conversion) startMp3Conversion(recordingPath_, mp3);
  // The LRC file and the page are written beside the chosen MP3 path, whatever the converter
  // reports.
  WriteDubLrc(mp3);
  WriteDubPlayerPage(mp3);
}

namespace {

// The path with the part from its last "." (in the file name) replaced.
QString WithExtension(const QString& path, const QString& extension) {
  // Only a dot after the last "/" counts: "out/run.mp3" gives "out/run" plus the extension, and
  // "out.v2/run" keeps the whole path.
  const qsizetype dot = path.lastIndexOf(u'.');
  const qsizetype slash = path.lastIndexOf(u'/');
  return (dot > slash ? path.left(dot) : path) + extension;
}

}  // namespace

bool Dubbing::WriteDubLrc(const QString& mp3Path) const {
  if (startMarks_.isEmpty() || endMarks_.isEmpty() || recordedLines_.isEmpty()) return false;
  const QStringList& sentences = app_.playScript.sentences.fgnSentences;
  // Lines are taken up to the shortest list, so a line whose end mark was never noted is left out.
  const qsizetype count = std::min({startMarks_.size(), endMarks_.size(), recordedLines_.size()});
  QStringList lines;
  for (int k = 0; k < count; ++k)
    lines.append(FormatLrcTime(MarkOffset(k)) + sentences.value(recordedLines_[k].toInt()));
  return WriteWholeFile(WithExtension(mp3Path, QStringLiteral(".lrc")), JoinCp936Lines(lines));
}

bool Dubbing::WriteDubPlayerPage(const QString& mp3Path) const {
  if (startMarks_.isEmpty() || endMarks_.isEmpty() || recordedLines_.isEmpty()) return false;
  const ScriptSentences& s = app_.playScript.sentences;
  const qsizetype count = std::min({startMarks_.size(), endMarks_.size(), recordedLines_.size()});
  PlayScript script;
  for (int k = 0; k < count; ++k) {
    const int i = recordedLines_[k].toInt();
    ScriptLine line;
    // Each line starts where the pupil began it in the recording and lasts as long as the lesson
    // line: mark offset 5250 with lesson times 12000 to 15400 gives 5250 to 8650.
    line.starttime = std::int32_t(MarkOffset(k));
    line.endtime = line.starttime + (s.sentenceEnds.value(i) - s.sentenceStarts.value(i));
    line.fgntxt = s.fgnSentences.value(i);
    line.chntxt = s.chnSentences.value(i);
    script.append(line);
  }
  PlayerPageOptions options;
  options.title = QFileInfo(mp3Path).completeBaseName();
  options.mp3Path = mp3Path;
  return WritePlayerPage(app_.paths.htmlForMedia, WithExtension(mp3Path, QStringLiteral(".html")), script, options);
}

}  // namespace qm
