#pragma once
// The word list pane (the page of mode 3): the entries of one kind (单词,
// 词组 or 句型) in a list, and for the selected entry its information, its
// example sentences with their "A%d:" labels, and its picture; the 是 and 否
// buttons that take the entry out of the word book or put it in.
//
// No widgets here: the page implements WordListPaneView, forwards row clicks
// and label clicks, and routes the pane's timers to OnTimer. The reading of
// the entries (pronunciations, meanings, examples) plugs in through the hooks.
// User-interface thread only.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

#include "study/WordListRules.h"

namespace qm {

class CZAZedIzApp;
class CommandRouter;
class FrameServices;
class Lexicon;
class MediaPlayer;
class TimerHost;
class UserStores;
class WordList;

// Ribbon commands of the pane.
inline constexpr int kCmdListWords = 32971;     // "单词"
inline constexpr int kCmdListPhrases = 32972;   // "词组"
inline constexpr int kCmdListPatterns = 32973;  // "句型"
inline constexpr int kCmdWordMastered = 32922;     // "是": out of the word book
inline constexpr int kCmdWordNotMastered = 32881;  // "否": into the word book

// Timer of the pane: the load of a clicked row, once, 200 ms after the click.
inline constexpr int kTimerEntryClick = 200;
inline constexpr int kEntryClickDelayMs = 200;

// The mode whose page the pane is.
inline constexpr int kWordListMode = 3;

// What the pane asks of its page.
class WordListPaneView {
 public:
  virtual ~WordListPaneView() = default;

  // The list (1027): one row per entry, the text in the second column; no
  // row selected.
  virtual void SetRows(const QStringList& entries) = 0;
  // The title of the entries' column: the kind shown ("单词", "词组", "句型").
  virtual void SetListTitle(const QString& title) = 0;
  // Selects the row and scrolls it into view.
  virtual void SelectRow(int row) = 0;
  // Empties the information and example panes.
  virtual void ClearPanes() = 0;
  virtual void SetInfoText(const QString& text) = 0;
  // The example pane: the text, its "A%d:" labels shown as links, the word
  // and its forms in the highlight colour.
  virtual void SetExamplePane(const ExamplePaneText& pane) = 0;
  // Shows the entry's picture, read from the file; an empty path (no
  // picture for the entry) leaves the picture blank.
  virtual void ShowPicture(const QString& imagePath) = 0;
};

// The reading of the entries, set by its owner; unset hooks are skipped.
struct WordListPaneHooks {
  // An entry starts loading: the example sentence cursor goes back to 0.
  std::function<void()> entryLoading;
  // The entry is loaded: its reading starts 100 ms later.
  std::function<void()> startReading;
  // A click on an "A%d:" label: that sentence is played.
  std::function<void(const QString& sentence)> readExample;
};

class WordListPane {
 public:
  // examplePlayer may be null (the pane's own player, for lesson lines).
  WordListPane(CZAZedIzApp& app, UserStores& stores, Lexicon& lexicon, WordList& words, TimerHost& timers,
               WordListPaneView& view, MediaPlayer* examplePlayer = nullptr);
  WordListPane(const WordListPane&) = delete;
  WordListPane& operator=(const WordListPane&) = delete;

  // The pane's commands, and its refresh when the 学习 category is shown.
  void Register(CommandRouter& router, FrameServices& frame);
  void OnTimer(int id);

  // The entries of CurrentWordList of the current kind; when they differ
  // from those shown, the list is filled again and the position reads
  // "第0行/共%d行".
  void RefreshWordListPane();
  // "单词", "词组", "句型": the list shows that kind under its name and is
  // refreshed. Another kind leaves no entry of the one before on show (no
  // information, examples or picture, no current word) until a row is
  // loaded.
  void SetListKind(ListKind kind);

  // A click on a row: ignored while a task runs; otherwise the task flag
  // stays down until the row is loaded, 200 ms later.
  void OnRowClicked(int row);
  // Loads row n: the entry's information, examples and picture; the reading
  // starts. Used by the click and by the reading of the list. A word or
  // phrase the dictionary does not know says so in the information pane
  // ("没有找到这个单词", "没有找到这个词组").
  void LoadEntry(int row);
  // A click on an "A%d:" label of the example pane.
  void OnExampleLinkClicked(int sentence);
  // The example pane of the loaded entry built and shown again (the show
  // Chinese setting changed); nothing before an entry is loaded.
  void RebuildExamplePane();
  // The example pane lists lines of the lesson that was open when it was
  // built; once another lesson or script is open, or the lesson was left,
  // they mean nothing there. Then the pane is emptied and the lexicon's
  // example lists too; true when that happened. Checked before the example
  // sentences are used (the page shown, a label clicked, the next example).
  bool DropExamplesOfAnotherLesson();

  void MarkMastered();     // "是"
  void MarkNotMastered();  // "否"

  // --- State ---------------------------------------------------------------------
  ListKind listKind() const { return listKind_; }
  const QStringList& shownEntries() const { return shownEntries_; }
  // The rows of the list (the shown entries that are not blank).
  const QStringList& rows() const { return rows_; }
  const QString& CurrentWord() const { return currentWord_; }
  void SetCurrentWord(const QString& word) { currentWord_ = word; }
  int nextIndex() const { return nextIndex_; }
  void SetNextIndex(int index) { nextIndex_ = index; }
  const ExamplePaneText& examplePane() const { return examplePane_; }

  WordListPaneHooks hooks;

 private:
  // Where the example sentences came from: the open lesson medium and the
  // revision of its script (0 when no lesson file is open).
  struct ExampleSource {
    QString mediaPath;
    std::uint64_t scriptRevision = 0;
    bool operator==(const ExampleSource&) const = default;
  };
  ExampleSource CurrentExampleSource() const;
  // The information pane's text for the current word.
  QString InfoText();
  void BuildExamplePane();
  QString Translation(const QString& sentence, bool lessonOpen) const;

  CZAZedIzApp& app_;
  UserStores& stores_;
  Lexicon& lexicon_;
  WordList& words_;
  TimerHost& timers_;
  WordListPaneView& view_;
  MediaPlayer* examplePlayer_;

  ListKind listKind_ = ListKind::Words;
  QStringList shownEntries_;
  QStringList rows_;
  QString currentWord_;
  int nextIndex_ = 0;
  int clickedRow_ = -1;
  ExamplePaneText examplePane_;
  ExampleSource exampleSource_;
  QStringList forms_;  // of the loaded entry
};

}  // namespace qm
