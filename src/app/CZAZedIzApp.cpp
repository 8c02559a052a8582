/*
 * Fills the application object at start-up and writes its two pupil files back at exit.
 * RunStartupDataStep resets every member it owns to its default before reading the start-up lists
 * and the settings file. It then records the bytes each file would be written as.
 * SaveChangedSettings compares against those records so that unchanged files are not rewritten,
 * and SaveSettingsFile forgets them to force both writes. RunShutdownSteps saves first, then ends
 * the tool processes and empties the temporary folders.
 */
#include "app/CZAZedIzApp.h"

#include <QDir>
#include <QFileInfo>

#include "platform/FileSystem.h"
#include "platform/TextFile.h"

namespace qm {

void CZAZedIzApp::RunStartupDataStep(const QString& programFolder, const QString& outputFolder) {
  RunStartupDataStep(PathsForProgramFolder(programFolder, outputFolder));
}

void CZAZedIzApp::RunStartupDataStep(const AppPaths& startPaths) {
  paths = startPaths;
  PrepareUserDataRoot(paths);
  lists = StartupLists{};
  libraryRoots.clear();

  // Defaults go in before the file is read, so a missing settings file leaves the AppSettings
  // defaults in place.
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
  // The settings as read (lines 1 and 7 zeroed) and the roots as they would
  // be written back count as saved, so that a run that changes nothing
  // writes nothing.
  savedSettings_ = SettingsFileBytes(settings);
  // The roots file's lines go through the same filter and joining as a save would, so an unchanged
  // list compares equal byte for byte.
  savedRoots_ = LibraryRootsFileBytes(ReadTextLines(paths.libraryRootsFile));
}

bool CZAZedIzApp::LoadSettingsFile() { return qm::LoadSettingsFile(paths.settingsFile, settings); }

bool CZAZedIzApp::SaveSettingsFile() {
  // An empty optional never equals the new bytes, so with both records cleared both files are
  // written whatever they held.
  savedSettings_.reset();
  savedRoots_.reset();
  return SaveChangedSettings();
}

bool CZAZedIzApp::SaveChangedSettings() {
  bool ok = true;
  const auto saveIfChanged = [&ok](const QString& path, const QByteArray& bytes, std::optional<QByteArray>& saved) {
    if (saved == bytes) return;
    if (WriteFileAtomically(path, bytes)) {
      saved = bytes;
    } else {
      saved.reset();
      ok = false;
    }
  };
  saveIfChanged(paths.settingsFile, SettingsFileBytes(settings), savedSettings_);
  saveIfChanged(paths.libraryRootsFile, LibraryRootsFileBytes(libraryRoots), savedRoots_);
  return ok;
}

void CZAZedIzApp::RunShutdownSteps() {
  SaveChangedSettings();
  for (const QString& name : ToolProcessNames()) processes.endProcesses(name);
  if (demonstration) return;
  for (const QString& folder : paths.temporaryFolders()) DeleteFilesUnder(folder);
}

ScriptEnvironment CZAZedIzApp::scriptEnvironment() {
  ScriptEnvironment env;
  env.convertedScriptPath = paths.convertedScript;
  env.tempFolder = paths.tempFolder;
  // The environment holds addresses of this object's members, so it must not be used after the
  // object is gone.
  env.commonHanZi = &lists.commonHanZi;
  env.channel = &channel;
  return env;
}

void CZAZedIzApp::SetScreenSize(int width, int height) {
  screenWidth = width;
  screenHeight = height;
  // A 1366 × 768 screen gives 768/1080 ≈ 0.711 and 1366/1920 ≈ 0.711.
  layoutScaleY = height / 1080.0;
  layoutScaleX = width / 1920.0;
}

QStringList CZAZedIzApp::ToolProcessNames() {
  return {QStringLiteral("ffmpeg"), QStringLiteral("wkhtmltopdf"), QStringLiteral("qmasr")};
}

QByteArray LibraryRootsFileBytes(const QStringList& roots) {
  QStringList kept;
  for (const QString& root : roots) {
    const QString trimmed = root.trimmed();
    // For example, "  D:\课文  " is kept as "D:\课文", while a blank line or any root containing 我的资料库
    // is dropped.
    if (trimmed.isEmpty() || trimmed.contains(QStringLiteral("我的资料库"))) continue;
    kept.append(trimmed);
  }
  return JoinCp936Lines(kept, "\r\n");
}

bool SaveLibraryRoots(const QString& path, const QStringList& roots) {
  return WriteFileAtomically(path, LibraryRootsFileBytes(roots));
}

}  // namespace qm
