#pragma once
// Every child process the program starts goes through the registry. Tools are
// started with an argument list, never through a shell, and "end the
// processes named X" ends only the children this program started itself,
// never another program's processes of the same name.
//
// Call it on the thread that owns the QProcess objects (the user-interface
// thread); the registry does not own them, it forgets deleted ones.

#include <QList>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace qm {

class ProcessRegistry {
 public:
  // Starts program with args in process and remembers it. False when the
  // program could not be started.
  bool start(QProcess& process, const QString& program, const QStringList& args,
             QIODevice::OpenMode mode = QIODevice::ReadWrite);

  // A running child whose executable file name is exactly name.
  bool isRunning(const QString& executableName) const;

  // Ends every running child whose executable file name is exactly name.
  void endProcesses(const QString& executableName);

  // Ends every running child (program exit).
  void endAll();

  // Running children, for tests and diagnostics.
  int runningCount() const;

 private:
  void forgetEnded() const;
  static QString executableName(const QProcess& process);
  static void end(QProcess& process);

  mutable QList<QPointer<QProcess>> children_;
};

}  // namespace qm
