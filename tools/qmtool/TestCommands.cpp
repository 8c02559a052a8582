/*
 * Runs the test generate subcommand. It reads a word list, prepares the program's data from the
 * program folder, and runs TestGenerator so that question pages and pictures land in OUTDIR,
 * printing one tab-separated line per question with its number, type, word and correct answer.
 * Parsing fills a per-type flag array. The app's page and picture paths are redirected into OUTDIR
 * before the generator is built, and generation runs synchronously with a cancel flag that is
 * never set. Usage errors return 2, and an unreadable list or an uncreatable folder returns 1.
 */
#include "TestCommands.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>

#include "Console.h"
#include "app/CZAZedIzApp.h"
#include "app/ProgramFolder.h"
#include "exercise/TestGenerator.h"
#include "exercise/TestMode.h"
#include "platform/Random.h"
#include "platform/TextFile.h"

namespace qm::tool {

namespace {

using namespace Qt::StringLiterals;

int Usage() {
  Err() << "usage: qmtool [--data-dir DIR] test generate --word-list FILE OUTDIR [--types 1,2,...]\n";
  Err().flush();
  return 2;
}

int Fail(const QString& reason) {
  Err() << "qmtool: " << reason << '\n';
  Err().flush();
  return 1;
}

}  // namespace

int RunTest(const QString& dataDir, const QStringList& arguments) {
  QStringList args = arguments;
  // isEmpty is tested first because takeFirst needs a non-empty list. takeFirst consumes
  // "generate", so the loop sees only what follows it.
  if (args.isEmpty() || args.takeFirst() != u"generate"_s) return Usage();
  QString wordListFile;
  std::array<bool, kTestTypeCount> types = DefaultTestTypes();
  QStringList positional;
  while (!args.isEmpty()) {
    const QString arg = args.takeFirst();
    if (arg == u"--word-list"_s) {
      if (args.isEmpty()) return Usage();
      wordListFile = args.takeFirst();
    } else if (arg == u"--types"_s) {
      if (args.isEmpty()) return Usage();
      // --types replaces the defaults. For example, "--types 2,4" sets only indices 1 and 3, and a
      // repeated --types discards the earlier choice.
      types.fill(false);
      for (const QString& part : args.takeFirst().split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int type = part.trimmed().toInt(&ok);
        if (!ok || type < 1 || type > kTestTypeCount) return Usage();
        types[type - 1] = true;
      }
    } else if (arg.startsWith(u"--"_s)) {
      return Usage();
    } else {
      positional.append(arg);
    }
  }
  if (wordListFile.isEmpty() || positional.size() != 1) return Usage();
  bool read = false;
  const QStringList lines = ReadTextLines(wordListFile, &read);
  if (!read) return Fail(u"cannot read the word list "_s + wordListFile);
  const QString outDir = QDir(positional[0]).absolutePath();
  if (!QDir().mkpath(outDir)) return Fail(u"cannot create "_s + outDir);

  CZAZedIzApp app;
  app.RunStartupDataStep(ResolveProgramFolder(dataDir));
  // The pages go into OUTDIR; the markers they show are copied beside them.
  app.paths.testQuestionPagePattern = outDir + u"/TestQstTempNo.html"_s;
  app.paths.testPicturePattern = outDir + u"/png/-TestNo--TestQst--TempPngNo-.png"_s;

  TestRequest request;
  request.words = TestWordsOf(lines);
  if (request.words.isEmpty()) return Fail(u"没有可供测试的词汇"_s);
  request.candidateWords = CandidateLinesOf(lines, app.lists.candidateWords);
  request.types = types;
  const QHash<QString, QStringList> similar = ParseSimilarWords(ReadTextLines(app.paths.similarEngWords));
  LexiconWordData data(app);
  SystemRandom random;
  TestGenerator generator(app.paths, data, random, app.channel, similar);
  const std::atomic<bool> cancel{false};
  const TestGenerator::Outcome outcome = generator.Run(request, cancel);
  for (const GeneratedQuestion& question : generator.questions())
    Out() << question.number << '\t' << question.type << '\t' << question.word << '\t' << question.correct << '\n';
  Out().flush();
  // TooMany is only a warning: the questions printed above stand, and the exit code is still 0.
  if (outcome == TestGenerator::Outcome::TooMany) {
    Err() << "qmtool: 生成的试题已经太多。\n";
    Err().flush();
  }
  return 0;
}

}  // namespace qm::tool
