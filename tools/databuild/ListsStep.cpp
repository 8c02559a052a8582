/*
 * Writes the plain text lists and the speech recogniser's files. WriteTextLists and
 * WriteSpeechFiles each read the core source again for the profile, and each returns false when it
 * cannot be read. Every list goes through ListBytes, so it is CP936 with CR LF line ends, and is
 * written with WriteFileAtomically. The writes are chained with && so the first failure stops the
 * rest. WriteSpeechFiles also loads the pronouncing dictionary, names each phone's American symbol
 * through AmericanSymbolOfPhone, and finishes by copying the acoustic model with CopyFolder.
 */
#include "ListsStep.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "SourceTables.h"
#include "StoreWriter.h"
#include "WordForms.h"
#include "app/AppPaths.h"
#include "platform/TextFile.h"

namespace qm::databuild {

namespace {

// Lines in the program's code page (phonetic symbols as GB18030), each
// ending with CR LF.
QByteArray ListBytes(const QStringList& lines) { return JoinCp936Lines(lines, "\r\n"); }

// Copies only the files directly in the folder, not its subfolders. Returns false when the source
// folder is missing or any copy fails.
bool CopyFolder(const QString& from, const QString& to) {
  const QDir source(from);
  if (!source.exists()) return false;
  QDir().mkpath(to);
  for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
    const QString target = to + u'/' + entry.fileName();
    // A target of the same size that is no older than the source is taken as already copied, so
    // running the step again copies only changed files.
    if (QFileInfo(target).size() == entry.size() && QFileInfo(target).lastModified() >= entry.lastModified())
      continue;  // already copied
    // QFile::copy does not overwrite an existing file, so the old target is removed first.
    QFile::remove(target);
    if (!QFile::copy(entry.filePath(), target)) return false;
  }
  return true;
}

}  // namespace

QString AmericanSymbolOfPhone(const QString& phone) {
  // The table is built once, on the first call, from a static initialised by a lambda.
  static const QHash<QString, QString> symbols = [] {
    const char* const pairs[][2] = {
        {"AA", "ɑ"}, {"AE", "æ"},  {"AH", "ʌ"},  {"AO", "ɔ"}, {"AW", "aʊ"}, {"AY", "aɪ"}, {"B", "b"},   {"CH", "tʃ"},
        {"D", "d"},  {"DH", "ð"},  {"EH", "e"},  {"ER", "ɜr"}, {"EY", "eɪ"}, {"F", "f"},   {"G", "ɡ"},   {"HH", "h"},
        {"IH", "ɪ"}, {"IY", "i"},  {"JH", "dʒ"}, {"K", "k"},  {"L", "l"},   {"M", "m"},   {"N", "n"},   {"NG", "ŋ"},
        {"OW", "oʊ"}, {"OY", "ɔɪ"}, {"P", "p"},  {"R", "r"},  {"S", "s"},   {"SH", "ʃ"},  {"T", "t"},   {"TH", "θ"},
        {"UH", "ʊ"}, {"UW", "u"},  {"V", "v"},   {"W", "w"},  {"Y", "j"},   {"Z", "z"},   {"ZH", "ʒ"},
    };
    QHash<QString, QString> map;
    for (const auto& pair : pairs) map.insert(QString::fromLatin1(pair[0]), QString::fromUtf8(pair[1]));
    return map;
  }();
  // The lookup upper-cases the phone, so "ae" also gives "æ". A phone not in the table gives an
  // empty string.
  return symbols.value(phone.toUpper());
}

bool WriteTextLists(const BuildSources& sources, const QString& programFolder, const QString& profile) {
  bool ok = false;
  const CoreSource source = SelectProfile(ReadCoreSource(sources.coreFolder(), &ok), profile);
  if (!ok) return false;
  const AppPaths paths = AppPaths::Build(programFolder, QString());

  QStringList patterns;
  for (const SentencePattern& p : source.patterns) {
    // Patterns are trimmed and lower-cased. Empty lines and repeats are dropped, and the first
    // occurrence keeps its place.
    const QString line = p.pattern.trimmed().toLower();
    if (!line.isEmpty() && !patterns.contains(line)) patterns.append(line);
  }
  QStringList similar;
  for (const SimilarGroup& g : source.similar) {
    similar.append(g.word);
    // Each group gives two lines: a group "affect" with similar words ["effect", "infect"] gives
    // "affect", then "effect,infect".
    similar.append(g.similar.join(u','));
  }
  // French.data is a single empty line.
  return WriteFileAtomically(paths.frenchList, ListBytes({QString()})) &&
         WriteFileAtomically(paths.sentencePatternList, ListBytes(patterns)) &&
         WriteFileAtomically(paths.similarEngWords, ListBytes(similar));
}

bool WriteSpeechFiles(const BuildSources& sources, const QString& programFolder, const QString& profile) {
  bool ok = false;
  const CoreSource source = SelectProfile(ReadCoreSource(sources.coreFolder(), &ok), profile);
  if (!ok) return false;
  PronouncingDictionary dictionary;
  if (!dictionary.load(sources.pronouncingDictionary)) return false;
  const AppPaths paths = AppPaths::Build(programFolder, QString());

  // The program takes the phones of a word as the part of its line after
  // the first space, so only single words can have lines: our compounds the
  // dictionary lacks are made from their parts (hide-and-seek), phrases are
  // looked up word by word by the recogniser's writers.
  QStringList lines;
  lines.reserve(dictionary.words().size() + source.phrases.size());
  // Every dictionary word is written first, with the phones the dictionary gives for it.
  for (const QString& word : dictionary.words()) lines.append(word + u' ' + dictionary.phones(word));
  QSet<QString> added;
  auto addComposed = [&](const QString& entry) {
    const QString head = entry.toLower().simplified();
    // Heads are lower-cased and simplified first. Anything with a space, anything the dictionary
    // already has, and anything added earlier is skipped, so "Hide-and-Seek" can give one
    // "hide-and-seek" line at most.
    if (head.contains(u' ') || dictionary.contains(head) || added.contains(head)) return;
    const QString phones = dictionary.composedPhones(head);
    // A head whose phones cannot be composed from its parts gets no line.
    if (phones.isEmpty()) return;
    added.insert(head);
    lines.append(head + u' ' + phones);
  };
  for (const CoreWord& w : source.words) addComposed(w.word);
  // Phrases pass the same filter, so only those without a space, such as hyphenated ones, can add
  // a line.
  for (const CorePhrase& p : source.phrases) addComposed(p.phrase);

  QStringList phoneLines;
  QStringList symbolLines;
  for (const QString& phone : dictionary.phoneSet()) {
    // Phone "AA" gives "aa AA" in the phone list and "AA ɑ" in the symbol list. A phone with no
    // known symbol gets a symbol line that has nothing after the space.
    phoneLines.append(phone.toLower() + u' ' + phone);
    symbolLines.append(phone + u' ' + AmericanSymbolOfPhone(phone));
  }
  // "sil" is added to the phone list only; it has no line in the symbol file.
  phoneLines.append(QStringLiteral("sil SIL"));

  // The model is copied last, so the three lists are already written even if the copy fails.
  return WriteFileAtomically(paths.wordDict, ListBytes(lines)) &&
         WriteFileAtomically(paths.phonemesDictFile, ListBytes(phoneLines)) &&
         WriteFileAtomically(paths.usYinBiaoAsrFile, ListBytes(symbolLines)) &&
         CopyFolder(sources.acousticModel, paths.modelFolder);
}

}  // namespace qm::databuild
