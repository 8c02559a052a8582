#pragma once
// The application object: the one owner of process-wide state (paths,
// settings, the play script, the start-up lists, the shared flags, the text
// channel and the child processes). Production has one instance, made in
// main(); tests make their own over a temporary program folder.
// Members are reached from the user-interface thread unless noted.

#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>

#include "app/AppPaths.h"
#include "app/AppSettings.h"
#include "app/StartupLists.h"
#include "platform/ProcessRegistry.h"
#include "platform/TextChannel.h"
#include "script/PlayScript.h"
#include "script/ScriptEnvironment.h"

namespace qm {

struct SharedFont {
  QString face = QStringLiteral("微软雅黑");
  int height = 30;  // before scaling by the vertical layout scale
};

class CZAZedIzApp {
 public:
  CZAZedIzApp() = default;
  CZAZedIzApp(const CZAZedIzApp&) = delete;
  CZAZedIzApp& operator=(const CZAZedIzApp&) = delete;

  // The start-up data step: the paths (the user root readied), the
  // defaults, the start-up lists, then the settings file. Screen metrics and
  // windows belong to the main frame.
  void RunStartupDataStep(const AppPaths& startPaths);
  // The same with the paths of a program folder, the user root chosen by
  // whether the folder is writable.
  void RunStartupDataStep(const QString& programFolder, const QString& outputFolder = DefaultOutputFolder());

  // Reads "UI.data" into settings when the file exists.
  bool LoadSettingsFile();
  // Writes the settings and the library roots.
  bool SaveSettingsFile();
  // Writes the settings file and the library roots file, each only when what
  // it would hold differs from what was last read or written. False when a
  // write failed (it is tried again next time).
  bool SaveChangedSettings();

  // The shut-down steps that need no window: save what changed of settings
  // and roots, end our own tool processes, empty the temporary folders
  // (keeping the folders) unless this is a demonstration run.
  void RunShutdownSteps();

  // What the play-script readers need.
  ScriptEnvironment scriptEnvironment();

  // Screen metrics, set by the frame once it knows the screen.
  void SetScreenSize(int width, int height);

  AppPaths paths;
  AppSettings settings;
  PlayScript playScript;
  StartupLists lists;
  QStringList libraryRoots;  // lesson library folders of the pupil
  QString currentMediaPath;  // the lesson medium that is open, set by the lesson page
  SharedFont font;

  // A demonstration run (a screenshot taken while the pupil's program may be
  // running over the same folders) leaves the temporary files alone.
  bool demonstration = false;

  int AppMode = 0;  // 0 during start-up, then 1 to 9
  int practiceMode = 0;
  int recognitionAttempts = 0;  // tries of the current recognition, reset by every stop

  // Flags shared with worker threads.
  std::atomic<int> TaskIdle{1};
  std::atomic<int> VocabReady{1};
  std::atomic<int> StartupDone{0};
  std::atomic<int> InternetOnline{0};
  std::atomic<int> VoicesReady{0};

  int screenWidth = 1920;
  int screenHeight = 1080;
  double layoutScaleY = 1.0;  // screen height / 1080
  double layoutScaleX = 1.0;  // screen width / 1920

  TextChannel channel;       // any thread
  ProcessRegistry processes;

  // The tools this program starts, ended at exit.
  static QStringList ToolProcessNames();

 private:
  // What the two files hold as far as this run knows; nothing after a failed
  // write, so that the next save tries again.
  std::optional<QByteArray> savedSettings_;
  std::optional<QByteArray> savedRoots_;
};

// The library roots file's bytes: each root trimmed, empty ones and the
// built-in library left out. A root whose folder is missing (a USB stick not
// plugged in) is kept, to be shown as unavailable.
QByteArray LibraryRootsFileBytes(const QStringList& roots);
bool SaveLibraryRoots(const QString& path, const QStringList& roots);

}  // namespace qm
