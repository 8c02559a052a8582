// 启明小学英语学习软件: the program. Start-up runs in three steps: the data
// step here, then the frame's timers 1001 (show the window) and 1002 (the
// rest), so the window is on screen before the slower work starts.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <utility>

#include "app/AppPaths.h"
#include "app/CZAZedIzApp.h"
#include "app/ProgramFolder.h"
#include "app/QtPlatformChoice.h"
#include "app/QtTranslations.h"
#include "app/SettingsAutosave.h"
#include "app/SingleInstance.h"
#include "frame/FileDialogLocale.h"
#include "frame/FrameController.h"
#include "frame/MainWindow.h"
#include "player/LessonMode.h"
#include "player/LessonPage.h"
#include "study/WordList.h"
#include "study/WordListMode.h"
#include "study/WordListPane.h"
#include "platform/TimerHost.h"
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

// The program's options. When strict, --help and errors end the program as
// usual; otherwise what can be read is taken (the arguments a later start
// handed over).
Options ParseOptions(const QStringList& arguments, bool strict) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("启明小学英语学习软件"));
  parser.addHelpOption();
  const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Program folder with the AppData tree."),
                                   QStringLiteral("DIR"));
  const QCommandLineOption mode(QStringLiteral("mode"),
                                QStringLiteral("After start-up, switch to the category of mode N."), QStringLiteral("N"));
  const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                      QStringLiteral("Save a picture of the window just before quitting. Such a "
                                                     "demonstration run may start beside the running program: it "
                                                     "leaves the temporary files alone."),
                                      QStringLiteral("FILE"));
  const QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                                     QStringLiteral("Quit MS milliseconds after the window is shown and the "
                                                    "start-up options (--mode, --open, --word-list) are done."),
                                     QStringLiteral("MS"));
  const QCommandLineOption open(QStringLiteral("open"),
                               QStringLiteral("After start-up, open MEDIA as a lesson, as a double click would. "
                                              "When the program runs already, its window opens MEDIA."),
                               QStringLiteral("MEDIA"));
  const QCommandLineOption wordList(QStringLiteral("word-list"),
                                   QStringLiteral("After start-up, put the lines of FILE into the word list, as 文件 would."),
                                   QStringLiteral("FILE"));
  parser.addOptions({dataDir, mode, screenshot, quitAfter, open, wordList});
  if (strict) parser.process(arguments);
  else parser.parse(arguments);

  Options options;
  options.dataDir = parser.value(dataDir);
  options.mode = parser.value(mode).toInt();
  options.screenshot = parser.value(screenshot);
  if (parser.isSet(open)) options.open = QFileInfo(parser.value(open)).absoluteFilePath();
  options.wordList = parser.value(wordList);
  if (parser.isSet(quitAfter)) options.quitAfterMs = qMax(0, parser.value(quitAfter).toInt());
  return options;
}

// What a later start hands to the running program: the medium to open, with
// a path that does not depend on the later start's folder.
QStringList HandOverArguments(const Options& options) {
  QStringList arguments{QCoreApplication::applicationFilePath()};
  if (!options.open.isEmpty()) arguments << QStringLiteral("--open") << options.open;
  return arguments;
}

// A later start asked for the window: up from the task bar and in front.
void BringToFront(QWidget& window) {
  if (!window.isVisible()) return;  // still starting: it shows itself
  window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  window.raise();
  window.activateWindow();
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
  // Video lessons are drawn into an X11 window of the page.
  if (const QByteArray platform = qm::QtPlatformForVideo(QProcessEnvironment::systemEnvironment()); !platform.isEmpty())
    qputenv("QT_QPA_PLATFORM", platform);
  QApplication application(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("QMSchoolEnglish"));
  QApplication::setApplicationName(QStringLiteral("QMSchoolEnglish"));
  qm::InstallQtChineseTranslations(application);
  qm::InstallFileDialogLocale(application);
  const Options options = ParseOptions(QApplication::arguments(), true);

  const qm::AppPaths paths = qm::PathsForProgramFolder(qm::ResolveProgramFolder(options.dataDir), qm::DefaultOutputFolder());
  const bool demonstration = !options.screenshot.isEmpty();

  // One program per user root. A later start hands its command line over
  // and ends before it reads or writes a file; a demonstration run claims
  // nothing, so screenshots can be taken while the pupil's program runs.
  qm::SingleInstance instance(paths.instanceLockFile, qm::SingleInstance::ServerName(paths.userDataRoot));
  if (!demonstration && !instance.Claim()) {
    if (instance.HandOver(HandOverArguments(options))) return 0;
    std::fputs("QMSchoolEnglish: the program runs already but does not answer\n", stderr);
    return 1;
  }

  qm::CZAZedIzApp app;
  app.demonstration = demonstration;
  app.RunStartupDataStep(paths);

  qm::MainWindow window(app);
  window.Start();

  // Settings and library roots reach the disk within a second of a change.
  std::unique_ptr<qm::SettingsAutosave> autosave;
  qm::QtTimerHost autosaveTimer([&autosave](int id) {
    if (autosave) autosave->OnTimer(id);
  });
  autosave = std::make_unique<qm::SettingsAutosave>(app, autosaveTimer);
  autosave->Start();

  // Demonstration and test options, run once the window is on screen; a
  // medium handed over by a later start, once start-up is done.
  auto* watch = new QTimer(&window);
  bool shown = false;
  bool quitting = false;
  bool screenshotFailed = false;
  bool modeChosen = options.mode == 0 && options.wordList.isEmpty();
  QString pendingOpen = options.open;
  QObject::connect(watch, &QTimer::timeout, &window, [&] {
    if (window.isVisible()) shown = true;
    if (!modeChosen && app.StartupDone) {
      modeChosen = true;
      // The word list first, so that its page shows the words.
      if (!options.wordList.isEmpty()) window.wordListMode().words().LoadTextFile(options.wordList);
      window.ChooseModeCategory(options.mode);
      if (options.mode == 3 && !options.wordList.isEmpty()) window.wordListMode().pane().LoadEntry(0);
    }
    if (!pendingOpen.isEmpty() && app.StartupDone) {
      const QString media = std::exchange(pendingOpen, QString());
      window.lessonMode().page()->RevealPath(media);
      window.lessonMode().OpenLesson(media);
    }
    if (shown && modeChosen && pendingOpen.isEmpty()) {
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
  QObject::connect(&instance, &qm::SingleInstance::argumentsReceived, &window, [&](const QStringList& arguments) {
    BringToFront(window);
    const Options handed = ParseOptions(arguments, false);
    if (handed.open.isEmpty()) return;
    pendingOpen = handed.open;
    watch->start(20);
  });
  watch->start(20);
  const int exitCode = application.exec();
  return screenshotFailed ? 1 : exitCode;
}
