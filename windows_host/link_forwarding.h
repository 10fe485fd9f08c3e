// One program per user receives the app links. A start whose arguments hold an app link first offers it to
// a program already running for this user, over a local socket that only this user can reach; when that
// program takes it, the new start ends without a window. Every program that runs listens, so that a link
// opened later reaches it (through AppLinkServer::linkReceived); a start without a link opens its own
// window as before.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QUrl>

namespace tavro::host {

// The socket of this user's running program: in the user's runtime folder (Unix), or a pipe whose name
// carries a digest of the user's profile folder (Windows, where pipe names are shared by all users).
QString appLinkServerName();

// Hands `link` to the program listening on `serverName`. True once that program confirmed it took the
// link; false when none listens or it did not answer in time.
bool offerToRunningInstance(const QUrl &link, const QString &serverName = appLinkServerName());

// Receives the links that later starts offer. Each connection carries one link, as encoded URL text and a
// line feed, and is answered "ok" once the link was passed on; anything but an app link is refused.
class AppLinkServer final : public QObject {
  Q_OBJECT
 public:
  explicit AppLinkServer(QObject *parent = nullptr);

  // Listens on `serverName`, taking over a socket left behind by a program that ended without closing it.
  // False when another running program listens already (later links then go to that one) or the socket
  // cannot be made.
  bool listen(const QString &serverName = appLinkServerName());

 signals:
  void linkReceived(const QString &link);

 private:
  void accept();
  QLocalServer server_;
};

}  // namespace tavro::host
