/*
 * Holds a recogniser's output as raw bytes behind a mutex. The process side appends and the poll
 * tests or takes, each under the lock. The free functions then read lines from a taken copy.
 */
#include "recognition/RecognizerOutput.h"

#include <QRegularExpression>

#include "platform/TextFile.h"
#include "recognition/TargetText.h"

using namespace Qt::StringLiterals;

namespace qm {

void RecognizerOutput::append(const QByteArray& bytes) {
  std::lock_guard lock(mutex_);
  bytes_.append(bytes);
}

void RecognizerOutput::set(const QString& text) {
  std::lock_guard lock(mutex_);
  bytes_ = text.toUtf8();
}

void RecognizerOutput::clear() {
  std::lock_guard lock(mutex_);
  bytes_.clear();
}

QString RecognizerOutput::text() const {
  std::lock_guard lock(mutex_);
  return QString::fromUtf8(bytes_);
}

bool RecognizerOutput::contains(const QString& marker) const {
  std::lock_guard lock(mutex_);
  // The marker is encoded to UTF-8 and searched in the raw bytes, so no partial decode is needed
  // while a character may still be arriving in pieces.
  return bytes_.contains(marker.toUtf8());
}

QString RecognizerOutput::take() {
  std::lock_guard lock(mutex_);
  const QString text = QString::fromUtf8(bytes_);
  // Reading and clearing happen under one lock, so bytes appended in between can neither be lost
  // nor read twice.
  bytes_.clear();
  return text;
}

namespace {

// The text with a final line feed, as the record of the attempt keeps it,
// split into trimmed lines.
QStringList TrimmedLines(const QString& output, const QString& copyFile) {
  const QString text = output + u'\n';
  if (!copyFile.isEmpty()) WriteFileAtomically(copyFile, text.toUtf8());  // a record only; failure is harmless
  // All three line-break forms are split. The added final line feed yields a last empty line,
  // which holds no marker.
  QStringList lines = text.split(QRegularExpression(u"\r\n|\n|\r"_s));
  for (QString& line : lines) line = line.trimmed();
  return lines;
}

}  // namespace

// Later matching lines replace earlier ones, so the last one wins.
QString ParseRecognizerOutput(const QString& output, const QString& copyFile) {
  QString hypothesis;
  for (const QString& line : TrimmedLines(output, copyFile))
    if (line.contains(QLatin1StringView(kVocabularyMarker)) && !line.contains(QLatin1StringView(kErrorMarker)))
      hypothesis = line;
  return hypothesis;
}

QString TakeFirstHypothesisWord(const QString& hypothesisLine) {
  const qsizetype at = hypothesisLine.indexOf(QLatin1StringView(kVocabularyMarker));
  if (at < 0) return {};
  // Example: "xxxxxicecream xxxxxapple" becomes "icecream apple" after every marker is removed,
  // and is then cut at the first space.
  QString word = hypothesisLine.mid(at).remove(QLatin1StringView(kVocabularyMarker)).trimmed();
  if (const qsizetype space = word.indexOf(u' ', 1); space > 0) word.truncate(space);
  return word;
}

QStringList ParsePhonemeOutput(const QString& output, const QString& copyFile) {
  QString candidate;
  for (const QString& line : TrimmedLines(output, copyFile))
    if (line.startsWith(u"sil"_s)) candidate = QString(line).remove(u"sil"_s).trimmed();
  return SplitToList(candidate, u" "_s);
}

}  // namespace qm
