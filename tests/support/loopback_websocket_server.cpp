/*
 * Takes each client through two stages. A plain TCP server accepts the socket and waits until the
 * whole request head is there; then a queued refusal is used up, or the unread bytes go to the
 * websocket server for the upgrade. The parsed head waits under the client's port until the
 * upgraded socket appears and becomes a record. `records_` and `sockets_` grow together and never
 * shrink, so an index stays valid after its connection ends. Progress needs a running event loop,
 * which the wait methods provide.
 */
#include "tests/support/loopback_websocket_server.h"

#include "tests/support/event_loop.h"

#include <QHostAddress>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

namespace tavro::test {

namespace loopback_websocket_detail {

// Larger upgrade requests are cut off: a runaway client must not fill the memory.
constexpr qsizetype kMaxHandshakeBytes = 64 * 1024;

}  // namespace loopback_websocket_detail

LoopbackWebSocketServer::LoopbackWebSocketServer(QObject *parent)
    : QObject(parent),
      tcpServer_(new QTcpServer(this)),
      webSocketServer_(new QWebSocketServer(QStringLiteral("Tavrolinde test server"),
                                            QWebSocketServer::NonSecureMode, this)) {
  // The TCP side is ours so that the upgrade request can be read (and refused) before the websocket
  // server takes the connection over.
  connect(tcpServer_, &QTcpServer::newConnection, this, &LoopbackWebSocketServer::acceptTcpConnections);
  // The websocket server never listens itself: it knows only the sockets that `readHandshake()`
  // passes to it.
  connect(webSocketServer_, &QWebSocketServer::newConnection, this, &LoopbackWebSocketServer::acceptWebSockets);
  tcpServer_->listen(QHostAddress::LocalHost, 0);
}

LoopbackWebSocketServer::~LoopbackWebSocketServer() {
  tcpServer_->close();
  for (const QPointer<QWebSocket> &socket : std::as_const(sockets_)) {
    if (!socket) continue;
    // Cut first, because `abort()` can emit `disconnected`, whose handler would write to the
    // record and schedule a second deletion of a socket deleted right here.
    socket->disconnect(this);
    socket->abort();
    delete socket.data();
  }
}

bool LoopbackWebSocketServer::isListening() const { return tcpServer_->isListening(); }

QString LoopbackWebSocketServer::errorString() const { return tcpServer_->errorString(); }

quint16 LoopbackWebSocketServer::port() const { return tcpServer_->serverPort(); }

QUrl LoopbackWebSocketServer::url(const QString &pathAndQuery) const {
  const QString path = pathAndQuery.startsWith(QLatin1Char('/')) ? pathAndQuery : QLatin1Char('/') + pathAndQuery;
  return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port()) + path);
}

int LoopbackWebSocketServer::openConnectionCount() const {
  return int(std::count_if(records_.begin(), records_.end(), [](const auto &r) { return r.open; }));
}

int LoopbackWebSocketServer::messageCount() const {
  int count = 0;
  for (const LoopbackWebSocketConnection &record : records_) count += int(record.textMessages.size());
  return count;
}

QWebSocket *LoopbackWebSocketServer::openSocket(int index) const {
  // One bounds check serves both lists, since they are appended to together. The index -1, which
  // `sendText(text)` passes when nothing was accepted yet, ends here as well.
  if (index < 0 || index >= sockets_.size() || !records_[index].open) return nullptr;
  QWebSocket *socket = sockets_[index].data();
  // `open` turns false only on `disconnected`, so a socket in the middle of its close handshake is
  // caught by its state instead.
  if (!socket || socket->state() != QAbstractSocket::ConnectedState) return nullptr;
  return socket;
}

bool LoopbackWebSocketServer::sendText(int index, const QString &text) {
  QWebSocket *socket = openSocket(index);
  if (!socket) return false;
  socket->sendTextMessage(text);
  // Writes out what it can now instead of leaving the frame to the next turn of the event loop.
  socket->flush();
  return true;
}

// Picks the newest connection even if it has closed; an older one that is still open is not tried.
bool LoopbackWebSocketServer::sendText(const QString &text) { return sendText(connectionCount() - 1, text); }

bool LoopbackWebSocketServer::sendBinary(int index, const QByteArray &data) {
  QWebSocket *socket = openSocket(index);
  if (!socket) return false;
  socket->sendBinaryMessage(data);
  socket->flush();
  return true;
}

void LoopbackWebSocketServer::closeConnection(int index, QWebSocketProtocol::CloseCode code, const QString &reason) {
  if (QWebSocket *socket = openSocket(index)) socket->close(code, reason);
}

void LoopbackWebSocketServer::dropConnection(int index) {
  if (QWebSocket *socket = openSocket(index)) socket->abort();
}

void LoopbackWebSocketServer::refuseNextHandshakes(int count) {
  // Shares one queue with `rejectNextHandshakes()`, so call order decides: refusing 1 and then
  // rejecting 1 with 503 queues 0, 503.
  for (int i = 0; i < count; ++i) refusals_.push_back(0);
}

void LoopbackWebSocketServer::rejectNextHandshakes(int count, int httpStatus) {
  for (int i = 0; i < count; ++i) refusals_.push_back(httpStatus);
}

bool LoopbackWebSocketServer::waitForConnections(int count, int timeoutMs) {
  return processEventsUntil([&] { return connectionCount() >= count; }, timeoutMs);
}

bool LoopbackWebSocketServer::waitForHandshakes(int count, int timeoutMs) {
  return processEventsUntil([&] { return handshakeCount() >= count; }, timeoutMs);
}

bool LoopbackWebSocketServer::waitForMessages(int count, int timeoutMs) {
  return processEventsUntil([&] { return messageCount() >= count; }, timeoutMs);
}

bool LoopbackWebSocketServer::waitForClosed(int index, int timeoutMs) {
  // A connection not accepted yet counts as not closed, so this can be called ahead of it.
  return processEventsUntil([&] { return index < connectionCount() && !records_[index].open; }, timeoutMs);
}

void LoopbackWebSocketServer::acceptTcpConnections() {
  while (tcpServer_->hasPendingConnections()) {
    QTcpSocket *socket = tcpServer_->nextPendingConnection();
    // The socket is its own receiver here, so this link survives `disconnect(this)` in
    // `readHandshake()` and still frees refused sockets.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readHandshake(socket); });
    // Bytes that arrived before `readyRead` was connected might not be signalled again.
    if (socket->bytesAvailable() > 0) readHandshake(socket);
  }
}

void LoopbackWebSocketServer::readHandshake(QTcpSocket *socket) {
  using namespace loopback_websocket_detail;
  // Only peeked: the websocket server reads the same bytes again when it takes the socket over.
  const QByteArray data = socket->peek(socket->bytesAvailable());
  // The head may come in pieces. Nothing is consumed, so each call sees it from the start: after
  // parts of 100 and 80 bytes the second call searches all 180.
  const qsizetype end = data.indexOf("\r\n\r\n");
  if (end < 0) {
    // Applies only while the blank line is missing: 65536 bytes still wait, one more aborts. Such
    // a connection is not counted as a handshake.
    if (data.size() > kMaxHandshakeBytes) {
      socket->disconnect(this);
      socket->abort();
    }
    return;
  }
  // The request is handled once; bytes arriving later belong to the websocket server and must not
  // bring us back here.
  socket->disconnect(this);

  auto parsed = parseLoopbackRequestHead(QByteArrayView(data).first(end));
  // A head that does not parse becomes an empty request and carries on, so it still uses up a
  // queued refusal.
  LoopbackHttpRequest head = parsed.isOk() ? std::move(parsed.value()) : LoopbackHttpRequest{};

  if (!refusals_.empty()) {
    const int status = refusals_.front();
    refusals_.pop_front();
    head.sequence = handshakeCount();
    refused_.append(head);
    // The head was only peeked, so it is still buffered; 4 is the length of the blank line's
    // terminator.
    socket->skip(end + 4);
    if (status == 0) {
      socket->close();
    } else {
      const QByteArray reason = loopbackReasonPhrase(status);
      socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: text/plain\r\n" +
                    "Content-Length: " + QByteArray::number(reason.size()) + "\r\nConnection: close\r\n\r\n" +
                    reason);
      // Closes after the pending answer is written, where `abort()` would discard it.
      socket->disconnectFromHost();
    }
    return;
  }

  // Stored before the handover, as `acceptWebSockets()` looks it up. The port alone is enough of a
  // key because the clients all connect from this machine.
  pendingHandshakes_[socket->peerPort()] = std::move(head);
  webSocketServer_->handleConnection(socket);
}

void LoopbackWebSocketServer::acceptWebSockets() {
  while (webSocketServer_->hasPendingConnections()) {
    QWebSocket *socket = webSocketServer_->nextPendingConnection();
    socket->setParent(this);
    const int index = int(records_.size());

    LoopbackWebSocketConnection record;
    record.index = index;
    const auto pending = pendingHandshakes_.find(socket->peerPort());
    if (pending != pendingHandshakes_.end()) {
      record.handshake = std::move(pending->second);
      pendingHandshakes_.erase(pending);
    } else {
      // Not expected; the socket's own view of the request is the next best record.
      const QNetworkRequest request = socket->request();
      record.handshake.path = request.url().path(QUrl::FullyEncoded);
      record.handshake.rawQuery = request.url().query(QUrl::FullyEncoded).toLatin1();
      record.handshake.query = QUrlQuery(request.url());
      for (const QByteArray &name : request.rawHeaderList()) record.handshake.headers.add(name, request.rawHeader(name));
    }
    // Read before the append, so numbering starts at 0 and includes refusals: after two of them
    // the first accepted connection gets 0 + 2 = 2.
    record.handshake.sequence = handshakeCount();
    records_.append(std::move(record));
    sockets_.append(socket);

    // The handlers capture the index, not a reference to the record, because a later append may
    // move the list's elements.
    connect(socket, &QWebSocket::textMessageReceived, this, [this, index](const QString &text) {
      records_[index].textMessages.append(text);
      emit textMessageReceived(index, text);
    });
    connect(socket, &QWebSocket::binaryMessageReceived, this,
            [this, index](const QByteArray &data) { records_[index].binaryMessages.append(data); });
    connect(socket, &QWebSocket::disconnected, this, [this, index, socket] {
      LoopbackWebSocketConnection &closed = records_[index];
      closed.open = false;
      closed.closeCode = socket->closeCode();
      closed.closeReason = socket->closeReason();
      // Deferred, since this runs inside a signal of the same socket. The record stays, and the
      // `QPointer` in `sockets_` turns null once the socket is gone.
      socket->deleteLater();
    });
    // Comes last, so a slot can already read the record and send to this index.
    emit connected(index);
  }
}

}  // namespace tavro::test
