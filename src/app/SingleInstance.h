#pragma once
// One running program per user root. The first start holds a lock file in
// the user root and listens on a local socket named after that root; a
// later start over the same root hands its command line to the first (which
// brings its window to the front and acts on it) and ends without touching a
// file, so it never empties the temporary folder with the pupil's
// recordings under the running program. A lock left by a program that died
// is taken over. Different user roots (separate program folders, tests)
// never meet.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLockFile;

namespace qm {

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  // lockFile: AppPaths::instanceLockFile; serverName: ServerName(userDataRoot).
  SingleInstance(const QString& lockFile, const QString& serverName, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Takes the lock and starts listening. True for the first instance; false
  // when a running program holds the lock (or it cannot be created).
  bool Claim();
  bool claimed() const { return claimed_; }

  // In a later start: delivers the arguments to the first instance. True
  // once the first has taken them; waits at most timeoutMs, since the first
  // may still be starting.
  bool HandOver(const QStringList& arguments, int timeoutMs = 10000) const;

  // The local socket's name for a user root (and the user running it).
  static QString ServerName(const QString& userDataRoot);

 signals:
  // In the first instance: the arguments a later start handed over.
  void argumentsReceived(const QStringList& arguments);

 private:
  void AcceptConnections();

  QString serverName_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
  bool claimed_ = false;
};

}  // namespace qm
