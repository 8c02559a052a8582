// databuild: writes the data delivered with the program into a program folder.
//
//   databuild --out DIR [--profile test|full] [--step NAME]...
//
// Steps run in the order listed below; without --step every step runs.

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QDir>

#include <cstdio>
#include <functional>
#include <vector>

#include "CommonHanZiStep.h"
#include "ProgramFolderStep.h"
#include "ListsStep.h"
#include "LexiconStoresStep.h"
#include "SentenceStoresStep.h"
#include "FixedFiles.h"
#include "Pictures.h"
#include "Recordings.h"
#include "SampleLessons.h"

namespace {

struct Step {
  const char* name;
  std::function<bool(const QString& out, const QString& profile)> run;
};

const std::vector<Step>& Steps() {
  static const std::vector<Step> steps = {
      {"folders", [](const QString& out, const QString&) { return qm::databuild::CreateProgramFolders(out); }},
      {"commonhanzi", [](const QString& out, const QString&) { return qm::databuild::WriteCommonHanZi(out); }},
      // The word stores, sentence stores, text lists and recogniser files.
      {"lexicon", [](const QString& out, const QString& profile) {
         return qm::databuild::RunLexiconStep(out, profile);
       }},
      {"sentences", [](const QString& out, const QString& profile) {
         return qm::databuild::WriteSentenceStores(qm::databuild::DefaultSources(), out, profile);
       }},
      {"lists", [](const QString& out, const QString& profile) {
         return qm::databuild::WriteTextLists(qm::databuild::DefaultSources(), out, profile);
       }},
      {"speech", [](const QString& out, const QString& profile) {
         return qm::databuild::WriteSpeechFiles(qm::databuild::DefaultSources(), out, profile);
       }},
      // Recordings, pictures, sample lessons and fixed files; the sentence
      // recordings fill the sentence stores the text steps wrote.
      {"recordings", [](const QString& out, const QString& profile) {
         return qm::databuild::WritePronunciationStores(out, profile);
       }},
      {"alphabet", [](const QString& out, const QString&) { return qm::databuild::WriteAlphabetStore(out); }},
      {"sentenceaudio", [](const QString& out, const QString&) { return qm::databuild::FillSentenceAudio(out); }},
      {"lessons", [](const QString& out, const QString& profile) {
         return qm::databuild::WriteSampleLessons(out, profile);
       }},
      {"pictures", [](const QString& out, const QString& profile) {
         return qm::databuild::WriteWordPictures(out, profile);
       }},
      {"wordimages", [](const QString& out, const QString& profile) {
         return qm::databuild::WriteWordImageStores(out, profile);
       }},
      {"fixedfiles", [](const QString& out, const QString&) { return qm::databuild::WriteFixedFiles(out); }},
      {"help", [](const QString& out, const QString&) { return qm::databuild::WriteHelpPdf(out); }},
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

  QDir().mkpath(out);
  for (const Step& step : Steps()) {
    if (!only.isEmpty() && !only.contains(QLatin1String(step.name))) continue;
    if (!step.run(out, profile)) {
      std::fprintf(stderr, "databuild: step %s failed\n", step.name);
      return 1;
    }
    std::printf("databuild: %s done\n", step.name);
  }
  return 0;
}
