#pragma once
// The data builder's step for the word stores: meanings, detailed
// explanations, phonetics, relations, word information, the local dictionary
// and the English explanations, plus the list of core words that
// `qmtool data check` reports on.

#include <QString>
#include <QStringList>

#include "BuildSources.h"

namespace qm::databuild {

struct LexiconStoresReport {
  int coreEntries = 0;
  int longTailEntries = 0;
  int dictionaryArticles = 0;
  QStringList notes;  // what was left out and why
};

// Writes, under programFolder: AppData/Common/EngWordPhaseMeaning.data,
// DetaiWordMeaning.data, EngWordPron.data, EngWordRelation.data,
// WordInfo.data, EngBaseDict.data, WordEngExplanation.data and
// AppData/.databuild/corewords.tsv. The full profile adds the long tail when
// its source is installed.
bool WriteLexiconStores(const BuildSources& sources, const QString& programFolder, const QString& profile,
                        LexiconStoresReport* report = nullptr);

// The builder's step: WriteLexiconStores over the default sources, with a
// line of figures and the notes on standard output.
bool RunLexiconStep(const QString& programFolder, const QString& profile);

// The file that names the core words and phrases of a program folder's
// profile: one "word<TAB>headword" or "phrase<TAB>headword" line each, UTF-8.
QString CoreListPath(const QString& programFolder);

}  // namespace qm::databuild
