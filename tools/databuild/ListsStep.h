#pragma once
// The data builder's steps for the plain text lists and the speech files.

#include <QString>

#include "BuildSources.h"

namespace qm::databuild {

// AppData/Common/French.data (the word prefix: an empty first line, so the
// word information starts with the word itself), SentencePartten.data (the
// patterns, trimmed and lower-cased) and SimilarEngWords.data (line pairs: a
// word, then its easily confused words separated by commas).
bool WriteTextLists(const BuildSources& sources, const QString& programFolder, const QString& profile);

// The recogniser's files: AppData/Common/word.dict (the pronouncing
// dictionary: word, a space, its phones; first pronunciations only, then our
// hyphenated compounds the dictionary lacks, made from their parts),
// AppData/Tools/PhonemesDictFile.data (each phone in lower case as a word
// standing for itself, and "sil"), AppData/Common/USYinBiaoAsr.data (each
// phone with its American phonetic symbol) and AppData/Tools/model (a copy
// of the acoustic model).
bool WriteSpeechFiles(const BuildSources& sources, const QString& programFolder, const QString& profile);

// The American phonetic symbol of a recogniser phone ("AE" → "æ"); empty for
// an unknown phone.
QString AmericanSymbolOfPhone(const QString& phone);

}  // namespace qm::databuild
