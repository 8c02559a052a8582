#pragma once
// The word list: the word text window of the 选词语 page, the entries derived
// from it (CurrentWordList), the commands of the 选词语 category, and the
// vocabulary extraction that fills the list from a lesson.
//
// No widgets here. The page implements WordTextView and tells the list after
// every change of the window text; the dialogs, the clipboard and the lesson
// page are reached through the hooks. User-interface thread only, except the
// extraction's worker, which reads only its own copies.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "study/VocabularyExtraction.h"

class QObject;

namespace qm {

class CZAZedIzApp;
class CommandRouter;
class Lexicon;
class Random;
class UserStores;

// Ribbon commands of the 选词语 category.
inline constexpr int kCmdWordsFromClipboard = 32780;  // "剪贴板"
inline constexpr int kCmdWordsFromFile = 32982;       // "文件"
inline constexpr int kCmdExportWords = 32910;         // "导出"
inline constexpr int kCmdShuffleWords = 32946;        // "乱序"
inline constexpr int kCmdTidyWords = 32921;           // "清空"
inline constexpr int kCmdAppendMode = 33073;          // "追加"
inline constexpr int kCmdStudyTaskSize = 32936;       // combo "词汇": "10个" … "1000个"
inline constexpr int kCmdStudyTask = 32854;           // "获取词汇"
inline constexpr int kCmdSaveWords = 32928;           // "保存"

// What the list asks of the 选词语 page: the word text window (1049) and
// the playlist tree beside it.
class WordTextView {
 public:
  virtual ~WordTextView() = default;

  virtual QString Text() const = 0;
  // Replaces the whole text. The change reaches the list like any other
  // (the page calls WordList::OnWordTextChanged).
  virtual void SetText(const QString& text) = 0;
  virtual void ScrollToTop() = 0;

  // The trimmed text of the tree item last chosen ("我的词库" when the word
  // book itself is shown).
  virtual QString SelectedTreeItemName() const = 0;
  // Selects the first tree item, depth first, whose text is `text`, without
  // loading it; SelectedTreeItemName names it from then on. Nothing happens
  // when there is none.
  virtual void SelectTreeItem(const QString& text) = 0;
  // Append mode: an entry chosen in the tree goes below the window's text.
  virtual void SetAppendMode(bool on) = 0;
};

// What the list needs from the rest of the program, set by its owner. An
// unset hook is a missing part: its step is skipped (a missing dialog is a
// cancelled one).
struct WordListHooks {
  std::function<QString()> clipboardText;
  // "文件": an open dialog for "文本文件( *.txt; )" starting in the folder.
  std::function<QString(const QString& startFolder)> chooseTextFile;
  // "导出": a save dialog titled "导出单词" proposing the path; it asks
  // before overwriting.
  std::function<QString(const QString& proposedPath)> chooseExportFile;
  // Opens a file with the desktop's program for it.
  std::function<void(const QString& path)> openExternally;
  // The pupil turned from the lesson to a word list: stop the lesson
  // player, empty the two lesson text panes and the lesson's line lists.
  std::function<void()> leaveLesson;
  // The lines with words new to the pupil, for jumping (emptied when an
  // extraction starts, filled when it ends).
  std::function<void(const std::vector<bool>& flags)> newWordFlagsChanged;
  // An extraction ended and its words are in place (VocabReady is 1).
  std::function<void()> vocabularyReady;
};

class WordList {
 public:
  WordList(CZAZedIzApp& app, UserStores& stores, Lexicon& lexicon, WordTextView& view, Random& random);
  ~WordList();
  WordList(const WordList&) = delete;
  WordList& operator=(const WordList&) = delete;

  // The commands of the 选词语 category.
  void Register(CommandRouter& router);

  // The page calls this after every change of the window's text.
  void OnWordTextChanged();

  // --- Commands --------------------------------------------------------------
  void PasteClipboard();                      // "剪贴板"
  void ChooseTextFile();                      // "文件": the dialog, then LoadTextFile
  bool LoadTextFile(const QString& path);     // false: unreadable, the window unchanged
  void ChooseExportFile();                    // "导出": the dialog, then ExportWords
  bool ExportWords(const QString& path);      // writes, then opens the file
  void Shuffle();                             // "乱序"
  void Tidy();                                // "清空"
  void ToggleAppendMode();                    // "追加"
  void ChooseStudyTaskSize(const QString& item);  // the "词汇" combo
  void BuildStudyTaskFromCombo();             // "获取词汇"
  void BuildStudyTask(int n);
  bool SaveToWordBook();                      // "保存"

  // --- The lesson's vocabulary -------------------------------------------------
  // The candidates, built from the word book and the forms of its words the
  // first time they are needed, and again only while they hold at most one
  // word. The lesson library calls this when it loads.
  void EnsureCandidateWords();
  // A lesson's script was loaded: VocabReady goes to 0 and the extraction of
  // its English lines starts on a worker; its result takes effect on this
  // thread (through the event loop, or WaitForVocabulary), and then
  // VocabReady is 1 again and "词汇解析已经完成。" is shown.
  void StartVocabularyExtraction();
  // Stops a running extraction; its result is dropped and VocabReady is 1.
  void CancelVocabularyExtraction();
  // Waits for a running extraction and takes its result (tests, shut-down).
  void WaitForVocabulary();
  bool vocabularyRunning() const { return extraction_.running(); }

  // --- State ------------------------------------------------------------------
  const QStringList& CurrentWordList() const { return currentWordList_; }
  const QStringList& foundWords() const { return foundWords_; }
  const std::vector<bool>& NewWordFlags() const { return newWordFlags_; }
  const QString& wordText() const { return wordText_; }  // the window text, trimmed
  bool appendMode() const { return appendMode_; }
  const QString& studyTaskItem() const { return studyTaskItem_; }

  WordListHooks hooks;

 private:
  bool RefuseWhileBusy();
  void AdoptVocabulary();

  CZAZedIzApp& app_;
  UserStores& stores_;
  Lexicon& lexicon_;
  WordTextView& view_;
  Random& random_;

  QString wordText_;
  QStringList currentWordList_;
  QStringList foundWords_;
  std::vector<bool> newWordFlags_;
  bool appendMode_ = false;
  QString studyTaskItem_;

  // The extraction's result reaches this thread through the receiver's
  // event queue; the receiver outlives the worker.
  std::unique_ptr<QObject> receiver_;
  VocabularyExtraction extraction_;
};

}  // namespace qm
