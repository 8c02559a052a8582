#pragma once
// The plain text lists read once at start-up. A missing list stays empty.

#include <QString>
#include <QStringList>

#include "script/CommonHanZiList.h"

namespace qm {

struct AppPaths;

struct StartupLists {
  QStringList commonHanZiEntries;  // CommonHanZi.data, as read
  CommonHanZiList commonHanZi;     // the same, ready for IsForeignText
  QString frenchPrefix;            // first line of French.data
  QStringList usYinBiaoAsr;        // USYinBiaoAsr.data
  QStringList letters;             // "a" to "z"
  QString tvfpFirstLine;           // first line of TVFP.data, when it exists
  QStringList sentencePatterns;    // SentencePartten.data, trimmed and lower-cased
  QStringList sentenceStorePaths;  // files under AppData/Media/Sentence, depth first
  QStringList candidateWords;      // vocabulary-extraction candidates, built when the word book exists
};

// Reads the lists in the start-up order.
StartupLists ReadStartupLists(const AppPaths& paths);

// Every file under folder in name order, each sub-folder's files where the
// sub-folder stands (depth first).
QStringList ListFilesDepthFirst(const QString& folder);

}  // namespace qm
