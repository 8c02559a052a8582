#pragma once
// The text rules of the word list: what the word text window's text means as
// a list of entries, how the 选词语 commands reshape that text, which entries
// each kind of the word list pane shows, and how the example pane of an entry
// is laid out. Pure functions; no stores, no windows.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "player/LessonTextView.h"  // TextRange

namespace qm {

class CommonHanZiList;
class Random;

// --- The word text window ---------------------------------------------------

// The entries of a window text: every line, trimmed, that is not empty, in
// order, each text once (exact comparison; the first occurrence stays).
QStringList WordListOfText(const QString& text);

// The window's line count as the window shows it: one more than its line
// feeds ("a\nb\n" has three lines); 0 for an empty text.
int WindowLineCount(const QString& text);

// The list's position text "第%d行/共%d行".
QString LinePositionText(int line, int count);

// Lines of a text file as the window takes them: each trimmed, the empty ones
// dropped, the others each followed by a line feed.
QString WindowTextOfLines(const QStringList& lines);

// "导出": the window text with its line breaks as the window keeps them (a
// carriage return each), every tab and line feed removed, then one line feed;
// in the program's code page.
QByteArray ExportedWordsBytes(const QString& windowText);
// The name "导出" proposes: "%4d%02d%02d%02d%02d%02d.txt" of the local time.
QString ExportFileName(const QDateTime& localTime);

// "清空": every trimmed line that is English text, each followed by a line feed.
QString TidiedWordText(const QString& windowText, const CommonHanZiList& commonHanZi);

// "乱序": the window's lines, trimmed, those longer than one character; five
// passes that each place the distinct entries into as many slots, each entry
// into the first free slot a clock-seeded draw names (attempt d seeds with
// the time plus d × d). Only the last pass's order is kept. The slots, each
// followed by a line feed. An entry that finds no free slot within a bounded
// number of draws takes the next free slot after the last one drawn, so the
// shuffle always ends.
QString ShuffledWordText(const QString& windowText, Random& random);
// The entries in a random order: each in turn goes to a randomly drawn free
// position (the generator seeded from the clock for every draw). The entries
// must be distinct and non-empty.
QStringList PlaceInSlots(const QStringList& entries, Random& random);

// The study task's size from the "词汇" combo's text: "个" removed, read as
// a number, at most 1000. The "获取词汇" button reads the same text but
// takes 20 for a size below 1.
int StudyTaskSizeOfItem(const QString& item);
int StudyTaskSizeForButton(const QString& item);

// The study task of n entries from a source text: the first n trimmed,
// non-empty lines that are English text, each followed by a line feed.
QString StudyTaskText(const QString& source, int n, const CommonHanZiList& commonHanZi);

// "保存": the word book's new content. Replacing (the tree shows the word
// book itself) takes the window text alone; otherwise the book's content, a
// line feed, then the window text. Lines trimmed, those longer than one
// character, each once, joined by line feeds.
QString WordBookAfterSave(const QString& wordBook, const QString& windowText, bool replace);

// --- The word list pane -------------------------------------------------------

// Which entries the pane shows.
enum class ListKind {
  Words = 1,     // 单词: entries without any space
  Phrases = 2,   // 词组: entries with a space after their first character
  Patterns = 3,  // 句型: listed sentence patterns
};

// The entries of a kind, in order. Words and phrases leave out the patterns.
QStringList EntriesOfKind(const QStringList& entries, ListKind kind,
                          const std::function<bool(const QString&)>& isSentencePattern);

// One "A%d:" label of the example pane and the sentence it plays.
struct ExampleLink {
  TextRange range;
  int sentence = 0;  // index into the pane's sentences
  bool operator==(const ExampleLink&) const = default;
};

// What the example pane shows.
struct ExamplePaneText {
  QString text;
  QStringList sentences;         // in pane order (the matched sentences)
  QList<ExampleLink> links;      // the "A%d:" labels
  QList<TextRange> highlights;   // the word and its forms, in the sentences
};

// The example pane of an entry: the matched sentences of its keys (the word,
// then its forms; the lexicon matches them, see SentencesMatchingKeys), in
// order, each listed as "A%d: " plus the sentence, numbered from 1, each line
// ending in a line feed. With showChinese, each is followed by four spaces
// and its translation. The keys are highlighted wherever they stand as whole
// words in the listed sentences (any case).
ExamplePaneText BuildExamplePane(const QStringList& keys, const QStringList& matchedSentences, bool showChinese,
                                 const std::function<QString(const QString&)>& translate);

}  // namespace qm
