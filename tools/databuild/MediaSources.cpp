/*
 * Reads the source tree's lessons and media tables for the data builder. The data folder comes
 * from the QM_DATA_SOURCE_DIR environment variable, or else from the compile-time macro of the
 * same name, which the build must define. ReadTable is the shared tab-separated reader used by
 * ReadLesson and PictureWords. RecordedWords takes its list from the same core source as the word
 * stores. The "test" profile keeps one lesson and eight pictures.
 */
#include "MediaSources.h"

#include <QDir>
#include <QFile>

#include "SourceTables.h"

#ifndef QM_DATA_SOURCE_DIR
#error "QM_DATA_SOURCE_DIR names the source tree's data folder"
#endif

namespace qm::databuild {
namespace {

// The number of pictures the "test" profile keeps.
constexpr int kTestPictures = 8;

}  // namespace

bool IsTestProfile(const QString& profile) { return profile == QLatin1String("test"); }

QString SourceDataFolder() {
  const QString fromEnvironment = qEnvironmentVariable("QM_DATA_SOURCE_DIR");
  // An environment variable that is set but empty counts as unset.
  return fromEnvironment.isEmpty() ? QStringLiteral(QM_DATA_SOURCE_DIR) : fromEnvironment;
}

QList<QStringList> ReadTable(const QString& path) {
  QFile file(path);
  QList<QStringList> rows;
  // A missing or unreadable file gives no rows.
  if (!file.open(QIODevice::ReadOnly)) return rows;
  bool headerSeen = false;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const QString line = QString::fromUtf8(raw).remove(u'\r');
    // Blank lines and lines starting with '#' are skipped before the header is counted, so the
    // header is the first line that is neither.
    if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
    if (!headerSeen) {
      headerSeen = true;
      continue;
    }
    QStringList cells = line.split(u'\t');
    // CR characters are removed from each line and every cell is trimmed. Rows keep however many
    // cells they have, so callers check the size.
    for (QString& cell : cells) cell = cell.trimmed();
    rows.append(cells);
  }
  return rows;
}

QStringList RecordedWords(const QString& profile) {
  // The same words and phrases as the word stores of the profile, so that
  // every entry with a meaning also has its recordings.
  const CoreSource source =
      SelectProfile(ReadCoreSource(SourceDataFolder() + QStringLiteral("/core")), profile);
  QStringList entries;
  for (const CoreWord& word : source.words) entries.append(word.word);
  for (const CorePhrase& phrase : source.phrases) entries.append(phrase.phrase);
  // A spelling listed both as a word and as a phrase appears once, where it first occurs.
  entries.removeDuplicates();
  return entries;
}

Lesson ReadLesson(const QString& path) {
  Lesson lesson;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return lesson;
  const QString text = QString::fromUtf8(file.readAll());
  static const QString kTitle = QStringLiteral("# title:");
  for (const QString& line : text.split(u'\n'))
    if (line.startsWith(kTitle)) lesson.title = line.mid(kTitle.size()).trimmed();
  // The folder keeps the title's words up to the first one written in
  // plain ASCII: "第一课 问候 Greetings" → "第一课 问候".
  QStringList folderWords;
  for (const QString& word : lesson.title.split(u' ', Qt::SkipEmptyParts)) {
    bool ascii = true;
    for (QChar c : word) ascii = ascii && c.unicode() < 0x80;
    // A first word in ASCII is still kept, so "Lesson 1 问候" gives the folder "Lesson".
    if (ascii && !folderWords.isEmpty()) break;
    folderWords.append(word);
  }
  lesson.folder = folderWords.join(u' ');
  for (const QStringList& row : ReadTable(path))
    if (row.size() >= 3 && !row[1].isEmpty()) lesson.lines.append({row[0], row[1], row[2]});
  return lesson;
}

QList<Lesson> SampleLessons(const QString& profile) {
  QDir folder(SourceDataFolder() + QStringLiteral("/lessons"));
  QList<Lesson> lessons;
  for (const QString& name : folder.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
    Lesson lesson = ReadLesson(folder.filePath(name));
    // Lessons with no lines or no folder name are dropped. The test profile stops after the first
    // lesson that is kept, not after the first file.
    if (!lesson.lines.isEmpty() && !lesson.folder.isEmpty()) lessons.append(lesson);
    if (IsTestProfile(profile) && !lessons.isEmpty()) break;
  }
  return lessons;
}

QList<QPair<QString, QString>> PictureWords(const QString& profile) {
  QList<QPair<QString, QString>> pictures;
  for (const QStringList& row : ReadTable(SourceDataFolder() + QStringLiteral("/media/pictures.tsv"))) {
    // A row needs a non-empty first and second cell; the test profile stops once eight pictures
    // are kept.
    if (row.size() < 2 || row[0].isEmpty() || row[1].isEmpty()) continue;
    pictures.append({row[0], row[1]});
    if (IsTestProfile(profile) && pictures.size() == kTestPictures) break;
  }
  return pictures;
}

}  // namespace qm::databuild
