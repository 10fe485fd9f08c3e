/*
 * Answers the first request on a connection with a 200 head and then filler bytes, giving no
 * Content-Length, so only the close marks the end. serve gathers the request head, then pump tops
 * up the socket's write buffer, and each bytesWritten signal calls pump again. The sent count is
 * shared, so all connections together get at most stopAfter body bytes.
 */
#include "tests/support/endless_body_server.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>
#include <memory>
#include <utility>

namespace tavro::test {

namespace {

constexpr qint64 kChunkBytes = 64 * 1024;
constexpr qint64 kQueuedBytes = 1024 * 1024;  // what waits in the socket at most: the client sets the pace

}  // namespace

EndlessBodyServer::EndlessBodyServer(QByteArray contentType, qint64 stopAfter, QObject *parent)
    : QObject(parent), contentType_(std::move(contentType)), chunk_(kChunkBytes, 'x'), stopAfter_(stopAfter) {
  server_.listen(QHostAddress::LocalHost, 0);
  connect(&server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket *socket = server_.nextPendingConnection()) serve(socket);
  });
}

QUrl EndlessBodyServer::url(const QString &path) const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
}

void EndlessBodyServer::serve(QTcpSocket *socket) {
  socket->setParent(this);
  auto head = std::make_shared<QByteArray>();
  connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
    const QByteArray received = socket->readAll();
    // Input after the head is read and dropped, so it neither counts as a request nor triggers a
    // second answer.
    if (socket->property("answering").toBool()) return;
    *head += received;
    if (!head->contains("\r\n\r\n")) return;
    ++requests_;
    socket->setProperty("answering", true);
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + contentType_ + "\r\nConnection: close\r\n\r\n");
    pump(socket);
  });
  connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] {
    if (socket->property("answering").toBool()) pump(socket);
  });
  connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void EndlessBodyServer::pump(QTcpSocket *socket) {
  while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < kQueuedBytes &&
         sent_ < stopAfter_) {
    const qint64 piece = std::min<qint64>(chunk_.size(), stopAfter_ - sent_);
    socket->write(chunk_.constData(), piece);
    sent_ += piece;
  }
  // The close waits for an empty write buffer; while bytes remain, the next bytesWritten leads
  // back here.
  if (sent_ >= stopAfter_ && socket->bytesToWrite() == 0) socket->disconnectFromHost();
}

}  // namespace tavro::test
