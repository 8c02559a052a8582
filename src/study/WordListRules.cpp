/*
 * Pure text rules behind the word text window and the word list pane. Distinct and LongerLines
 * feed the shuffle and the word book save; PlaceInSlots does the random placement of one shuffle
 * pass. EntriesOfKind splits entries into words, phrases and patterns, and BuildExamplePane lays
 * out the numbered example sentences, using AddWordRanges to find each key as a whole word for
 * highlighting.
 */
#include "study/WordListRules.h"

#include <QSet>

#include <algorithm>

#include "platform/NumberText.h"
#include "platform/Random.h"
#include "platform/TextCodec.h"
#include "script/SubtitleText.h"

namespace qm {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kShufflePasses = 5;
constexpr int kStudyTaskMaximum = 1000;
constexpr int kStudyTaskDefault = 20;

// Distinct texts in order, the first occurrence kept.
QStringList Distinct(const QStringList& texts) {
  QStringList out;
  QSet<QString> seen;
  for (const QString& text : texts) {
    if (seen.contains(text)) continue;
    seen.insert(text);
    out.append(text);
  }
  return out;
}

// Trimmed lines longer than one character.
QStringList LongerLines(const QString& text) {
  QStringList out;
  for (const QString& line : text.split(u'\n')) {
    const QString trimmed = line.trimmed();
    // Lines of one character are dropped along with empty ones.
    if (trimmed.size() > 1) out.append(trimmed);
  }
  return out;
}

QString EachFollowedByLineFeed(const QStringList& lines) {
  QString out;
  for (const QString& line : lines) out += line + u'\n';
  return out;
}

// The apostrophe counts as part of a word, so key "don" is not matched inside "don't".
bool IsWordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'\''; }

// Every whole-word occurrence of key in text, any case.
void AddWordRanges(const QString& text, int offset, const QString& key, QList<TextRange>& ranges) {
  if (key.isEmpty()) return;
  qsizetype from = 0;
  while (true) {
    // The search restarts one past each hit, so overlapping hits are checked too. Example: text
    // "Go, go." with key "go" yields {offset+0, offset+2} and {offset+4, offset+6}.
    const qsizetype at = text.indexOf(key, from, Qt::CaseInsensitive);
    if (at < 0) return;
    const qsizetype end = at + key.size();
    const bool startsWord = at == 0 || !IsWordCharacter(text[at - 1]);
    const bool endsWord = end == text.size() || !IsWordCharacter(text[end]);
    if (startsWord && endsWord) ranges.append({offset + static_cast<int>(at), offset + static_cast<int>(end)});
    from = at + 1;
  }
}

}  // namespace

// One pass of the shuffle: each entry into the first free slot a draw names.
QStringList PlaceInSlots(const QStringList& entries, Random& random) {
  // An empty string marks a free slot, which is why the entries must be non-empty. With no
  // entries, the loop never runs and no modulo by zero happens.
  const qsizetype n = entries.size();
  QStringList places(n);
  // Enough draws that a free slot is found in all but the rarest case; the
  // draws of some generators never reach some slots (a draw is at most
  // Random::kMax, and time + d × d covers only part of the residues).
  const qint64 attempts = 64 + 16 * static_cast<qint64>(n);
  for (const QString& entry : entries) {
    qsizetype slot = 0;
    bool placed = false;
    for (qint64 d = 0; d < attempts && !placed; ++d) {
      random.SeedFromClock(d * d);
      slot = random.Draw() % n;
      placed = places[slot].isEmpty();
    }
    while (!places[slot].isEmpty()) slot = (slot + 1) % n;  // a free slot remains for every entry
    places[slot] = entry;
  }
  return places;
}

QStringList WordListOfText(const QString& text) {
  QStringList entries;
  QSet<QString> seen;
  for (const QString& line : text.split(u'\n')) {
    const QString entry = line.trimmed();
    if (entry.isEmpty() || seen.contains(entry)) continue;
    seen.insert(entry);
    entries.append(entry);
  }
  return entries;
}

int WindowLineCount(const QString& text) {
  if (text.isEmpty()) return 0;
  return static_cast<int>(text.count(u'\n')) + 1;
}

QString LinePositionText(int line, int count) { return u"第%1行/共%2行"_s.arg(line).arg(count); }

QString WindowTextOfLines(const QStringList& lines) {
  QString text;
  for (const QString& line : lines) {
    const QString trimmed = line.trimmed();
    if (!trimmed.isEmpty()) text += trimmed + u'\n';
  }
  return text;
}

QByteArray ExportedWordsBytes(const QString& windowText) {
  QString text = windowText;
  // CRLF is collapsed first so it becomes one CR, not two. Example: "a\r\nb\n" becomes "a\rb\r",
  // then a final line feed is appended.
  text.replace(u"\r\n"_s, u"\r"_s);
  text.replace(u'\n', u'\r');
  text.remove(u'\t');
  return Cp936Encode(text) + '\n';
}

QString ExportFileName(const QDateTime& localTime) {
  const QDate d = localTime.date();
  const QTime t = localTime.time();
  return QString::asprintf("%4d%02d%02d%02d%02d%02d.txt", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                           t.second());
}

QString TidiedWordText(const QString& windowText, const CommonHanZiList& commonHanZi) {
  QString text;
  for (const QString& line : windowText.split(u'\n')) {
    const QString trimmed = line.trimmed();
    if (!trimmed.isEmpty() && IsForeignText(trimmed, commonHanZi)) text += trimmed + u'\n';
  }
  return text;
}

QString ShuffledWordText(const QString& windowText, Random& random) {
  const QStringList lines = LongerLines(windowText);
  QStringList order;
  // Every pass starts from the same lines; only the clock-seeded draws differ, and the last pass's
  // order wins.
  for (int pass = 0; pass < kShufflePasses; ++pass) {
    QStringList entries;
    for (QString line : lines) entries.append(line.remove(u'\n'));
    order = PlaceInSlots(Distinct(entries), random);
  }
  return EachFollowedByLineFeed(order);
}

int StudyTaskSizeOfItem(const QString& item) {
  QString number = item;
  // Example: "50个" becomes "50" before LeadingInt; anything above 1000 is capped.
  number.remove(u'个');
  return std::min(LeadingInt(number), kStudyTaskMaximum);
}

int StudyTaskSizeForButton(const QString& item) {
  const int n = StudyTaskSizeOfItem(item);
  // A size below 1 falls back to 20.
  return n < 1 ? kStudyTaskDefault : n;
}

QString StudyTaskText(const QString& source, int n, const CommonHanZiList& commonHanZi) {
  QString text;
  int taken = 0;
  for (const QString& line : source.split(u'\n')) {
    // With n of 0 or less, the first line already breaks and the text is empty.
    if (taken >= n) break;
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || !IsForeignText(trimmed, commonHanZi)) continue;
    text += trimmed + u'\n';
    ++taken;
  }
  return text;
}

QString WordBookAfterSave(const QString& wordBook, const QString& windowText, bool replace) {
  // Lines are trimmed before Distinct, so copies differing only in spaces are kept once; the join
  // leaves no trailing line feed.
  const QString content = replace ? windowText : wordBook + u'\n' + windowText;
  return Distinct(LongerLines(content)).join(u'\n');
}

QStringList EntriesOfKind(const QStringList& entries, ListKind kind,
                          const std::function<bool(const QString&)>& isSentencePattern) {
  QStringList out;
  for (const QString& entry : entries) {
    // A null callback means no entry is a pattern.
    const bool pattern = isSentencePattern && isSentencePattern(entry);
    bool shown = false;
    switch (kind) {
      case ListKind::Words: shown = !pattern && !entry.contains(u' '); break;
      // A space at index 1 or later makes a phrase: "look up" is one, while " x", whose only space
      // is at index 0, is neither word nor phrase.
      case ListKind::Phrases: shown = !pattern && entry.indexOf(u' ', 1) >= 1; break;
      case ListKind::Patterns: shown = pattern; break;
    }
    if (shown) out.append(entry);
  }
  return out;
}

ExamplePaneText BuildExamplePane(const QStringList& keys, const QStringList& matchedSentences, bool showChinese,
                                 const std::function<QString(const QString&)>& translate) {
  ExamplePaneText pane;
  pane.sentences = matchedSentences;
  for (qsizetype i = 0; i < pane.sentences.size(); ++i) {
    const QString& sentence = pane.sentences[i];
    // The link range covers "A1:" but not the following space.
    const QString label = u"A%1:"_s.arg(i + 1);
    const int start = static_cast<int>(pane.text.size());
    pane.links.append({{start, start + static_cast<int>(label.size())}, static_cast<int>(i)});
    pane.text += label + u' ';
    // Highlights are searched after the label is appended, so their offsets index pane.text.
    // Example: in the first sentence, a key at its start gives {4, 4 + key length}.
    for (const QString& key : keys) AddWordRanges(sentence, static_cast<int>(pane.text.size()), key.trimmed(), pane.highlights);
    pane.text += sentence + u'\n';
    // With no translate function, the line is the four spaces alone.
    if (showChinese) pane.text += u"    "_s + (translate ? translate(sentence) : QString()) + u'\n';
  }
  // A form may equal the word or another form: each range once, in order.
  std::sort(pane.highlights.begin(), pane.highlights.end(), [](const TextRange& a, const TextRange& b) {
    return a.start != b.start ? a.start < b.start : a.end < b.end;
  });
  pane.highlights.erase(std::unique(pane.highlights.begin(), pane.highlights.end()), pane.highlights.end());
  return pane;
}

}  // namespace qm
