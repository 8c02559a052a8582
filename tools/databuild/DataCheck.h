#pragma once
// `qmtool data check`: opens every store and list of a program folder and
// checks what the program relies on (tables, columns, key normalisation,
// code-page text, the look-up indexes), then reports the coverage of the
// core list, a review sample of core words (meaning, the two English senses
// of the detail lines, the first example; one line each), the core words
// whose shown English senses hold a word of the exclusion list (a failure
// when there is one) and the size of every store.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace qm::databuild {

struct DataCheckOptions {
  QString programFolder;
  // The core list (see CoreListPath); empty for the one the builder left in
  // the folder.
  QString coreList;
  // Whether the coverage goals are checks too; unset: only for a folder
  // built with the full profile.
  std::optional<bool> goals;
};

struct DataCheckResult {
  QStringList report;    // the lines to print
  QStringList failures;  // one line per failed check
  bool passed() const { return failures.isEmpty(); }
};

DataCheckResult CheckProgramFolder(const DataCheckOptions& options);

// The fixed core words of the review sample, grades 3 to 6.
const QStringList& ReviewSampleWords();

// Why stored text bytes are not what the program reads as code page 936
// text, or empty when they are: malformed bytes, a character outside the
// code page other than a phonetic symbol, UTF-8 Chinese, or bytes that are
// not the code page's own form of their text.
QString StoredTextProblem(const QByteArray& bytes);

}  // namespace qm::databuild
