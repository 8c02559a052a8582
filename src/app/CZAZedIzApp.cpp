#include "app/CZAZedIzApp.h"

#include <QDir>
#include <QFileInfo>

#include "platform/FileSystem.h"
#include "platform/TextFile.h"

namespace qm {

void CZAZedIzApp::RunStartupDataStep(const QString& programFolder, const QString& outputFolder) {
  paths = AppPaths::Build(programFolder, outputFolder);
  lists = StartupLists{};
  libraryRoots.clear();

  settings = AppSettings{};
  TaskIdle = 1;
  VocabReady = 1;
  AppMode = 0;
  practiceMode = 0;
  StartupDone = 0;
  playScript.ClearPlayScript();
  playScript.currentLine = 0;
  playScript.currentScriptPath.clear();
  font = SharedFont{};

  lists = ReadStartupLists(paths);
  LoadSettingsFile();
}

bool CZAZedIzApp::LoadSettingsFile() { return qm::LoadSettingsFile(paths.settingsFile, settings); }

bool CZAZedIzApp::SaveSettingsFile() {
  const bool settingsSaved = qm::SaveSettingsFile(paths.settingsFile, settings);
  const bool rootsSaved = SaveLibraryRoots(paths.libraryRootsFile, libraryRoots);
  return settingsSaved && rootsSaved;
}

void CZAZedIzApp::RunShutdownSteps() {
  SaveSettingsFile();
  for (const QString& name : ToolProcessNames()) processes.endProcesses(name);
  for (const QString& folder : paths.temporaryFolders()) DeleteFilesUnder(folder);
}

ScriptEnvironment CZAZedIzApp::scriptEnvironment() {
  ScriptEnvironment env;
  env.convertedScriptPath = paths.convertedScript;
  env.tempFolder = paths.tempFolder;
  env.commonHanZi = &lists.commonHanZi;
  env.channel = &channel;
  return env;
}

void CZAZedIzApp::SetScreenSize(int width, int height) {
  screenWidth = width;
  screenHeight = height;
  layoutScaleY = height / 1080.0;
  layoutScaleX = width / 1920.0;
}

QStringList CZAZedIzApp::ToolProcessNames() {
  return {QStringLiteral("ffmpeg"), QStringLiteral("wkhtmltopdf"), QStringLiteral("qmasr")};
}

bool SaveLibraryRoots(const QString& path, const QStringList& roots) {
  QStringList kept;
  for (const QString& root : roots) {
    const QString trimmed = root.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QStringLiteral("我的资料库"))) continue;
    if (!QFileInfo(trimmed).isDir()) continue;
    kept.append(trimmed);
  }
  return WriteFileAtomically(path, JoinCp936Lines(kept, "\r\n"));
}

}  // namespace qm
