/*
 * Implements the lookups over the reference stores and text lists. Each query uses its own local
 * DataStore through FirstRow or ExtractBlobToFile, and most text cells are decoded as CP936.
 * Callers pass plain words or sentences, and the Make…Key helpers shape them before binding. The
 * example-sentence operations share four lists and a cursor. Collect… fills ExampleSentences, the
 * Match and Filter calls derive MatchedSentences, and the audio and subtitle calls read the lists
 * at ExampleSentenceIndex. The two text lists are loaded on first use and indexed by their first
 * token for exact lookups.
 */
#include "lexicon/Lexicon.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

#include "app/CZAZedIzApp.h"
#include "lexicon/LexiconKeys.h"
#include "platform/DataStore.h"
#include "platform/StringOps.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "platform/MediaPlayer.h"

namespace qm {

namespace {

using namespace Qt::StringLiterals;

// The statements keep the stores' own SQL; every value is a bound parameter.
constexpr auto kSelectByKey = "select * from tablename where strkeyword = ?;"_L1;
// In the SQL text the escape character is one backslash. It applies to the escaped pattern that
// LikeContaining builds.
constexpr auto kSelectBaseForm = "select * from tablename where strwordrelation like ? escape '\\';"_L1;
constexpr auto kSelectTranslation = "select strchnsen from tablename where strkeyword = ?;"_L1;
constexpr auto kSelectNextSentence = "select strnextsen from tablename where strkeyword = ?;"_L1;
constexpr auto kSelectDefinition = "select detailtxt from  oxford7 where keyword = ?;"_L1;
constexpr auto kSelectAllKeys = "select strkeyword from tablename;"_L1;
constexpr auto kSelectSentencesLike =
    "select strkeyword,strsentence from tablename where strkeyword like ? escape '\\';"_L1;
constexpr auto kSelectSentenceByKey = "select strkeyword,strsentence from tablename where strkeyword = ?;"_L1;

constexpr int kSentenceScanRows = 100;    // rows looked at per store and key
constexpr int kSentencesPerStoreKey = 10;  // FindExampleSentences
constexpr int kCollectedBeforeStop = 19;   // CollectExampleSentences stops above this

const QString kSynonymLabel = QStringLiteral("同义词:");
const QString kAntonymLabel = QStringLiteral("反义词:");

// The first row of a one-key statement (the key bound as `keyBytes`), all
// columns as stored bytes; nullopt when the store, the statement or the row
// is missing.
std::optional<QList<QByteArray>> FirstRow(const QString& path, StoreOpen mode, QLatin1StringView sql,
                                          const QByteArray& keyBytes) {
  // Only the first matching row is read. A failed open, prepare or bind and a missing row all give
  // nullopt, so callers cannot tell them apart.
  DataStore store;
  if (!store.open(path, mode)) return std::nullopt;
  Statement statement = store.prepare(sql);
  if (!statement.isValid() || !statement.bindBytes(1, keyBytes) || !statement.step()) return std::nullopt;
  QList<QByteArray> row;
  // The cells are kept as raw bytes so that each caller chooses the decoding.
  for (int c = 0; c < statement.columnCount(); ++c) row.append(statement.columnBytes(c));
  return row;
}

// The text is escaped, then wrapped in '%'. So "a_b" matches any value that holds the literal
// "a_b" anywhere.
QString LikeContaining(const QString& text) { return u'%' + EscapeLikePattern(text) + u'%'; }

}  // namespace

// Any kind not listed gives empty text. ExtractImage then fails without opening a store.
QString ImageStorePath(const AppPaths& paths, int kind) {
  switch (kind) {
    case 1: return paths.pinYinPngStore;
    case 2: return paths.hanZiWeakGrayPngStore;
    case 6: return paths.pinYinBlackShowPngStore;
    case 11: return paths.hzOnePartFormGreenPngStore;
    case 12: return paths.hzEryPartFormPngStore;
    case 100: return paths.hzWeakBlackNoGridPngStore;
    case 101: return paths.hzGreenNoGridPngStore;
    case 102: return paths.hzBlueNoGridPngStore;
    case 103: return paths.hzRedNoGridPngStore;
    case 200: return paths.bookWeakBlackHanZiPngStore;
    case 201: return paths.bookWeakGrayHanZiPngStore;
    case 1000: return paths.swfStore;
    default: return QString();
  }
}

bool ExtractBlobToFile(const QString& storePath, const QString& key, int column, const QString& outputFile,
                       int bufferBytes) {
  // The statement with its key must fit the UTF-8 buffer it was always
  // converted into, terminator included; a longer key finds nothing.
  const QByteArray formatted = "select * from tablename where strkeyword = '" + BlobKeyBytes(key) + "';";
  // The prefix up to the opening quote is 44 bytes and the closing "';" adds 2, so with the
  // terminator the size is key + 47. The default of 4000 allows keys of up to 3953 bytes; the
  // small buffer of 200 allows up to 153. The formatted text is used only for this check; the real
  // query binds the key.
  if (formatted.size() + 1 > bufferBytes) return false;

  DataStore store;
  if (!store.open(storePath, StoreOpen::ReadOnly)) return false;
  Statement statement = store.prepare(kSelectByKey);
  if (!statement.isValid() || !statement.bindBytes(1, BlobKeyBytes(key))) return false;
  bool written = false;
  // `written` stays true after any successful write, even if a later row's write fails.
  while (statement.step()) {
    // Every row is written; a later one overwrites an earlier one.
    if (WriteWholeFile(outputFile, statement.columnBlob(column))) written = true;
  }
  return written;
}

// Each candidate is made from the trimmed word itself, not from an earlier candidate. For example,
// "Studies" gives "Studies", "studies", "Studie", "Studi", "Study". An empty word gives one empty
// attempt.
QStringList DefinitionAttempts(const QString& word) {
  const QString w = word.trimmed();
  QStringList attempts{w};
  auto add = [&attempts](const QString& candidate) {
    if (!candidate.isEmpty() && !attempts.contains(candidate)) attempts.append(candidate);
  };
  if (!w.isEmpty() && w.front() >= u'A' && w.front() <= u'Z') add(w.front().toLower() + w.mid(1));
  // The single-letter cut comes first, so "used" tries "use" before the "ed" rule's "us".
  // WriteDefinitionPage stops at the first key that works, so this order decides which article
  // wins.
  if (w.endsWith(u's') || w.endsWith(u'd')) add(w.chopped(1));
  if (w.endsWith(u"es"_s) || w.endsWith(u"ed"_s)) {
    add(w.chopped(2));
    if (w.endsWith(u"ies"_s)) add(w.chopped(3) + u'y');
  }
  if (w.endsWith(u"ing"_s)) {
    add(w.chopped(3));
    add(w.chopped(3) + u'e');
  }
  return attempts;
}

QByteArray DefinitionPageHtml(const QString& article) {
  QString text = RestoreApostrophes(article);
  ReplaceAll(text, u"\\n", u"<br>");
  if (text.startsWith(u"<br>"_s)) text.remove(0, 4);
  // Only the breaks are markup; whatever else the article holds is text.
  QStringList pieces = text.split(u"<br>"_s);
  // Splitting comes before escaping, so only the break markers stay markup. For example,
  // "\nword\nmeaning <b>" becomes "word<br>meaning &lt;b&gt;". A literal "<br>" in the article
  // also turns into a break.
  for (QString& piece : pieces) piece = piece.toHtmlEscaped();

  QString page;
  page += u"<html>\n<head>\n"_s;
  page += u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\n"_s;
  page += u"</head>\n"_s;
  page += u"<style type=\"text/css\">\tbody{padding: 2px;margin: 2px;}</style>\n"_s;
  page += u"<body style=\"font-size:14px\">\n"_s;
  page += pieces.join(u"<br>"_s);
  page += u"\n</body>\n</html>\n"_s;
  return page.toUtf8();
}

QString FlattenRelationText(const QString& relationText) {
  QString text = relationText;
  text.replace(u'\n', u' ');
  // Example: "同义词:a b\n反义词:c" becomes "同义词:a b 反义词:c" once line feeds are spaces. Each label then
  // gets a line feed put before it, and the one added at the very start is removed, giving "同义词:a
  // b \n反义词:c".
  for (QStringView label : {QStringView(kSynonymLabel), QStringView(kAntonymLabel)}) {
    const bool atStart = text.startsWith(label);
    ReplaceAll(text, label, u'\n' + label.toString());
    if (atStart) text.remove(0, 1);
  }
  return text;
}

QStringList PartsOfSpeech(const QString& meaning) {
  // A label stands at the start or after a separator: "n. 苹果；v. 走".
  static const QRegularExpression label(QStringLiteral("(?:^|[；;，,\\s（(])([a-z]{1,6})\\."));
  QStringList parts;
  auto it = label.globalMatch(meaning);
  // The separator before a label is part of the match, so a label glued to a Chinese character, as
  // in "苹果n.", is not found. Repeated labels are kept once, in first-seen order.
  while (it.hasNext()) {
    const QString part = it.next().captured(1) + u'.';
    if (!parts.contains(part)) parts.append(part);
  }
  return parts;
}

QStringList SentencesMatchingKeys(const QStringList& keys, const QStringList& sentences) {
  QStringList sentenceKeys;
  sentenceKeys.reserve(sentences.size());
  // Sentence keys are computed once and reused for every key.
  for (const QString& sentence : sentences) sentenceKeys.append(MakeSentenceKey(sentence));

  QStringList matched;
  const auto overlapsMatched = [&matched](const QString& sentence) {
    return std::any_of(matched.cbegin(), matched.cend(), [&sentence](const QString& taken) {
      // The overlap test compares the sentence texts, not their keys. An exact repeat of a
      // sentence already taken also counts as contained, so it appears once.
      return taken.contains(sentence) || sentence.contains(taken);
    });
  };
  for (const QString& key : keys) {
    if (key.trimmed().isEmpty()) continue;
    const QString wanted = MakeSentenceKey(key);
    for (qsizetype i = 0; i < sentences.size(); ++i) {
      if (!sentenceKeys[i].contains(wanted) || overlapsMatched(sentences[i])) continue;
      matched.append(sentences[i]);
    }
  }
  return matched;
}

Lexicon::Lexicon(CZAZedIzApp& app) : app_(app) {}

std::optional<QString> Lexicon::firstCell(const QString& storePath, const QString& key, int column) {
  const auto row = FirstRow(storePath, StoreOpen::ReadOnly, kSelectByKey, TextKeyBytes(key));
  if (!row) return std::nullopt;
  // A column past the row's end yields an empty cell, so the result is empty text rather than
  // nullopt.
  return Cp936Decode(row->value(column));
}

QString Lexicon::LookupMeaning(const QString& word) {
  return firstCell(app_.paths.engWordPhaseMeaning, MakeWordKey(word), 1).value_or(QString());
}

QString Lexicon::LookupDetailedMeaning(const QString& word) {
  return firstCell(app_.paths.detailWordMeaning, MakeWordKey(word), 1).value_or(QString());
}

Phonetics Lexicon::LookupPhonetics(const QString& word) {
  const auto row = FirstRow(app_.paths.engWordPron, StoreOpen::ReadOnly, kSelectByKey,
                            TextKeyBytes(MakeLowerWordKey(word)));
  if (!row) return {};
  // Column 1 fills american and column 2 fills british. A missing row gives both empty.
  return {Cp936Decode(row->value(1)), Cp936Decode(row->value(2))};
}

QString Lexicon::LookupRelations(const QString& word, int mode) {
  const QString text = firstCell(app_.paths.engWordRelation, MakeLowerWordKey(word), 1).value_or(QString());
  // Mode 0 leaves RelationLines and RelationValues untouched.
  if (mode == 0) return text;

  // A word without relations has no values: the lists must not keep those
  // of the word before (the example search takes them as the word's forms).
  relationLines_ = text.split(u'\n', Qt::SkipEmptyParts);
  relationValues_.clear();
  if (mode == 1) {
    for (const QString& line : relationLines_) {
      if (line.contains(u"同义词"_s) || line.contains(u"反义词"_s)) continue;
      const qsizetype colon = line.indexOf(u':');
      // Only the text after the first colon is kept, so "past:went" gives "went". A line without a
      // colon is kept whole.
      relationValues_.append((colon < 0 ? line : line.mid(colon + 1)).trimmed());
    }
  } else if (mode == 2 || mode == 3) {
    // Only the first line that starts with the label is used. RemoveAll removes every copy of the
    // label in that line. Any mode other than 1 to 3 refreshes the lines and leaves the values
    // empty.
    const QString& label = mode == 2 ? kSynonymLabel : kAntonymLabel;
    for (const QString& line : relationLines_) {
      if (!line.startsWith(label)) continue;
      QString values = line;
      RemoveAll(values, label);
      relationValues_.append(values.trimmed());
      break;
    }
  }
  return text;
}

QString Lexicon::FindBaseForm(const QString& form) {
  const QString key = form.toLower().trimmed();
  if (key.isEmpty()) return QString();  // ":" + "\n" alone would match every word
  // The pattern needs the form right after a colon and before a line feed. For "went" it is
  // "%:went\n%". So a form on the text's last line with no line feed after it is not found.
  const auto row = FirstRow(app_.paths.wordInfo, StoreOpen::ReadOnly, kSelectBaseForm,
                            TextKeyBytes(LikeContaining(u':' + key + u'\n')));
  if (!row) return QString();
  const QString relation = Cp936Decode(row->value(4));
  // Only the first matching row is examined. If that row names the form as the first synonym or
  // antonym, the result is empty even when another row has it as a real form.
  if (relation.contains(kSynonymLabel + key) || relation.contains(kAntonymLabel + key)) return QString();
  return Cp936Decode(row->value(0));
}

QString Lexicon::TranslateSentence(const QString& sentence) {
  // A media path shorter than two characters counts as no lesson medium.
  if (app_.currentMediaPath.size() < 2) {
    const auto row = FirstRow(app_.paths.engToChnTranslate, StoreOpen::ReadOnly, kSelectTranslation,
                              TextKeyBytes(MakeSentenceKey(sentence)));
    return row ? Cp936Decode(row->value(0)) : QString();
  }
  const qsizetype at = exampleSentences_.indexOf(sentence.trimmed());
  // The trimmed sentence must equal an entry exactly. If the translation list is shorter than the
  // sentence list, the result is empty text.
  return at >= 0 ? exampleTranslations_.value(at) : QString();
}

QString Lexicon::LookupNextSentence(const QString& sentence) {
  const auto row = FirstRow(app_.paths.dialogStore, StoreOpen::ReadOnly, kSelectNextSentence,
                            TextKeyBytes(MakeSentenceKey(sentence)));
  return row ? RestoreApostrophes(Cp936Decode(row->value(0))) : QString();
}

bool Lexicon::writeDefinition(const QString& key) {
  const auto row =
      FirstRow(app_.paths.engBaseDict, StoreOpen::ReadOnly, kSelectDefinition, TextKeyBytes(key));
  if (!row) return false;
  // Each success overwrites the same dictionary page file. False when the article is missing or
  // the file cannot be written.
  return WriteWholeFile(app_.paths.dictWordHtml, DefinitionPageHtml(Cp936Decode(row->value(0))));
}

bool Lexicon::LookupDefinition(const QString& word) { return writeDefinition(MakeDictionaryKey(word)); }

bool Lexicon::WriteDefinitionPage(const QString& word) {
  // A failed write also moves on to the next attempt. The first attempt that writes a page wins.
  for (const QString& attempt : DefinitionAttempts(word))
    if (LookupDefinition(attempt)) return true;
  return false;
}

bool Lexicon::playRecording(const QString& storePath, const QString& key, const QString& file,
                            MediaPlayer& player) {
  // Column 1 holds the recording. Each call overwrites the same file, so starting a new word
  // replaces the file of the last one.
  if (!ExtractBlobToFile(storePath, key, 1, file)) return false;
  player.Open(file);
  player.Play();
  player.SetVolume(app_.settings.wordVolume);
  return true;
}

bool Lexicon::PlayWordPronunciation(const QString& word, int accent, MediaPlayer& player) {
  const QString& store = accent == 1 ? app_.paths.usPronStore : app_.paths.ukPronStore;
  return playRecording(store, MakePronunciationKey(word), app_.paths.wordMp3, player);
}

bool Lexicon::HasRecordedPronunciation(const QString& word) {
  // The set is created before it is filled. If the store does not open, the empty set is kept, the
  // store is never opened again, and every later call returns false.
  if (!ukKeys_) {
    ukKeys_.emplace();
    DataStore store;
    if (store.open(app_.paths.ukPronStore, StoreOpen::ReadOnly)) {
      Statement statement = store.prepare(kSelectAllKeys);
      while (statement.step()) ukKeys_->insert(QString::fromUtf8(statement.columnBytes(0)));
    }
  }
  return ukKeys_->contains(MakePronunciationKey(word));
}

bool Lexicon::PlayLetterSound(const QString& letter, MediaPlayer& player) {
  // The letter is only trimmed and passed as the key, with no key helper.
  return playRecording(app_.paths.alphabetStore, letter.trimmed(), app_.paths.alphabetMp3, player);
}

bool Lexicon::ExtractWordPicture(const QString& word, const QString& outputFile) {
  // The old file is deleted first, so a failed extraction never leaves the previous picture
  // behind. The small buffer limits the key to 153 bytes.
  QFile::remove(outputFile);
  return ExtractBlobToFile(app_.paths.engWordPngStore, word.trimmed(), 1, outputFile, kSmallBlobStatementBuffer);
}

bool Lexicon::ExtractImage(const QString& key, const QString& outputFile, int kind) {
  QFile::remove(outputFile);
  const QString storePath = ImageStorePath(app_.paths, kind);
  if (storePath.isEmpty()) return false;
  return ExtractBlobToFile(storePath, key.trimmed(), 1, outputFile);
}

// The keys are the word plus the values of the last LookupRelations call in modes 1 to 3.
// ExampleStorePaths and MatchedSentences are only appended to, so earlier contents stay until
// ClearExampleLists. The two lists grow together, so position n of each describes the same
// sentence.
void Lexicon::FindExampleSentences(const QString& word) {
  QStringList keys;
  if (!word.trimmed().isEmpty()) keys.append(MakeSentenceKey(word));
  for (const QString& form : relationValues_)
    if (!form.trimmed().isEmpty()) keys.append(MakeSentenceKey(form));
  if (keys.isEmpty()) return;

  // The same strkeyword found in a later store or under a later key is skipped, so the first store
  // that has a sentence wins.
  QSet<QByteArray> taken;  // strkeyword of every sentence taken in this call
  for (const QString& storePath : app_.lists.sentenceStorePaths) {
    DataStore store;
    if (!store.open(storePath, StoreOpen::ReadOnly)) continue;
    Statement statement = store.prepare(kSelectSentencesLike);
    if (!statement.isValid()) continue;
    for (const QString& key : keys) {
      statement.reset();
      // If a bind fails, the remaining keys of this store are skipped and the next store is tried.
      if (!statement.bindBytes(1, TextKeyBytes(LikeContaining(key)))) break;
      int looked = 0;
      int takenHere = 0;
      // Rows skipped as already taken still use up the limit of 100. With 3 stores and 2 keys, at
      // most 60 sentences are taken.
      while (looked < kSentenceScanRows && statement.step()) {
        ++looked;
        const QByteArray rowKey = statement.columnBytes(0);
        if (taken.contains(rowKey)) continue;
        taken.insert(rowKey);
        exampleStorePaths_.append(storePath);
        matchedSentences_.append(RestoreSentenceApostrophes(statement.columnText(1)));
        if (++takenHere >= kSentencesPerStoreKey) break;
      }
    }
  }
}

void Lexicon::CollectExampleSentences(const QString& word) {
  exampleStorePaths_.clear();
  exampleSentences_.clear();
  exampleTranslations_.clear();
  // MatchedSentences is not emptied here.
  if (word.trimmed().isEmpty()) return;
  const QByteArray pattern = TextKeyBytes(LikeContaining(MakeSentenceKey(word)));

  QStringList takenKeys;
  auto overlapsTaken = [&takenKeys](const QString& key) {
    for (const QString& taken : takenKeys)
      if (taken.contains(key) || key.contains(taken)) return true;
    return false;
  };
  for (const QString& storePath : app_.lists.sentenceStorePaths) {
    DataStore store;
    if (!store.open(storePath, StoreOpen::ReadOnly)) continue;
    // The search reads only key and sentence (an index on the two serves it
    // without touching the recordings); the translation at position 2 is
    // read for the rows taken.
    Statement search = store.prepare(kSelectSentencesLike);
    Statement row = store.prepare(kSelectByKey);
    if (!search.isValid() || !row.isValid() || !search.bindBytes(1, pattern)) continue;
    int looked = 0;
    while (looked < kSentenceScanRows && search.step()) {
      ++looked;
      const QByteArray keyBytes = search.columnBytes(0);
      const QString key = Cp936Decode(keyBytes);
      // The test is containment in either direction, so a key that contains or is contained in an
      // earlier taken key is skipped. Skipped rows still count toward the 100.
      if (overlapsTaken(key)) continue;
      row.reset();
      // A row that cannot be re-read gives an empty translation, and the sentence is still taken.
      const QString translation = row.bindBytes(1, keyBytes) && row.step() ? row.columnText(2) : QString();
      takenKeys.append(key);
      exampleStorePaths_.append(storePath);
      exampleSentences_.append(RestoreApostrophes(search.columnText(1)));
      exampleTranslations_.append(translation);
      // The check comes after the append, so the list holds 20 sentences when this store's scan
      // stops.
      if (exampleSentences_.size() > kCollectedBeforeStop) break;
    }
  }
}

void Lexicon::CollectLessonSentences() {
  const PlayScript& script = app_.playScript;
  exampleStorePaths_.clear();
  exampleSentences_.clear();
  exampleTranslations_.clear();
  matchedSentences_.clear();
  exampleSentenceIndex_ = 0;
  // With the store paths emptied, ExtractSentenceAudio always fails while lesson lines are loaded.
  exampleSentences_.reserve(script.count());
  exampleTranslations_.reserve(script.count());
  for (int i = 0; i < script.count(); ++i) {
    exampleSentences_.append(script.fgnText(i).trimmed());
    exampleTranslations_.append(script.chnText(i).trimmed());
  }
}

const QStringList& Lexicon::MatchExampleSentences(const QStringList& keys) {
  matchedSentences_ = SentencesMatchingKeys(keys, exampleSentences_);
  // The reference stays valid until the next call that changes MatchedSentences.
  return matchedSentences_;
}

void Lexicon::FilterSentencesForWord(const QString& word) {
  matchedSentences_.clear();
  const QString wordKey = MakeSentenceKey(word);
  for (const QString& sentence : exampleSentences_) {
    const QString trimmed = sentence.trimmed();
    // Entries are trimmed before testing and before they are stored. The result replaces
    // MatchedSentences and ignores ExampleStorePaths.
    if (MakeSentenceKey(trimmed).contains(wordKey) && IsSentence(trimmed, 4)) matchedSentences_.append(trimmed);
  }
}

bool Lexicon::ExtractSentenceAudio(const QString& outputFile) {
  const int at = exampleSentenceIndex_;
  // The cursor must be a valid position in both the store paths and MatchedSentences. The entries
  // at the same position come from the same FindExampleSentences step.
  if (at < 0 || at >= exampleStorePaths_.size() || at >= matchedSentences_.size()) return false;
  return ExtractBlobToFile(exampleStorePaths_[at], MakeSentenceKey(matchedSentences_[at]), 3, outputFile);
}

bool Lexicon::PlaySentenceAudio(const QString& sentence, MediaPlayer& player) {
  const QString key = MakeSentenceKey(sentence);
  QString source;  // the last store that has the sentence
  for (const QString& storePath : app_.lists.sentenceStorePaths)
    if (FirstRow(storePath, StoreOpen::ReadOnly, kSelectSentenceByKey, TextKeyBytes(key))) source = storePath;

  bool played = false;
  if (!source.isEmpty() && ExtractBlobToFile(source, key, 3, app_.paths.sentenceMp3)) {
    player.Open(app_.paths.sentenceMp3);
    player.Play();
    played = true;
  }

  const int at = exampleSentenceIndex_;
  // The subtitle text comes from MatchedSentences at the cursor, not from `sentence`, and it is
  // set even when nothing was played. Any language setting other than the three shown sets no
  // text.
  if (app_.settings.desktopSubtitlesOn != 0 && at >= 0 && at < matchedSentences_.size()) {
    const QString english = matchedSentences_[at];
    const QString& languages = app_.settings.desktopSubtitleLanguages;
    if (languages == u"EngChn"_s)
      app_.channel.SetDesktopText(english + u'\n' + TranslateSentence(english) + u"\n\n"_s);
    else if (languages == u"Eng"_s)
      app_.channel.SetDesktopText(english + u"\n\n"_s);
    else if (languages == u"Chn"_s)
      app_.channel.SetDesktopText(TranslateSentence(english) + u"\n\n"_s);
  }
  return played;
}

void Lexicon::ClearExampleLists() {
  exampleStorePaths_.clear();
  exampleSentences_.clear();
  exampleTranslations_.clear();
  matchedSentences_.clear();
  exampleSentenceIndex_ = 0;
}

void Lexicon::loadEnglishExplanations() {
  // The flag is set before reading, so the file is read at most once even when it yields no lines.
  explanationsLoaded_ = true;
  for (const QString& line : ReadTextLines(app_.paths.wordEngExplanation)) {
    const QString trimmed = line.trimmed();
    const qsizetype colon = trimmed.indexOf(u':');
    // The first line for each head wins. Lines without a colon are still kept for the full scan.
    if (colon >= 0 && !explanationFirstLine_.contains(trimmed.left(colon)))
      explanationFirstLine_.insert(trimmed.left(colon), explanationLines_.size());
    explanationLines_.append(trimmed);
  }
}

QString Lexicon::LookupEnglishExplanation(const QString& word) {
  if (!explanationsLoaded_) loadEnglishExplanations();
  if (word.isEmpty()) return QString();
  const QString label = word + u':';
  auto explanationOf = [&label](QString line) { return RemoveAll(line, label).trimmed(); };
  // A word holding a colon cannot be an index key, because keys end at the first colon, so every
  // line is scanned instead. explanationOf removes every copy of "word:" from the line, not only
  // the leading one.
  if (!word.contains(u':')) {
    // A line begins with "word:" exactly when its text before the first colon is the word.
    const auto found = explanationFirstLine_.constFind(word);
    return found == explanationFirstLine_.cend() ? QString() : explanationOf(explanationLines_[*found]);
  }
  for (const QString& line : explanationLines_)
    if (line.startsWith(label)) return explanationOf(line);
  return QString();
}

void Lexicon::loadPhonemeDictionary() {
  phonemesLoaded_ = true;
  for (const QString& line : ReadTextLines(app_.paths.wordDict)) {
    const qsizetype space = line.indexOf(u' ', 1);
    // The search for the space starts at the line's second character, so a leading space does not
    // end the head. For example, "abc x y" gives head "abc".
    if (space < 1) continue;  // only lines with a space after their first character
    const QString head = line.left(space);
    if (!phonemeFirstLine_.contains(head)) phonemeFirstLine_.insert(head, phonemeLines_.size());
    phonemeLines_.append(line);
  }
}

QString Lexicon::LookupPhonemes(const QString& word) {
  if (!phonemesLoaded_) loadPhonemeDictionary();
  // An empty word never matches, because every head is at least one character long.
  const QString head = word.trimmed().toLower();
  const QString prefix = head + u' ';
  // The phonemes are the trimmed text after the line's first space.
  auto phonemesOf = [](const QString& line) { return line.mid(line.indexOf(u' ') + 1).trimmed(); };
  if (!head.contains(u' ')) {
    // A line begins with "word " exactly when its text before the first space is the word.
    const auto found = phonemeFirstLine_.constFind(head);
    return found == phonemeFirstLine_.cend() ? QString() : phonemesOf(phonemeLines_[*found]);
  }
  for (const QString& line : phonemeLines_)
    if (line.startsWith(prefix)) return phonemesOf(line);
  return QString();
}

bool Lexicon::IsSentencePattern(const QString& text) const {
  // The text is trimmed and lowered before the exact lookup, so list entries that are not lower
  // case never match.
  return app_.lists.sentencePatterns.contains(text.trimmed().toLower());
}

QString Lexicon::BuildWordInfoText(const QString& word) {
  QString text = app_.lists.frenchPrefix + word + u':' + LookupMeaning(word) + u'\n';
  const Phonetics phonetics = LookupPhonetics(word);
  if (!phonetics.american.isEmpty()) {
    // Both transcriptions share one line: "美:[a]    英:[b]\n". With only the American one, the line
    // ends after its four spaces.
    text += u"美:["_s + phonetics.american + u"]    "_s;
    if (phonetics.british.isEmpty()) text += u'\n';
  }
  if (!phonetics.british.isEmpty()) text += u"英:["_s + phonetics.british + u"]\n"_s;
  // Mode 0 is used so that building this text leaves RelationLines and RelationValues unchanged.
  const QString relations = LookupRelations(word, 0);
  if (!relations.isEmpty()) text += FlattenRelationText(relations) + u'\n';
  // The detailed line is always written, even when the lookup is empty.
  text += u"详细解释:"_s + LookupDetailedMeaning(word) + u'\n';
  return text;
}

}  // namespace qm
