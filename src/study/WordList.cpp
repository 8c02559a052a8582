/*
 * Keeps the word list's text, its derived entries and the lesson's vocabulary, and carries out the
 * 选词语 commands. Commands change the window only through WordTextView::SetText; the page then calls
 * OnWordTextChanged, which recomputes the trimmed text, the status line and CurrentWordList. Paste
 * and shuffle refuse while the app's TaskIdle is 0. A vocabulary extraction runs on a worker: its
 * completion is queued onto receiver_ so AdoptVocabulary runs on this thread, and VocabReady is 0
 * from start until adoption or cancellation. Word-book reads restore apostrophes before the text
 * is used.
 */
#include "study/WordList.h"

#include <QDateTime>
#include <QObject>

#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "app/CommandTable.h"
#include "lexicon/Lexicon.h"
#include "lexicon/LexiconKeys.h"
#include "lexicon/UserStores.h"
#include "platform/Random.h"
#include "platform/TextFile.h"
#include "study/WordListRules.h"

namespace qm {

using namespace Qt::Literals::StringLiterals;

WordList::WordList(CZAZedIzApp& app, UserStores& stores, Lexicon& lexicon, WordTextView& view, Random& random)
    : app_(app), stores_(stores), lexicon_(lexicon), view_(view), random_(random), receiver_(new QObject) {
  // When the combo table has no entry for the size combo, "20个" is used instead, so "获取词汇" always
  // has an item to read.
  const ComboContents* sizes = FindComboContents(kCmdStudyTaskSize);
  studyTaskItem_ = sizes ? sizes->initial : u"20个"_s;
}

// A running extraction is cancelled before the list's members are destroyed.
WordList::~WordList() { extraction_.Cancel(); }

void WordList::Register(CommandRouter& router) {
  router.setCommand(kCmdWordsFromClipboard, [this] { PasteClipboard(); });
  router.setCommand(kCmdWordsFromFile, [this] { ChooseTextFile(); });
  router.setCommand(kCmdExportWords, [this] { ChooseExportFile(); });
  router.setCommand(kCmdShuffleWords, [this] { Shuffle(); });
  router.setCommand(kCmdTidyWords, [this] { Tidy(); });
  router.setCommand(kCmdAppendMode, [this] { ToggleAppendMode(); }, {}, [this] { return appendMode_; });
  router.setTextCommand(kCmdStudyTaskSize, [this](const QString& item) { ChooseStudyTaskSize(item); });
  router.setCommand(kCmdStudyTask, [this] { BuildStudyTaskFromCombo(); });
  router.setCommand(kCmdSaveWords, [this] { SaveToWordBook(); });
}

// Every SetText in this class ends up here too, so any non-empty text replaced by a command also
// takes the pupil out of the lesson.
void WordList::OnWordTextChanged() {
  const QString text = view_.Text();
  wordText_ = text.trimmed();
  if (wordText_.isEmpty()) {
    app_.channel.SetStatusText(LinePositionText(0, 0));
  } else {
    app_.channel.SetStatusText(LinePositionText(1, WindowLineCount(text)));
    // The pupil now works on a word list instead of a lesson: the lesson's
    // lines are no example sentences any more.
    const bool leavesLesson = !app_.currentMediaPath.isEmpty();
    app_.currentMediaPath.clear();
    app_.playScript.currentScriptPath.clear();
    // currentMediaPath is tested before it is cleared, so the lexicon's example lists are emptied
    // only when a lesson was actually open.
    if (leavesLesson) lexicon_.ClearExampleLists();
    if (hooks.leaveLesson) hooks.leaveLesson();
  }
  // Built from the untrimmed text, and also for empty text.
  currentWordList_ = WordListOfText(text);
}

// Returns true, after a five-unit notice, when the app has a task running (TaskIdle 0); callers
// then do nothing.
bool WordList::RefuseWhileBusy() {
  if (app_.TaskIdle != 0) return false;
  app_.channel.ShowNotice(1, u"有任务在进行中"_s, 5);
  return true;
}

void WordList::PasteClipboard() {
  if (RefuseWhileBusy()) return;
  // With no clipboard hook the text counts as empty, and the clipboard-empty notice is shown.
  const QString text = hooks.clipboardText ? hooks.clipboardText().trimmed() : QString();
  if (text.isEmpty()) {
    app_.channel.ShowNotice(1, u"剪贴板为空！"_s, 3);
    return;
  }
  view_.SetText(text);
}

void WordList::ChooseTextFile() {
  const QString path = hooks.chooseTextFile ? hooks.chooseTextFile(app_.paths.programFolder) : QString();
  // A cancelled dialog gives an empty path and leaves the window as it is.
  if (!path.isEmpty()) LoadTextFile(path);
}

bool WordList::LoadTextFile(const QString& path) {
  bool ok = false;
  const QStringList lines = ReadTextLines(path, &ok);
  // On a read failure SetText is never called, so the window keeps its text.
  if (!ok) return false;
  view_.SetText(WindowTextOfLines(lines));
  return true;
}

void WordList::ChooseExportFile() {
  if (!hooks.chooseExportFile) return;
  // The proposed name comes from the current time and sits in the user data folder.
  const QString proposed = app_.paths.userDataRoot + ExportFileName(QDateTime::currentDateTime());
  const QString path = hooks.chooseExportFile(proposed);
  if (!path.isEmpty()) ExportWords(path);
}

bool WordList::ExportWords(const QString& path) {
  if (!WriteWholeFile(path, ExportedWordsBytes(view_.Text()))) return false;
  // The file is opened only after a successful write.
  if (hooks.openExternally) hooks.openExternally(path);
  return true;
}

void WordList::Shuffle() {
  if (RefuseWhileBusy()) return;
  // Uses the injected Random, so a test can give a fixed order.
  view_.SetText(ShuffledWordText(view_.Text(), random_));
}

void WordList::Tidy() { view_.SetText(TidiedWordText(view_.Text(), app_.lists.commonHanZi)); }

void WordList::ToggleAppendMode() {
  appendMode_ = !appendMode_;
  view_.SetAppendMode(appendMode_);
}

// The item is remembered even when it names no size, for the button to use later.
void WordList::ChooseStudyTaskSize(const QString& item) {
  studyTaskItem_ = item;
  // The empty entry names no size: the window keeps its words.
  const int n = StudyTaskSizeOfItem(item);
  if (n >= 1) BuildStudyTask(n);
}

// The button goes through StudyTaskSizeForButton, not the combo's n >= 1 check, so its size rule
// is that function's.
void WordList::BuildStudyTaskFromCombo() { BuildStudyTask(StudyTaskSizeForButton(studyTaskItem_)); }

void WordList::BuildStudyTask(int n) {
  QString source = view_.Text().trimmed();
  // An empty window draws the task from the word book instead.
  if (source.isEmpty()) source = RestoreApostrophes(stores_.LoadUserEntry(kWordBookEntry));
  view_.SetText(StudyTaskText(source, n, app_.lists.commonHanZi));
  view_.ScrollToTop();
  // Selecting the task's tree item without loading makes SelectedTreeItemName name it, so a later
  // save merges into the book instead of replacing it.
  view_.SelectTreeItem(kStudyTaskEntry);
}

bool WordList::SaveToWordBook() {
  // replace is true only while the word book itself is the chosen tree item.
  const bool replace = view_.SelectedTreeItemName().trimmed() == kWordBookEntry;
  // The book is compared with the window in the pupil's spelling; the store
  // writes apostrophes its own way again. Read and write are one change, so
  // a book that cannot be read is never replaced.
  const QString text = view_.Text();
  const bool saved = stores_.ChangeUserEntry(kWordBookEntry, [&](const QString& book) {
                       return std::optional<QString>(WordBookAfterSave(RestoreApostrophes(book), text, replace));
                     }) == EntryChange::Stored;
  if (saved)
    app_.channel.ShowNotice(3, u"保存成功"_s, 3);
  else
    app_.channel.ShowNotice(1, u"保存失败"_s, 3);
  return saved;
}

void WordList::EnsureCandidateWords() {
  // Rebuilt while the candidates hold zero or one word, so a near-empty list is retried on each
  // call.
  if (app_.lists.candidateWords.size() > 1) return;
  app_.lists.candidateWords =
      BuildCandidateWords(stores_.LoadUserEntry(kWordBookEntry), [this](const QString& word) {
        // RelationValues reads the result of the lookup just made, so the two calls must stay in
        // this order.
        lexicon_.LookupRelations(word, 1);
        return lexicon_.RelationValues();
      });
}

void WordList::StartVocabularyExtraction() {
  EnsureCandidateWords();
  app_.VocabReady = 0;
  currentWordList_.clear();
  foundWords_.clear();
  newWordFlags_.clear();
  // The page is sent the now empty flags before the worker starts, so jumps to an old lesson's new
  // words are dropped at once.
  if (hooks.newWordFlagsChanged) hooks.newWordFlagsChanged(newWordFlags_);
  QObject* receiver = receiver_.get();
  extraction_.Start(app_.playScript.fgnTexts(), app_.lists.candidateWords, app_.paths.wordInfo, &app_.channel,
                    [this, receiver] {
                      // The callback runs on the worker; the queued call makes AdoptVocabulary run
                      // on the receiver's thread, where the list and the view may be touched.
                      QMetaObject::invokeMethod(receiver, [this] { AdoptVocabulary(); }, Qt::QueuedConnection);
                    });
}

void WordList::CancelVocabularyExtraction() {
  extraction_.Cancel();
  // The start emptied the list; after cancelling, only the window's own entries are put back.
  currentWordList_ = WordListOfText(view_.Text());
  app_.VocabReady = 1;
}

void WordList::WaitForVocabulary() {
  extraction_.Wait();
  // Takes the result at once; AdoptVocabulary returns straight away whenever TakeResult gives
  // nothing.
  AdoptVocabulary();
}

void WordList::AdoptVocabulary() {
  std::optional<VocabularyResult> result = extraction_.TakeResult();
  if (!result) return;
  // The lesson's words extend the list; the words of the pupil's own window
  // stay in it (they are still in the window, and 学习 would otherwise lose
  // them until the window is edited).
  currentWordList_ = WordListOfText(view_.Text());
  // The window's entries come first, and the lesson's words are added in their order, skipping
  // duplicates: window [cat, dog] and result [dog, apple] give [cat, dog, apple].
  for (const QString& word : result->wordList)
    if (!currentWordList_.contains(word)) currentWordList_.append(word);
  foundWords_ = std::move(result->foundWords);
  newWordFlags_ = std::move(result->newWordFlags);
  if (hooks.newWordFlagsChanged) hooks.newWordFlagsChanged(newWordFlags_);
  app_.VocabReady = 1;
  // Every lesson open ends here; a long notice would cover the lesson's
  // first lines each time, so it only flashes.
  app_.channel.ShowNotice(3, u"词汇解析已经完成。"_s, 1);
  if (hooks.vocabularyReady) hooks.vocabularyReady();
}

}  // namespace qm
