// A loopback server whose answers have no length: every request gets a 200, then body bytes as fast as the
// client takes them, until `stopAfter` bytes are out and it closes the connection. With the default it
// streams "without end": a client that keeps everything finishes too, holding all of it.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

namespace tavro::test {

class EndlessBodyServer : public QObject {
 public:
  explicit EndlessBodyServer(QByteArray contentType, qint64 stopAfter = 256LL * 1024 * 1024, QObject *parent = nullptr);

  bool isListening() const { return server_.isListening(); }
  QUrl url(const QString &path) const;
  // Body bytes handed to the sockets so far, over every connection.
  qint64 bytesSent() const { return sent_; }
  int requestCount() const { return requests_; }

 private:
  void serve(QTcpSocket *socket);
  void pump(QTcpSocket *socket);

  QTcpServer server_;
  QByteArray contentType_;
  QByteArray chunk_;
  qint64 stopAfter_;
  qint64 sent_ = 0;
  int requests_ = 0;
};

}  // namespace tavro::test
