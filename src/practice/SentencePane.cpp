/*
 * Holds the pane logic shared by the sentence activities: pure helpers for layout, line progress,
 * scrolling and word finding, and a SentencePane that drives a SentencePaneView from the app's
 * state. An activity first calls StartChecks, then ListSentences, HighlightSentenceLine, ShowLine
 * and ShowLineProgressAt as the medium plays, and AppendWordNotes to fill the result box, while
 * ResetSentencePane undoes all of this on stop. highlightStart and highlightEnd remember the
 * coloured range so that the next highlight can restore it first.
 */
#include "practice/SentencePane.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>

#include "app/CZAZedIzApp.h"
#include "app/FrameServices.h"
#include "platform/MediaPlayer.h"
#include "platform/TextCodec.h"
#include "platform/TimerHost.h"

namespace qm {

// Example: cx 900 and cy 600 give the result box 0,0 300×600, the sentence box 300,0 600×450 and
// the line box 300,450 600×150.
SentencePaneLayout LayOutSentencePane(int cx, int cy) {
  SentencePaneLayout layout;
  layout.result = QRect(0, 0, cx / 3, cy);
  layout.sentence = QRect(cx / 3, 0, (2 * cx) / 3, cy - 150);
  layout.line = QRect(cx / 3, cy - 150, (2 * cx) / 3, 150);
  return layout;
}

// The end ≤ start guard also keeps the division defined. Example: 40 bytes, start 1000, end 3000,
// t 2000 give 1000·40/2000 = 20. Past end the value keeps rising until it exceeds 80, then gives
// 0.
int LineProgressValue(qint64 t, int lengthBytes, qint64 start, qint64 end) {
  if (t < start || end <= start) return 0;
  const qint64 n = (t - start) * lengthBytes / (end - start);
  return n > 2 * qint64(lengthBytes) ? 0 : int(n);
}

// Example: clientHeight 400 and lineHeight 20 give 20 visible lines; a top of 350 leaves 50 < 60,
// so 16 lines are scrolled, while a top of 300 leaves 100 and scrolls none. Fewer than four
// visible lines give 0.
int SentenceScrollLines(int top, int clientHeight, int lineHeight) {
  if (lineHeight <= 0) lineHeight = 10;
  const int visible = clientHeight / lineHeight;
  if (clientHeight - top >= 3 * lineHeight) return 0;
  return std::max(0, visible - 4);
}

QStringList WordsInSentence(const QString& sentence, const QStringList& foundWords) {
  QString working = sentence.left(500);
  std::multimap<qsizetype, QString> byPosition;
  // The entry is escaped, so its punctuation matches literally, and it must have no letter or
  // apostrophe on either side. Only the first match of each entry counts, and the entry is stored
  // as given, not the sentence's spelling. Example: for "Give up now" with the entries "give up"
  // and "up", the phrase is found at 0 and masked to "******* now", so "up" is not found and the
  // result is ["give up"].
  const auto find = [&](const QString& entry, bool mask) {
    const QRegularExpression whole(QStringLiteral("(?<![A-Za-z'])%1(?![A-Za-z'])").arg(QRegularExpression::escape(entry)),
                                   QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = whole.match(working);
    if (!match.hasMatch()) return;
    byPosition.emplace(match.capturedStart(), entry);
    // Same length, so that the positions of what follows stay.
    if (mask) working.replace(match.capturedStart(), match.capturedLength(), QString(match.capturedLength(), u'*'));
  };
  for (const QString& entry : foundWords)
    if (entry.trimmed().contains(u' ')) find(entry.trimmed(), true);
  for (const QString& entry : foundWords)
    if (!entry.trimmed().isEmpty() && !entry.trimmed().contains(u' ')) find(entry.trimmed(), false);
  QStringList words;
  for (const auto& [position, entry] : byPosition) words.append(entry);
  return words;
}

QString SentencePracticeHint(int sentenceCount) {
  if (sentenceCount <= 0) return QStringLiteral("请先在「学课文」中打开一篇课文，然后点击「随机朗读」或「全文配音」。");
  return QStringLiteral("当前课文共有%1个句子。点击「随机朗读」开始随机朗读，点击「部分配音」或「全文配音」开始配音练习。")
      .arg(sentenceCount);
}

SentencePane::SentencePane(CZAZedIzApp& app, SentencePaneView& view, TimerHost& timers)
    : app_(app), view_(view), timers_(timers) {}

bool SentencePane::StartChecks(int mode, FrameServices& frame) {
  // A TaskIdle of 0 means another task is running. The checks run in this order, and each failure
  // returns before the practice mode is touched.
  if (app_.TaskIdle == 0) {
    app_.channel.ShowNotice(1, QStringLiteral("有任务在进行中"), 5);
    return false;
  }
  if (app_.playScript.sentences.fgnSentences.isEmpty()) {
    app_.channel.ShowNotice(1, QStringLiteral("没有可供练习的句子"), 3);
    return false;
  }
  // An unset checkMicrophone skips the microphone check.
  if (frame.checkMicrophone && !frame.checkMicrophone()) return false;
  // Choosing the running mode again stops it and reports false, so the command acts as a switch.
  if (app_.practiceMode == mode) {
    frame.StopPractice();
    return false;
  }
  frame.StopPractice();
  app_.practiceMode = mode;
  if (frame.setListeningState) frame.setListeningState(false);
  return true;
}

QString SentencePane::NumberedSentence(int index) const {
  const QStringList& sentences = app_.playScript.sentences.fgnSentences;
  if (index < 0 || index >= sentences.size()) return {};
  return QStringLiteral("%1. ").arg(index + 1) + sentences[index];
}

void SentencePane::ListSentences() {
  QString text;
  for (int i = 0; i < app_.playScript.sentences.fgnSentences.size(); ++i) text += NumberedSentence(i) + u'\n';
  view_.SetSentenceBoxText(text);
}

// The previous range is restored first, so at most one line stays coloured, and empty text only
// clears it. The text is searched for case-insensitively in the box's whole text, and its first
// occurrence is taken. When it is not found, nothing is coloured and the old positions stay
// stored.
void SentencePane::HighlightSentenceLine(const QString& text, quint32 colour) {
  if (highlightStart >= 0 && highlightStart < highlightEnd) view_.RestoreSentenceRange(highlightStart, highlightEnd);
  if (text.isEmpty()) return;
  const qsizetype found = view_.SentenceBoxText().indexOf(text, 0, Qt::CaseInsensitive);
  if (found < 0) return;
  highlightStart = int(found);
  highlightEnd = int(found + text.size());
  view_.ColourSentenceRange(highlightStart, highlightEnd, colour);
  const int lines =
      SentenceScrollLines(view_.SentenceCharacterTop(highlightStart), view_.SentenceClientHeight(), view_.SentenceLineHeight());
  if (lines > 0) view_.ScrollSentenceBox(lines);
}

void SentencePane::ShowLineProgress(int n) { view_.ColourLineBoxStart(n, kPaneHighlight, kPaneBackground); }

void SentencePane::ShowLine(const QString& text) {
  LineText = text;
  view_.SetLineBoxText(text);
}

void SentencePane::ShowLineProgressAt(qint64 t) {
  // LineText's length is measured in code-page bytes, the unit LineProgressValue expects.
  ShowLineProgress(LineProgressValue(t, Cp936Length(LineText), LineStart, LineEnd));
}

void SentencePane::AppendWordNotes(const QString& sentence) {
  // Nothing is appended while the vocabulary is not ready, while foundWords is unset, or when the
  // sentence holds no found word. Otherwise a separator, the sentence and its translation are
  // followed by each word in bold with its meaning.
  if (app_.VocabReady == 0 || !foundWords) return;
  const QStringList words = WordsInSentence(sentence, foundWords());
  if (words.isEmpty()) return;
  QList<ResultRun> runs;
  runs.append({QStringLiteral("----------------------------------\n"), false});
  runs.append({sentence + u'\n', false});
  runs.append({(translateSentence ? translateSentence(sentence) : QString()) + u'\n', false});
  for (const QString& word : words) {
    runs.append({word + QStringLiteral(" : "), true});
    runs.append({(lookupMeaning ? lookupMeaning(word) : QString()) + u'\n', false});
  }
  view_.AppendResult(runs);
}

void SentencePane::ResetSentencePane() {
  for (int id : {kTimerDubNextLine, kTimerDubCountdown, kTimerDubProgress, kTimerDubPlaybackNext,
                 kTimerDubPlaybackProgress, kTimerPartCountdown, kTimerPartProgress})
    timers_.stop(id);
  view_.ClearBoxes();
  // Both positions at 0 mean that no line is highlighted, so the next HighlightSentenceLine
  // restores nothing.
  highlightStart = 0;
  highlightEnd = 0;
  SentenceRepeatCount = 1;
  for (const auto& step : resetSteps)
    if (step) step();
  if (player_) {
    // The player is set to half as loud again as the lesson volume setting and paused, not
    // stopped, so the loaded medium stays.
    player_->SetVolume(app_.settings.lessonVolume * 3 / 2);
    if (player_->IsPlaying()) player_->Pause();
  }
}

}  // namespace qm
