/*
 * Reads the word list aloud on polling timers, so nothing waits on the user-interface thread.
 * Commands change the settings and start or stop timers, and OnTimer sends each timer id to its
 * step. An entry goes from selecting a row, to loading it through the pane, which calls back
 * EntryLoading and StartReading, to its recorded pronunciations repeated wordReadTimes times, to
 * the optional Chinese meaning and to FinishEntry. The example reading polls on the frame's host
 * and starts a sentence only when both players are quiet, the word is done (wordIdle_) and the gap
 * since the last sentence is over (exampleReady_). pollArmed_ keeps the end polls from taking a
 * player that has not started yet for one that has finished.
 */
#include "study/WordReading.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "app/FrameServices.h"
#include "lexicon/Lexicon.h"
#include "platform/TimerHost.h"
#include "platform/MediaPlayer.h"
#include "speech/SpeechEngine.h"
#include "study/WordListPane.h"

namespace qm {

using namespace Qt::Literals::StringLiterals;

// Looks the item up in a fixed table: "慢速3" gives 0.7, and an item missing from the table, such as
// "慢速6", gives 1.0.
double ReadingRateOfSpeedItem(const QString& item) {
  static const std::pair<const char16_t*, double> kRates[] = {
      {u"正常", 1.0},  {u"慢速1", 0.9}, {u"慢速2", 0.8}, {u"慢速3", 0.7}, {u"慢速4", 0.6},
      {u"慢速5", 0.5}, {u"快速1", 1.1}, {u"快速2", 1.3}, {u"快速3", 1.5},
  };
  for (const auto& [text, rate] : kRates)
    if (item == QStringView(text)) return rate;
  return 1.0;
}

int ReadingVolumeOfItem(const QString& item) {
  // Only the eleven multiples of ten match; "35" or an empty item gives 100.
  for (int volume = 0; volume <= 100; volume += 10)
    if (item == QString::number(volume)) return volume;
  return 100;
}

int ReadTimesOfItem(const QString& item) {
  QString digits = item;
  // Every "次" goes, then the outer spaces: "3次" and " 3 次" give 3, while "0次" and "次" give 1.
  digits.remove(u"次"_s);
  bool ok = false;
  const int times = digits.trimmed().toInt(&ok);
  return ok && times >= 1 ? times : 1;
}

QString WordDesktopText(const QString& word, const QString& meaning, const QString& languages) {
  // Only "Chn" has no closing newline.
  if (languages == u"EngChn"_s) return word + u'\n' + meaning + u'\n';
  if (languages == u"Eng"_s) return word + u'\n';
  if (languages == u"Chn"_s) return meaning;
  return {};
}

QStringList SentenceVocabulary(const QString& sentence, const QStringList& candidates) {
  // The padding lets the first and last words also be found as " key ".
  QString text = u' ' + sentence.toLower() + u' ';
  for (QChar& c : text)
    if (!c.isLetterOrNumber() && c != u'\'' && c != u'-') c = u' ';
  constexpr qsizetype kLimit = 500;
  std::vector<std::pair<qsizetype, QString>> found;
  const auto match = [&](const QString& entry) {
    const QString key = entry.trimmed().toLower();
    if (key.isEmpty()) return;
    // at is the position of the space before the match, and only each entry's first occurrence is
    // sought.
    const qsizetype at = text.indexOf(u' ' + key + u' ');
    if (at < 0 || at >= kLimit) return;
    found.emplace_back(at, entry.trimmed());
    // Blotted out, the same length, so that later positions stay comparable.
    text.replace(at + 1, key.size(), QString(key.size(), u'*'));
  };
  for (const QString& entry : candidates)
    if (entry.trimmed().contains(u' ')) match(entry);
  for (const QString& entry : candidates)
    if (!entry.trimmed().isEmpty() && !entry.trimmed().contains(u' ')) match(entry);
  // Sorting by position restores the sentence order, whichever pass found the entry.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QStringList words;
  for (const auto& [at, entry] : found)
    if (!words.contains(entry)) words.append(entry);
  return words;
}

WordReading::WordReading(CZAZedIzApp& app, Lexicon& lexicon, WordListPane& pane, TimerHost& paneTimers,
                         TimerHost& frameTimers, const FramePlayers& players, ExampleReadingView& view,
                         SpeechEngine* speech)
    : app_(app),
      lexicon_(lexicon),
      pane_(pane),
      paneTimers_(paneTimers),
      frameTimers_(frameTimers),
      players_(players),
      view_(view),
      speech_(speech) {}

void WordReading::Register(CommandRouter& router, FrameServices& frame) {
  AppSettings& s = app_.settings;
  // The checked state is read from the settings each time it is asked for, so it follows every
  // change.
  router.setCommand(kCmdWordAutoReading, [this] { ToggleAutoReading(); }, {},
                    [&s] { return s.wordAutoReading != 0; });
  router.setCommand(kCmdReadChinese, [this] { ToggleReadChinese(); }, [this] { return ReadChineseAvailable(); },
                    [&s] { return s.readChineseMeaning != 0; });
  router.setTextCommand(kCmdWordReadTimes, [this](const QString& t) { SetReadTimes(t); });
  router.setTextCommand(kCmdWordSpeed, [this](const QString& t) { SetWordSpeed(t); });
  router.setTextCommand(kCmdWordVolume, [this](const QString& t) { SetWordVolume(t); });
  router.setCommand(kCmdExampleAutoReading, [this] { ToggleExampleAutoReading(); }, {},
                    [&s] { return s.exampleAutoPlay != 0; });
  router.setCommand(kCmdExampleShowChinese, [this] { ToggleShowChinese(); }, {},
                    [&s] { return s.exampleShowChinese != 0; });
  router.setTextCommand(kCmdExampleSpeed, [this](const QString& t) { SetExampleSpeed(t); });
  router.setTextCommand(kCmdExampleVolume, [this](const QString& t) { SetExampleVolume(t); });
  // The frame's stop clears both on-flags (after the listening is off); the
  // reading does not go on to another entry or sentence.
  frame.recordingStopSteps.push_back([this] {
    for (int id : {kTimerNextEntry, kTimerLoadEntry}) paneTimers_.stop(id);
    frameTimers_.stop(kTimerExampleReading);
  });
}

void WordReading::Connect(WordListPane& pane) {
  pane.hooks.entryLoading = [this] { EntryLoading(); };
  pane.hooks.startReading = [this] { StartReading(); };
  pane.hooks.readExample = [this](const QString& sentence) { ReadExample(sentence); };
}

void WordReading::OnTimer(int id) {
  switch (id) {
    case kTimerNextEntry: SelectNextEntry(); break;
    case kTimerLoadEntry: LoadSelectedEntry(); break;
    case kTimerPronounce: Pronounce(); break;
    case kTimerAccentPoll: AccentPoll(); break;
    case kTimerEndPoll: EndPoll(); break;
    case kTimerSpeechPoll: SpeechPoll(); break;
    // One-shot: it stops itself, then lets the end polls act.
    case kTimerArmPoll:
      paneTimers_.stop(kTimerArmPoll);
      pollArmed_ = true;
      break;
    case kTimerLessonLineEnd: LessonLinePoll(); break;
    case kTimerExampleHighlight: HighlightPoll(); break;
    case kTimerExampleReading: ReadNextExample(); break;
    case kTimerExampleReady:
      frameTimers_.stop(kTimerExampleReady);
      exampleReady_ = true;
      break;
    default: break;
  }
}

// --- Commands ------------------------------------------------------------------------

void WordReading::ToggleAutoReading() {
  AppSettings& s = app_.settings;
  s.wordAutoReading = s.wordAutoReading != 0 ? 0 : 1;
  if (s.wordAutoReading != 0) {
    // An entry is on its way: the example reading waits for it.
    wordIdle_ = false;
    paneTimers_.start(kTimerNextEntry, 100);
  } else {
    // Only the entry chain stops; a pronunciation already under way plays out, and FinishEntry
    // then starts no next entry.
    paneTimers_.stop(kTimerLoadEntry);
    paneTimers_.stop(kTimerNextEntry);
  }
}

bool WordReading::ReadChineseAvailable() const { return speech_ != nullptr && app_.VoicesReady != 0; }

void WordReading::ToggleReadChinese() {
  // Without an engine or voices the setting is forced off instead of toggled.
  if (!ReadChineseAvailable()) {
    SwitchOffReadChinese();
    return;
  }
  app_.settings.readChineseMeaning = app_.settings.readChineseMeaning != 0 ? 0 : 1;
}

void WordReading::SwitchOffReadChinese() { app_.settings.readChineseMeaning = 0; }

void WordReading::SetReadTimes(const QString& item) { app_.settings.wordReadTimes = ReadTimesOfItem(item); }

void WordReading::SetWordSpeed(const QString& item) {
  app_.settings.wordSpeedName = item;
  app_.settings.wordRate = ReadingRateOfSpeedItem(item);
  if (MediaPlayer* player = PronunciationPlayer()) player->SetRate(static_cast<float>(app_.settings.wordRate));
}

void WordReading::SetWordVolume(const QString& item) {
  app_.settings.wordVolume = ReadingVolumeOfItem(item);
  if (MediaPlayer* player = PronunciationPlayer()) player->SetVolume(app_.settings.wordVolume);
}

void WordReading::ToggleExampleAutoReading() {
  AppSettings& s = app_.settings;
  s.exampleAutoPlay = s.exampleAutoPlay != 0 ? 0 : 1;
  if (s.exampleAutoPlay != 0) {
    // Turning on starts from the first sentence, with no gap to wait.
    exampleIndex_ = 0;
    exampleReady_ = true;
    frameTimers_.start(kTimerExampleReading, 100);
    return;
  }
  frameTimers_.stop(kTimerExampleReading);
  if (MediaPlayer* player = ExamplePlayer()) player->Stop();
  paneTimers_.stop(kTimerLessonLineEnd);
  view_.HighlightExample(-1);
  // FinishEntry leaves the next entry to the example reading while it runs, so with that reading
  // off the entry chain must be started again here.
  if (s.wordAutoReading != 0) paneTimers_.start(kTimerNextEntry, 100);
}

void WordReading::ToggleShowChinese() {
  app_.settings.exampleShowChinese = app_.settings.exampleShowChinese != 0 ? 0 : 1;
  // The example pane is rebuilt so that it follows the new setting.
  pane_.RebuildExamplePane();
}

void WordReading::SetExampleSpeed(const QString& item) {
  app_.settings.exampleSpeedName = item;
  app_.settings.exampleRate = ReadingRateOfSpeedItem(item);
  for (MediaPlayer* player : {players_.second, players_.wordListExamples})
    if (player) player->SetRate(static_cast<float>(app_.settings.exampleRate));
}

void WordReading::SetExampleVolume(const QString& item) {
  app_.settings.exampleVolume = ReadingVolumeOfItem(item);
  for (MediaPlayer* player : {players_.second, players_.wordListExamples})
    if (player) player->SetVolume(app_.settings.exampleVolume * 2);
}

// --- The entries ---------------------------------------------------------------------

void WordReading::SelectNextEntry() {
  // Once per start; nothing while auto-reading is off (the frame's stop
  // clears the flag and leaves the timer).
  paneTimers_.stop(kTimerNextEntry);
  if (app_.settings.wordAutoReading == 0) return;
  const QStringList& rows = pane_.rows();
  if (rows.isEmpty()) {
    app_.channel.ShowNotice(1, u"没有可以播放的单词。"_s, 5);
    return;
  }
  // An out-of-range next index starts over at row 0, so the reading goes round the list.
  if (pane_.nextIndex() >= rows.size() || pane_.nextIndex() < 0) pane_.SetNextIndex(0);
  // Kept for LoadSelectedEntry, which runs 100 ms later.
  pendingRow_ = pane_.nextIndex();
  pane_.SetCurrentWord(rows[pendingRow_]);
  wordIdle_ = false;
  paneTimers_.start(kTimerLoadEntry, 100);
}

void WordReading::LoadSelectedEntry() {
  paneTimers_.stop(kTimerLoadEntry);
  // LoadEntry calls EntryLoading and StartReading through the hooks.
  pane_.LoadEntry(pendingRow_);
}

void WordReading::EntryLoading() {
  exampleIndex_ = 0;
  // The example reading waits for this entry's pronunciations.
  wordIdle_ = false;
  // Polls still running for the previous entry would otherwise act on this entry's pronunciations.
  for (int id : {kTimerAccentPoll, kTimerEndPoll, kTimerSpeechPoll}) paneTimers_.stop(id);
}

void WordReading::StartReading() {
  playCount_ = 0;
  paneTimers_.start(kTimerPronounce, 100);
}

void WordReading::Pronounce() {
  paneTimers_.stop(kTimerPronounce);
  // The end polls ignore a stopped player for kPollArmMs, giving the new playback time to start.
  ArmPoll(kPollArmMs);
  wordIdle_ = false;
  const QString word = pane_.CurrentWord();
  // Setting 2 plays accent 2 only; 3 plays accent 1, after which the accent poll plays accent 2;
  // any other value plays accent 1 only.
  switch (app_.settings.pronunciation) {
    case 2:
      Play(2);
      paneTimers_.start(kTimerEndPoll, 100);
      break;
    case 3:
      Play(1);
      paneTimers_.start(kTimerAccentPoll, 100);
      break;
    default:
      // American, and also without a chosen accent (no settings file yet):
      // otherwise the reading would stop at the first entry for good.
      Play(1);
      paneTimers_.start(kTimerEndPoll, 100);
      break;
  }
  if (app_.settings.desktopSubtitlesOn != 0) {
    const QString text =
        WordDesktopText(word, lexicon_.LookupMeaning(word), app_.settings.desktopSubtitleLanguages);
    if (!text.isEmpty()) app_.channel.SetDesktopText(text);
  }
}

void WordReading::AccentPoll() {
  if (!pollArmed_ || Playing(PronunciationPlayer())) return;
  paneTimers_.stop(kTimerAccentPoll);
  Play(2);
  ArmPoll(kPollArmMs);
  paneTimers_.start(kTimerEndPoll, 100);
}

void WordReading::EndPoll() {
  if (!pollArmed_ || Playing(PronunciationPlayer())) return;
  paneTimers_.stop(kTimerEndPoll);
  ++playCount_;
  // With wordReadTimes 3, the first two ends pronounce again, and the third goes on with
  // playCount_ at 3.
  if (playCount_ < app_.settings.wordReadTimes) {
    paneTimers_.start(kTimerPronounce, 100);
    return;
  }
  if (app_.settings.readChineseMeaning != 0) {
    // The voices can be gone by the time the meaning is due; the setting then goes off and the
    // entry ends without it.
    if (!ReadChineseAvailable()) {
      SwitchOffReadChinese();
      FinishEntry();
      return;
    }
    speech_->SpeakChinese(lexicon_.LookupMeaning(pane_.CurrentWord()));
    paneTimers_.start(kTimerSpeechPoll, 1000);
    return;
  }
  FinishEntry();
}

void WordReading::SpeechPoll() {
  // With no engine the entry finishes at the first poll.
  if (speech_ && speech_->IsSpeaking()) return;
  paneTimers_.stop(kTimerSpeechPoll);
  FinishEntry();
}

void WordReading::FinishEntry() {
  wordIdle_ = true;
  // While examples auto-play, the next entry waits until ReadNextExample has read every sentence.
  if (app_.settings.exampleAutoPlay == 0 && app_.settings.wordAutoReading != 0)
    paneTimers_.start(kTimerNextEntry, 100);
}

void WordReading::Play(int accent) {
  MediaPlayer* player = PronunciationPlayer();
  // A word without a recording plays nothing; the end poll finds the player
  // stopped once armed and the sequence goes on.
  if (player) lexicon_.PlayWordPronunciation(pane_.CurrentWord(), accent, *player);
}

void WordReading::ArmPoll(int ms) {
  pollArmed_ = false;
  // The arm timer is restarted on each call, so only the latest arming counts.
  paneTimers_.start(kTimerArmPoll, ms);
}

// --- The examples --------------------------------------------------------------------

void WordReading::ReadNextExample() {
  if (app_.settings.exampleAutoPlay == 0) {
    frameTimers_.stop(kTimerExampleReading);
    return;
  }
  // The timer keeps running and this test repeats every 100 ms until all four conditions hold.
  if (Playing(ExamplePlayer()) || Playing(PronunciationPlayer()) || !exampleReady_ || !wordIdle_) return;
  // Stopped while a sentence starts; WaitForNextExample starts it again.
  frameTimers_.stop(kTimerExampleReading);

  // The sentences of a lesson that is no longer open are not read.
  pane_.DropExamplesOfAnotherLesson();
  const QStringList sentences = lexicon_.MatchedSentences();
  // After the last sentence, or when there are none: with word auto-reading on the next entry is
  // loaded, otherwise the list repeats from the top.
  if (exampleIndex_ >= sentences.size()) {
    exampleIndex_ = 0;
    if (app_.settings.wordAutoReading != 0) {
      WaitForNextExample();
      paneTimers_.start(kTimerNextEntry, 100);
      return;
    }
    view_.HighlightExample(-1);
    view_.ScrollExamplesToTop();
    if (sentences.isEmpty()) {
      // Nothing to repeat: look again later (another entry may be loaded).
      WaitForNextExample();
      return;
    }
  }
  lexicon_.SetExampleSentenceIndex(exampleIndex_);
  ReadExample(sentences[exampleIndex_]);
  if (app_.settings.exampleShowChinese != 0) {
    // Scrolled so the current sentence stays in view: two lines per sentence from the third on
    // with Chinese shown, one line from the fifth on without.
    if (exampleIndex_ >= 2) view_.ScrollExamples(2);
  } else if (exampleIndex_ >= 4) {
    view_.ScrollExamples(1);
  }
  ++exampleIndex_;
  WaitForNextExample();
}

void WordReading::WaitForNextExample() {
  // The poll runs every 100 ms but finds exampleReady_ false until kExampleGapMs has passed, so
  // sentences start at least 2000 ms apart.
  frameTimers_.start(kTimerExampleReading, 100);
  exampleReady_ = false;
  frameTimers_.start(kTimerExampleReady, kExampleGapMs);
}

void WordReading::ReadExample(const QString& sentence) {
  MediaPlayer* player = ExamplePlayer();
  // A media path that is not an existing file counts as no open lesson, and line stays -1.
  const bool lessonOpen = QFileInfo(app_.currentMediaPath).isFile();
  const int line = lessonOpen ? static_cast<int>(lexicon_.ExampleSentences().indexOf(sentence)) : -1;
  paneTimers_.stop(kTimerLessonLineEnd);
  // Entry n of the examples is line n of the open script; a line of another
  // script is never sought in this one.
  if (line >= 0 && line < app_.playScript.count() && app_.playScript.fgnText(line).trimmed() == sentence) {
    if (player) {
      if (player->IsPaused())
        player->Pause();  // resumes
      else if (!player->IsPlaying())
        player->Play();
      // Seeks to the line's start and keeps its end for LessonLinePoll.
      player->SeekTo(app_.playScript.starttime(line));
      lessonLineEnd_ = app_.playScript.endtime(line);
      paneTimers_.start(kTimerLessonLineEnd, 100);
    }
    if (app_.settings.desktopSubtitlesOn != 0) {
      const QString chinese = app_.playScript.chnText(line).trimmed();
      const QString& languages = app_.settings.desktopSubtitleLanguages;
      if (languages == u"EngChn"_s)
        app_.channel.SetDesktopText(sentence + u'\n' + chinese + u"\n\n"_s);
      else if (languages == u"Eng"_s)
        app_.channel.SetDesktopText(sentence + u"\n\n"_s);
      else if (languages == u"Chn"_s)
        app_.channel.SetDesktopText(chinese + u"\n\n"_s);
    }
  } else if (player) {
    // The lesson's playback is stopped before the sentence's own recording is played on the same
    // player.
    player->Stop();
    // Keeps the lexicon's current index in step with a sentence played by hand.
    const qsizetype at = lexicon_.MatchedSentences().indexOf(sentence);
    if (at >= 0) lexicon_.SetExampleSentenceIndex(static_cast<int>(at));
    lexicon_.PlaySentenceAudio(sentence, *player);
  }

  QString vocabulary;
  for (const QString& word : SentenceVocabulary(sentence, app_.lists.candidateWords))
    vocabulary += word + u" : "_s + lexicon_.LookupMeaning(word) + u'\n';
  view_.SetVocabularyText(vocabulary);

  // The highlight goes to the sentence's place in the pane; a sentence missing from it gives -1,
  // which removes the highlight.
  view_.HighlightExample(static_cast<int>(pane_.examplePane().sentences.indexOf(sentence)));
  // The polls are armed only after kExampleGapMs, so HighlightPoll keeps the highlight at least
  // that long.
  ArmPoll(kExampleGapMs);
  // A sentence played by hand has its highlight removed by HighlightPoll; during auto-play the
  // next sentence's highlight replaces it.
  if (app_.settings.exampleAutoPlay == 0) paneTimers_.start(kTimerExampleHighlight, 100);
}

void WordReading::LessonLinePoll() {
  MediaPlayer* player = ExamplePlayer();
  if (!player) {
    paneTimers_.stop(kTimerLessonLineEnd);
    return;
  }
  // Keeps watching while playback is before the line's end and still going.
  if (player->GetTime() < lessonLineEnd_ && player->IsPlaying()) return;
  paneTimers_.stop(kTimerLessonLineEnd);
  // Paused, not stopped, so that the next line read from the same lesson resumes playback instead
  // of starting it again.
  if (player->IsPlaying()) player->Pause();
}

void WordReading::HighlightPoll() {
  if (!pollArmed_ || Playing(ExamplePlayer())) return;
  paneTimers_.stop(kTimerExampleHighlight);
  view_.HighlightExample(-1);
}

MediaPlayer* WordReading::PronunciationPlayer() const { return players_.pronunciation; }
MediaPlayer* WordReading::ExamplePlayer() const { return players_.wordListExamples; }
// A missing player counts as not playing.
bool WordReading::Playing(MediaPlayer* player) const { return player && player->IsPlaying(); }

}  // namespace qm
