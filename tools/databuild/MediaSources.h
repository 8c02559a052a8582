#pragma once
// What the media steps read from the tables we write under data/: the core
// words and phrases, the sample lessons and the picture table, chosen by
// build profile.

#include <QList>
#include <QString>
#include <QStringList>

namespace qm::databuild {

// The data/ folder of the source tree this builder was built from, or the
// folder named by the environment variable QM_DATA_SOURCE_DIR.
QString SourceDataFolder();

// The rows of a tab-separated table: lines starting with "#" and the header
// (the first other line) are skipped, cells are trimmed. Empty when the file
// cannot be read.
QList<QStringList> ReadTable(const QString& path);

// The core words and phrases that get recordings and images: those the
// profile's word stores hold (the test profile takes grade 3).
QStringList RecordedWords(const QString& profile);

struct LessonLine {
  QString speaker;  // "A" or "B"
  QString english;
  QString chinese;
};

struct Lesson {
  QString title;   // "第一课 问候 Greetings"
  QString folder;  // the Chinese part of the title: "第一课 问候"
  QList<LessonLine> lines;
};

// The lessons of data/lessons in file order; the test profile takes the first.
QList<Lesson> SampleLessons(const QString& profile);

// Reads one lesson table ("# title: …" line, header, speaker/english/chinese rows).
Lesson ReadLesson(const QString& path);

// Word → emoji of the picture table data/media/pictures.tsv, in file order;
// the test profile takes the first few.
QList<QPair<QString, QString>> PictureWords(const QString& profile);

bool IsTestProfile(const QString& profile);

}  // namespace qm::databuild
