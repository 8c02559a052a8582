/*
 * Finds which candidate words stand as whole, space-delimited words in a lesson's English lines,
 * and which lines hold an entry of the resulting word list. The lesson is normalised once into a
 * space-padded text. SpacedText answers each candidate from cached hash sets of the spans between
 * spaces, one set per number of inner spaces, so no substring search is run per word.
 * BaseFormIndex reads the word-information store once into rows plus a form-to-first-row hash.
 * VocabularyExtraction runs ExtractVocabulary on a std::thread and reuses the index while the
 * store path stays the same; mutex_ guards the result and the index, and an atomic flag carries
 * cancellation.
 */
#include "study/VocabularyExtraction.h"

#include <QSet>

#include "lexicon/LexiconKeys.h"
#include "platform/DataStore.h"
#include "platform/TextChannel.h"

namespace qm {

using namespace Qt::Literals::StringLiterals;

namespace {

// Position 4 of a word-information row is its relation text.
constexpr int kHeadWordColumn = 0;
constexpr int kRelationColumn = 4;
constexpr auto kSelectWordInfo = "select * from tablename;"_L1;

const QString kSynonymLabel = u"同义词:"_s;
const QString kAntonymLabel = u"反义词:"_s;

// Characters not listed here, such as the ASCII apostrophe and the hyphen, stay inside a word, so
// "don't" and "well-known" are searched as single words.
bool IsSearchSeparator(QChar c) {
  switch (c.unicode()) {
    case u'\n': case u'.': case u',': case u';': case u'!': case u':': case u'?': case u'"':
    case u'[': case u']': case u'(': case u')': case u'“': case u'{': case u'}': case u'@':
    case u'#': case u'&': case u'*':
      return true;
    default:
      return false;
  }
}

// The stores compare letters A to Z in any case and every other character as it is.
QString FoldAsciiCase(QString text) {
  // Unlike toLower, this leaves non-ASCII letters such as É unchanged.
  for (QChar& c : text)
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
  return text;
}

std::vector<qsizetype> SpacePositions(QStringView text) {
  std::vector<qsizetype> spaces;
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text[i] == u' ') spaces.push_back(i);
  return spaces;
}

// The spans between a space and the (k + 1)th space after it.
template <typename Visit>
void ForEachSpan(QStringView text, const std::vector<qsizetype>& spaces, int k, Visit visit) {
  const size_t step = static_cast<size_t>(k) + 1;
  // E.g. the text " a big dog " has spaces at 0, 2, 6 and 10; k = 0 gives "a", "big" and "dog",
  // and k = 1 gives "a big" and "big dog". The i + step test keeps spaces[i + step] in range and
  // yields nothing when there are fewer than k + 2 spaces.
  for (size_t i = 0; i + step < spaces.size(); ++i) {
    const qsizetype from = spaces[i] + 1;
    if (visit(text.mid(from, spaces[i + step] - from))) return;
  }
}

}  // namespace

QString NormaliseLessonText(const QString& text) {
  QString out = text.toLower();
  for (QChar& c : out) {
    if (IsSearchSeparator(c))
      c = u' ';
    else if (c == u'’')
      c = u'\'';
  }
  out = u' ' + out + u' ';
  // E.g. "Hi, Tom!" is lowered and spaced to "hi  tom ", padded to " hi  tom  " and ends as " hi
  // tom "; the two passes turn each run of two to four spaces into one.
  out.replace(u"   "_s, u" "_s);
  out.replace(u"  "_s, u" "_s);
  return out;
}

QString LessonSearchText(const QStringList& englishLines) {
  // The leading space, and the one after each line, keep the last word of a line apart from the
  // first word of the next.
  QString text(1, u' ');
  for (const QString& line : englishLines) text += line + u' ';
  return NormaliseLessonText(text);
}

// --- SpacedText -----------------------------------------------------------------

SpacedText::SpacedText(const QString& text) : text_(text), spaces_(SpacePositions(text_)) {}

// Spans are built on the first query for a given space count and then kept. Their keys are views
// into text_, so they stay valid only while this object lives.
const QHash<QStringView, bool>& SpacedText::SpansOf(int spaces) {
  auto it = spans_.find(spaces);
  if (it != spans_.end()) return it->second;
  QHash<QStringView, bool>& spans = spans_[spaces];
  ForEachSpan(text_, spaces_, spaces, [&spans](QStringView span) {
    spans.insert(span, true);
    return false;
  });
  return spans;
}

bool SpacedText::ContainsSpaced(const QString& word) {
  // An empty word matches " " + " ", that is, two spaces in a row.
  if (word.isEmpty()) return text_.contains(u"  "_s);
  const int spaces = static_cast<int>(word.count(u' '));
  return SpansOf(spaces).contains(QStringView(word));
}

// --- SpacedWordSet --------------------------------------------------------------

SpacedWordSet::SpacedWordSet(const QStringList& words) {
  for (const QString& word : words)
    if (!word.isEmpty()) words_[static_cast<int>(word.count(u' '))].insert(word, true);
}

bool SpacedWordSet::AnyIn(const QString& normalisedText) const {
  const std::vector<qsizetype> spaces = SpacePositions(normalisedText);
  bool found = false;
  for (const auto& [k, words] : words_) {
    ForEachSpan(normalisedText, spaces, k, [&](QStringView span) {
      // Each span overwrites found, and the walk stops at the first hit, so after the walk found
      // tells whether this group matched.
      found = words.contains(span.toString());
      return found;
    });
    if (found) return true;
  }
  return false;
}

// --- BaseFormIndex ----------------------------------------------------------------

BaseFormIndex BaseFormIndex::Read(const QString& wordInfoStore) {
  BaseFormIndex index;
  DataStore store;
  // A failing open or prepare gives an empty index, for which Find answers empty for every form.
  if (!store.open(wordInfoStore, StoreOpen::ReadOnly)) return index;
  Statement rows = store.prepare(kSelectWordInfo);
  if (!rows.isValid() || rows.columnCount() <= kRelationColumn) return index;
  while (rows.step()) {
    const int row = static_cast<int>(index.rows_.size());
    index.rows_.push_back({rows.columnText(kHeadWordColumn), rows.columnText(kRelationColumn)});
    // Every ":" opens a span up to the next line feed: the texts a search for
    // ":form" plus a line feed can find in this row.
    const QString& relation = index.rows_.back().relation;
    // E.g. the relation "past:went\nplural:x\n" indexes "went" and "x" for this row; a form that
    // an earlier row already indexed keeps that row.
    for (qsizetype colon = relation.indexOf(u':'); colon >= 0; colon = relation.indexOf(u':', colon + 1)) {
      const qsizetype end = relation.indexOf(u'\n', colon + 1);
      if (end < 0) break;  // no line feed follows this colon or any later one
      const QString form = FoldAsciiCase(relation.mid(colon + 1, end - colon - 1));
      if (!index.firstRow_.contains(form)) index.firstRow_.insert(form, row);
    }
  }
  return index;
}

QString BaseFormIndex::Find(const QString& form) const {
  const QString key = form.toLower().trimmed();
  if (key.isEmpty()) return QString();
  const auto it = firstRow_.constFind(FoldAsciiCase(key));
  if (it == firstRow_.cend()) return QString();
  const Row& row = rows_[static_cast<size_t>(it.value())];
  // The labels are tested with the lowered, trimmed key; a form that the row holds as a synonym or
  // antonym gives no head word.
  if (row.relation.contains(kSynonymLabel + key) || row.relation.contains(kAntonymLabel + key)) return QString();
  return row.headWord;
}

// --- The extraction -----------------------------------------------------------------

QString VocabularyProgressText(int percent) { return u"正在解析词汇，请稍等......%1% "_s.arg(percent); }

VocabularyResult ExtractVocabulary(const QStringList& englishLines, const QStringList& candidates,
                                   const std::function<QString(const QString&)>& baseForm,
                                   const std::atomic<bool>* cancel,
                                   const std::function<void(int percent)>& progress) {
  const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
  VocabularyResult result;
  SpacedText lesson(LessonSearchText(englishLines));
  QSet<QString> found;
  QSet<QString> listed;
  const qsizetype count = candidates.size();
  int lastPercent = -1;
  for (qsizetype i = 0; i < count; ++i) {
    if (cancelled()) return result;
    const QString& word = candidates[i];
    const QString lower = word.toLower();
    // The lower-cased candidate is matched against the lower-cased lesson; foundWords keeps the
    // candidate's own spelling, once per exact text.
    if (!lower.isEmpty() && lesson.ContainsSpaced(lower)) {
      if (!found.contains(word)) {
        found.insert(word);
        result.foundWords.append(word);
      }
      QString head = baseForm ? baseForm(word).trimmed() : QString();
      // When there is no base-form function or it returns blank, the candidate itself is the head
      // word; candidates sharing a head add it once.
      if (head.isEmpty()) head = word;
      if (!listed.contains(head)) {
        listed.insert(head);
        result.wordList.append(head);
      }
    }
    // The notice slot keeps the latest text only: a percentage is posted once.
    const int percent = static_cast<int>(100 * i / count);
    if (progress && percent != lastPercent) progress(percent);
    lastPercent = percent;
  }

  QStringList lowered;
  for (const QString& entry : result.wordList) lowered.append(entry.toLower());
  const SpacedWordSet entries(lowered);
  result.newWordFlags.reserve(static_cast<size_t>(englishLines.size()));
  for (const QString& line : englishLines) {
    if (cancelled()) return result;
    result.newWordFlags.push_back(entries.AnyIn(NormaliseLessonText(line)));
  }
  return result;
}

QStringList BuildCandidateWords(const QString& storedWordBook,
                                const std::function<QStringList(const QString& word)>& formsOf) {
  QStringList words;
  QSet<QString> seen;
  const auto add = [&](const QString& text) {
    const QString word = text.trimmed();
    if (word.isEmpty() || seen.contains(word)) return;
    seen.insert(word);
    words.append(word);
  };
  for (const QString& line : RestoreApostrophes(storedWordBook).split(u'\n')) add(line);
  if (!formsOf) return words;
  // Book words come first, in book order. The count is taken before any forms are added, so forms
  // of forms are never asked for.
  const qsizetype bookWords = words.size();
  for (qsizetype i = 0; i < bookWords; ++i)
    for (const QString& form : formsOf(words[i])) add(form);
  return words;
}

// --- The worker ---------------------------------------------------------------------

VocabularyExtraction::~VocabularyExtraction() { Cancel(); }

void VocabularyExtraction::Cancel() {
  cancel_ = true;
  Wait();
  std::lock_guard lock(mutex_);
  result_.reset();
}

void VocabularyExtraction::Wait() {
  if (worker_.joinable()) worker_.join();
}

void VocabularyExtraction::Start(QStringList englishLines, QStringList candidates, QString wordInfoStore,
                                 TextChannel* channel, std::function<void()> done) {
  // A running worker must be joined before worker_ is assigned again; assigning to a joinable
  // std::thread terminates the program.
  Cancel();
  std::shared_ptr<const BaseFormIndex> index;
  {
    std::lock_guard lock(mutex_);
    if (indexStore_ == wordInfoStore) index = index_;
  }
  cancel_ = false;
  running_ = true;
  // The worker uses this, so the object must outlive it; the destructor cancels and joins.
  worker_ = std::thread([this, lines = std::move(englishLines), words = std::move(candidates),
                         store = std::move(wordInfoStore), index = std::move(index), channel,
                         done = std::move(done)]() mutable {
    if (!index) {
      index = std::make_shared<const BaseFormIndex>(BaseFormIndex::Read(store));
      std::lock_guard lock(mutex_);
      index_ = index;
      indexStore_ = store;
    }
    const auto progress = [channel](int percent) {
      if (channel) channel->ShowNotice(3, VocabularyProgressText(percent), 1);
    };
    VocabularyResult result =
        ExtractVocabulary(lines, words, [&index](const QString& w) { return index->Find(w); }, &cancel_, progress);
    // A cancel that arrives after ExtractVocabulary has returned still drops the result and skips
    // done.
    const bool finished = !cancel_;
    if (finished) {
      std::lock_guard lock(mutex_);
      result_ = std::move(result);
    }
    running_ = false;
    // done runs on the worker thread after result_ has been set, so a TakeResult call made from it
    // sees the result.
    if (finished && done) done();
  });
}

std::optional<VocabularyResult> VocabularyExtraction::TakeResult() {
  std::lock_guard lock(mutex_);
  // A moved-from optional stays engaged, so it is reset to make the result one-shot.
  std::optional<VocabularyResult> taken = std::move(result_);
  result_.reset();
  return taken;
}

}  // namespace qm
