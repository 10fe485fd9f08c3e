#include "windows_host/link_forwarding.h"

#include "platform/app_links.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

namespace tavro::host {
namespace {

constexpr int kConnectMs = 2000;
constexpr int kAnswerMs = 5000;
// Longer than any link the program is sent (a sign-in token is far shorter); a longer line is no link.
constexpr qint64 kMaxLinkBytes = 16 * 1024;
const QByteArray kTaken = QByteArrayLiteral("ok\n");
const QByteArray kRefused = QByteArrayLiteral("no\n");

bool someoneListens(const QString &serverName) {
  QLocalSocket probe;
  probe.connectToServer(serverName);
  const bool listening = probe.waitForConnected(kConnectMs);
  probe.abort();
  return listening;
}

}  // namespace

QString appLinkServerName() {
#ifdef _WIN32
  const QByteArray digest =
      QCryptographicHash::hash(QDir::homePath().toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
  return QStringLiteral("tavrolinde-app-links-") + QString::fromLatin1(digest);
#else
  return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
      .filePath(QStringLiteral("tavrolinde-app-links"));
#endif
}

bool offerToRunningInstance(const QUrl &link, const QString &serverName) {
  QLocalSocket socket;
  socket.connectToServer(serverName);
  if (!socket.waitForConnected(kConnectMs)) return false;
  socket.write(link.toEncoded() + '\n');
  if (!socket.waitForBytesWritten(kAnswerMs)) return false;
  QByteArray answer;
  while (!answer.contains('\n') && answer.size() < kTaken.size() && socket.waitForReadyRead(kAnswerMs)) {
    answer += socket.readAll();
  }
  return answer == kTaken;
}

AppLinkServer::AppLinkServer(QObject *parent) : QObject(parent) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, &AppLinkServer::accept);
}

bool AppLinkServer::listen(const QString &serverName) {
  // Asked first: listening with user-only access replaces an existing socket instead of failing.
  if (someoneListens(serverName)) return false;
  QLocalServer::removeServer(serverName);  // left behind by a program that ended without closing it
  return server_.listen(serverName);
}

void AppLinkServer::accept() {
  while (QLocalSocket *socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QPointer<AppLinkServer> self(this);
    connect(socket, &QLocalSocket::readyRead, socket, [self, socket] {
      if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxLinkBytes) socket->abort();
        return;
      }
      const QString link = QString::fromUtf8(socket->readLine(kMaxLinkBytes + 1)).trimmed();
      if (!self || !isAppLink(link)) {
        socket->write(kRefused);
        socket->disconnectFromServer();
        return;
      }
      emit self->linkReceived(link);
      socket->write(kTaken);
      socket->disconnectFromServer();
    });
  }
}

}  // namespace tavro::host
