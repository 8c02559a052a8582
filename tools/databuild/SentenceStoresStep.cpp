/*
 * Builds the sentence stores from the core tables a profile keeps. The example sentences and both
 * sides of each dialogue go to their own sentence stores, then every translated sentence goes to
 * the translation store and each question's reply to the dialogue store. Each store is written
 * whole by a StoreWriter, which drops a row whose index key it has already written, so the first
 * row of a key wins. The step stops at the first store that fails and leaves the stores written
 * before it in place.
 */
#include "SentenceStoresStep.h"

#include "SourceTables.h"
#include "StoreWriter.h"
#include "app/AppPaths.h"
#include "lexicon/LexiconKeys.h"

namespace qm::databuild {

namespace {

struct Sentence {
  QString english;
  QString chinese;
};

// Writes only the sentences that have both an English and a Chinese side; *rows counts the rows
// written, without the empty ones and without repeats of a keyword with the same sentence.
bool WriteSentenceStore(const QString& path, const QList<Sentence>& sentences, int* rows) {
  StoreWriter writer;
  if (!writer.create(path, SentenceSchema())) return false;
  for (const Sentence& s : sentences) {
    if (s.english.isEmpty() || s.chinese.isEmpty()) continue;
    // The recording column stays NULL here.
    if (!writer.insertText({MakeSentenceKey(s.english), StoreApostrophes(s.english), s.chinese})) return false;
  }
  *rows = writer.rows();
  return writer.finish();
}

}  // namespace

QString ExampleSentenceStore() { return QStringLiteral("AppData/Media/Sentence/CoreExamples.data"); }
QString DialogSentenceStore() { return QStringLiteral("AppData/Media/Sentence/Dialogs.data"); }

bool WriteSentenceStores(const BuildSources& sources, const QString& programFolder, const QString& profile,
                         SentenceStoresReport* report) {
  SentenceStoresReport localReport;
  // A null report is allowed; the counts then go to a local one.
  SentenceStoresReport& r = report ? *report : localReport;
  bool ok = false;
  // ok comes from ReadCoreSource: it is false when the word table cannot be read or gives no word.
  const CoreSource source = SelectProfile(ReadCoreSource(sources.coreFolder(), &ok), profile);
  if (!ok) return false;
  const AppPaths paths = AppPaths::Build(programFolder, QString());

  QList<Sentence> examples;
  for (const ExampleSentence& e : source.examples) examples.append({e.english, e.chinese});
  QList<Sentence> dialogSentences;
  for (const DialogPair& d : source.dialogs) {
    dialogSentences.append({d.question, d.questionChinese});
    dialogSentences.append({d.reply, d.replyChinese});
  }

  if (!WriteSentenceStore(paths.programFolder + ExampleSentenceStore(), examples, &r.exampleSentences) ||
      !WriteSentenceStore(paths.programFolder + DialogSentenceStore(), dialogSentences, &r.dialogSentences))
    return false;

  // Every sentence we have a translation for.
  StoreWriter translations;
  if (!translations.create(paths.engToChnTranslate, TranslateSchema())) return false;
  // Examples come before dialogue sentences, so when both give a sentence with the same key, the
  // example's Chinese is kept.
  for (const QList<Sentence>* list : {&examples, &dialogSentences}) {
    for (const Sentence& s : *list) {
      if (s.english.isEmpty() || s.chinese.isEmpty()) continue;
      if (!translations.insertText({MakeSentenceKey(s.english), s.chinese, StoreApostrophes(s.english)}))
        return false;
    }
  }
  r.translations = translations.rows();
  if (!translations.finish()) return false;

  // The reply to each question.
  StoreWriter dialogs;
  if (!dialogs.create(paths.dialogStore, DialogSchema())) return false;
  // These rows are not filtered for empty Chinese, so a dialogue without a translation still gets
  // its reply stored; a repeated question keeps its first reply.
  for (const DialogPair& d : source.dialogs)
    if (!dialogs.insertText({MakeSentenceKey(d.question), StoreApostrophes(d.reply), StoreApostrophes(d.question)}))
      return false;
  r.dialogs = dialogs.rows();
  return dialogs.finish();
}

}  // namespace qm::databuild
