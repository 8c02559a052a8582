// 启明小学英语学习软件: the program. Start-up runs in three steps: the data
// step here, then the frame's timers 1001 (show the window) and 1002 (the
// rest), so the window is on screen before the slower work starts.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

#include "app/CZAZedIzApp.h"
#include "app/ProgramFolder.h"
#include "frame/FrameController.h"
#include "frame/MainWindow.h"
#include "player/LessonMode.h"
#include "player/LessonPage.h"
#include "study/WordList.h"
#include "study/WordListMode.h"
#include "study/WordListPane.h"
#include "player/LyricsWindow.h"

namespace {

struct Options {
  QString dataDir;
  int mode = 0;
  QString screenshot;
  int quitAfterMs = -1;
  QString open;
  QString wordList;
};

Options ParseOptions(const QApplication& app) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("启明小学英语学习软件"));
  parser.addHelpOption();
  const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Program folder with the AppData tree."),
                                   QStringLiteral("DIR"));
  const QCommandLineOption mode(QStringLiteral("mode"),
                                QStringLiteral("After start-up, switch to the category of mode N."), QStringLiteral("N"));
  const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                      QStringLiteral("Save a picture of the window just before quitting."),
                                      QStringLiteral("FILE"));
  const QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                                     QStringLiteral("Quit MS milliseconds after the window is shown and the "
                                                    "start-up options (--mode, --open, --word-list) are done."),
                                     QStringLiteral("MS"));
  const QCommandLineOption open(QStringLiteral("open"),
                               QStringLiteral("After start-up, open MEDIA as a lesson, as a double click would."),
                               QStringLiteral("MEDIA"));
  const QCommandLineOption wordList(QStringLiteral("word-list"),
                                   QStringLiteral("After start-up, put the lines of FILE into the word list, as 文件 would."),
                                   QStringLiteral("FILE"));
  parser.addOptions({dataDir, mode, screenshot, quitAfter, open, wordList});
  parser.process(app);

  Options options;
  options.dataDir = parser.value(dataDir);
  options.mode = parser.value(mode).toInt();
  options.screenshot = parser.value(screenshot);
  options.open = parser.value(open);
  options.wordList = parser.value(wordList);
  if (parser.isSet(quitAfter)) options.quitAfterMs = qMax(0, parser.value(quitAfter).toInt());
  return options;
}

// The main window, and the desktop subtitle window when it shows text, as
// FILE and FILE's name with "-desktop" before the suffix. False when the
// window's picture could not be saved.
bool SaveScreenshots(qm::MainWindow& window, const QString& file) {
  if (!window.grab().save(file)) {
    std::fprintf(stderr, "QMSchoolEnglish: cannot save the screenshot %s\n", qPrintable(file));
    return false;
  }
  if (window.desktopWindow().isVisible()) {
    const QFileInfo info(file);
    window.desktopWindow().grab().save(info.dir().filePath(info.completeBaseName() + QStringLiteral("-desktop.") +
                                                           info.suffix()));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The dictionary window's browser engine needs this before Qt starts.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("QMSchoolEnglish"));
  QApplication::setApplicationName(QStringLiteral("QMSchoolEnglish"));
  const Options options = ParseOptions(application);

  qm::CZAZedIzApp app;
  app.RunStartupDataStep(qm::ResolveProgramFolder(options.dataDir));

  qm::MainWindow window(app);
  window.Start();

  // Demonstration and test options, run once the window is on screen.
  auto* watch = new QTimer(&window);
  bool shown = false;
  bool quitting = false;
  bool screenshotFailed = false;
  bool modeChosen = options.mode == 0 && options.wordList.isEmpty();
  bool opened = options.open.isEmpty();
  QObject::connect(watch, &QTimer::timeout, &window, [&] {
    if (window.isVisible()) shown = true;
    if (!modeChosen && app.StartupDone) {
      modeChosen = true;
      // The word list first, so that its page shows the words.
      if (!options.wordList.isEmpty()) window.wordListMode().words().LoadTextFile(options.wordList);
      window.ChooseModeCategory(options.mode);
      if (options.mode == 3 && !options.wordList.isEmpty()) window.wordListMode().pane().LoadEntry(0);
    }
    if (!opened && app.StartupDone) {
      opened = true;
      const QString media = QFileInfo(options.open).absoluteFilePath();
      window.lessonMode().page()->RevealPath(media);
      window.lessonMode().OpenLesson(media);
    }
    if (shown && modeChosen && opened) {
      watch->stop();
      // The page now shows what the options asked for: the time to quit (and
      // the picture) counts from here.
      if (options.quitAfterMs >= 0 && !quitting) {
        quitting = true;
        QTimer::singleShot(options.quitAfterMs, &window, [&] {
          if (!options.screenshot.isEmpty() && !SaveScreenshots(window, options.screenshot)) screenshotFailed = true;
          window.close();
        });
      }
    }
  });
  watch->start(20);
  const int exitCode = application.exec();
  return screenshotFailed ? 1 : exitCode;
}
