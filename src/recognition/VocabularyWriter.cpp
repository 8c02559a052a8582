/*
 * Writes what the recogniser may hear and keeps the target lists that the listening modes read
 * afterwards. Each vocabulary method builds parallel lists of forms, entries and phonemes, using
 * the injected lookup, and passes them to writeFiles. writeFiles writes the dictionary, the
 * optional words file and a one-gram language model. WritePhonemeGrammar instead writes a JSGF
 * grammar and sets ExpectedPhonemes. StartVocabularyWorker runs any of them on its own thread.
 */
#include "recognition/VocabularyWriter.h"

#include "platform/TextFile.h"
#include "recognition/TargetText.h"

using namespace Qt::StringLiterals;

namespace qm {

namespace {

constexpr char kMarker[] = "xxxxx";

// The sounds the pupil may say instead of each phoneme.
const QStringList& AlternativeRules() {
  static const QStringList kRules{
      u"<aa> = aa | ah;"_s,  u"<ae> = ae | eh;"_s,  u"<ah> = ah | ae;"_s,  u"<ao> = ao | aa;"_s,
      u"<aw> = aw | aa;"_s,  u"<ay> = ay | aa;"_s,  u"<b> = b | p ;"_s,    u"<ch> = ch | sh;"_s,
      u"<dh> = dh | th;"_s,  u"<d> = d | t;"_s,     u"<eh> = eh | ih;"_s,  u"<er> = er | eh;"_s,
      u"<ey> = ey | eh;"_s,  u"<f> = f | hh;"_s,    u"<g> = g | k;"_s,     u"<hh> = hh | th;"_s,
      u"<ih> = ih | iy;"_s,  u"<iy> = iy | ih;"_s,  u"<jh> = jh | ch;"_s,  u"<k> = k | g;"_s,
      u"<l> = l | r;"_s,     u"<m> = m | n;"_s,     u"<ng> = ng | n;"_s,   u"<n> = n | m | ng;"_s,
      u"<ow> = ow | ao;"_s,  u"<oy> = oy | ao;"_s,  u"<p> = p | t;"_s,     u"<r> = r | y;"_s,
      u"<sh> = sh | zh;"_s,  u"<t> = t | ch;"_s,    u"<th> = th | s;"_s,   u"<uh> = uh | ao;"_s,
      u"<uw> = uw | uh;"_s,  u"<v> = v | f;"_s,     u"<w> = w | l;"_s,     u"<y> = y | w;"_s,
      u"<z> = z | s;"_s,     u"<s> = s | z;"_s,     u"<zh> = zh | sh;"_s};
  return kRules;
}

// The recogniser reads its files with plain line feeds.
bool WriteLines(const QString& path, const QStringList& lines) {
  return WriteFileAtomically(path, JoinCp936Lines(lines, "\n"));
}

}  // namespace

VocabularyWriter::VocabularyWriter(Files files, PronunciationLookUp lookUp)
    : files_(std::move(files)), lookUp_(std::move(lookUp)) {}

QString VocabularyWriter::LookUpPronunciation(const QString& word) const {
  // Empty when no lookup was given, which leaves every entry unpronounced and therefore out of the
  // files.
  return lookUp_ ? lookUp_(word) : QString();
}

QString VocabularyWriter::sentencePhonemes(const QString& entry) const {
  QString phonemes;
  // A word without phonemes adds only a space, so the result is empty only when no word has any
  // phonemes.
  for (const QString& word : SplitWords(entry)) phonemes += LookUpPronunciation(word) + u' ';
  return phonemes.trimmed();
}

// One unknown word empties the whole line. That keeps the entry out of the words file only, not
// out of the other files.
QString VocabularyWriter::wordsLine(const QString& entry) const {
  QStringList words;
  for (const QString& word : SplitWords(entry)) {
    const QString phonemes = LookUpPronunciation(word).simplified();
    if (phonemes.isEmpty()) return {};
    words.append(word.toLower() + u' ' + phonemes);
  }
  return words.join(u'\t');
}

bool VocabularyWriter::writeFiles(const QStringList& forms, const QStringList& entries, const QStringList& phonemes,
                                  Weights weights, bool silenceLine) {
  const bool common = weights == Weights::Common;
  // An entry without a pronunciation is left out of both files: the
  // recogniser would report it on an error line that carries the entry's
  // marker, which the poll takes for something heard.
  qsizetype pronounced = 0;
  for (const QString& entryPhonemes : phonemes)
    if (!entryPhonemes.isEmpty()) ++pronounced;
  // There is one 1-gram per pronounced entry plus <s> and </s>, so three forms with one
  // unpronounced give "ngram 1=4". Low weights are 2 lower than Common for the sentence marks and
  // 5 lower for each entry.
  QStringList model{u"\\data\\ "_s, u"ngram 1=%1"_s.arg(pronounced + 2), u"\\1-grams: "_s,
                    common ? u"-0.7782 </s> -0.3010 "_s : u"-2.7782 </s> -2.3010 "_s,
                    common ? u"-0.7782 <s> -0.2218 "_s : u"-2.7782 <s> -2.2218 "_s};
  QStringList dictionary;
  QStringList words;
  if (silenceLine) dictionary.append(u"sil    SIL"_s);
  const QString entryTemplate = common ? u"-1.2553 tempsentence -0.2218"_s : u"-6.2553 tempsentence -0.2218"_s;
  // Forms, entries and phonemes are read at the same index, so entries and phonemes must be at
  // least as long as forms.
  for (qsizetype k = 0; k < forms.size(); ++k) {
    if (phonemes[k].isEmpty()) continue;
    const QString entry = QLatin1StringView(kMarker) + forms[k];
    dictionary.append(entry + u"  "_s + phonemes[k]);
    if (const QString line = wordsLine(entries[k]); !line.isEmpty()) words.append(entry + u'\t' + line);
    model.append(QString(entryTemplate).replace(u"tempsentence"_s, entry));
  }
  model.append(u"\\end\\ "_s);
  // All three files are written before the results are combined, so one failed write does not stop
  // the others. The result is true only when all succeed, and a missing words path counts as
  // success.
  const bool dictionaryWritten = WriteLines(files_.dictionary, dictionary);
  const bool wordsWritten = files_.words.isEmpty() || WriteLines(files_.words, words);
  return WriteLines(files_.languageModel, model) && dictionaryWritten && wordsWritten;
}

bool VocabularyWriter::WriteWordVocabulary(const QStringList& entries) {
  RawTargets.clear();
  NormalizedTargets.clear();
  QStringList phonemes;
  // The lists keep every entry, unpronounced ones included; only the files leave those out. Each
  // entry is looked up whole, not word by word.
  for (const QString& entry : entries) {
    const QString raw = entry.trimmed();
    RawTargets.append(raw);
    NormalizedTargets.append(StripForVocabulary(raw));
    phonemes.append(LookUpPronunciation(raw).trimmed());
  }
  return writeFiles(NormalizedTargets, RawTargets, phonemes, Weights::Common, false);
}

bool VocabularyWriter::WriteSentenceVocabulary() {
  VocabularyList.clear();
  RawTargets.clear();
  NormalizedTargets.clear();
  // When the index is out of range, the method returns false with all three lists empty and writes
  // no files.
  if (SentenceIndex < 0 || SentenceIndex >= SentenceList.size()) return false;
  auto add = [this](const QString& sentence) {
    RawTargets.append(sentence);
    VocabularyList.append(ContainsDigit(sentence) ? SpellOutNumbers(sentence) : sentence);
  };
  // The current sentence comes first, then each other sentence whose text is not yet in
  // RawTargets. For ["a","b","a"] at index 1 this gives "b" then "a". VocabularyList holds the
  // same sentences with their numbers spelled out.
  add(SentenceList[SentenceIndex]);
  for (const QString& sentence : SentenceList)
    if (!RawTargets.contains(sentence)) add(sentence);
  QStringList phonemes;
  for (const QString& entry : VocabularyList) {
    NormalizedTargets.append(StripForVocabulary(entry));
    phonemes.append(sentencePhonemes(entry));
  }
  return writeFiles(NormalizedTargets, VocabularyList, phonemes, Weights::Common, true);
}

bool VocabularyWriter::WritePreparedVocabulary() {
  QStringList forms;
  QStringList phonemes;
  for (const QString& entry : VocabularyList) {
    forms.append(StripForVocabulary(entry));
    phonemes.append(sentencePhonemes(entry));
  }
  // The forms are appended, not replaced, so earlier NormalizedTargets stay in front. RawTargets
  // is left unchanged.
  NormalizedTargets.append(forms);
  return writeFiles(forms, VocabularyList, phonemes, Weights::Low, false);
}

bool VocabularyWriter::WritePhonemeGrammar(const QString& target) {
  QString phonemeText;
  // Each word's phonemes are joined and then split again, which drops the gaps left by unknown
  // words. "hh ah" gives the rule " <hh>  <ah> ", and each name refers to a rule appended below.
  for (const QString& word : SplitWords(target.toLower())) phonemeText += LookUpPronunciation(word) + u' ';
  phonemeText = phonemeText.trimmed().toLower();
  ExpectedPhonemes = SplitToList(phonemeText, u" "_s);
  QString rule;
  for (const QString& phoneme : ExpectedPhonemes) rule += u" <"_s + phoneme + u"> "_s;
  QStringList lines{u"#JSGF V1.0;"_s, u"grammar neighbors;"_s,
                    u"public <strEngSentence> = sil tmpSentencePron [ sil ];"_s.replace(u"tmpSentencePron"_s, rule)};
  lines.append(AlternativeRules());
  return WriteLines(files_.grammar, lines);
}

void VocabularyWriter::SetSingleTarget(const QString& word) {
  SentenceList.clear();
  // SentenceIndex is left as it is, so WriteSentenceVocabulary uses this entry only while
  // SentenceIndex is 0.
  SentenceList.append(RemoveSpaces(word.toLower()));
}

std::thread StartVocabularyWorker(std::atomic<int>& taskIdle, std::function<void()> write) {
  // Lowered before the thread exists, so a wait that starts right after this
  // call never sees the previous 1.
  taskIdle.store(0);
  // taskIdle is captured by reference and must outlive the thread. The caller must join or detach
  // the returned thread, as std::thread requires. The flag is set to 1 even when write is empty.
  return std::thread([&taskIdle, write = std::move(write)] {
    if (write) write();
    taskIdle.store(1);
  });
}

}  // namespace qm
