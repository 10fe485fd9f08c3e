// One program per user receives the app links. A start whose arguments hold an app link first offers it to
// a program already running for this user, over a local socket that only this user can reach, and only
// once it has checked that the program at the other end runs as this user (a link carries a sign-in token);
// when that program takes it, the new start ends without a window. The first program that runs listens, so
// that a link opened later reaches it (through AppLinkServer::linkReceived); a start without a link opens
// its own window as before.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QUrl>
#include <QtGlobal>

#include <functional>

namespace tavro::host {

// The socket of this user's running program: in the user's runtime folder (Unix), or a pipe whose name
// carries the user's SID (Windows, where pipe names are shared by all accounts); empty when the SID cannot
// be read.
QString appLinkServerName();

// Whether the server at the other end of a connected local socket (its native descriptor) runs as this
// user: the peer's credentials (Unix) or the pipe server's process token (Windows).
using ServerCheck = std::function<bool(qintptr descriptor)>;
bool serverRunsAsThisUser(qintptr descriptor);

// Hands `link` to the program listening on `serverName`, once `check` accepted it. True once that program
// confirmed it took the link; false when none listens, the check refused it (nothing is written then) or
// it did not answer in time.
bool offerToRunningInstance(const QUrl &link, const QString &serverName = appLinkServerName(),
                            const ServerCheck &check = serverRunsAsThisUser);

// Receives the links that later starts offer. Each connection carries one link, as encoded URL text and a
// line feed, and is answered "ok" once the link was passed on; anything but an app link is refused.
class AppLinkServer final : public QObject {
  Q_OBJECT
 public:
  explicit AppLinkServer(QObject *parent = nullptr);

  // Listens on `serverName`, taking over a socket left behind by a program that ended without closing it.
  // False when another running program listens already (later links then go to that one), when on Windows
  // the pipe's name is held already (this program takes it only as its first instance), or the socket
  // cannot be made.
  bool listen(const QString &serverName = appLinkServerName());

 signals:
  void linkReceived(const QString &link);

 private:
  void accept();
  QLocalServer server_;
};

}  // namespace tavro::host
