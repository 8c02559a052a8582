/*
 * Keeps weak pointers to the QProcess objects it started, so a deleted process turns null rather
 * than dangling. Every public call first prunes null and finished entries, which is why the list
 * is mutable and the const queries prune as well.
 */
#include "platform/ProcessRegistry.h"

#include <QFileInfo>

namespace qm {

bool ProcessRegistry::start(QProcess& process, const QString& program, const QStringList& args,
                            QIODevice::OpenMode mode) {
  forgetEnded();
  process.start(program, args, mode);
  // waitForStarted blocks until the start succeeds or fails; a failed start leaves the list
  // unchanged.
  if (!process.waitForStarted()) return false;
  children_.append(QPointer<QProcess>(&process));
  return true;
}

bool ProcessRegistry::isRunning(const QString& name) const {
  forgetEnded();
  for (const QPointer<QProcess>& p : children_)
    if (p && p->state() != QProcess::NotRunning && executableName(*p) == name) return true;
  return false;
}

void ProcessRegistry::endProcesses(const QString& name) {
  forgetEnded();
  for (const QPointer<QProcess>& p : children_)
    if (p && executableName(*p) == name) end(*p);
  forgetEnded();
}

void ProcessRegistry::endAll() {
  forgetEnded();
  for (const QPointer<QProcess>& p : children_)
    if (p) end(*p);
  forgetEnded();
}

int ProcessRegistry::runningCount() const {
  forgetEnded();
  return static_cast<int>(children_.size());
}

void ProcessRegistry::forgetEnded() const {
  children_.removeIf([](const QPointer<QProcess>& p) { return !p || p->state() == QProcess::NotRunning; });
}

QString ProcessRegistry::executableName(const QProcess& process) {
  return QFileInfo(process.program()).fileName();
}

void ProcessRegistry::end(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.kill();
  // The wait of up to three seconds after kill lets the following prune usually see the process as
  // NotRunning and drop it.
  process.waitForFinished(3000);
}

}  // namespace qm
