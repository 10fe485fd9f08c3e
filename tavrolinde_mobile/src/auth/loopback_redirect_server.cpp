/*
 * Answers one request per local connection. Each accepted socket becomes a child of the server and
 * carries its own progress as dynamic properties: "head" holds the bytes so far, "answered" is set
 * once the head is complete or too long. The handler then turns the parsed head into an answer,
 * which is written before the socket disconnects. Closing stops new work but lets answered sockets
 * finish.
 */
#include "tavrolinde_mobile/src/auth/loopback_redirect_server.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace tavro {

namespace loopback_redirect_detail {

QByteArray reasonFor(int status) {
  switch (status) {
    case 200: return QByteArrayLiteral("OK");
    case 400: return QByteArrayLiteral("Bad Request");
    case 431: return QByteArrayLiteral("Request Header Fields Too Large");
    default: return QByteArrayLiteral("Error");
  }
}

void writeAnswer(QTcpSocket *socket, const LoopbackAnswer &answer) {
  QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonFor(answer.status) + "\r\n";
  out += "Content-Type: text/html; charset=utf-8\r\n";
  out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
  out += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
  out += answer.body;
  socket->write(out);
  // Closes only after the bytes queued by write() have gone out.
  socket->disconnectFromHost();
}

}  // namespace loopback_redirect_detail

LoopbackRedirectServer::LoopbackRedirectServer(Handler handler, QObject *parent)
    : QObject(parent), handler_(std::move(handler)), server_(new QTcpServer(this)) {
  connect(server_, &QTcpServer::newConnection, this, [this] { accept(); });
}

// Has to run before QObject deletes the children, so that sockets still sending their page are
// released first.
LoopbackRedirectServer::~LoopbackRedirectServer() { close(); }

bool LoopbackRedirectServer::listen() { return server_->listen(QHostAddress::LocalHost, 0); }

QString LoopbackRedirectServer::errorString() const { return server_->errorString(); }

// Gives 0 unless listening, so ask after listen() has succeeded.
quint16 LoopbackRedirectServer::port() const { return server_->serverPort(); }

void LoopbackRedirectServer::close() {
  closed_ = true;
  server_->close();
  for (QTcpSocket *socket : findChildren<QTcpSocket *>()) {
    if (socket->property("answered").toBool() && socket->state() != QAbstractSocket::UnconnectedState) {
      // Its page is on the way out: let it finish on its own, then go.
      socket->setParent(nullptr);
      continue;
    }
    socket->abort();
    socket->deleteLater();
  }
}

void LoopbackRedirectServer::accept() {
  while (QTcpSocket *socket = server_->nextPendingConnection()) {
    if (closed_) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
    // The socket is its own context here, so one released by close() still deletes itself after
    // the server is gone.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  }
}

void LoopbackRedirectServer::readFrom(QTcpSocket *socket) {
  using namespace loopback_redirect_detail;
  if (closed_ || socket->property("answered").toBool()) {
    socket->readAll();
    return;
  }
  QByteArray head = socket->property("head").toByteArray() + socket->readAll();
  const qsizetype end = head.indexOf("\r\n\r\n");
  // Without the blank line, 8192 bytes still wait for more and 8193 are refused.
  if (end < 0 && head.size() <= kMaxHeadBytes) {
    socket->setProperty("head", head);
    return;
  }
  // Set before the handler runs, so a close() from inside it spares this socket.
  socket->setProperty("answered", true);
  socket->setProperty("head", QVariant());
  if (end < 0 || end > kMaxHeadBytes) {
    writeAnswer(socket, {431, QByteArrayLiteral("<html><body>Invalid request.</body></html>")});
    return;
  }
  const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
  LoopbackRequest request;
  // A request line without exactly three parts reaches the handler with an empty method and path.
  if (requestLine.size() == 3) {
    request.method = QString::fromLatin1(requestLine[0]);
    const QUrl target(QString::fromLatin1(requestLine[1]), QUrl::StrictMode);
    request.path = target.path(QUrl::FullyDecoded);
    // Kept encoded while splitting, so "%26" inside a value does not start a new parameter.
    request.query = QUrlQuery(target.query(QUrl::FullyEncoded));
  }
  // A handler may close the server (the flow ended): the socket then goes with it.
  QPointer<QTcpSocket> alive(socket);
  const LoopbackAnswer answer = handler_(request);
  if (alive && alive->state() == QAbstractSocket::ConnectedState) writeAnswer(alive, answer);
}

QString escapeHtml(const QString &text) {
  QString out = text;
  // This goes first, or "<" would end as "&amp;lt;".
  out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
  out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
  out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
  out.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
  return out;
}

}  // namespace tavro
