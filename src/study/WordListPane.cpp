/*
 * Shows the entries of one kind from the current word list and loads a clicked entry into the
 * information, example and picture panes, all through the WordListPaneView interface. Register
 * ties the three kind commands, the 是/否 commands and the mode-3 refresh to the pane. A row click
 * lowers app_.TaskIdle and starts kTimerEntryClick; OnTimer then calls LoadEntry, which raises the
 * flag again on every path. The example sentences are stamped with an ExampleSource (media path
 * and script revision), and DropExamplesOfAnotherLesson empties them once that source changes. The
 * lexicon's shared example lists are cleared before each rebuild.
 */
#include "study/WordListPane.h"

#include <QFileInfo>

#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "app/FrameServices.h"
#include "lexicon/Lexicon.h"
#include "lexicon/UserStores.h"
#include "platform/TimerHost.h"
#include "platform/MediaPlayer.h"
#include "study/WordList.h"

namespace qm {
namespace {

// The name of a kind, as on its button.
QString ListKindTitle(ListKind kind) {
  // Words breaks to the return after the switch, so any value outside the three cases also gets
  // "单词".
  switch (kind) {
    case ListKind::Phrases: return QStringLiteral("词组");
    case ListKind::Patterns: return QStringLiteral("句型");
    case ListKind::Words: break;
  }
  return QStringLiteral("单词");
}

}  // namespace

WordListPane::WordListPane(CZAZedIzApp& app, UserStores& stores, Lexicon& lexicon, WordList& words,
                           TimerHost& timers, WordListPaneView& view, MediaPlayer* examplePlayer)
    : app_(app),
      stores_(stores),
      lexicon_(lexicon),
      words_(words),
      timers_(timers),
      view_(view),
      examplePlayer_(examplePlayer) {}

void WordListPane::Register(CommandRouter& router, FrameServices& frame) {
  // Each command switches to its kind; the check callback marks the button of the kind now listed.
  const std::pair<int, ListKind> kinds[] = {
      {kCmdListWords, ListKind::Words}, {kCmdListPhrases, ListKind::Phrases}, {kCmdListPatterns, ListKind::Patterns}};
  for (const auto& [id, kind] : kinds)
    router.setCommand(id, [this, kind] { SetListKind(kind); }, {}, [this, kind] { return listKind_ == kind; });
  router.setCommand(kCmdWordMastered, [this] { MarkMastered(); });
  router.setCommand(kCmdWordNotMastered, [this] { MarkNotMastered(); });
  frame.modeShown[kWordListMode] = [this] { RefreshWordListPane(); };
}

// The timer is stopped before loading so the click loads its row once; clickedRow_ is the row
// saved by OnRowClicked.
void WordListPane::OnTimer(int id) {
  if (id != kTimerEntryClick) return;
  timers_.stop(kTimerEntryClick);
  LoadEntry(clickedRow_);
}

// Stale examples are dropped first, even when the list itself is unchanged.
void WordListPane::RefreshWordListPane() {
  DropExamplesOfAnotherLesson();
  const QStringList entries = EntriesOfKind(words_.CurrentWordList(), listKind_,
                                            [this](const QString& entry) { return lexicon_.IsSentencePattern(entry); });
  // An unchanged list is not refilled, so the selected row stays. MarkMastered blanks an entry of
  // shownEntries_, so the next refresh always refills.
  if (entries == shownEntries_) return;
  shownEntries_ = entries;
  rows_.clear();
  // Blank entries get no row, so an index into rows_ can differ from the same index into
  // shownEntries_.
  for (const QString& entry : shownEntries_)
    if (!entry.trimmed().isEmpty()) rows_.append(entry.trimmed());
  view_.SetRows(rows_);
  app_.channel.SetStatusText(LinePositionText(0, static_cast<int>(rows_.size())));
}

void WordListPane::SetListKind(ListKind kind) {
  // Only a real change of kind clears the loaded entry; choosing the shown kind again just
  // refreshes.
  if (kind != listKind_) {
    listKind_ = kind;
    view_.SetListTitle(ListKindTitle(kind));
    // The entry on show belongs to the other list.
    currentWord_.clear();
    nextIndex_ = 0;
    examplePane_ = {};
    forms_.clear();
    lexicon_.ClearExampleLists();
    view_.ClearPanes();
    view_.ShowPicture(QString());
  }
  RefreshWordListPane();
}

void WordListPane::OnRowClicked(int row) {
  // TaskIdle 0 means a task runs: the click is dropped. Lowering it here also drops further clicks
  // until LoadEntry raises it again.
  if (app_.TaskIdle == 0) return;
  app_.TaskIdle = 0;
  clickedRow_ = row;
  timers_.start(kTimerEntryClick, kEntryClickDelayMs);
}

void WordListPane::LoadEntry(int row) {
  // An out-of-range row must still raise TaskIdle, or every later click would be ignored.
  if (row < 0 || row >= rows_.size()) {
    app_.TaskIdle = 1;
    return;
  }
  // With auto reading off, the word is recorded as learned here and the examples are always built;
  // with it on, they are built only when example auto play is set.
  const bool autoReading = app_.settings.wordAutoReading != 0;
  view_.SelectRow(row);
  view_.ClearPanes();
  examplePane_ = {};
  // A new entry: the example lists of the one before go.
  lexicon_.ClearExampleLists();
  exampleSource_ = CurrentExampleSource();
  if (examplePlayer_ && examplePlayer_->IsPlaying()) examplePlayer_->Pause();
  // The row after this one, for the reading of the list to continue from.
  nextIndex_ = row + 1;
  if (hooks.entryLoading) hooks.entryLoading();

  currentWord_ = rows_[row].trimmed();
  if (!autoReading) stores_.RecordLearnedWord(currentWord_);
  app_.channel.SetStatusText(LinePositionText(row + 1, static_cast<int>(rows_.size())));

  // The related forms become extra keys for matching and highlighting the examples.
  lexicon_.LookupRelations(currentWord_, 1);
  forms_ = lexicon_.RelationValues();
  view_.SetInfoText(InfoText());
  if (!autoReading || app_.settings.exampleAutoPlay != 0) {
    BuildExamplePane();
    view_.SetExamplePane(examplePane_);
  }

  // The page is told the picture file itself; for a word without a picture
  // there is none (the file of the word before is gone) and it stays blank.
  const bool picture = lexicon_.ExtractWordPicture(currentWord_, app_.paths.engWordPngJpg);
  view_.ShowPicture(picture ? app_.paths.engWordPngJpg : QString());
  if (hooks.startReading) hooks.startReading();
  app_.TaskIdle = 1;
}

QString WordListPane::InfoText() {
  // The patterns are the program's own list; they have no dictionary entry.
  if (listKind_ != ListKind::Patterns && lexicon_.LookupMeaning(currentWord_).isEmpty() &&
      lexicon_.LookupDetailedMeaning(currentWord_).isEmpty() && lexicon_.LookupPhonetics(currentWord_) == Phonetics{}) {
    const QString notFound = listKind_ == ListKind::Phrases ? QStringLiteral("没有找到这个词组")
                                                            : QStringLiteral("没有找到这个单词");
    return app_.lists.frenchPrefix + currentWord_ + u'\n' + notFound;
  }
  return lexicon_.BuildWordInfoText(currentWord_);
}

WordListPane::ExampleSource WordListPane::CurrentExampleSource() const {
  const bool lessonOpen = QFileInfo(app_.currentMediaPath).isFile();
  // The revision is 0 without a lesson file, so leaving a lesson still changes the source through
  // the path or the revision.
  return {app_.currentMediaPath, lessonOpen ? app_.playScript.revision() : 0};
}

void WordListPane::BuildExamplePane() {
  // Stamping the source here is what later Drop checks compare against.
  exampleSource_ = CurrentExampleSource();
  // The lines of the open lesson are the examples, with their translations;
  // without a lesson the sentence stores give them. Either way they are
  // taken afresh for each entry.
  const bool lessonOpen = QFileInfo(app_.currentMediaPath).isFile();
  if (lessonOpen)
    lexicon_.CollectLessonSentences();
  else
    lexicon_.CollectExampleSentences(currentWord_);
  QStringList keys{currentWord_};
  keys += forms_;
  examplePane_ = qm::BuildExamplePane(keys, lexicon_.MatchExampleSentences(keys),
                                      app_.settings.exampleShowChinese != 0,
                                      [this, lessonOpen](const QString& s) { return Translation(s, lessonOpen); });
}

// In a lesson, the translation sits at the sentence's position in the lexicon's translation list;
// value() gives an empty string when that list is shorter.
QString WordListPane::Translation(const QString& sentence, bool lessonOpen) const {
  if (!lessonOpen) return lexicon_.TranslateSentence(sentence);
  const qsizetype at = lexicon_.ExampleSentences().indexOf(sentence);
  return at >= 0 ? lexicon_.ExampleTranslations().value(at) : QString();
}

void WordListPane::RebuildExamplePane() {
  if (currentWord_.isEmpty()) return;
  lexicon_.ClearExampleLists();
  BuildExamplePane();
  view_.SetExamplePane(examplePane_);
}

bool WordListPane::DropExamplesOfAnotherLesson() {
  const ExampleSource now = CurrentExampleSource();
  if (exampleSource_ == now) return false;
  exampleSource_ = now;
  // The view is only told when something was on show, avoiding an update of an already empty pane.
  const bool shown = !examplePane_.sentences.isEmpty();
  examplePane_ = {};
  lexicon_.ClearExampleLists();
  if (shown) view_.SetExamplePane(examplePane_);
  return true;
}

void WordListPane::OnExampleLinkClicked(int sentence) {
  // A label of stale examples is ignored: the pane was just emptied and the index would name a
  // sentence of another lesson.
  if (DropExamplesOfAnotherLesson()) return;
  if (sentence < 0 || sentence >= examplePane_.sentences.size() || !hooks.readExample) return;
  hooks.readExample(examplePane_.sentences[sentence]);
}

void WordListPane::MarkMastered() {
  // Blanking the shown entry makes the next RefreshWordListPane see a difference and refill the
  // list.
  if (!RemoveSelectedWordFromWordBook(stores_, app_.channel, currentWord_)) return;
  const qsizetype at = shownEntries_.indexOf(currentWord_);
  if (at >= 0) shownEntries_[at].clear();
}

void WordListPane::MarkNotMastered() { SaveSelectedWordToWordBook(stores_, app_.channel, currentWord_); }

}  // namespace qm
