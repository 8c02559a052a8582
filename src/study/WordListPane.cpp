#include "study/WordListPane.h"

#include <QFileInfo>

#include "app/CZAZedIzApp.h"
#include "frame/CommandRouter.h"
#include "frame/FrameController.h"
#include "lexicon/Lexicon.h"
#include "lexicon/UserStores.h"
#include "platform/TimerHost.h"
#include "player/MediaPlayer.h"
#include "study/WordList.h"

namespace qm {

WordListPane::WordListPane(CZAZedIzApp& app, UserStores& stores, Lexicon& lexicon, WordList& words,
                           TimerHost& timers, WordListPaneView& view, MediaPlayer* examplePlayer)
    : app_(app),
      stores_(stores),
      lexicon_(lexicon),
      words_(words),
      timers_(timers),
      view_(view),
      examplePlayer_(examplePlayer) {}

void WordListPane::Register(CommandRouter& router, FrameController& frame) {
  const std::pair<int, ListKind> kinds[] = {
      {kCmdListWords, ListKind::Words}, {kCmdListPhrases, ListKind::Phrases}, {kCmdListPatterns, ListKind::Patterns}};
  for (const auto& [id, kind] : kinds)
    router.setCommand(id, [this, kind] { SetListKind(kind); }, {}, [this, kind] { return listKind_ == kind; });
  router.setCommand(kCmdWordMastered, [this] { MarkMastered(); });
  router.setCommand(kCmdWordNotMastered, [this] { MarkNotMastered(); });
  frame.modeShown[kWordListMode] = [this] { RefreshWordListPane(); };
}

void WordListPane::OnTimer(int id) {
  if (id != kTimerEntryClick) return;
  timers_.stop(kTimerEntryClick);
  LoadEntry(clickedRow_);
}

void WordListPane::RefreshWordListPane() {
  const QStringList entries = EntriesOfKind(words_.CurrentWordList(), listKind_,
                                            [this](const QString& entry) { return lexicon_.IsSentencePattern(entry); });
  if (entries == shownEntries_) return;
  shownEntries_ = entries;
  rows_.clear();
  for (const QString& entry : shownEntries_)
    if (!entry.trimmed().isEmpty()) rows_.append(entry.trimmed());
  view_.SetRows(rows_);
  app_.channel.SetStatusText(LinePositionText(0, static_cast<int>(rows_.size())));
}

void WordListPane::SetListKind(ListKind kind) {
  listKind_ = kind;
  RefreshWordListPane();
}

void WordListPane::OnRowClicked(int row) {
  if (app_.TaskIdle == 0) return;
  app_.TaskIdle = 0;
  clickedRow_ = row;
  timers_.start(kTimerEntryClick, kEntryClickDelayMs);
}

void WordListPane::LoadEntry(int row) {
  if (row < 0 || row >= rows_.size()) {
    app_.TaskIdle = 1;
    return;
  }
  const bool autoReading = app_.settings.wordAutoReading != 0;
  view_.SelectRow(row);
  view_.ClearPanes();
  examplePane_ = {};
  if (examplePlayer_ && examplePlayer_->IsPlaying()) examplePlayer_->Pause();
  nextIndex_ = row + 1;
  if (hooks.entryLoading) hooks.entryLoading();

  currentWord_ = rows_[row].trimmed();
  if (!autoReading) stores_.RecordLearnedWord(currentWord_);
  app_.channel.SetStatusText(LinePositionText(row + 1, static_cast<int>(rows_.size())));

  // A word without relations has no forms; the lists must not keep those of
  // the word before (the reading searches examples for them too).
  if (lexicon_.LookupRelations(currentWord_, 1).isEmpty()) {
    lexicon_.RelationLines.clear();
    lexicon_.RelationValues.clear();
  }
  const QStringList forms = lexicon_.RelationValues;
  forms_ = forms;
  view_.SetInfoText(lexicon_.BuildWordInfoText(currentWord_));
  if (!autoReading || app_.settings.exampleAutoPlay != 0) {
    BuildExamplePane(forms);
    view_.SetExamplePane(examplePane_);
  }

  lexicon_.ExtractWordPicture(currentWord_, app_.paths.engWordPngJpg);
  view_.ShowPicturePage(app_.paths.engWordPngHtml);
  if (hooks.startReading) hooks.startReading();
  app_.TaskIdle = 1;
}

void WordListPane::BuildExamplePane(const QStringList& forms) {
  const bool lessonOpen = QFileInfo(app_.currentMediaPath).isFile();
  if (!lessonOpen) {
    lexicon_.CollectExampleSentences(currentWord_);
  } else if (lexicon_.ExampleSentences.isEmpty()) {
    // The lesson's lines are the examples; their translations go with them.
    lexicon_.ExampleStorePaths.clear();
    for (int i = 0; i < app_.playScript.count(); ++i) {
      lexicon_.ExampleSentences.append(app_.playScript.fgnText(i).trimmed());
      lexicon_.ExampleTranslations.append(app_.playScript.chnText(i).trimmed());
    }
  }
  QStringList keys{currentWord_};
  keys += forms;
  examplePane_ = qm::BuildExamplePane(keys, lexicon_.ExampleSentences, app_.settings.exampleShowChinese != 0,
                                      [this, lessonOpen](const QString& s) { return Translation(s, lessonOpen); });
  lexicon_.MatchedSentences = examplePane_.sentences;
}

QString WordListPane::Translation(const QString& sentence, bool lessonOpen) const {
  if (!lessonOpen) return lexicon_.TranslateSentence(sentence);
  const qsizetype at = lexicon_.ExampleSentences.indexOf(sentence);
  return at >= 0 ? lexicon_.ExampleTranslations.value(at) : QString();
}

void WordListPane::RebuildExamplePane() {
  if (currentWord_.isEmpty()) return;
  lexicon_.ClearExampleLists();
  BuildExamplePane(forms_);
  view_.SetExamplePane(examplePane_);
}

void WordListPane::OnExampleLinkClicked(int sentence) {
  if (sentence < 0 || sentence >= examplePane_.sentences.size() || !hooks.readExample) return;
  hooks.readExample(examplePane_.sentences[sentence]);
}

void WordListPane::MarkMastered() {
  if (!RemoveSelectedWordFromWordBook(stores_, app_.channel, currentWord_)) return;
  const qsizetype at = shownEntries_.indexOf(currentWord_);
  if (at >= 0) shownEntries_[at].clear();
}

void WordListPane::MarkNotMastered() { SaveSelectedWordToWordBook(stores_, app_.channel, currentWord_); }

}  // namespace qm
