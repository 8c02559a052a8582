/*
 * Keeps the pupil's stores on top of DataStore. Each operation opens a local DataStore for that
 * one call. Reads go through ReadEntry and ReadContent, which tell a missing entry (empty) apart
 * from an unreadable store (nullopt). Every change of an entry goes through ChangeUserEntry, which
 * gets the plain text functions for the word book as its change. The study log keeps one summary
 * row per run, with word scores under the same start-time key. The free functions at the end turn
 * store contents into what the playlist tree and the word menu show.
 */
#include "lexicon/UserStores.h"

#include <QDir>
#include <QFileInfo>

#include "app/AppPaths.h"
#include "lexicon/LexiconKeys.h"
#include "platform/DataStore.h"
#include "platform/StringOps.h"
#include "platform/TextChannel.h"
#include "platform/TextCodec.h"

namespace qm {

namespace {

using namespace Qt::StringLiterals;

constexpr auto kCreateLibrary =
    "create table tablename( strkeyword varchar(200) primary key, strcontent varchar(5000), displayno int );"_L1;
constexpr auto kSelectContent = "select strcontent from tablename where strkeyword = ?;"_L1;
constexpr auto kDeleteEntry = "delete from tablename where strkeyword == ?;"_L1;
// Every row written here gets displayno 1, so ordering by displayno separates nothing among the
// user's own rows.
constexpr auto kInsertEntry = "insert into tablename values(  ?, ?,1 );"_L1;
constexpr auto kSelectNames = "select strkeyword from tablename;"_L1;
constexpr auto kSelectNamesInOrder = "select strkeyword from tablename order by displayno;"_L1;
// rowid breaks ties, so rows with the same displayno come out in the order they were inserted.
constexpr auto kSelectNamesInBuiltOrder = "select strkeyword from tablename order by displayno, rowid;"_L1;
constexpr auto kCreateStudyLog = "create table tablename( strkeyword varchar(100) primary key,strlog varchar(1000) );"_L1;
constexpr auto kInsertLog = "insert into tablename values( ?, ?);"_L1;
// Keys are 14-digit yyyyMMddhhmmss strings, so descending text order is newest first:
// "20210303080509" sorts before "20210302235959".
constexpr auto kSelectLog = "select * from tablename order by strKeyWord desc;"_L1;

constexpr int kStudyLogRows = 1000;
constexpr auto kCreateWordScores =
    "create table wordscores( strkeyword varchar(100), nindex int, strword varchar(100), nscore int );"_L1;
constexpr auto kInsertWordScore = "insert into wordscores values( ?, ?, ?, ?);"_L1;
constexpr auto kSelectWordScores = "select strword, nscore from wordscores where strkeyword = ? order by nindex;"_L1;

// Checked first, so a store file without the library table reads as empty instead of failing the
// content statement.
constexpr auto kSelectLibraryTable = "select count(*) from sqlite_master where type = 'table' and name = 'tablename';"_L1;

// The content of an entry in an open store: empty when there is no row,
// nullopt when the statement fails (no such column, a busy or broken store).
std::optional<QString> ReadContent(DataStore& store, const QString& storedName) {
  Statement statement = store.prepare(kSelectContent);
  if (!statement.isValid() || !statement.bindText(1, storedName)) return std::nullopt;
  if (statement.step()) return statement.columnText(0);
  // A step that returns no row is either the end of the rows or an error, and failed() tells them
  // apart.
  if (statement.failed()) return std::nullopt;
  return QString();
}

// The content of an entry: a missing store or table reads as empty, a store
// that cannot be read as nullopt.
std::optional<QString> ReadEntry(const QString& storePath, const QString& name) {
  // A missing file is an empty entry, not a failure.
  if (!QFileInfo::exists(storePath)) return QString();
  DataStore store;
  if (!store.open(storePath, StoreOpen::ReadOnly)) return std::nullopt;
  Statement table = store.prepare(kSelectLibraryTable);
  // If even the count query cannot step, the file cannot be read as a store.
  if (!table.step()) return std::nullopt;
  if (table.columnInt(0) == 0) return QString();
  // The name is looked up in its stored form, so "don't" finds the row "don*t".
  return ReadContent(store, StoreApostrophes(name));
}

// Entry names with their apostrophes restored, in the statement's order.
QStringList EntryNames(const QString& storePath, QLatin1StringView sql) {
  QStringList names;
  DataStore store;
  if (!store.open(storePath, StoreOpen::ReadOnly)) return names;
  Statement statement = store.prepare(sql);
  while (statement.step()) names.append(RestoreApostrophes(statement.columnText(0)));
  return names;
}

bool OpenForWriting(DataStore& store, const QString& path) {
  // The parent folder is created first, because the first write may be the one that creates the
  // store file.
  QDir().mkpath(QFileInfo(path).absolutePath());
  return store.open(path, StoreOpen::ReadWriteCreate);
}

}  // namespace

UserStores::UserStores(const AppPaths& paths)
    : mainText_(paths.mainText), preparedLibrary_(paths.userTxtDbFile), studyLog_(paths.studyLog) {}

QString UserStores::LoadUserEntry(const QString& name) { return ReadEntry(mainText_, name).value_or(QString()); }

std::optional<QString> UserStores::ReadUserEntry(const QString& name) { return ReadEntry(mainText_, name); }

QString UserStores::LoadPreparedEntry(const QString& name) {
  return ReadEntry(preparedLibrary_, name).value_or(QString());
}

EntryChange UserStores::ChangeUserEntry(const QString& name,
                                        const std::function<std::optional<QString>(const QString&)>& change) {
  DataStore store;
  if (!OpenForWriting(store, mainText_)) return EntryChange::Failed;
  // The write lock is taken before the read: no other connection can write
  // between them, and a store that stays busy past the time-out is neither
  // read nor written.
  if (!store.execute(u"begin immediate;"_s)) return EntryChange::Failed;
  store.execute(kCreateLibrary);  // fails harmlessly when the table exists
  const QString key = StoreApostrophes(name);
  const std::optional<QString> stored = ReadContent(store, key);
  // A failed read and a change that returns nullopt both roll back. The return value separates
  // them by whether the read succeeded.
  const std::optional<QString> content = stored ? change(*stored) : std::nullopt;
  if (!content) {
    store.execute(u"rollback;"_s);
    return stored ? EntryChange::Unchanged : EntryChange::Failed;
  }
  // A delete followed by an insert works whether or not the row existed. The && chain stops at the
  // first failed step, which then rolls back.
  const bool written = store.execute(kDeleteEntry, {key}) &&
                       store.execute(kInsertEntry, {key, StoreApostrophes(*content)}) &&
                       store.execute(u"commit;"_s);
  if (!written) store.execute(u"rollback;"_s);
  return written ? EntryChange::Stored : EntryChange::Failed;
}

bool UserStores::SaveUserEntry(const QString& name, const QString& content) {
  // The lambda ignores the stored content, so a save always writes and reports Stored, even when
  // the content is the same.
  return ChangeUserEntry(name, [&content](const QString&) { return std::optional<QString>(content); }) ==
         EntryChange::Stored;
}

QStringList UserStores::ListUserEntries() {
  // The group always sits at index 0, and PlaylistTopLevelItems skips that index.
  QStringList entries{kPreparedLibraryGroup};
  for (const QString& name : EntryNames(mainText_, kSelectNames)) {
    // The search starts at index 1, so a name that begins with "+" is not cut down to nothing.
    // "Unit1+Lesson2" shows as "Unit1".
    const qsizetype plus = name.indexOf(u'+', 1);
    const QString shown = plus >= 1 ? name.left(plus) : name;
    if (!entries.contains(shown)) entries.append(shown);
  }
  return entries;
}

QStringList UserStores::ListGroupEntries(const QString& group) {
  const bool prepared = group == kPreparedLibraryGroup;
  QStringList names =
      prepared ? EntryNames(preparedLibrary_, kSelectNames) : EntryNames(mainText_, kSelectNamesInOrder);
  // User names come first. The check at the next step drops a prepared name the user also has, so
  // that name appears once, in the user's position.
  if (IsPreparedListGroup(group)) names += EntryNames(preparedLibrary_, kSelectNamesInBuiltOrder);
  const QString prefix = group + u'+';
  QStringList inside;
  for (const QString& name : names) {
    const QString item = name.mid(prefix.size());
    if (name.startsWith(prefix) && !inside.contains(item)) inside.append(item);
  }
  return inside;
}

bool IsPreparedListGroup(const QString& group) {
  return group == kGradeWordsGroup || group == kTopicWordsGroup || group == kCommonPhrasesItem ||
         group == kSentencePatternsItem;
}

bool TextHasLine(const QString& text, const QString& line) {
  // Wrapping both sides in line feeds makes the match whole-line. "dog\ncat" becomes
  // "\ndog\ncat\n" and holds "\ncat\n", but "cats" would not match "cat".
  return Contains(u'\n' + text + u'\n', u'\n' + line + u'\n');
}

QString WordBookWithWord(const QString& wordBook, const QString& word) {
  // When the book is empty, the result is the word followed by a line feed.
  return StoreApostrophes(word) + u'\n' + wordBook;
}

QString WordBookWithoutWord(const QString& wordBook, const QString& word) {
  QString text = u'\n' + wordBook + u'\n';
  const QString line = u'\n' + StoreApostrophes(word) + u'\n';
  // Repeated until none is left: two equal lines in a row share a line feed.
  while (Contains(text, line)) ReplaceAll(text, line, u"\n");
  return text;
}

bool UserStores::AddToWordBook(const QString& word) {
  // An empty word is refused before the store is opened.
  if (word.isEmpty()) return false;
  // The book is read as stored, so the word is compared in its stored form.
  return ChangeUserEntry(kWordBookEntry, [&word](const QString& book) -> std::optional<QString> {
           // Returning nullopt for a word already present gives Unchanged, which the == Stored
           // test turns into false.
           if (TextHasLine(book, StoreApostrophes(word))) return std::nullopt;
           return WordBookWithWord(book, word);
         }) == EntryChange::Stored;
}

bool UserStores::RemoveFromWordBook(const QString& word) {
  if (word.isEmpty()) return false;
  return ChangeUserEntry(kWordBookEntry, [&word](const QString& book) -> std::optional<QString> {
           if (!TextHasLine(book, StoreApostrophes(word))) return std::nullopt;
           return WordBookWithoutWord(book, word);
         }) == EntryChange::Stored;
}

bool UserStores::RecordLearnedWord(const QString& word) {
  const QString trimmed = word.trimmed();
  // An empty word counts as success and opens no store.
  if (trimmed.isEmpty()) return true;
  return ChangeUserEntry(kLearnedWordsEntry, [&trimmed](const QString& learned) -> std::optional<QString> {
           if (TextHasLine(learned, StoreApostrophes(trimmed))) return std::nullopt;
           // Unlike the word book, a learned word goes to the bottom after a line feed, so an
           // entry that started empty begins with "\n".
           return learned + u'\n' + trimmed;
         }) != EntryChange::Failed;
}

bool UserStores::AppendStudyLog(const QString& startTime, const QString& result, const QList<WordScore>& wordScores) {
  DataStore store;
  if (!OpenForWriting(store, studyLog_)) return false;
  // With no scores, the row is a single insert without an explicit transaction. A start time
  // already in the log breaks the primary key, and the call returns false.
  if (wordScores.isEmpty()) {
    store.execute(kCreateStudyLog);  // fails harmlessly when the table exists
    return store.execute(kInsertLog, {StoreApostrophes(startTime), StoreApostrophes(result)});
  }
  // The scores belong to the row: a row refused (a run of the same second)
  // takes its scores back with it.
  if (!store.execute(u"begin immediate;"_s)) return false;
  store.execute(kCreateStudyLog);
  // The scores table is created only by runs that have scores.
  store.execute(kCreateWordScores);
  const QString key = StoreApostrophes(startTime);
  bool written = store.execute(kInsertLog, {key, StoreApostrophes(result)});
  for (qsizetype k = 0; written && k < wordScores.size(); ++k)
    written = store.execute(kInsertWordScore, {key, k, StoreApostrophes(wordScores[k].word), wordScores[k].score});
  written = written && store.execute(u"commit;"_s);
  if (!written) store.execute(u"rollback;"_s);
  return written;
}

QList<WordScore> UserStores::StudyLogWordScores(const QString& startTime) {
  QList<WordScore> scores;
  DataStore store;
  // A missing log, or one without a wordscores table (the statement is then invalid), gives an
  // empty list.
  if (!store.open(studyLog_, StoreOpen::ReadOnly)) return scores;
  Statement statement = store.prepare(kSelectWordScores);
  if (!statement.isValid() || !statement.bindText(1, StoreApostrophes(startTime))) return scores;
  while (statement.step()) scores.append({RestoreApostrophes(statement.columnText(0)), int(statement.columnInt(1))});
  return scores;
}

QString UserStores::StudyLogText() {
  QString text;
  DataStore store;
  if (!store.open(studyLog_, StoreOpen::ReadOnly)) return text;
  Statement statement = store.prepare(kSelectLog);
  // The loop stops at kStudyLogRows rows or when the rows run out, whichever comes first.
  for (int row = 0; row < kStudyLogRows && statement.step(); ++row) {
    text += FormatStudyLogKey(statement.columnText(0)) + u':' + RestoreApostrophes(statement.columnText(1)) +
            u'\n';
  }
  return text;
}

// In Qt's format "hh" is 24-hour, so an afternoon run keeps its order among the keys.
QString StudyLogKey(const QDateTime& localTime) { return localTime.toString(u"yyyyMMddhhmmss"_s); }

QString FormatStudyLogKey(const QString& key) {
  // The seconds (characters 12 and 13) are dropped, and mid() gives empty parts for a key that is
  // too short.
  return key.mid(0, 4) + u'/' + key.mid(4, 2) + u'/' + key.mid(6, 2) + u' ' + key.mid(8, 2) + u"时"_s +
         key.mid(10, 2) + u"分"_s;
}

QStringList PlaylistTopLevelItems(UserStores& stores) {
  QStringList items{kWordBookEntry};
  auto add = [&items](const QString& item) {
    if (!items.contains(item)) items.append(item);
  };
  const QStringList entries = stores.ListUserEntries();
  // Walks from the last name back to index 1, so the group at index 0 is left out. add() also
  // skips a name equal to the word book, which is already first.
  for (qsizetype i = entries.size() - 1; i >= 1; --i) add(entries[i]);
  for (const QString& group : {kGradeWordsGroup, kTopicWordsGroup})
    if (!stores.ListGroupEntries(group).isEmpty()) add(group);
  add(kCommonPhrasesItem);
  add(kSentencePatternsItem);
  add(kStudyLogItem);
  return items;
}

QString PlaylistItemText(UserStores& stores, const QString& group, const QString& item) {
  const QString name = item.trimmed();
  // Checked before the group, so this item loads the log wherever it sits.
  if (name == kStudyLogItem) return stores.StudyLogText();
  if (group.isEmpty()) return RestoreApostrophes(stores.LoadUserEntry(name));
  const QString full = group + u'+' + name;
  if (group == kPreparedLibraryGroup) return RestoreApostrophes(stores.LoadPreparedEntry(full));
  const QString own = stores.LoadUserEntry(full);
  // An entry that is missing, or saved empty, both fall back to the prepared list.
  if (own.isEmpty() && IsPreparedListGroup(group)) return RestoreApostrophes(stores.LoadPreparedEntry(full));
  return RestoreApostrophes(own);
}

QString WordWindowText(const QString& current, const QString& loaded, bool appendMode) {
  if (!appendMode) return loaded;
  // Current "a" and loaded "b" give "a\nb". An empty window takes the loaded text without a
  // leading line feed.
  return current.isEmpty() ? loaded : current + u'\n' + loaded;
}

bool SaveSelectedWordToWordBook(UserStores& stores, TextChannel& channel, const QString& selectedWord) {
  const QString word = selectedWord.trimmed();
  // A blank selection only shows a notice and leaves the store untouched.
  if (word.isEmpty()) {
    channel.ShowNotice(1, u"请先选择要保存的单词"_s, 5);
    return false;
  }
  const bool saved = stores.AddToWordBook(word);
  // A word already in the book and a failed write both get the same failure notice.
  if (saved)
    channel.ShowNotice(3, u"保存成功"_s, 3);
  else
    channel.ShowNotice(1, u"保存失败"_s, 3);
  return saved;
}

bool RemoveSelectedWordFromWordBook(UserStores& stores, TextChannel& channel, const QString& selectedWord) {
  const QString word = selectedWord.trimmed();
  if (word.isEmpty()) {
    channel.ShowNotice(1, u"请先选择要删除的单词"_s, 5);
    return false;
  }
  const bool removed = stores.RemoveFromWordBook(word);
  // As with saving, a word that is not in the book and a failed write share one notice.
  if (removed)
    channel.ShowNotice(3, u"删除成功"_s, 3);
  else
    channel.ShowNotice(1, u"删除失败"_s, 3);
  return removed;
}

}  // namespace qm
