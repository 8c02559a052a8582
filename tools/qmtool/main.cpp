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
//
// Output is UTF-8. Scratch files go to a private temporary folder, so a
// running program's own scratch files are never disturbed.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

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

namespace {

using namespace Qt::StringLiterals;

QTextStream& Out() {
  static QTextStream out(stdout);
  out.setEncoding(QStringConverter::Utf8);
  return out;
}

QTextStream& Err() {
  static QTextStream err(stderr);
  err.setEncoding(QStringConverter::Utf8);
  return err;
}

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
    "       qmtool [--data-dir DIR] data check [--core-list FILE] [--goals|--no-goals]\n";

int Usage() {
  Err() << kUsage;
  Err().flush();
  return 2;
}

// The lists of the program folder with scratch paths in a private folder.
class ToolContext {
 public:
  explicit ToolContext(const QString& dataDir) {
    paths_ = qm::AppPaths::Build(qm::ResolveProgramFolder(dataDir), qm::DefaultOutputFolder());
    lists_ = qm::ReadStartupLists(paths_);
    env_.convertedScriptPath = scratch_.filePath(QStringLiteral("convertedscript.data"));
    env_.tempFolder = scratch_.path() + QStringLiteral("/Temp/");
    env_.commonHanZi = &lists_.commonHanZi;
    env_.channel = &channel_;
  }

  const qm::ScriptEnvironment& env() const { return env_; }
  qm::TextChannel& channel() { return channel_; }
  bool ready() const { return scratch_.isValid(); }

 private:
  QTemporaryDir scratch_;
  qm::AppPaths paths_;
  qm::StartupLists lists_;
  qm::ScriptEnvironment env_;
  qm::TextChannel channel_;
};

QString Cell(QString text) { return text.replace(u'\t', u' '); }

void ReportNotice(qm::TextChannel& channel) {
  if (auto notice = channel.TakeNotice()) Err() << "notice: " << notice->text << '\n';
  Err().flush();
}

int DumpScript(ToolContext& context, const QString& file) {
  qm::PlayScript script;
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
  Out() << qm::DetectSubtitleLayout(QFileInfo(file).absoluteFilePath(), context.env()) << '\n';
  Out().flush();
  return 0;
}

int FindSubtitle(ToolContext& context, const QString& media) {
  const QFileInfo mediaInfo(media);
  qm::SubtitleCandidates candidates;
  const QString chosen = qm::FindSubtitleForMedia(mediaInfo.absoluteFilePath(), context.env(), &candidates);
  if (chosen.isEmpty()) {
    Err() << "没有发现字幕文件\n";
    Err().flush();
    return 1;
  }
  // The choice is a copy in the private folder; name the file it came from.
  const qsizetype index = candidates.paths.indexOf(chosen);
  Out() << mediaInfo.absoluteDir().filePath(QFileInfo(chosen).fileName()) << '\t' << candidates.layouts.value(index)
        << '\n';
  Out().flush();
  return 0;
}

int NotFound(const QString& what) {
  Err() << "qmtool: nothing found for " << what << '\n';
  Err().flush();
  return 1;
}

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
  if (args.size() < 2) return Usage();
  const QString command = args.takeFirst();
  int mode = 0;
  if (command == QLatin1String("relations")) {
    bool ok = false;
    mode = args.takeFirst().toInt(&ok);
    if (!ok || mode < 0 || mode > 3 || args.isEmpty()) return Usage();
  }
  const QString word = args.join(u' ');

  QTemporaryDir scratch;
  if (!scratch.isValid()) {
    Err() << "qmtool: cannot create a temporary folder\n";
    return 1;
  }
  qm::CZAZedIzApp app;
  app.RunStartupDataStep(qm::ResolveProgramFolder(dataDir));
  app.paths.dictWordHtml = scratch.filePath(QStringLiteral("dictword.html"));
  app.paths.wordMp3 = scratch.filePath(QStringLiteral("Word.mp3"));
  app.paths.alphabetMp3 = scratch.filePath(QStringLiteral("Alphabet.mp3"));
  app.paths.sentenceMp3 = scratch.filePath(QStringLiteral("Sentence.mp3"));
  qm::Lexicon lexicon(app);

  if (command == QLatin1String("meaning")) return PrintResult(lexicon.LookupMeaning(word), word);
  if (command == QLatin1String("detail")) return PrintResult(lexicon.LookupDetailedMeaning(word), word);
  if (command == QLatin1String("baseform")) return PrintResult(lexicon.FindBaseForm(word), word);
  if (command == QLatin1String("translate")) return PrintResult(lexicon.TranslateSentence(word), word);
  if (command == QLatin1String("next")) return PrintResult(lexicon.LookupNextSentence(word), word);
  if (command == QLatin1String("wordinfo")) return PrintResult(lexicon.BuildWordInfoText(word), word);
  if (command == QLatin1String("phonetics")) {
    const qm::Phonetics phonetics = lexicon.LookupPhonetics(word);
    if (phonetics.american.isEmpty() && phonetics.british.isEmpty()) return NotFound(word);
    return PrintResult(u"us\t"_s + phonetics.american + u"\nuk\t"_s + phonetics.british, word);
  }
  if (command == QLatin1String("relations")) {
    const QString text = lexicon.LookupRelations(word, mode);
    if (text.isEmpty()) return NotFound(word);
    return PrintResult(mode == 0 ? text : lexicon.RelationValues.join(u'\n'), word);
  }
  if (command == QLatin1String("definition")) {
    if (!lexicon.WriteDefinitionPage(word)) return NotFound(word);
    QFile page(app.paths.dictWordHtml);
    if (!page.open(QIODevice::ReadOnly)) return NotFound(word);
    return PrintResult(QString::fromUtf8(page.readAll()), word);
  }
  if (command == QLatin1String("examples")) {
    // As the word list searches: the word and its forms.
    lexicon.ClearExampleLists();
    lexicon.RelationValues.clear();
    lexicon.LookupRelations(word, 1);
    lexicon.FindExampleSentences(word);
    const QDir stores(app.paths.sentenceStoreFolder);
    QStringList lines;
    for (qsizetype i = 0; i < lexicon.MatchedSentences.size(); ++i)
      lines.append(stores.relativeFilePath(lexicon.ExampleStorePaths.value(i)) + u'\t' + Cell(lexicon.MatchedSentences[i]));
    return PrintResult(lines.join(u'\n'), word);
  }
  return Usage();
}

// qmtool userdata wordbook list|add WORD|remove WORD, qmtool userdata studylog.
int RunUserData(const QString& dataDir, const QStringList& args) {
  const qm::AppPaths paths = qm::AppPaths::Build(qm::ResolveProgramFolder(dataDir), qm::DefaultOutputFolder());
  qm::UserStores stores(paths);
  if (args == QStringList{QStringLiteral("studylog")}) {
    Out() << stores.StudyLogText();
    Out().flush();
    return 0;
  }
  if (args.size() < 2 || args[0] != QLatin1String("wordbook")) return Usage();
  const QString command = args[1];
  if (command == QLatin1String("list") && args.size() == 2) {
    const QString book = qm::RestoreApostrophes(stores.LoadUserEntry(qm::kWordBookEntry));
    for (const QString& line : book.split(u'\n')) {
      if (!line.trimmed().isEmpty()) Out() << line.trimmed() << '\n';
    }
    Out().flush();
    return 0;
  }
  if (args.size() < 3) return Usage();
  const QString word = args.mid(2).join(u' ').trimmed();
  if (word.isEmpty()) return Usage();
  const QString book = stores.LoadUserEntry(qm::kWordBookEntry);
  const bool present = qm::TextHasLine(book, qm::StoreApostrophes(word));
  if (command == QLatin1String("add")) {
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
  if (args.isEmpty() || args.takeFirst() != QLatin1String("check")) return Usage();
  qm::databuild::DataCheckOptions options;
  options.programFolder = qm::ResolveProgramFolder(dataDir);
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

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
    Out() << kUsage;
    Out().flush();
    return 0;
  }
  QString dataDir;
  const qsizetype dataDirAt = args.indexOf(QStringLiteral("--data-dir"));
  if (dataDirAt >= 0) {
    if (dataDirAt + 1 >= args.size()) return Usage();
    dataDir = args[dataDirAt + 1];
    args.remove(dataDirAt, 2);
  }

  if (args.size() == 2 && args[0] == QLatin1String("filekind")) {
    Out() << qm::GetFileKind(args[1]) << '\n';
    Out().flush();
    return 0;
  }
  if (!args.isEmpty() && args[0] == QLatin1String("lexicon")) return RunLexicon(dataDir, args.mid(1));
  if (!args.isEmpty() && args[0] == QLatin1String("userdata")) return RunUserData(dataDir, args.mid(1));
  if (!args.isEmpty() && args[0] == QLatin1String("data")) return RunDataCheck(dataDir, args.mid(1));
  if (args.size() != 3) return Usage();

  ToolContext context(dataDir);
  if (!context.ready()) {
    Err() << "qmtool: cannot create a temporary folder\n";
    return 1;
  }
  const QString group = args[0];
  const QString command = args[1];
  const QString target = args[2];
  if (group == QLatin1String("script") || group == QLatin1String("subtitle")) {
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
