#include "windows_host/link_forwarding.h"

#include "platform/app_links.h"

#include <QDir>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

#ifdef _WIN32
#include "platform/win32/pipe_security_win32.h"
#else
#include <sys/socket.h>
#include <unistd.h>
#endif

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
  return QString::fromStdWString(win32::appLinkPipeName(win32::CurrentUserSid()));
#else
  return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
      .filePath(QStringLiteral("tavrolinde-app-links"));
#endif
}

bool serverRunsAsThisUser(qintptr descriptor) {
#ifdef _WIN32
  return win32::mayWriteToPipeServer(win32::PipeServerUserSid(reinterpret_cast<void *>(descriptor)),
                                     win32::CurrentUserSid());
#else
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer) return false;
  return peer.uid == ::geteuid();
#endif
}

bool offerToRunningInstance(const QUrl &link, const QString &serverName, const ServerCheck &check) {
  if (serverName.isEmpty()) return false;
  QLocalSocket socket;
  socket.connectToServer(serverName);
  if (!socket.waitForConnected(kConnectMs)) return false;
  // Whoever holds the name may be another account waiting for tokens: nothing is written to it.
  if (!check || !check(socket.socketDescriptor())) {
    socket.abort();
    return false;
  }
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
  if (serverName.isEmpty()) return false;
  // Asked first: listening with user-only access replaces an existing socket instead of failing.
  if (someoneListens(serverName)) return false;
#ifdef _WIN32
  // Any account may create a pipe of any name: the name is ours only if this makes its first instance.
  // The server's own instances join it; the claim then goes, leaving no instance that nobody serves.
  void *claim = win32::ClaimFirstPipeInstance(serverName.toStdWString());
  if (claim == nullptr) return false;
  const bool listening = server_.listen(serverName);
  win32::ReleasePipeClaim(claim);
  return listening;
#else
  QLocalServer::removeServer(serverName);  // left behind by a program that ended without closing it
  return server_.listen(serverName);
#endif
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
