// A loopback HTTP/1.1 server for the benches that read pages a server makes when asked for them, as a server
// would: keep-alive on 127.0.0.1, every request answered 200 with the JSON body `answer` makes of its URL. It
// reads only the request line and the headers' end, which is all a GET of the program's client sends.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>

namespace tavro::bench {

class KeepAliveJsonServer {
 public:
  // `answer` is given the request's path and query as a URL of the made-up host "x".
  explicit KeepAliveJsonServer(std::function<Json(const QUrl &url)> answer) : answer_(std::move(answer)) {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket *socket = server_.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
          buffer->append(socket->readAll());
          qsizetype end;
          while ((end = buffer->indexOf("\r\n\r\n")) >= 0) {
            const QByteArray head = buffer->left(end);
            buffer->remove(0, end + 4);
            const QList<QByteArray> line = head.left(head.indexOf("\r\n")).split(' ');
            socket->write(respond(line.size() > 1 ? QString::fromUtf8(line[1]) : QString()));
          }
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  KeepAliveJsonServer(const KeepAliveJsonServer &) = delete;
  KeepAliveJsonServer &operator=(const KeepAliveJsonServer &) = delete;

  QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

 private:
  QByteArray respond(const QString &target) const {
    const QByteArray bytes = dumpJsonBytes(answer_(QUrl(QStringLiteral("http://x") + target)));
    return QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: ") +
           QByteArray::number(bytes.size()) + QByteArrayLiteral("\r\nConnection: keep-alive\r\n\r\n") + bytes;
  }

  std::function<Json(const QUrl &)> answer_;
  QTcpServer server_;
};

}  // namespace tavro::bench
