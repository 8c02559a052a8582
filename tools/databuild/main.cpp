// databuild: writes the data delivered with the program into a program folder.
//
//   databuild --out DIR [--profile test|full] [--step NAME]...
//   databuild --out DIR --step help --program QMSchoolEnglish [--pictures DIR]
//
// Steps run in the order listed below; without --step every data step runs.
// The help step needs the built program (the guide shows its pages), so it
// runs only when asked for, after the program and the data exist.

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

#include "CommonHanZiStep.h"
#include "ProgramFolderStep.h"
#include "ListsStep.h"
#include "PreparedListsStep.h"
#include "LexiconStoresStep.h"
#include "SentenceStoresStep.h"
#include "FixedFiles.h"
#include "HelpGuide.h"
#include "Pictures.h"
#include "Recordings.h"
#include "SampleLessons.h"

namespace {

struct Options {
  QString program;   // the built program, for the help step's pictures
  QString pictures;  // where the help step keeps its pictures
};

struct Step {
  const char* name;
  std::function<bool(const QString& out, const QString& profile, const Options& options)> run;
  bool byDefault = true;
};

// A data step: needs only the program folder and the profile.
template <typename Run>
Step DataStep(const char* name, Run run) {
  return {name, [run](const QString& out, const QString& profile, const Options&) { return run(out, profile); }};
}

const std::vector<Step>& Steps() {
  static const std::vector<Step> steps = {
      DataStep("folders",
               [](const QString& out, const QString&) { return qm::databuild::CreateProgramFolders(out); }),
      DataStep("commonhanzi",
               [](const QString& out, const QString&) { return qm::databuild::WriteCommonHanZi(out); }),
      // The word stores, sentence stores, text lists and recogniser files.
      DataStep("lexicon", [](const QString& out, const QString& profile) {
         return qm::databuild::RunLexiconStep(out, profile);
       }),
      DataStep("sentences", [](const QString& out, const QString& profile) {
         return qm::databuild::WriteSentenceStores(qm::databuild::DefaultSources(), out, profile);
       }),
      DataStep("lists", [](const QString& out, const QString& profile) {
         return qm::databuild::WriteTextLists(qm::databuild::DefaultSources(), out, profile);
       }),
      DataStep("prepared", [](const QString& out, const QString& profile) {
         return qm::databuild::WritePreparedLibrary(qm::databuild::DefaultSources(), out, profile);
       }),
      DataStep("speech", [](const QString& out, const QString& profile) {
         return qm::databuild::WriteSpeechFiles(qm::databuild::DefaultSources(), out, profile);
       }),
      // Recordings, pictures, sample lessons and fixed files; the sentence
      // recordings fill the sentence stores the text steps wrote.
      DataStep("recordings", [](const QString& out, const QString& profile) {
         return qm::databuild::WritePronunciationStores(out, profile);
       }),
      DataStep("alphabet", [](const QString& out, const QString&) { return qm::databuild::WriteAlphabetStore(out); }),
      DataStep("sentenceaudio",
               [](const QString& out, const QString&) { return qm::databuild::FillSentenceAudio(out); }),
      DataStep("lessons", [](const QString& out, const QString& profile) {
         return qm::databuild::WriteSampleLessons(out, profile);
       }),
      DataStep("pictures", [](const QString& out, const QString& profile) {
         return qm::databuild::WriteWordPictures(out, profile);
       }),
      DataStep("wordimages", [](const QString& out, const QString& profile) {
         return qm::databuild::WriteWordImageStores(out, profile);
       }),
      DataStep("fixedfiles",
               [](const QString& out, const QString&) { return qm::databuild::WriteFixedFiles(out); }),
      // Help.pdf with pictures of the built program's pages.
      {"help",
       [](const QString& out, const QString&, const Options& options) {
         if (!options.pictures.isEmpty()) return qm::databuild::WriteHelpPdf(out, options.program, options.pictures);
         const QTemporaryDir pictures;
         return pictures.isValid() && qm::databuild::WriteHelpPdf(out, options.program, pictures.path());
       },
       false},
  };
  return steps;
}

}  // namespace

int main(int argc, char** argv) {
  // Pictures are painted with Qt's fonts, which need a GUI application; the
  // builder runs without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Writes the program's data into a program folder."));
  parser.addHelpOption();
  parser.addOption({QStringLiteral("out"), QStringLiteral("Program folder to write."), QStringLiteral("DIR")});
  parser.addOption({QStringLiteral("profile"), QStringLiteral("test (small) or full."), QStringLiteral("NAME"),
                    QStringLiteral("test")});
  parser.addOption({QStringLiteral("step"), QStringLiteral("Run only this step (repeatable)."), QStringLiteral("NAME")});
  parser.addOption({QStringLiteral("program"), QStringLiteral("The built program, whose pages the help step shows."),
                    QStringLiteral("FILE")});
  parser.addOption({QStringLiteral("pictures"), QStringLiteral("Where the help step keeps its pictures."),
                    QStringLiteral("DIR")});
  parser.process(app);

  const QString out = parser.value(QStringLiteral("out"));
  if (out.isEmpty()) {
    std::fprintf(stderr, "databuild: --out DIR is required\n");
    return 2;
  }
  const QString profile = parser.value(QStringLiteral("profile"));
  if (profile != QLatin1String("test") && profile != QLatin1String("full")) {
    std::fprintf(stderr, "databuild: unknown profile %s\n", qPrintable(profile));
    return 2;
  }
  const QStringList only = parser.values(QStringLiteral("step"));
  for (const QString& name : only) {
    bool known = false;
    for (const Step& step : Steps()) known = known || name == QLatin1String(step.name);
    if (!known) {
      std::fprintf(stderr, "databuild: unknown step %s\n", qPrintable(name));
      return 2;
    }
  }

  const Options options{parser.value(QStringLiteral("program")), parser.value(QStringLiteral("pictures"))};

  QDir().mkpath(out);
  for (const Step& step : Steps()) {
    if (only.isEmpty() ? !step.byDefault : !only.contains(QLatin1String(step.name))) continue;
    if (!step.run(out, profile, options)) {
      std::fprintf(stderr, "databuild: step %s failed\n", step.name);
      return 1;
    }
    std::printf("databuild: %s done\n", step.name);
  }
  return 0;
}
