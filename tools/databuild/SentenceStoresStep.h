#pragma once
// The data builder's step for the sentence stores: the translation store,
// the dialogue store and the example-sentence stores under
// AppData/Media/Sentence/.
//
// Sentence stores: CoreExamples.data (the example table, first in name order
// so that its sentences come first) and Dialogs.data (both
// sides of every dialogue), columns strkeyword, strsentence, strchinese,
// mp3data. This step leaves mp3data NULL; the recordings are added by the
// sentence-audio step, which fills mp3data of the rows by their strkeyword.

#include <QString>

#include "BuildSources.h"

namespace qm::databuild {

struct SentenceStoresReport {
  int translations = 0;
  int dialogs = 0;
  int exampleSentences = 0;
  int dialogSentences = 0;
};

// The sentence store files, relative to the program folder.
QString ExampleSentenceStore();  // AppData/Media/Sentence/CoreExamples.data
QString DialogSentenceStore();   // AppData/Media/Sentence/Dialogs.data

bool WriteSentenceStores(const BuildSources& sources, const QString& programFolder, const QString& profile,
                         SentenceStoresReport* report = nullptr);

}  // namespace qm::databuild
