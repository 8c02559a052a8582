#pragma once
// Runs one of the built command-line tools as a developer runs it and keeps
// what it printed.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace qm::test {

struct ToolRun {
  int exitCode = -1;
  QString out;
  QString err;
};

// relative is the tool's path under the build folder ("qmtool",
// "devtools/databuild"); extra is added to the environment.
inline ToolRun RunTool(const QString& relative, const QStringList& args,
                       const QProcessEnvironment& extra = QProcessEnvironment()) {
  QProcess process;
  if (!extra.isEmpty()) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& key : extra.keys()) environment.insert(key, extra.value(key));
    process.setProcessEnvironment(environment);
  }
  process.start(QStringLiteral(QM_TOOLS_DIR) + u'/' + relative, args);
  ToolRun run;
  if (!process.waitForFinished(60000)) return run;
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

}  // namespace qm::test
