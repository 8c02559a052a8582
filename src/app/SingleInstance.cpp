#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

#include <optional>

#include <unistd.h>

namespace qm {
namespace {

// A message: its length (4 bytes, big-endian), then the arguments as a
// QDataStream string list. The first instance answers with kAccepted.
constexpr char kAccepted = 'A';

QByteArray EncodeArguments(const QStringList& arguments) {
  QByteArray body;
  QDataStream out(&body, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_6_4);
  out << arguments;
  QByteArray message;
  QDataStream header(&message, QIODevice::WriteOnly);
  header << static_cast<quint32>(body.size());
  return message + body;
}

// The arguments once the whole message is in buffer; nothing before.
std::optional<QStringList> DecodeArguments(const QByteArray& buffer) {
  if (buffer.size() < 4) return std::nullopt;
  QDataStream header(buffer.left(4));
  quint32 length = 0;
  header >> length;
  if (static_cast<quint64>(buffer.size()) < 4 + static_cast<quint64>(length)) return std::nullopt;
  QDataStream in(buffer.mid(4, length));
  in.setVersion(QDataStream::Qt_6_4);
  QStringList arguments;
  in >> arguments;
  if (in.status() != QDataStream::Ok) return QStringList{};
  return arguments;
}

}  // namespace

SingleInstance::SingleInstance(const QString& lockFile, const QString& serverName, QObject* parent)
    : QObject(parent), serverName_(serverName), lock_(std::make_unique<QLockFile>(lockFile)) {
  // Only a lock whose program is gone is stale, however old it is; a
  // running program keeps its lock for days.
  lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();
  if (claimed_) lock_->unlock();
}

bool SingleInstance::Claim() {
  if (claimed_) return true;
  QDir().mkpath(QFileInfo(lock_->fileName()).absolutePath());
  if (!lock_->tryLock(0)) return false;
  claimed_ = true;
  // A socket file left by a program that died would block listening; the
  // lock says no living program owns it.
  QLocalServer::removeServer(serverName_);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::AcceptConnections);
  if (!server_->listen(serverName_)) qWarning("SingleInstance: cannot listen on %s", qPrintable(serverName_));
  return true;
}

void SingleInstance::AcceptConnections() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
      buffer->append(socket->readAll());
      const std::optional<QStringList> arguments = DecodeArguments(*buffer);
      if (!arguments) return;
      buffer->clear();
      socket->write(QByteArray(1, kAccepted));
      socket->flush();
      emit argumentsReceived(*arguments);
    });
  }
}

bool SingleInstance::HandOver(const QStringList& arguments, int timeoutMs) const {
  const QDeadlineTimer deadline(timeoutMs);
  const QByteArray message = EncodeArguments(arguments);
  while (!deadline.hasExpired()) {
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())))) {
      // The first program may not be listening yet.
      QThread::msleep(100);
      continue;
    }
    socket.write(message);
    if (!socket.waitForBytesWritten(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())))) return false;
    while (socket.bytesAvailable() < 1) {
      if (!socket.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())))) return false;
    }
    return socket.read(1) == QByteArray(1, kAccepted);
  }
  return false;
}

QString SingleInstance::ServerName(const QString& userDataRoot) {
  const QString root = QDir::cleanPath(QFileInfo(userDataRoot).absoluteFilePath());
  const QByteArray key = root.toUtf8() + '\n' + QByteArray::number(static_cast<qulonglong>(::getuid()));
  return QStringLiteral("qmschoolenglish-") +
         QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
}

}  // namespace qm
