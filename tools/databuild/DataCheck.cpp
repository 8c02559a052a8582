/*
 * Checks a built program folder and reports failures and summary lines through a DataCheckResult.
 * Checker::run first checks every store: existence, table, columns, look-up index, key form, text
 * encoding, blob type and per-store row rules. It then checks the plain-text lists and the
 * recogniser's model folder, and finally measures the core word list through a Lexicon. checkStore
 * fills keysOf_ with each store's keys, and checkCoverage reads the pronunciation keys from it, so
 * stores must be checked before coverage. Repeated problems of one kind in one store or list are
 * capped at kReportedProblems, with the rest reported as a count.
 */
#include "DataCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <functional>

#include "LexiconStoresStep.h"
#include "SenseExclusions.h"
#include "StoreWriter.h"
#include "app/CZAZedIzApp.h"
#include "lexicon/Lexicon.h"
#include "lexicon/LexiconKeys.h"
#include "platform/DataStore.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"

namespace qm::databuild {

namespace {

// For example, 8 duplicate keys in one store give 5 listed failures followed by "key twice: 3
// more".
constexpr int kReportedProblems = 5;  // per store and check, the rest are counted

// Each rule except Sentence holds when the key is unchanged by the matching Make*Key function,
// that is, when it is already in normalised form.
enum class KeyRule {
  Word,           // lower-case, trimmed, apostrophe as "*"
  LowerWord,      // lower-case, trimmed, apostrophe kept
  Dictionary,     // trimmed, apostrophe as "*", case kept
  Pronunciation,  // apostrophe as "*", UTF-8
  Trimmed,        // trimmed, UTF-8
  Sentence,       // the sentence key of the row's sentence (or its shape)
};

// Describes one store for checkStore. Column positions are 0-based, and all column names are
// compared in lower case.
struct StoreCheck {
  QString relative;          // under the program folder
  const char* table;
  QStringList namedColumns;  // column names the program reads by name (or at their position, below)
  QList<QPair<int, QString>> positions;  // position → name the program needs there ("" for any)
  int minimumColumns;
  KeyRule keyRule;
  QList<int> textColumns;    // checked as code-page text
  int blobColumn = -1;       // checked as a recording or picture
  QStringList indexColumns;  // the look-up index
  bool apostropheInKey = false;
  // Returns an empty string when the row is fine, otherwise the kind of problem; the row's key is
  // quoted with it.
  std::function<QString(const QList<QByteArray>& row)> rowRule;  // further row checks
};

bool IsPhoneticSymbol(char32_t c) {
  // These are the characters that StoredTextProblem lets through even though their code-page form
  // takes four bytes.
  return c == 0x00E6 || c == 0x00F0 || c == 0x014B || (c >= 0x0250 && c <= 0x02FF) || (c >= 0x0300 && c <= 0x036F) ||
         (c >= 0x1D00 && c <= 0x1DBF);
}

bool HasCjk(const QString& text) {
  // Scans UTF-16 units in the main CJK ideograph block, U+4E00 to U+9FFF; characters outside that
  // block do not count.
  for (QChar c : text)
    if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
  return false;
}

// How common the characters of a text are: 2 for each GB2312 level-1
// character, 1 for each level-2 one.
int Commonness(const QString& text) {
  int score = 0;
  for (QChar c : text) {
    const QByteArray code = Cp936Encode(QString(c));
    // Single-byte codes, and two-byte codes whose trail byte is below A1 (outside the GB2312
    // area), score 0. Two level-1 characters score 4; one level-1 and one level-2 character score
    // 3.
    if (code.size() != 2 || static_cast<unsigned char>(code[1]) < 0xA1) continue;
    const int lead = static_cast<unsigned char>(code[0]);
    score += lead >= 0xB0 && lead <= 0xD7 ? 2 : (lead >= 0xD8 && lead <= 0xF7 ? 1 : 0);
  }
  return score;
}

QString Percent(int part, int whole) {
  // Returns a dash when whole is 0, so an empty list never divides by zero. For example, 3 of 8
  // gives "37.5 %".
  return whole == 0 ? QStringLiteral("  -  ") : QString::number(100.0 * part / whole, 'f', 1) + QStringLiteral(" %");
}

QString Quote(const QByteArray& bytes) {
  // At most 60 bytes are decoded, and line feeds are shown as "\n" so each failure stays on one
  // line. An ellipsis marks a cut value.
  QString text = Cp936Decode(bytes.left(60));
  text.replace(u'\n', QStringLiteral("\\n"));
  return u'"' + text + (bytes.size() > 60 ? QStringLiteral("…\"") : QStringLiteral("\""));
}

// sentenceAt: the position of the row's English sentence, or -1.
bool KeyFollowsRule(const QString& key, KeyRule rule, const QList<QByteArray>& row, int sentenceAt) {
  switch (rule) {
    case KeyRule::Word: return key == MakeWordKey(key) && !key.isEmpty();
    case KeyRule::LowerWord: return key == MakeLowerWordKey(key) && !key.isEmpty() && !key.contains(u'*');
    case KeyRule::Dictionary: return key == MakeDictionaryKey(key) && !key.isEmpty();
    case KeyRule::Pronunciation: return key == MakePronunciationKey(key) && !key.isEmpty();
    case KeyRule::Trimmed: return key == key.trimmed() && !key.isEmpty();
    // When the row has a non-empty sentence, the key must equal MakeSentenceKey of it, with
    // apostrophes restored. Every key must then also have the shape: longer than 2, "_" at both
    // ends, lower case, no space and no "__". For example, "_a_" passes, while "__" and "_a__b_"
    // fail.
    case KeyRule::Sentence: {
      if (sentenceAt >= 0 && sentenceAt < row.size() && !row[sentenceAt].isNull()) {
        const QString sentence = RestoreSentenceApostrophes(Cp936Decode(row[sentenceAt]));
        if (!sentence.isEmpty() && MakeSentenceKey(sentence) != key) return false;
      }
      return key.size() > 2 && key.startsWith(u'_') && key.endsWith(u'_') && !key.contains(u' ') &&
             key == key.toLower() && !key.contains(QStringLiteral("__"));
    }
  }
  // A value outside the enum counts as not normalised.
  return false;
}

bool LooksLikeMp3(const QByteArray& b) {
  // Accepts a leading ID3 tag, or an MPEG frame sync: a byte FF followed by a byte with its top
  // three bits set.
  return b.startsWith("ID3") || (b.size() > 2 && static_cast<unsigned char>(b[0]) == 0xFF &&
                                 (static_cast<unsigned char>(b[1]) & 0xE0) == 0xE0);
}

// Checks only the leading signature bytes of PNG, JPEG and GIF.
bool LooksLikePicture(const QByteArray& b) {
  return b.startsWith("\x89PNG") || b.startsWith("\xFF\xD8") || b.startsWith("GIF8");
}

// Holds references to the caller's options and result, so it must not outlive them. It is used
// once through run.
class Checker {
 public:
  Checker(const DataCheckOptions& options, DataCheckResult& result)
      : options_(options), result_(result), paths_(AppPaths::Build(options.programFolder, QString())) {}

  void run();

 private:
  void fail(const QString& what) { result_.failures.append(what); }
  void note(const QString& line) { result_.report.append(line); }

  // When required is false, a missing store is only counted and not failed.
  void checkStore(const StoreCheck& check, bool required);
  bool checkIndex(DataStore& store, const StoreCheck& check);
  void checkLists();
  void checkCoverage();
  // The English senses a core word shows: the detail lines, the dictionary
  // article's English senses and the English explanation.
  QStringList shownSenses(const QString& word, Lexicon& lexicon);
  void reviewSample(const QStringList& words, Lexicon& lexicon);
  void checkExcludedSenses(const QStringList& words, const QStringList& phrases, Lexicon& lexicon);

  const DataCheckOptions& options_;
  DataCheckResult& result_;
  AppPaths paths_;
  QStringList counts_;
  QHash<QString, QSet<QByteArray>> keysOf_;  // store relative path → key bytes
};

// The checks run in order. A store that is missing, cannot be opened or lacks its table stops
// here. Column faults also stop before rows are read, so the later column positions are known to
// exist.
void Checker::checkStore(const StoreCheck& check, bool required) {
  const QString path = paths_.programFolder + check.relative;
  if (!QFileInfo::exists(path)) {
    if (required) fail(check.relative + QStringLiteral(": missing"));
    counts_.append(QStringLiteral("%1\tmissing").arg(check.relative));
    return;
  }
  DataStore store;
  if (!store.open(path, StoreOpen::ReadOnly)) {
    fail(check.relative + QStringLiteral(": not a store (") + store.lastError() + u')');
    return;
  }
  const auto info = store.queryTable(QStringLiteral("pragma table_info(%1);").arg(QLatin1String(check.table)));
  if (!info || info->rows.isEmpty()) {
    fail(check.relative + QStringLiteral(": no table ") + QLatin1String(check.table));
    return;
  }
  QStringList columns;
  for (const auto& row : info->rows) columns.append(QString::fromUtf8(row.value(1)).toLower());
  bool columnsOk = columns.size() >= check.minimumColumns;
  if (!columnsOk)
    fail(QStringLiteral("%1: %2 columns, at least %3 needed").arg(check.relative).arg(columns.size()).arg(check.minimumColumns));
  for (const QString& name : check.namedColumns) {
    if (!columns.contains(name)) {
      fail(QStringLiteral("%1: no column %2").arg(check.relative, name));
      columnsOk = false;
    }
  }
  for (const auto& [position, name] : check.positions) {
    // An empty expected name only requires that the position exists.
    if (position >= columns.size() || (!name.isEmpty() && columns[position] != name)) {
      fail(QStringLiteral("%1: column %2 is not %3").arg(check.relative).arg(position).arg(name));
      columnsOk = false;
    }
  }
  if (!columnsOk) return;
  // A missing index is already recorded as a failure, and the rows are still checked.
  checkIndex(store, check);

  // The key is the first named column, or "strkeyword" when a check names none.
  const QString keyColumn = check.namedColumns.value(0, QStringLiteral("strkeyword"));
  Statement rows = store.prepare(QStringLiteral("select * from %1;").arg(QLatin1String(check.table)));
  QSet<QByteArray> keys;
  int count = 0;
  int blobs = 0;
  QHash<QString, int> problems;  // kind → count
  auto problem = [&](const QString& kind, const QString& detail) {
    if (++problems[kind] <= kReportedProblems) fail(QStringLiteral("%1: %2: %3").arg(check.relative, kind, detail));
  };
  const int keyAt = static_cast<int>(columns.indexOf(keyColumn));
  // This is -1 for stores without a sentence column, and then KeyFollowsRule checks only the key's
  // shape.
  const int sentenceAt = static_cast<int>(columns.indexOf(QStringLiteral("strsentence")));
  while (rows.step()) {
    ++count;
    QList<QByteArray> row;
    for (int c = 0; c < rows.columnCount(); ++c) row.append(c == check.blobColumn ? rows.columnBlob(c) : rows.columnBytes(c));
    const QByteArray keyBytes = row.value(keyAt);
    // Duplicates are found on the raw bytes, before any decoding.
    if (keys.contains(keyBytes)) problem(QStringLiteral("key twice"), Quote(keyBytes));
    keys.insert(keyBytes);
    // Pronunciation and trimmed stores hold UTF-8 keys; the others hold code-page keys. fromUtf8
    // replaces invalid sequences, so a failed round trip marks bytes that are not UTF-8.
    const bool utf8Key = check.keyRule == KeyRule::Pronunciation || check.keyRule == KeyRule::Trimmed;
    const QString key = utf8Key ? QString::fromUtf8(keyBytes) : Cp936Decode(keyBytes);
    if (utf8Key && key.toUtf8() != keyBytes) problem(QStringLiteral("key not UTF-8"), Quote(keyBytes));
    if (!KeyFollowsRule(key, check.keyRule, row, sentenceAt)) problem(QStringLiteral("key not normalised"), Quote(keyBytes));
    for (int c : check.textColumns) {
      if (c >= row.size() || row[c].isNull()) continue;
      const QString why = StoredTextProblem(row[c]);
      if (!why.isEmpty()) problem(QStringLiteral("text of column %1").arg(c), why + u' ' + Quote(row[c]));
      // An apostrophe may be stored only in the key column of a store marked apostropheInKey; any
      // other text column holding one is a problem.
      const bool keyMayHoldApostrophe = c == keyAt && check.apostropheInKey;
      if (!keyMayHoldApostrophe && row[c].contains('\''))
        problem(QStringLiteral("apostrophe stored"), Quote(row[c]));
    }
    if (check.blobColumn >= 0 && check.blobColumn < row.size() && !row[check.blobColumn].isEmpty()) {
      ++blobs;
      const QByteArray& blob = row[check.blobColumn];
      // The kind of blob is chosen by path. For example, "AppData/Media/Pron/US.data" must hold
      // MP3 data, while "AppData/Common/EngWordPng.data" must hold pictures.
      const bool mp3 = check.relative.contains(QStringLiteral("Pron/")) || check.relative.contains(QStringLiteral("Sentence/")) ||
                       check.relative.contains(QStringLiteral("Alphabet"));
      if (mp3 ? !LooksLikeMp3(blob) : !LooksLikePicture(blob))
        problem(mp3 ? QStringLiteral("recording is not MP3") : QStringLiteral("picture is not PNG/JPEG/GIF"), Quote(keyBytes));
    }
    if (check.rowRule) {
      const QString why = check.rowRule(row);
      if (!why.isEmpty()) problem(why, Quote(keyBytes));
    }
  }
  if (rows.failed()) fail(check.relative + QStringLiteral(": rows cannot be read: ") + store.lastError());
  for (auto it = problems.cbegin(); it != problems.cend(); ++it)
    if (it.value() > kReportedProblems)
      fail(QStringLiteral("%1: %2: %3 more").arg(check.relative, it.key()).arg(it.value() - kReportedProblems));
  if (count == 0) fail(check.relative + QStringLiteral(": no rows"));
  // The keys are kept even when the store had problems, because coverage only asks whether a key
  // is present.
  keysOf_.insert(check.relative, keys);
  QString line = QStringLiteral("%1\t%2 rows").arg(check.relative).arg(count);
  // The blob sits at column 1 in the recording and picture stores, labelled "data", and at column
  // 3 in sentence stores, labelled "recordings".
  if (check.blobColumn >= 0) line += QStringLiteral(", %1 with %2").arg(blobs).arg(check.blobColumn == 1 ? QStringLiteral("data") : QStringLiteral("recordings"));
  counts_.append(line + QStringLiteral(", %1 KB").arg(QFileInfo(path).size() / 1024));
}

// Accepts an index whose leading columns are exactly indexColumns, if it is unique or covers more
// than one column. So the sentence stores' (strkeyword, strsentence) index may repeat keys, while
// a one-column index must be unique. For example, a non-unique index on strkeyword alone fails.
bool Checker::checkIndex(DataStore& store, const StoreCheck& check) {
  if (check.indexColumns.isEmpty()) return true;
  const auto indexes = store.queryTable(QStringLiteral("pragma index_list(%1);").arg(QLatin1String(check.table)));
  if (indexes) {
    for (const auto& index : indexes->rows) {
      const QString name = QString::fromUtf8(index.value(1));
      const auto columns = store.queryTable(QStringLiteral("pragma index_info(\"%1\");").arg(name));
      if (!columns) continue;
      QStringList names;
      for (const auto& c : columns->rows) names.append(QString::fromUtf8(c.value(2)).toLower());
      const bool unique = index.value(2) == "1";
      if (names.mid(0, check.indexColumns.size()) == check.indexColumns && (unique || check.indexColumns.size() > 1))
        return true;
    }
  }
  fail(QStringLiteral("%1: no index on (%2)").arg(check.relative, check.indexColumns.join(QStringLiteral(", "))));
  return false;
}

void Checker::checkLists() {
  struct ListCheck {
    QString path;
    QString name;
    bool required;
    std::function<QString(const QString& line, int index)> lineRule;
    int minimumLines;
  };
  // Holds the 39 recogniser phones plus SIL, the set the pronouncing lists are checked against.
  const QSet<QString> phones = [] {
    QSet<QString> set;
    for (const char* p : {"AA", "AE", "AH", "AO", "AW", "AY", "B",  "CH", "D",  "DH", "EH", "ER", "EY",
                          "F",  "G",  "HH", "IH", "IY", "JH", "K",  "L",  "M",  "N",  "NG", "OW", "OY",
                          "P",  "R",  "S",  "SH", "T",  "TH", "UH", "UW", "V",  "W",  "Y",  "Z",  "ZH", "SIL"})
      set.insert(QString::fromLatin1(p));
    return set;
  }();
  // Each entry gives the file, its name in reports, whether it must exist, an optional rule per
  // decoded line, and a minimum count of non-empty lines.
  const QList<ListCheck> lists = {
      {paths_.commonHanZiList, QStringLiteral("AppData/Common/CommonHanZi.data"), true,
       [](const QString& line, int) { return line.size() == 1 && HasCjk(line) ? QString() : QStringLiteral("not one character"); },
       3000},
      {paths_.frenchList, QStringLiteral("AppData/Common/French.data"), true, {}, 1},
      {paths_.sentencePatternList, QStringLiteral("AppData/Common/SentencePartten.data"), true,
       [](const QString& line, int) {
         return line == line.trimmed().toLower() && !line.isEmpty() ? QString() : QStringLiteral("not trimmed lower-case");
       },
       1},
      {paths_.wordEngExplanation, QStringLiteral("AppData/Common/WordEngExplanation.data"), true,
       [](const QString& line, int) {
         const qsizetype colon = line.indexOf(u':');
         return colon > 0 && !line.mid(colon + 1).trimmed().isEmpty() ? QString() : QStringLiteral("not word:explanation");
       },
       1},
      {paths_.wordDict, QStringLiteral("AppData/Common/word.dict"), true,
       [&phones](const QString& line, int) {
         // The word (a phrase has spaces too), then its phones.
         if (line.indexOf(u' ', 1) < 1) return QStringLiteral("no space after the word");
         const QStringList tokens = line.split(u' ', Qt::SkipEmptyParts);
         qsizetype firstPhone = tokens.size();
         while (firstPhone > 1 && phones.contains(tokens[firstPhone - 1])) --firstPhone;
         if (firstPhone == tokens.size()) return QStringLiteral("no phones");
         for (qsizetype i = 0; i < firstPhone; ++i)
           if (tokens[i] != tokens[i].toLower()) return QStringLiteral("word not in lower case");
         return QString();
       },
       1},
      {paths_.phonemesDictFile, QStringLiteral("AppData/Tools/PhonemesDictFile.data"), true,
       [&phones](const QString& line, int) {
         const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
         // Each line must read as a lower-case phone followed by the same phone in upper case, for
         // example "aa AA".
         return parts.size() == 2 && parts[0] == parts[1].toLower() && phones.contains(parts[1]) ? QString()
                                                                                                 : QStringLiteral("not \"phone PHONE\"");
       },
       40},
      {paths_.similarEngWords, QStringLiteral("AppData/Common/SimilarEngWords.data"), true,
       [](const QString& line, int index) {
         if (line.trimmed().isEmpty()) return QStringLiteral("empty line");
         // Lines at even 0-based indexes hold a word and must have no comma; the odd lines after
         // them may. This pairing is why the count is checked to be even below.
         return index % 2 == 0 && line.contains(u',') ? QStringLiteral("a word line holds a comma") : QString();
       },
       2},
      {paths_.usYinBiaoAsrFile, QStringLiteral("AppData/Common/USYinBiaoAsr.data"), true,
       [&phones](const QString& line, int) {
         // Only the first space-separated field of each line is checked, and it must be a phone.
         return phones.contains(line.section(u' ', 0, 0)) ? QString() : QStringLiteral("not a phone line");
       },
       39},
      {paths_.tvfpFile, QStringLiteral("AppData/Common/TVFP.data"), false, {}, 0},
  };
  for (const ListCheck& list : lists) {
    QFile file(list.path);
    if (!file.open(QIODevice::ReadOnly)) {
      if (list.required) fail(list.name + QStringLiteral(": missing"));
      counts_.append(list.name + QStringLiteral("\tmissing") + (list.required ? QString() : QStringLiteral(" (optional)")));
      continue;
    }
    const QList<QByteArray> lines = SplitByteLines(file.readAll());
    int problems = 0;
    int index = 0;
    int counted = 0;
    for (const QByteArray& bytes : lines) {
      const QString why = StoredTextProblem(bytes);
      const QString line = Cp936Decode(bytes);
      QString lineWhy = why;
      // An encoding problem takes precedence over the line rule. An empty last line, the one left
      // after a final line break, is not put to the rule.
      if (lineWhy.isEmpty() && list.lineRule && !(line.isEmpty() && index == lines.size() - 1))
        lineWhy = list.lineRule(line, index);
      if (!lineWhy.isEmpty() && ++problems <= kReportedProblems)
        fail(QStringLiteral("%1: line %2: %3 %4").arg(list.name).arg(index + 1).arg(lineWhy, Quote(bytes)));
      // Only non-empty lines count toward the minimum and the even-count check.
      if (!line.isEmpty()) ++counted;
      ++index;
    }
    if (problems > kReportedProblems) fail(QStringLiteral("%1: %2 more lines").arg(list.name).arg(problems - kReportedProblems));
    if (list.name.endsWith(QStringLiteral("SimilarEngWords.data")) && counted % 2 != 0)
      fail(list.name + QStringLiteral(": an odd number of lines"));
    // French.data is exempt from the line minimum. It only needs at least one line, even if that
    // line is empty.
    if (counted < list.minimumLines && list.name != QStringLiteral("AppData/Common/French.data"))
      fail(QStringLiteral("%1: %2 lines, at least %3 expected").arg(list.name).arg(counted).arg(list.minimumLines));
    if (list.name == QStringLiteral("AppData/Common/French.data") && lines.isEmpty())
      fail(list.name + QStringLiteral(": no first line"));
    counts_.append(QStringLiteral("%1\t%2 lines, %3 KB").arg(list.name).arg(counted).arg(file.size() / 1024));
  }
  // The recogniser's model folder.
  const QDir model(paths_.modelFolder);
  QStringList missing;
  // These files must all exist in the recogniser's model folder; their absence fails the check.
  for (const char* name : {"mdef", "means", "variances", "transition_matrices", "feat.params"})
    if (!model.exists(QString::fromLatin1(name))) missing.append(QString::fromLatin1(name));
  if (!missing.isEmpty()) fail(QStringLiteral("AppData/Tools/model: missing ") + missing.join(QStringLiteral(", ")));
  counts_.append(QStringLiteral("AppData/Tools/model\t%1").arg(missing.isEmpty() ? QStringLiteral("complete") : QStringLiteral("incomplete")));
}

void Checker::checkCoverage() {
  // Each line of the core list reads "kind<TAB>value". Unknown kinds are skipped. An explicit
  // goals option overrides the profile; otherwise only the "full" profile checks goals.
  const QString listPath = options_.coreList.isEmpty() ? CoreListPath(options_.programFolder) : options_.coreList;
  QFile list(listPath);
  if (!list.open(QIODevice::ReadOnly)) {
    fail(QStringLiteral("no core list: ") + listPath);
    return;
  }
  QString profile;
  QStringList words;
  QStringList phrases;
  for (const QString& line : QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
    const QString kind = line.section(u'\t', 0, 0);
    const QString value = line.section(u'\t', 1);
    if (kind == QLatin1String("profile")) profile = value;
    else if (kind == QLatin1String("word")) words.append(value);
    else if (kind == QLatin1String("phrase")) phrases.append(value);
  }
  const bool goals = options_.goals.value_or(profile == QLatin1String("full"));

  // The dictionary page is redirected into a scratch folder after the startup step, so the
  // "dictionary page" measure writes nothing into the program folder.
  QTemporaryDir scratch;
  CZAZedIzApp app;
  app.RunStartupDataStep(options_.programFolder);
  app.paths.dictWordHtml = scratch.filePath(QStringLiteral("dictword.html"));
  Lexicon lexicon(app);
  // These keys come from checkStore, which run calls first. A missing store gives an empty set,
  // and then 0 % recording coverage.
  const QSet<QByteArray> usKeys = keysOf_.value(QStringLiteral("AppData/Media/Pron/US.data"));
  const QSet<QByteArray> ukKeys = keysOf_.value(QStringLiteral("AppData/Media/Pron/UK.data"));

  struct Measure {
    const char* name;
    // A negative goal means the measure is reported but never failed.
    double wordGoal;    // percent; negative: no goal
    double phraseGoal;
    std::function<bool(const QString&)> has;
    int words = 0;
    int phrases = 0;
  };
  QList<Measure> measures = {
      {"meaning", 100, 100, [&](const QString& w) { return !lexicon.LookupMeaning(w).isEmpty(); }},
      {"US IPA", 100, 100, [&](const QString& w) { return !lexicon.LookupPhonetics(w).american.isEmpty(); }},
      {"UK IPA", 100, 100, [&](const QString& w) { return !lexicon.LookupPhonetics(w).british.isEmpty(); }},
      {"US recording", 100, -1, [&](const QString& w) { return usKeys.contains(BlobKeyBytes(MakePronunciationKey(w))); }},
      {"UK recording", 100, -1, [&](const QString& w) { return ukKeys.contains(BlobKeyBytes(MakePronunciationKey(w))); }},
      {"English explanation", -1, -1, [&](const QString& w) { return !lexicon.LookupEnglishExplanation(w).isEmpty(); }},
      {"example with translation", 80, -1,
       [&](const QString& w) {
         // This call fills the example state that ExampleTranslations reads next, so the two must
         // stay in this order.
         lexicon.CollectExampleSentences(w);
         for (const QString& t : lexicon.ExampleTranslations())
           if (!t.isEmpty()) return true;
         return false;
       }},
      {"relations", -1, -1, [&](const QString& w) { return !lexicon.LookupRelations(w, 0).isEmpty(); }},
      {"dictionary page", -1, -1, [&](const QString& w) { return lexicon.WriteDefinitionPage(w); }},
  };
  for (Measure& m : measures) {
    for (const QString& w : words) m.words += m.has(w) ? 1 : 0;
    for (const QString& p : phrases) m.phrases += m.has(p) ? 1 : 0;
  }
  note(QStringLiteral("coverage of the core list (%1 profile): %2 words, %3 phrases")
           .arg(profile.isEmpty() ? QStringLiteral("unknown") : profile)
           .arg(words.size())
           .arg(phrases.size()));
  // A negative field width left-aligns the label in 28 characters; the two percentages are
  // right-aligned in 10.
  note(QStringLiteral("  %1%2%3").arg(QString(), -28).arg(QStringLiteral("words"), 10).arg(QStringLiteral("phrases"), 10));
  for (const Measure& m : measures) {
    note(QStringLiteral("  %1%2%3")
             .arg(QString::fromLatin1(m.name), -28)
             .arg(Percent(m.words, static_cast<int>(words.size())), 10)
             .arg(Percent(m.phrases, static_cast<int>(phrases.size())), 10));
    if (!goals) continue;
    // For example, 79 of 100 words against a goal of 80 fails. An empty list or a negative goal
    // never fails.
    auto below = [](int part, qsizetype whole, double goal) { return goal >= 0 && whole > 0 && 100.0 * part / whole < goal; };
    if (below(m.words, words.size(), m.wordGoal))
      fail(QStringLiteral("coverage: %1 of core words %2, goal %3 %").arg(QString::fromLatin1(m.name), Percent(m.words, static_cast<int>(words.size()))).arg(m.wordGoal));
    if (below(m.phrases, phrases.size(), m.phraseGoal))
      fail(QStringLiteral("coverage: %1 of core phrases %2, goal %3 %").arg(QString::fromLatin1(m.name), Percent(m.phrases, static_cast<int>(phrases.size()))).arg(m.phraseGoal));
  }
  note(goals ? QStringLiteral("  (goals checked)") : QStringLiteral("  (goals not checked for this profile)"));
  reviewSample(words, lexicon);
  checkExcludedSenses(words, phrases, lexicon);
}

// The senses are gathered from three sources in order: the detail lines marked 【释义】, the article
// lines that follow 【英文释义】 up to the first blank line, and the English explanation.
QStringList Checker::shownSenses(const QString& word, Lexicon& lexicon) {
  const QString sense = QStringLiteral("【释义】");
  QStringList senses;
  for (const QString& line : lexicon.LookupDetailedMeaning(word).split(u'\n'))
    if (line.startsWith(sense)) senses.append(line.mid(sense.size()));
  DataStore store;
  if (store.open(paths_.engBaseDict, StoreOpen::ReadOnly)) {
    Statement row = store.prepare(QStringLiteral("select detailtxt from oxford7 where keyword = ?;"));
    row.bindText(1, MakeDictionaryKey(word));
    if (row.step()) {
      bool inSenses = false;
      // Articles keep a literal backslash-n between lines (articleRule rejects real line feeds),
      // so the split is on that two-character sequence.
      for (const QString& line : RestoreApostrophes(Cp936Decode(row.columnBytes(0))).split(QStringLiteral("\\n"))) {
        if (line == QStringLiteral("【英文释义】")) inSenses = true;
        else if (line.isEmpty()) inSenses = false;
        else if (inSenses) senses.append(line);
      }
    }
  }
  const QString explanation = lexicon.LookupEnglishExplanation(word);
  if (!explanation.isEmpty()) senses.append(explanation);
  return senses;
}

// Only sample words that are also in the core list are shown. Each line pads to two senses with
// "-", and mid(4) strips the four-character marker.
void Checker::reviewSample(const QStringList& words, Lexicon& lexicon) {
  QStringList lines;
  for (const QString& word : ReviewSampleWords()) {
    if (!words.contains(word)) continue;
    const QStringList detail = lexicon.LookupDetailedMeaning(word).split(u'\n');
    QStringList senses;
    QString example;
    for (const QString& line : detail) {
      if (line.startsWith(QStringLiteral("【释义】"))) senses.append(line.mid(4));
      else if (line.startsWith(QStringLiteral("【例句】")) && example.isEmpty()) example = line.mid(4);
    }
    while (senses.size() < 2) senses.append(QStringLiteral("-"));
    if (example.isEmpty()) example = QStringLiteral("-");
    lines.append(QStringLiteral("  %1 %2 | %3 | %4 | %5")
                     .arg(word, -10)
                     .arg(lexicon.LookupMeaning(word), senses[0], senses[1], example));
  }
  note(QStringLiteral("review sample: %1 of its %2 words in this folder (meaning | two English senses | first example)")
           .arg(lines.size())
           .arg(ReviewSampleWords().size()));
  for (const QString& line : lines) note(line);
}

// Each entry counts at most once, at its first sense that ExcludedGlossHit flags. Only the first
// kReportedProblems hits are listed as failures.
void Checker::checkExcludedSenses(const QStringList& words, const QStringList& phrases, Lexicon& lexicon) {
  QStringList hits;
  auto count = [&](const QStringList& entries) {
    int hit = 0;
    for (const QString& entry : entries) {
      for (const QString& sense : shownSenses(entry, lexicon)) {
        const QString why = ExcludedGlossHit(sense);
        if (why.isEmpty()) continue;
        ++hit;
        hits.append(QStringLiteral("%1 (%2): %3").arg(entry, why, sense));
        break;
      }
    }
    return hit;
  };
  const int wordHits = count(words);
  const int phraseHits = count(phrases);
  note(QStringLiteral("shown English senses on the exclusion list: %1 core words, %2 core phrases (goal 0)")
           .arg(wordHits)
           .arg(phraseHits));
  for (const QString& hit : hits.mid(0, kReportedProblems)) fail(QStringLiteral("excluded sense shown: ") + hit);
  if (hits.size() > kReportedProblems)
    fail(QStringLiteral("excluded sense shown: %1 more").arg(hits.size() - kReportedProblems));
}

void Checker::run() {
  if (!QFileInfo(options_.programFolder).isDir()) {
    fail(QStringLiteral("no program folder: ") + options_.programFolder);
    return;
  }
  // The relation text in column 1 must carry a "label:" on every non-empty line.
  auto relationRule = [](const QList<QByteArray>& row) {
    for (const QString& line : Cp936Decode(row.value(1)).split(u'\n', Qt::SkipEmptyParts))
      if (!line.contains(u':')) return QStringLiteral("relation line without a label");
    return QString();
  };
  // Column 4 may be empty. Otherwise it must end with a line feed, and each line must be
  // "label:form" with no space after the colon.
  auto wordInfoRule = [](const QList<QByteArray>& row) {
    const QString text = Cp936Decode(row.value(4));
    if (text.isEmpty()) return QString();
    if (!text.endsWith(u'\n')) return QStringLiteral("relation text does not end with a line feed");
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts))
      if (!line.contains(u':') || line.contains(QStringLiteral(": "))) return QStringLiteral("form line not \"label:form\"");
    return QString();
  };
  auto articleRule = [](const QList<QByteArray>& row) {
    return row.value(1).contains('\n') ? QStringLiteral("article holds a real line feed") : QString();
  };
  // Returns a row rule that fails when the given column is empty or only blanks.
  auto nonEmpty = [](int column) {
    return [column](const QList<QByteArray>& row) {
      return row.value(column).trimmed().isEmpty() ? QStringLiteral("empty value") : QString();
    };
  };
  const QString strkeyword = QStringLiteral("strkeyword");
  // Arguments follow StoreCheck: path, table, named columns, positions, minimum columns, key rule,
  // text columns, blob column, index columns. rowRule and apostropheInKey are set afterwards on
  // stores.back().
  auto store = [&](const char* relative, const char* table, QStringList named, QList<QPair<int, QString>> positions,
                   int minimumColumns, KeyRule rule, QList<int> text, int blob, QStringList index) {
    StoreCheck check;
    check.relative = QString::fromUtf8(relative);
    check.table = table;
    check.namedColumns = std::move(named);
    check.positions = std::move(positions);
    check.minimumColumns = minimumColumns;
    check.keyRule = rule;
    check.textColumns = std::move(text);
    check.blobColumn = blob;
    check.indexColumns = std::move(index);
    return check;
  };
  const QStringList key{strkeyword};
  const QList<QPair<int, QString>> keyFirst{{0, strkeyword}};

  QList<StoreCheck> stores;
  stores.append(store("AppData/Common/EngWordPhaseMeaning.data", "tablename", key, keyFirst, 2, KeyRule::Word, {0, 1}, -1, key));
  stores.back().rowRule = nonEmpty(1);
  stores.append(store("AppData/Common/DetaiWordMeaning.data", "tablename", key, keyFirst, 2, KeyRule::Word, {0, 1}, -1, key));
  stores.append(store("AppData/Common/EngWordPron.data", "tablename", key, keyFirst, 3, KeyRule::LowerWord, {0, 1, 2}, -1, key));
  stores.back().apostropheInKey = true;
  stores.append(store("AppData/Common/EngWordRelation.data", "tablename", key, keyFirst, 2, KeyRule::LowerWord, {0, 1}, -1, key));
  stores.back().apostropheInKey = true;
  stores.back().rowRule = relationRule;
  stores.append(store("AppData/Common/WordInfo.data", "tablename", key, {{0, strkeyword}, {4, QStringLiteral("strwordrelation")}},
                      5, KeyRule::LowerWord, {0, 1, 2, 3, 4}, -1, key));
  stores.back().apostropheInKey = true;
  stores.back().rowRule = wordInfoRule;
  // These stores are keyed by sentence, but their rows carry no strsentence column, so only the
  // key's shape is checked.
  stores.append(store("AppData/Common/EngToChnTranslate.data", "tablename", {strkeyword, QStringLiteral("strchnsen")}, {}, 2,
                      KeyRule::Sentence, {0, 1}, -1, key));
  stores.append(store("AppData/Common/Dialog.data", "tablename", {strkeyword, QStringLiteral("strnextsen")}, {}, 2,
                      KeyRule::Sentence, {0, 1}, -1, key));
  stores.append(store("AppData/Common/EngBaseDict.data", "oxford7", {QStringLiteral("keyword"), QStringLiteral("detailtxt")}, {}, 2,
                      KeyRule::Dictionary, {0, 1}, -1, {QStringLiteral("keyword")}));
  stores.back().rowRule = articleRule;
  // The pronunciation stores keep only a key and a blob at column 1, and have no code-page text to
  // check.
  stores.append(store("AppData/Media/Pron/US.data", "tablename", key, keyFirst, 2, KeyRule::Pronunciation, {}, 1, key));
  stores.append(store("AppData/Media/Pron/UK.data", "tablename", key, keyFirst, 2, KeyRule::Pronunciation, {}, 1, key));
  stores.append(store("AppData/Common/Alphabet.data", "tablename", key, keyFirst, 2, KeyRule::Trimmed, {}, 1, key));
  stores.append(store("AppData/Common/EngWordPng.data", "tablename", key, keyFirst, 2, KeyRule::Trimmed, {}, 1, key));
  for (const char* image : {"AppData/Common/HZWeakBlackNoGridPng.data", "AppData/Common/HZGreenNoGridPng.data",
                            "AppData/Common/HZBlueNoGridPng.data", "AppData/Common/HZRedNoGridPng.data"})
    stores.append(store(image, "tablename", key, keyFirst, 2, KeyRule::Trimmed, {}, 1, key));

  // The sentence stores: every file under AppData/Media/Sentence.
  const QDir sentenceFolder(paths_.sentenceStoreFolder);
  const QStringList sentenceFiles = ListFilesDepthFirst(paths_.sentenceStoreFolder);
  if (sentenceFiles.isEmpty()) fail(QStringLiteral("AppData/Media/Sentence: no sentence stores"));
  for (const QString& file : sentenceFiles) {
    // Sentence stores need the key at 0, the sentence at 1, at least 4 columns, and the recording
    // at 3. Their index on (strkeyword, strsentence) may repeat keys.
    StoreCheck check = store("", "tablename", key, {{0, strkeyword}, {1, QStringLiteral("strsentence")}}, 4,
                             KeyRule::Sentence, {0, 1, 2}, 3, {strkeyword, QStringLiteral("strsentence")});
    // The relative path keeps any subfolders, and its "Sentence/" part selects the MP3 check.
    check.relative = QStringLiteral("AppData/Media/Sentence/") + sentenceFolder.relativeFilePath(file);
    stores.append(check);
  }

  // All listed stores are required, so a missing one fails.
  for (const StoreCheck& check : stores) checkStore(check, true);
  checkLists();
  checkCoverage();
  note(QStringLiteral("stores and lists:"));
  // The per-store summary lines are printed after the coverage notes.
  for (const QString& line : counts_) note(QStringLiteral("  ") + line);
}

}  // namespace

// The checks run in order: empty is fine; then undecodable bytes; then UTF-8 posing as the code
// page; then characters beyond GBK; then bytes that are not the code page's own form of their
// text.
QString StoredTextProblem(const QByteArray& bytes) {
  if (bytes.isEmpty()) return QString();
  const QString text = Cp936Decode(bytes);
  if (text.contains(QChar(0xFFFD))) return QStringLiteral("malformed code-page bytes");
  // Some code-page text is valid UTF-8 by chance (恙虫病); UTF-8 Chinese read
  // as the code page gives rare characters, so the commoner reading wins.
  if (IsUtf8Text(bytes)) {
    const QString utf8 = QString::fromUtf8(bytes);
    // Bytes valid in both encodings are called UTF-8 only when the UTF-8 reading has CJK text and
    // scores as more common.
    if (HasCjk(utf8) && Commonness(utf8) > Commonness(text)) return QStringLiteral("UTF-8 text");
  }
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char32_t c = text[i].isHighSurrogate() && i + 1 < text.size()
                           ? QChar::surrogateToUcs4(text[i], text[i + 1])
                           : text[i].unicode();
    const QString one = QString::fromUcs4(&c, 1);
    // The program writes any character, but the reference data keeps to GBK
    // and the phonetic symbols; a four-byte code elsewhere is a fault.
    if (c >= 0x80 && Cp936Encode(one).size() == 4 && !IsPhoneticSymbol(c))
      return QStringLiteral("U+%1 outside GBK").arg(QString::number(c, 16).toUpper().rightJustified(4, u'0'));
  }
  // Bytes that decode but would re-encode differently are rejected, so stored text has a single
  // byte form.
  if (Cp936Encode(text) != bytes) return QStringLiteral("not the code page's form of its text");
  return QString();
}

const QStringList& ReviewSampleWords() {
  // Everyday words with several senses, animals, colours and British
  // spellings: where a wrong order or an excluded sense would show first.
  static const QStringList words = {
      // grade 3
      QStringLiteral("dog"), QStringLiteral("cat"), QStringLiteral("colour"), QStringLiteral("color"),
      QStringLiteral("book"), QStringLiteral("play"), QStringLiteral("run"), QStringLiteral("orange"),
      QStringLiteral("fine"), QStringLiteral("star"), QStringLiteral("bus"), QStringLiteral("table"),
      QStringLiteral("class"), QStringLiteral("hand"), QStringLiteral("face"), QStringLiteral("head"),
      QStringLiteral("water"), QStringLiteral("pen"), QStringLiteral("ruler"), QStringLiteral("box"),
      QStringLiteral("hot"), QStringLiteral("bear"), QStringLiteral("duck"), QStringLiteral("pig"),
      QStringLiteral("mouse"), QStringLiteral("fish"), QStringLiteral("mum"), QStringLiteral("dad"),
      QStringLiteral("happy"), QStringLiteral("go"),
      // grades 4 to 6
      QStringLiteral("bank"), QStringLiteral("light"), QStringLiteral("watch"), QStringLiteral("right"),
      QStringLiteral("kind"), QStringLiteral("bat"), QStringLiteral("ring"), QStringLiteral("match"),
      QStringLiteral("glass"), QStringLiteral("present"), QStringLiteral("spring"), QStringLiteral("fall"),
      QStringLiteral("letter"), QStringLiteral("train"), QStringLiteral("cold"), QStringLiteral("fly"),
      QStringLiteral("cow"), QStringLiteral("grey"), QStringLiteral("centre"), QStringLiteral("favourite"),
  };
  return words;
}

// Checker writes straight into result, which is returned after run.
DataCheckResult CheckProgramFolder(const DataCheckOptions& options) {
  DataCheckResult result;
  Checker checker(options, result);
  checker.run();
  return result;
}

}  // namespace qm::databuild
