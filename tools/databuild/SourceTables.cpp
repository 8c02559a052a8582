/*
 * Reads the tab-separated tables of the core folder into a CoreSource and cuts the result down for
 * a build profile. ReadSourceTable turns a file into rows of trimmed cells. ReadCoreSource reads
 * each table with it, keeps the rows whose required cells are filled and gives missing optional
 * cells as empty text or 0. SelectProfile then picks from the whole source.
 */
#include "SourceTables.h"

#include <QFile>
#include <QSet>

namespace qm::databuild {

namespace {

// Splits a cell of alternatives at "/": "was / were" gives "was" and "were"; empty and blank parts
// are dropped.
QStringList SplitAlternatives(const QString& cell) {
  QStringList values;
  for (const QString& v : cell.split(u'/', Qt::SkipEmptyParts))
    if (!v.trimmed().isEmpty()) values.append(v.trimmed());
  return values;
}

}  // namespace

QList<QStringList> ReadSourceTable(const QString& path, bool* ok) {
  QList<QStringList> rows;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (ok) *ok = false;
    return rows;
  }
  // ok reports only that the file opened; a file with nothing but a header still gives true and no
  // rows.
  if (ok) *ok = true;
  bool headerSeen = false;
  const QString text = QString::fromUtf8(file.readAll());
  for (QString line : text.split(u'\n')) {
    // Lines are split at "\n" alone, so a trailing "\r" is cut to read Windows line ends the same
    // way.
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.startsWith(u'#') || line.trimmed().isEmpty()) continue;
    if (!headerSeen) {
      headerSeen = true;
      continue;
    }
    QStringList cells = line.split(u'\t');
    for (QString& cell : cells) cell = cell.trimmed();
    rows.append(cells);
  }
  return rows;
}

CoreSource ReadCoreSource(const QString& coreFolder, bool* ok) {
  CoreSource source;
  auto at = [&coreFolder](const char* name) { return coreFolder + u'/' + QLatin1String(name); };
  bool wordsOk = false;
  for (const QStringList& r : ReadSourceTable(at("words.tsv"), &wordsOk)) {
    if (r.size() < 2 || r[0].isEmpty() || r[1].isEmpty()) continue;
    // A grade that is missing or not a number reads as 0.
    source.words.append({r[0], r[1], r.value(2).toInt(), r.value(3)});
  }
  // Only the word table decides ok: it must open and give at least one word, while every other
  // table may be missing.
  if (ok) *ok = wordsOk && !source.words.isEmpty();
  for (const QStringList& r : ReadSourceTable(at("phrases.tsv"))) {
    if (r.size() < 2 || r[0].isEmpty() || r[1].isEmpty()) continue;
    source.phrases.append({r[0], r[1], r.value(2).toInt()});
  }
  for (const QStringList& r : ReadSourceTable(at("examples.tsv"))) {
    if (r.size() < 3 || r[1].isEmpty() || r[2].isEmpty()) continue;
    source.examples.append({r[0], r[1], r[2]});
  }
  for (const QStringList& r : ReadSourceTable(at("dialogs.tsv"))) {
    // The question and the reply are required; either Chinese cell may be empty.
    if (r.size() < 4 || r[0].isEmpty() || r[1].isEmpty()) continue;
    source.dialogs.append({r[0], r[1], r[2], r[3]});
  }
  for (const QStringList& r : ReadSourceTable(at("patterns.tsv"))) {
    if (r.isEmpty() || r[0].isEmpty()) continue;
    source.patterns.append({r[0], r.value(1), r.value(2)});
  }
  for (const QStringList& r : ReadSourceTable(at("similar.tsv"))) {
    if (r.size() < 2 || r[0].isEmpty()) continue;
    // The similar words are separated by spaces in the second cell; a group without any is
    // dropped.
    const QStringList similar = r[1].split(u' ', Qt::SkipEmptyParts);
    if (!similar.isEmpty()) source.similar.append({r[0], similar});
  }
  for (const QStringList& r : ReadSourceTable(at("irregular_verbs.tsv"))) {
    if (r.size() < 3 || r[0].isEmpty()) continue;
    source.irregularVerbs.append({r[0], SplitAlternatives(r[1]), SplitAlternatives(r[2]), r.value(3)});
  }
  return source;
}

CoreSource SelectProfile(const CoreSource& all, const QString& profile) {
  // Any profile but "test", "full" or an unknown name alike, keeps everything.
  if (profile != QLatin1String("test")) return all;
  CoreSource picked = all;
  picked.words.clear();
  picked.phrases.clear();
  picked.examples.clear();
  QSet<QString> words;
  for (const CoreWord& w : all.words) {
    if (w.grade != 3) continue;
    picked.words.append(w);
    words.insert(w.word);
  }
  for (const CorePhrase& p : all.phrases)
    if (p.grade == 3) picked.phrases.append(p);
  // An example is kept when its word equals a kept word exactly, case included.
  for (const ExampleSentence& e : all.examples)
    if (words.contains(e.word)) picked.examples.append(e);
  return picked;
}

}  // namespace qm::databuild
