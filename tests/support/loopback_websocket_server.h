// A websocket server on 127.0.0.1 (plain ws://) for tests of live connections.
//
// Each accepted connection is recorded with its upgrade request (path, query, every header as sent) and
// the frames the client sent; a test pushes frames, closes or drops a connection, and can refuse the next
// handshakes to drive a client's reconnect logic.
#pragma once

#include "tests/support/event_loop.h"
#include "tests/support/loopback_http_server.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebSocketProtocol>

#include <deque>
#include <map>

class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace tavro::test {

struct LoopbackWebSocketConnection {
  int index = 0;                  // 0 for the first accepted connection
  LoopbackHttpRequest handshake;  // the upgrade request: path, query, headers ("Authorization", ...)
  QStringList textMessages;       // text frames from the client, in order
  QList<QByteArray> binaryMessages;
  bool open = true;
  // Filled in when the connection ends: the close code and reason the socket reports.
  int closeCode = 0;
  QString closeReason;

  QByteArray header(QByteArrayView name) const { return handshake.headers.value(name); }
};

class LoopbackWebSocketServer : public QObject {
  Q_OBJECT

 public:
  // Listens at once on 127.0.0.1 on a port the system picks; check isListening().
  explicit LoopbackWebSocketServer(QObject *parent = nullptr);
  ~LoopbackWebSocketServer() override;

  bool isListening() const;
  QString errorString() const;
  quint16 port() const;
  // "ws://127.0.0.1:<port><pathAndQuery>"; a missing leading '/' is added.
  QUrl url(const QString &pathAndQuery = QStringLiteral("/")) const;

  const QList<LoopbackWebSocketConnection> &connections() const { return records_; }
  const LoopbackWebSocketConnection &connection(int index) const { return records_.at(index); }
  int connectionCount() const { return int(records_.size()); }
  int openConnectionCount() const;
  int messageCount() const;  // text frames received over all connections

  // Push a frame to one connection (by index) or to the last one accepted; false when it is not open.
  bool sendText(int index, const QString &text);
  bool sendText(const QString &text);
  bool sendBinary(int index, const QByteArray &data);
  // A close handshake with that code; the client sees a clean close.
  void closeConnection(int index, QWebSocketProtocol::CloseCode code = QWebSocketProtocol::CloseCodeNormal,
                       const QString &reason = {});
  // Aborts the TCP connection without a close frame: the client sees the connection lost.
  void dropConnection(int index);

  // The next `count` handshakes are refused: the TCP connection is closed without any answer.
  void refuseNextHandshakes(int count);
  // The next `count` handshakes are answered with that HTTP status (401, 503, ...) instead of an upgrade.
  void rejectNextHandshakes(int count, int httpStatus);
  // The upgrade requests refused or rejected so far.
  const QList<LoopbackHttpRequest> &refusedHandshakes() const { return refused_; }
  int handshakeCount() const { return connectionCount() + int(refused_.size()); }

  // Hang guards: run the event loop until the condition holds; false when `timeoutMs` pass first.
  bool waitForConnections(int count, int timeoutMs = waitDeadlineMs());
  bool waitForHandshakes(int count, int timeoutMs = waitDeadlineMs());  // accepted and refused together
  bool waitForMessages(int count, int timeoutMs = waitDeadlineMs());     // text frames over all connections
  bool waitForClosed(int index, int timeoutMs = waitDeadlineMs());

 signals:
  void connected(int index);
  void textMessageReceived(int index, const QString &text);

 private:
  void acceptTcpConnections();
  void readHandshake(QTcpSocket *socket);
  void acceptWebSockets();
  QWebSocket *openSocket(int index) const;

  QTcpServer *tcpServer_ = nullptr;
  QWebSocketServer *webSocketServer_ = nullptr;
  QList<LoopbackWebSocketConnection> records_;
  QList<QPointer<QWebSocket>> sockets_;  // by connection index
  QList<LoopbackHttpRequest> refused_;
  std::deque<int> refusals_;  // HTTP status per refused handshake; 0 closes without an answer
  std::map<quint16, LoopbackHttpRequest> pendingHandshakes_;  // by the client's port, until upgraded
};

}  // namespace tavro::test
