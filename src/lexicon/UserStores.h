#pragma once
// The pupil's own stores: the user library of named texts (the word book
// "我的词库" and the learned words "已学习单词" among them), the read-only
// library of prepared texts, and the study log of finished games and tests.
//
// Same conventions as the reference stores: one table `tablename`, text in
// the code page, "'" stored as "*", one open-run-close per operation, every
// value a bound parameter. Every change of an entry (a save, a word added to
// or removed from the word book, a learned word) reads and writes in one
// immediate transaction on one connection: the write lock is taken before the
// read, a failed read (a store busy past its time-out, a broken table) ends
// the change without a write, and a failed delete or insert rolls back, so the
// old entry is never lost. Nothing is reported to the pupil here; failures
// give empty results or false.
//
// The study log's rows stay as they always were (start time, summary); the
// scores of the words of a run go into a table of their own in the same
// store, `wordscores`, keyed by the run's start time, so that every reader of
// the log's rows reads them as before.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qm {

class TextChannel;
struct AppPaths;

// One word of a practice run and how well it was said (0–100).
struct WordScore {
  QString word;
  int score = 0;
  friend bool operator==(const WordScore&, const WordScore&) = default;
};

inline const QString kWordBookEntry = QStringLiteral("我的词库");
inline const QString kLearnedWordsEntry = QStringLiteral("已学习单词");
inline const QString kStudyTaskEntry = QStringLiteral("我的学习任务");
inline const QString kPreparedLibraryGroup = QStringLiteral("用户资料库");
inline const QString kCommonPhrasesItem = QStringLiteral("常用词组");
inline const QString kSentencePatternsItem = QStringLiteral("常用句型");
inline const QString kStudyLogItem = QStringLiteral("学习记录");
// The prepared library's groups of core words (the data builder writes them):
// "年级单词+三年级" … "年级单词+六年级" and "主题单词+动物" ….
inline const QString kGradeWordsGroup = QStringLiteral("年级单词");
inline const QString kTopicWordsGroup = QStringLiteral("主题单词");
// The tree's groups that also list the prepared library's lists of their
// name, in the tree's order.
bool IsPreparedListGroup(const QString& group);

// How a change of an entry ended.
enum class EntryChange {
  Stored,     // the new content is stored
  Unchanged,  // the change had nothing to do; nothing was written
  Failed,     // the store could not be read or written; the old entry stays
};

class UserStores {
 public:
  // Paths: mainText, userTxtDbFile and studyLog.
  explicit UserStores(const AppPaths& paths);

  // The stored content of an entry, "*" left as stored (callers that show
  // it turn "*" back into "'"); empty when missing or unreadable.
  QString LoadUserEntry(const QString& name);
  // The same, but nullopt when the store exists and cannot be read (busy past
  // its time-out, not a store, a table of another shape); a missing store,
  // table or entry reads as empty.
  std::optional<QString> ReadUserEntry(const QString& name);
  // Replaces the entry (the store and its table are created when missing).
  // True when the new content is stored; on any failure the old entry stays.
  bool SaveUserEntry(const QString& name, const QString& content);
  // Reads the entry and stores what `change` makes of it, all in one
  // immediate transaction. `change` gets the stored content ("*" as stored,
  // empty when there is no entry yet) and gives the new content (apostrophes
  // are stored as "*" again), or nullopt to leave the entry as it is. It is
  // not called when the read fails.
  EntryChange ChangeUserEntry(const QString& name,
                              const std::function<std::optional<QString>(const QString& stored)>& change);
  // "用户资料库" first, then each first-level name of the user library once:
  // a group (the part before the first "+") or a plain name.
  QStringList ListUserEntries();
  // The names inside a group ("Unit1+Lesson2" lists as "Lesson2" under
  // "Unit1"); the group "用户资料库" lists the prepared library. The groups
  // of prepared lists (IsPreparedListGroup) list the user library's entries,
  // then the prepared library's of the same group that the user has not
  // replaced, in the order the data builder numbered them.
  QStringList ListGroupEntries(const QString& group);
  // An entry of the prepared library, as LoadUserEntry gives it.
  QString LoadPreparedEntry(const QString& name);

  // New words go to the top of the word book. False when the word was
  // there already or the save failed.
  bool AddToWordBook(const QString& word);
  // Removes every line equal to the word. False when it was not there or
  // the save failed.
  bool RemoveFromWordBook(const QString& word);
  // Appends the trimmed word to the learned words unless it is there. False
  // only when the store could not be read or written (an empty word or one
  // already learned is no failure).
  bool RecordLearnedWord(const QString& word);

  // One row of the study log, keyed by the 14-digit start time, and the
  // run's word scores under the same key, written together or not at all.
  bool AppendStudyLog(const QString& startTime, const QString& result, const QList<WordScore>& wordScores = {});
  // The word scores kept with the run that started then, in their order.
  QList<WordScore> StudyLogWordScores(const QString& startTime);
  // Newest first, at most 1000 rows: "2021/03/03 08时05分:result\n" each.
  QString StudyLogText();

 private:
  QString mainText_;
  QString preparedLibrary_;
  QString studyLog_;
};

// The start time of a game or test as the study log keys it ("%4d%02d%02d%02d%02d%02d").
QString StudyLogKey(const QDateTime& localTime);
// "20210303080509" → "2021/03/03 08时05分".
QString FormatStudyLogKey(const QString& key);

// Word book texts: whether a text holds the word as one of its lines, and
// the text with the word added on top or removed (keeping a leading and a
// trailing line feed). The word is compared in its stored form.
bool TextHasLine(const QString& text, const QString& line);
QString WordBookWithWord(const QString& wordBook, const QString& word);
QString WordBookWithoutWord(const QString& wordBook, const QString& word);

// --- What the playlist pane and the lesson text's word menu show ---------

// The first-level items of the playlist tree, in order: "我的词库", the
// user library's first-level names from the last back to the second
// ("用户资料库" is left out), "年级单词" and "主题单词" when there are lists
// in them, then "常用词组", "常用句型", "学习记录". A name already shown is
// not repeated.
QStringList PlaylistTopLevelItems(UserStores& stores);
// The text an item loads: the study log for "学习记录", otherwise the entry
// of the full name (group + "+" + item for an item inside a group; empty
// group for a first-level item), apostrophes restored. Inside a group of
// prepared lists the user's own entry of that name comes first, the prepared
// list when the user has none.
QString PlaylistItemText(UserStores& stores, const QString& group, const QString& item);
// The word window's new text: in append mode the old text, a line feed when
// it is not empty, then the loaded text; otherwise the loaded text.
QString WordWindowText(const QString& current, const QString& loaded, bool appendMode);

// The word menu's "保存到我的词库" and "从我的词库删除" with their notices.
bool SaveSelectedWordToWordBook(UserStores& stores, TextChannel& channel, const QString& selectedWord);
bool RemoveSelectedWordFromWordBook(UserStores& stores, TextChannel& channel, const QString& selectedWord);

}  // namespace qm
