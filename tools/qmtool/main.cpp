// qmtool: the program's command-line companion, for teachers checking lesson
// files in bulk and for anyone looking into what the program reads.
//
//   qmtool [--data-dir DIR] script dump FILE
//   qmtool [--data-dir DIR] script layout FILE
//   qmtool [--data-dir DIR] subtitle find MEDIA
//   qmtool filekind PATH
//   qmtool [--data-dir DIR] lexicon meaning|detail|phonetics|baseform|translate|next|
//                                   definition|wordinfo|examples WORD-or-SENTENCE
//   qmtool [--data-dir DIR] lexicon relations MODE WORD        (MODE 0 to 3)
//   qmtool [--data-dir DIR] userdata wordbook list|add WORD|remove WORD
//   qmtool [--data-dir DIR] userdata studylog
//   qmtool [--data-dir DIR] data check [--core-list FILE] [--goals|--no-goals]
//   qmtool voices
//   qmtool speak [--voice NAME] [--rate R] [--volume V] TEXT --wav OUT.wav
//   qmtool wav check FILE
//   qmtool record --seconds N OUT.wav [--rate R --channels C]
//   qmtool [--data-dir DIR] export txt|html|pdf|player|mp3 [--english] LESSON OUTDIR
//   qmtool [--data-dir DIR] speech match --wav FILE TARGET...
//   qmtool [--data-dir DIR] speech score --wav FILE TARGET
//
// Output is UTF-8. Scratch files go to a private temporary folder, so a
// running program's own scratch files are never disturbed.
// The pupil's files (word book, study log) are the ones the program uses:
// in the program folder while it is writable, else under
// $XDG_DATA_HOME/qmschoolenglish/.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "AudioCommands.h"
#include "ExportCommands.h"
#include "SpeechCommands.h"
#include "TestCommands.h"
#include "Console.h"
#include "app/AppPaths.h"
#include "app/CZAZedIzApp.h"
#include "app/ProgramFolder.h"
#include "app/StartupLists.h"
#include "DataCheck.h"
#include "lexicon/Lexicon.h"
#include "lexicon/LexiconKeys.h"
#include "lexicon/UserStores.h"
#include "platform/TextChannel.h"
#include "script/FileKinds.h"
#include "script/PlayScript.h"
#include "script/ScriptEnvironment.h"
#include "script/ScriptLoader.h"
#include "script/SubtitleDiscovery.h"
#include "speech/EspeakVoice.h"
#include "speech/VoiceOutput.h"
#include "speech/VoiceRules.h"

namespace {

using namespace Qt::StringLiterals;

using qm::tool::Err;
using qm::tool::Out;

// Shared by two paths: Usage() writes it to the error stream with exit code 2, while --help or -h
// writes it to standard output with exit code 0.
const char kUsage[] =
    "usage: qmtool [--data-dir DIR] script dump FILE\n"
    "       qmtool [--data-dir DIR] script layout FILE\n"
    "       qmtool [--data-dir DIR] subtitle find MEDIA\n"
    "       qmtool filekind PATH\n"
    "       qmtool [--data-dir DIR] lexicon meaning|detail|phonetics|baseform|translate|next|definition|wordinfo|examples "
    "WORD-or-SENTENCE\n"
    "       qmtool [--data-dir DIR] lexicon relations MODE WORD   (MODE 0 to 3)\n"
    "       qmtool [--data-dir DIR] userdata wordbook list|add WORD|remove WORD\n"
    "       qmtool [--data-dir DIR] userdata studylog\n"
    "       qmtool [--data-dir DIR] data check [--core-list FILE] [--goals|--no-goals]\n"
    "       qmtool voices\n"
    "       qmtool speak [--voice NAME] [--rate R] [--volume V] TEXT --wav OUT.wav\n"
    "              (NAME as qmtool voices lists it; R from -10 to 10, default 0; V from 0 to 100,\n"
    "               default 100; without --voice the first voice of the Chinese box reads a text\n"
    "               with Chinese characters, the first of the English box any other)\n"
    "       qmtool wav check FILE\n"
    "       qmtool record --seconds N OUT.wav [--rate R --channels C]\n"
    "              (from QM_AUDIO_INPUT=file:IN.wav, else the default input device;\n"
    "               R from 8000 to 48000, default 44100; C 1 or 2, default 2)\n"
    "       qmtool [--data-dir DIR] export txt|html|pdf|player|mp3 [--english] LESSON OUTDIR\n"
    "              (LESSON a medium with its subtitle, or a subtitle or .script file; prints the\n"
    "               written paths: txt the dialogue text, html the page the PDF is printed from,\n"
    "               pdf through wkhtmltopdf, player the player page of the medium's MP3, mp3\n"
    "               through ffmpeg with the player pages, LRC and text beside it)\n"
    "       qmtool [--data-dir DIR] speech match --wav FILE TARGET...\n"
    "              (prints INDEX<TAB>TARGET of the target heard, or -1)\n"
    "       qmtool [--data-dir DIR] speech score --wav FILE TARGET\n"
    "              (prints the expected and the judged phonemes, the score, then WORD<TAB>SCORE<TAB>PHONES\n"
    "               per word, a wrong phoneme marked *; score 0 (unscored) when nothing was heard)\n"
    "       qmtool [--data-dir DIR] test generate --word-list FILE OUTDIR [--types 1,2,...]\n"
    "              (writes the question and answer pages; prints NUMBER<TAB>TYPE<TAB>WORD<TAB>CORRECT)\n";

// Returns 2, the exit code for a wrong command line, so every parser can end with return Usage();
// the flush puts the text out before that code is returned.
int Usage() {
  Err() << kUsage;
  Err().flush();
  return 2;
}

// The lists of the program folder with scratch paths in a private folder.
class ToolContext {
 public:
  // All members, the scratch folder included, are built before this body runs, so
  // scratch_.filePath() is usable here; the startup lists are read from the paths the resolved
  // program folder gives.
  explicit ToolContext(const QString& dataDir) {
    paths_ = qm::PathsForProgramFolder(qm::ResolveProgramFolder(dataDir), qm::DefaultOutputFolder());
    lists_ = qm::ReadStartupLists(paths_);
    // The converted script and the loader's temporary folder both sit inside the private scratch
    // folder; tempFolder keeps its trailing slash.
    env_.convertedScriptPath = scratch_.filePath(QStringLiteral("convertedscript.data"));
    env_.tempFolder = scratch_.path() + QStringLiteral("/Temp/");
    // env_ holds pointers into this same object's lists_ and channel_, so the environment returned
    // by env() is valid only while this context lives.
    env_.commonHanZi = &lists_.commonHanZi;
    env_.channel = &channel_;
  }

  const qm::ScriptEnvironment& env() const { return env_; }
  qm::TextChannel& channel() { return channel_; }
  // False when the temporary folder could not be created; main checks it before running any script
  // or subtitle command.
  bool ready() const { return scratch_.isValid(); }

 private:
  // A QTemporaryDir removes itself and its contents when destroyed by default, so the scratch
  // files last exactly as long as the context.
  QTemporaryDir scratch_;
  qm::AppPaths paths_;
  qm::StartupLists lists_;
  qm::ScriptEnvironment env_;
  qm::TextChannel channel_;
};

// Turns each tab into a space so a text field cannot split a tab-separated output line, e.g.
// "a\tb" becomes "a b".
QString Cell(QString text) { return text.replace(u'\t', u' '); }

// Takes at most one notice from the channel and prints it to the error stream; the flush happens
// whether or not there was a notice.
void ReportNotice(qm::TextChannel& channel) {
  if (auto notice = channel.TakeNotice()) Err() << "notice: " << notice->text << '\n';
  Err().flush();
}

// Prints one tab-separated line per script line: index, start time, end time, foreign text,
// Chinese text; the exit code is 0 whatever the load yields, so a load that finds nothing shows
// only as lines=0 and any notice left on the channel.
int DumpScript(ToolContext& context, const QString& file) {
  qm::PlayScript script;
  // The loader is given an absolute path, so a relative FILE is resolved against the current
  // folder here.
  script.currentScriptPath = QFileInfo(file).absoluteFilePath();
  qm::LoadPlayScript(script, context.env());
  for (int i = 0; i < script.count(); ++i) {
    Out() << i << '\t' << script.starttime(i) << '\t' << script.endtime(i) << '\t' << Cell(script.fgnText(i))
          << '\t' << Cell(script.chnText(i)) << '\n';
  }
  Out() << "# lines=" << script.count() << " nochinese=" << (script.NoChineseText ? 1 : 0) << '\n';
  Out().flush();
  ReportNotice(context.channel());
  return 0;
}

int ScriptLayout(ToolContext& context, const QString& file) {
  // Prints whatever layout value the detector returns, with exit code 0 in every case.
  Out() << qm::DetectSubtitleLayout(QFileInfo(file).absoluteFilePath(), context.env()) << '\n';
  Out().flush();
  return 0;
}

int FindSubtitle(ToolContext& context, const QString& media) {
  const QFileInfo mediaInfo(media);
  qm::SubtitleCandidates candidates;
  // The finder fills candidates with parallel lists, paths and layouts, and returns the chosen
  // path or an empty string when no subtitle fits.
  const QString chosen = qm::FindSubtitleForMedia(mediaInfo.absoluteFilePath(), context.env(), &candidates);
  if (chosen.isEmpty()) {
    Err() << "没有发现字幕文件\n";
    Err().flush();
    return 1;
  }
  // The choice is a copy in the private folder; name the file it came from.
  const qsizetype index = candidates.paths.indexOf(chosen);
  // If the chosen path is not among the candidates, indexOf gives -1 and QList::value(-1) yields
  // an empty layout instead of reading out of range; e.g. media /a/film.mp4 with choice
  // /tmp/x/film.srt prints /a/film.srt.
  Out() << mediaInfo.absoluteDir().filePath(QFileInfo(chosen).fileName()) << '\t' << candidates.layouts.value(index)
        << '\n';
  Out().flush();
  return 0;
}

// The shared "nothing found" exit: message on the error stream, exit code 1.
int NotFound(const QString& what) {
  Err() << "qmtool: nothing found for " << what << '\n';
  Err().flush();
  return 1;
}

// Empty text counts as not found (exit 1); otherwise the text is printed with a newline added only
// when it does not already end with one.
int PrintResult(const QString& text, const QString& what) {
  if (text.isEmpty()) return NotFound(what);
  Out() << text;
  if (!text.endsWith(u'\n')) Out() << '\n';
  Out().flush();
  return 0;
}

// qmtool lexicon COMMAND [MODE] WORD...: the look-ups as the program makes
// them; the pages and recordings they write go to a private folder.
int RunLexicon(const QString& dataDir, QStringList args) {
  // At least a command and one more argument are needed, so the takeFirst() for relations' MODE is
  // never made on an empty list; the later isEmpty() check makes sure a word still follows, e.g.
  // "relations 2 run" gives mode 2 and word "run".
  if (args.size() < 2) return Usage();
  const QString command = args.takeFirst();
  int mode = 0;
  if (command == QLatin1String("relations")) {
    bool ok = false;
    mode = args.takeFirst().toInt(&ok);
    if (!ok || mode < 0 || mode > 3 || args.isEmpty()) return Usage();
  }
  // The remaining arguments are joined with spaces, so a sentence may be given without quotes.
  const QString word = args.join(u' ');

  // Removed with its contents when this function returns, so the pages and recordings written
  // below do not outlive the command.
  QTemporaryDir scratch;
  if (!scratch.isValid()) {
    Err() << "qmtool: cannot create a temporary folder\n";
    return 1;
  }
  // The four output paths are set after the startup step, so whatever that step gives them is
  // replaced before the lexicon is built from app.
  qm::CZAZedIzApp app;
  app.RunStartupDataStep(qm::ResolveProgramFolder(dataDir));
  app.paths.dictWordHtml = scratch.filePath(QStringLiteral("dictword.html"));
  app.paths.wordMp3 = scratch.filePath(QStringLiteral("Word.mp3"));
  app.paths.alphabetMp3 = scratch.filePath(QStringLiteral("Alphabet.mp3"));
  app.paths.sentenceMp3 = scratch.filePath(QStringLiteral("Sentence.mp3"));
  qm::Lexicon lexicon(app);

  // Each command is one look-up; an unknown command falls through to Usage() at the end, after the
  // lexicon has already been built.
  if (command == QLatin1String("meaning")) return PrintResult(lexicon.LookupMeaning(word), word);
  if (command == QLatin1String("detail")) return PrintResult(lexicon.LookupDetailedMeaning(word), word);
  if (command == QLatin1String("baseform")) return PrintResult(lexicon.FindBaseForm(word), word);
  if (command == QLatin1String("translate")) return PrintResult(lexicon.TranslateSentence(word), word);
  if (command == QLatin1String("next")) return PrintResult(lexicon.LookupNextSentence(word), word);
  if (command == QLatin1String("wordinfo")) return PrintResult(lexicon.BuildWordInfoText(word), word);
  if (command == QLatin1String("phonetics")) {
    const qm::Phonetics phonetics = lexicon.LookupPhonetics(word);
    // Found when either pronunciation is present; the output always has both the us and uk lines,
    // one of them possibly with nothing after the tab.
    if (phonetics.american.isEmpty() && phonetics.british.isEmpty()) return NotFound(word);
    return PrintResult(u"us\t"_s + phonetics.american + u"\nuk\t"_s + phonetics.british, word);
  }
  if (command == QLatin1String("relations")) {
    // An empty result means not found in every mode; mode 0 prints the returned text, while modes
    // 1 to 3 print the lexicon's relation values one per line.
    const QString text = lexicon.LookupRelations(word, mode);
    if (text.isEmpty()) return NotFound(word);
    return PrintResult(mode == 0 ? text : lexicon.RelationValues().join(u'\n'), word);
  }
  if (command == QLatin1String("definition")) {
    // The definition page is written to the scratch dictWordHtml path and read back as UTF-8;
    // failing either to write it or to open it counts as not found.
    if (!lexicon.WriteDefinitionPage(word)) return NotFound(word);
    QFile page(app.paths.dictWordHtml);
    if (!page.open(QIODevice::ReadOnly)) return NotFound(word);
    return PrintResult(QString::fromUtf8(page.readAll()), word);
  }
  if (command == QLatin1String("examples")) {
    // As the word list searches: the word and its forms.
    lexicon.ClearExampleLists();
    // Clearing comes first so the lists are not mixed with earlier results; the return value of
    // the mode-1 relations call is unused, and only what it leaves in the lexicon matters to the
    // search that follows.
    lexicon.LookupRelations(word, 1);
    lexicon.FindExampleSentences(word);
    const QDir stores(app.paths.sentenceStoreFolder);
    QStringList lines;
    // The i-th matched sentence is paired with the i-th store path, and value(i) gives an empty
    // path if that list is shorter; paths are shown relative to the sentence store folder, e.g.
    // /d/s/a/b.txt under /d/s prints a/b.txt.
    for (qsizetype i = 0; i < lexicon.MatchedSentences().size(); ++i)
      lines.append(stores.relativeFilePath(lexicon.ExampleStorePaths().value(i)) + u'\t' +
                   Cell(lexicon.MatchedSentences()[i]));
    return PrintResult(lines.join(u'\n'), word);
  }
  return Usage();
}

// qmtool userdata wordbook list|add WORD|remove WORD, qmtool userdata studylog.
int RunUserData(const QString& dataDir, const QStringList& args) {
  // Built from the same program folder and output folder as the program's own paths, so these
  // commands read and change the pupil's real word book and study log.
  const qm::AppPaths paths = qm::PathsForProgramFolder(qm::ResolveProgramFolder(dataDir), qm::DefaultOutputFolder());
  qm::UserStores stores(paths);
  // Only the single argument "studylog" selects the log; anything after it falls through to the
  // word book checks and then to Usage().
  if (args == QStringList{QStringLiteral("studylog")}) {
    Out() << stores.StudyLogText();
    Out().flush();
    return 0;
  }
  if (args.size() < 2 || args[0] != QLatin1String("wordbook")) return Usage();
  const QString command = args[1];
  // Listing needs exactly two arguments; "wordbook list x" is not a listing, and since "list" is
  // neither add nor remove, it ends in Usage().
  const bool list = command == QLatin1String("list") && args.size() == 2;
  const QString word = args.mid(2).join(u' ').trimmed();
  if (!list && (word.isEmpty() || (command != QLatin1String("add") && command != QLatin1String("remove"))))
    return Usage();
  // A word book that cannot be read (a busy or broken store) is never taken
  // for an empty one.
  const std::optional<QString> book = stores.ReadUserEntry(qm::kWordBookEntry);
  if (!book) {
    Err() << "qmtool: could not read the word book\n";
    Err().flush();
    return 1;
  }
  if (list) {
    // Stored text has its apostrophes restored before display; blank lines are skipped and each
    // word is trimmed.
    for (const QString& line : qm::RestoreApostrophes(*book).split(u'\n')) {
      if (!line.trimmed().isEmpty()) Out() << line.trimmed() << '\n';
    }
    Out().flush();
    return 0;
  }
  // The check is made against the stored form of the word, the form the book's text holds, while
  // AddToWordBook and RemoveFromWordBook are given the word as typed.
  const bool present = qm::TextHasLine(*book, qm::StoreApostrophes(word));
  if (command == QLatin1String("add")) {
    // A duplicate add is refused with exit code 1 and nothing is written.
    if (present) {
      Err() << "qmtool: already in the word book: " << word << '\n';
      Err().flush();
      return 1;
    }
    if (!stores.AddToWordBook(word)) {
      Err() << "qmtool: could not save the word book\n";
      Err().flush();
      return 1;
    }
    Out() << "saved\t" << word << '\n';
    Out().flush();
    return 0;
  }
  if (command == QLatin1String("remove")) {
    if (!present) {
      Err() << "qmtool: not in the word book: " << word << '\n';
      Err().flush();
      return 1;
    }
    if (!stores.RemoveFromWordBook(word)) {
      Err() << "qmtool: could not save the word book\n";
      Err().flush();
      return 1;
    }
    Out() << "removed\t" << word << '\n';
    Out().flush();
    return 0;
  }
  return Usage();
}

// qmtool data check: every store and list of the program folder, the
// coverage of the core list and the size of every store; exit code 1 when a
// check fails.
int RunDataCheck(const QString& dataDir, QStringList args) {
  // takeFirst() is reached only when the list is not empty, thanks to short-circuit evaluation;
  // any word other than "check" is a usage error.
  if (args.isEmpty() || args.takeFirst() != QLatin1String("check")) return Usage();
  qm::databuild::DataCheckOptions options;
  options.programFolder = qm::ResolveProgramFolder(dataDir);
  // Options may come in any order; of --goals and --no-goals the last one wins, and when neither
  // is given the default from DataCheckOptions stays. --core-list without a following value is a
  // usage error.
  while (!args.isEmpty()) {
    const QString option = args.takeFirst();
    if (option == QLatin1String("--goals")) {
      options.goals = true;
    } else if (option == QLatin1String("--no-goals")) {
      options.goals = false;
    } else if (option == QLatin1String("--core-list") && !args.isEmpty()) {
      options.coreList = args.takeFirst();
    } else {
      return Usage();
    }
  }
  // The report goes to standard output and each failure to the error stream; the verdict line is
  // printed last, after both streams are flushed.
  const qm::databuild::DataCheckResult result = qm::databuild::CheckProgramFolder(options);
  Out() << "program folder: " << options.programFolder << '\n';
  for (const QString& line : result.report) Out() << line << '\n';
  Out().flush();
  for (const QString& failure : result.failures) Err() << "check failed: " << failure << '\n';
  Err().flush();
  Out() << (result.passed() ? "data check passed\n" : "data check FAILED\n");
  Out().flush();
  return result.passed() ? 0 : 1;
}

// The voices of the window's two engine boxes, made as the window makes
// them; empty with a message when espeak-ng cannot be used.
std::optional<std::vector<qm::VoiceToken>> ListVoices(qm::EspeakVoice& voice) {
  // Voices are enumerated only after Create() succeeds; a failed Create and an enumeration that
  // yields nothing both leave the optional empty and print the same message.
  std::optional<std::vector<qm::VoiceToken>> tokens;
  if (voice.Create()) tokens = voice.EnumerateVoices();
  if (!tokens) {
    Err() << "qmtool: the speech engine (espeak-ng) cannot be started\n";
    Err().flush();
  }
  return tokens;
}

// Picks one of the two box labels depending only on whether IsEnglishVoiceName accepts the
// friendly name.
QString BoxOfVoice(const QString& friendlyName) {
  return qm::IsEnglishVoiceName(friendlyName) ? u"英语语音库"_s : u"中文语音库"_s;
}

// qmtool voices: each friendly name, the box it goes to and the voice's
// identifier, in list order.
int RunVoices(const QStringList& args) {
  // Any argument after voices is a usage error.
  if (!args.isEmpty()) return Usage();
  // Built with no audio output because it only lists voices.
  qm::EspeakVoice voice(qm::EspeakVoice::Output::None);
  const std::optional<std::vector<qm::VoiceToken>> tokens = ListVoices(voice);
  if (!tokens) return 1;
  for (const qm::VoiceToken& token : *tokens) {
    const QString name = qm::FriendlyVoiceName(token.id);
    Out() << name << '\t' << BoxOfVoice(name) << '\t' << token.id << '\n';
  }
  Out().flush();
  return 0;
}

int BadSpeakUsage(const QString& message) {
  Err() << "qmtool: " << message << '\n';
  Err().flush();
  return 2;
}

// True when any character is in the Han script, e.g. "abc中" gives true and "abc" gives false.
bool HasChinese(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Han; });
}

// qmtool speak: what the voice says, written to a WAV file by the voice the
// window speaks with.
int RunSpeak(QStringList args) {
  // Rate 0 and volume 100 apply when their options are not given.
  QString voiceName;
  QString wavPath;
  int rate = 0;
  int volume = 100;
  QStringList words;
  while (!args.isEmpty()) {
    const QString arg = args.takeFirst();
    // Any argument that is not one of the four options becomes part of the text, so words and
    // options can be mixed; an option's value is always the next argument, even one that starts
    // with "--".
    const bool option = arg == QLatin1String("--voice") || arg == QLatin1String("--rate") ||
                        arg == QLatin1String("--volume") || arg == QLatin1String("--wav");
    if (!option) {
      words.append(arg);
      continue;
    }
    if (args.isEmpty()) return BadSpeakUsage(arg + u" needs a value"_s);
    const QString value = args.takeFirst();
    bool ok = false;
    if (arg == QLatin1String("--voice")) {
      voiceName = value.trimmed();
    } else if (arg == QLatin1String("--wav")) {
      wavPath = value;
    } else if (arg == QLatin1String("--rate")) {
      rate = value.toInt(&ok);
      if (!ok || rate < -10 || rate > 10) return BadSpeakUsage(u"--rate takes a whole number from -10 to 10, not "_s + value);
    } else {
      volume = value.toInt(&ok);
      if (!ok || volume < 0 || volume > 100) return BadSpeakUsage(u"--volume takes a whole number from 0 to 100, not "_s + value);
    }
  }
  if (wavPath.isEmpty()) return BadSpeakUsage(u"speak needs --wav OUT.wav"_s);
  QString text = words.join(u' ').trimmed();
  if (text.isEmpty()) return BadSpeakUsage(u"nothing to speak"_s);

  // The reference to the WAV output is taken before ownership moves into the voice, so it stays
  // valid only while the voice lives; both are locals of this function.
  auto output = std::make_unique<qm::WavFileOutput>(QFileInfo(wavPath).absoluteFilePath());
  qm::WavFileOutput& file = *output;
  qm::EspeakVoice voice(std::move(output));
  const std::optional<std::vector<qm::VoiceToken>> tokens = ListVoices(voice);
  if (!tokens) return 1;
  QStringList names;
  for (const qm::VoiceToken& token : *tokens) names.append(qm::FriendlyVoiceName(token.id));
  // Stays -1 until a match is found; a voice matches by friendly name or by identifier, and the
  // first match wins.
  qsizetype chosen = -1;
  if (!voiceName.isEmpty()) {
    for (qsizetype i = 0; i < names.size() && chosen < 0; ++i)
      if (names[i] == voiceName || (*tokens)[size_t(i)].id == voiceName) chosen = i;
    if (chosen < 0) return BadSpeakUsage(u"no voice named "_s + voiceName + u" (qmtool voices lists them)"_s);
  } else {
    // The first voice of the box the window would read this text with.
    const qm::VoiceComboLists boxes = qm::SplitVoiceNames(names);
    // The box lists hold friendly names; since names was built in token order, a name's index in
    // names is also its index in tokens.
    const QStringList& box = HasChinese(text) ? boxes.chinese : boxes.english;
    chosen = box.isEmpty() ? -1 : names.indexOf(box.first());
    if (chosen < 0) {
      Err() << "qmtool: no voice for this text is installed\n";
      Err().flush();
      return 1;
    }
  }
  // The Chinese box's voices read a text as the window has them read it.
  if (!qm::IsEnglishVoiceName(names[chosen])) {
    // If the converted text is empty, the command is a usage error with exit code 2, not a speech
    // failure.
    text = qm::ChineseTextToSpeak(text);
    if (text.isEmpty()) return BadSpeakUsage(u"nothing to speak: a Chinese voice does not read a single character"_s);
  }

  // Never set here, so the speech always runs to its end.
  const std::atomic<bool> cutOff{false};
  voice.Speak({(*tokens)[size_t(chosen)].engineVoice, rate, volume, text}, cutOff);
  // Success needs the file to report it was written and at least one sample in it; otherwise the
  // exit code is 1.
  if (!file.written() || file.samples() == 0) {
    Err() << "qmtool: could not write " << wavPath << '\n';
    Err().flush();
    return 1;
  }
  // The length is samples divided by the engine's sample rate, printed with two decimals, e.g.
  // 33075 samples at 22050 per second print 1.50 s.
  Out() << wavPath << '\t' << names[chosen] << '\t' << QString::number(double(file.samples()) / qm::EspeakVoice::SampleRate(), 'f', 2)
        << " s\n";
  Out().flush();
  return 0;
}

}  // namespace

// Dispatches on the first remaining word; every group except script and subtitle gets the rest of
// the arguments and returns its own exit code.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  // --help or -h anywhere on the line wins over every other argument.
  if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
    Out() << kUsage;
    Out().flush();
    return 0;
  }
  QString dataDir;
  // Only the first --data-dir is taken; it and its value are removed wherever they stand, and a
  // --data-dir with no value after it is a usage error.
  const qsizetype dataDirAt = args.indexOf(QStringLiteral("--data-dir"));
  if (dataDirAt >= 0) {
    if (dataDirAt + 1 >= args.size()) return Usage();
    dataDir = args[dataDirAt + 1];
    args.remove(dataDirAt, 2);
  }

  // filekind needs neither a data folder nor a context, so it is answered before any of them is
  // built.
  if (args.size() == 2 && args[0] == QLatin1String("filekind")) {
    Out() << qm::GetFileKind(args[1]) << '\n';
    Out().flush();
    return 0;
  }
  if (!args.isEmpty() && args[0] == QLatin1String("lexicon")) return RunLexicon(dataDir, args.mid(1));
  if (!args.isEmpty() && args[0] == QLatin1String("userdata")) return RunUserData(dataDir, args.mid(1));
  if (!args.isEmpty() && args[0] == QLatin1String("data")) return RunDataCheck(dataDir, args.mid(1));
  if (!args.isEmpty() && args[0] == QLatin1String("voices")) return RunVoices(args.mid(1));
  if (!args.isEmpty() && args[0] == QLatin1String("speak")) return RunSpeak(args.mid(1));
  if (!args.isEmpty() && args[0] == QLatin1String("wav")) return qm::tool::RunWav(args.mid(1));
  if (!args.isEmpty() && args[0] == QLatin1String("record")) return qm::tool::RunRecord(args.mid(1));
  if (!args.isEmpty() && args[0] == QLatin1String("export")) return qm::tool::RunExport(dataDir, args.mid(1));
  if (!args.isEmpty() && args[0] == QLatin1String("speech")) return qm::tool::RunSpeech(dataDir, args.mid(1));
  if (!args.isEmpty() && args[0] == QLatin1String("test")) return qm::tool::RunTest(dataDir, args.mid(1));
  // What remains are the script and subtitle groups, which take exactly a group, a command and a
  // target.
  if (args.size() != 3) return Usage();

  // Built only for these groups; building it reads the program folder's startup lists and creates
  // the scratch folder.
  ToolContext context(dataDir);
  if (!context.ready()) {
    Err() << "qmtool: cannot create a temporary folder\n";
    return 1;
  }
  const QString group = args[0];
  const QString command = args[1];
  const QString target = args[2];
  if (group == QLatin1String("script") || group == QLatin1String("subtitle")) {
    // The target must exist before any command is matched, so e.g. "script foo missing.txt"
    // reports that there is no such file rather than printing the usage.
    if (!QFileInfo(target).isFile()) {
      Err() << "qmtool: no such file: " << target << '\n';
      Err().flush();
      return 1;
    }
  }
  if (group == QLatin1String("script") && command == QLatin1String("dump")) return DumpScript(context, target);
  if (group == QLatin1String("script") && command == QLatin1String("layout")) return ScriptLayout(context, target);
  if (group == QLatin1String("subtitle") && command == QLatin1String("find")) return FindSubtitle(context, target);
  return Usage();
}
