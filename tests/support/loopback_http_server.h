// A scripted HTTP/1.1 server on 127.0.0.1 for tests that talk to real sockets.
//
// Every request is recorded (method, path, query, headers, body, connection) and answered from, in this
// order: the route's queue of canned responses, the route's handler, the default handler (404 with a JSON
// body). A response can also be delayed, never answered, or answered by resetting the connection, which
// is how client time-outs, retries and connection failures are exercised.
#pragma once

#include "tests/support/event_loop.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <map>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace tavro::test {

// Header fields in the order they came, repeatable; names compare case-insensitively.
class LoopbackHttpHeaders {
 public:
  struct Field {
    QByteArray name;
    QByteArray value;
  };

  void add(QByteArray name, QByteArray value);
  // Replaces every field of that name by one (added at the end when there was none).
  void set(const QByteArray &name, QByteArray value);
  void remove(QByteArrayView name);

  bool contains(QByteArrayView name) const;
  // The first value of that name, or an empty array.
  QByteArray value(QByteArrayView name) const;
  QList<QByteArray> values(QByteArrayView name) const;
  const QList<Field> &fields() const { return fields_; }
  qsizetype size() const { return fields_.size(); }

 private:
  QList<Field> fields_;
};

struct LoopbackHttpRequest {
  QString method;      // as sent, e.g. "GET"
  QByteArray target;   // the request target as sent, e.g. "/api/items?page=2"
  QString path;        // the target without its query, still percent-encoded
  QByteArray rawQuery; // the part after '?', empty when there was none
  QUrlQuery query;
  QByteArray version;  // "HTTP/1.1" or "HTTP/1.0"
  LoopbackHttpHeaders headers;
  QByteArray body;     // de-chunked when the body came chunked
  bool chunked = false;
  int connectionId = 0; // 1 for the server's first connection, 2 for the next, ...
  int sequence = 0;     // 0-based arrival order over the whole server

  QByteArray header(QByteArrayView name) const { return headers.value(name); }
  QString decodedPath() const;
  // The body parsed as JSON; a discarded value (is_discarded()) when it is not JSON.
  nlohmann::ordered_json bodyJson() const;
};

// Holds back the answers given it until the test releases it: a request in flight for exactly as long as
// the test needs, whatever the machine's speed.
class LoopbackHttpGate : public QObject {
  Q_OBJECT

 public:
  static std::shared_ptr<LoopbackHttpGate> create() { return std::make_shared<LoopbackHttpGate>(); }

  bool isReleased() const { return released_; }
  // The held answers go out (after their delays); later ones are not held.
  void release();

 signals:
  void opened();

 private:
  bool released_ = false;
};

struct LoopbackHttpResponse {
  int status = 200;
  QByteArray reason;  // empty: the usual phrase for the status
  LoopbackHttpHeaders headers;
  QByteArray body;
  int delayMs = 0;         // wait this long (event loop timer) before answering
  bool stall = false;      // take the request and never answer it
  bool reset = false;      // abort the connection (TCP reset) instead of answering
  bool closeAfter = false; // close the connection once the answer is written
  std::shared_ptr<LoopbackHttpGate> gate;  // answered only once this is released

  static LoopbackHttpResponse json(int status, const nlohmann::ordered_json &body);
  // Raw bytes sent as "application/json" (they need not be valid JSON).
  static LoopbackHttpResponse json(int status, QByteArray body);
  static LoopbackHttpResponse json(int status, const char *body) { return json(status, QByteArray(body)); }
  static LoopbackHttpResponse text(int status, QByteArray body,
                                   QByteArray contentType = QByteArrayLiteral("text/plain; charset=utf-8"));
  static LoopbackHttpResponse empty(int status);
  static LoopbackHttpResponse stalled();
  static LoopbackHttpResponse connectionReset();

  LoopbackHttpResponse &addHeader(QByteArray name, QByteArray value);
  LoopbackHttpResponse &withDelay(int ms);
  LoopbackHttpResponse &heldBy(std::shared_ptr<LoopbackHttpGate> heldBy);
  LoopbackHttpResponse &closingConnection();
};

using LoopbackHttpHandler = std::function<LoopbackHttpResponse(const LoopbackHttpRequest &)>;
// Takes over a connection that asked for a websocket upgrade: the socket (now the handler's, without a
// parent), the bytes read from it so far (the upgrade request and whatever followed) and the request.
using LoopbackUpgradeHandler =
    std::function<void(QTcpSocket *socket, const QByteArray &received, const LoopbackHttpRequest &request)>;

// Splits a request line and its header block (the text before the empty line, line ends CRLF or LF) into
// a request. Body framing is left to the caller. Also reads websocket handshakes.
Result<LoopbackHttpRequest, QString> parseLoopbackRequestHead(QByteArrayView head);

// The usual reason phrase of a status ("OK", "Service Unavailable", ...), "Unknown" for others.
QByteArray loopbackReasonPhrase(int status);

// A port on 127.0.0.1 that refuses every connection for the rest of the process: a socket is bound to it and
// never listens. A port closed right after a probe server took it would do only until the next server of any
// test process asks for a free port and is given it; then the request meant to be refused reaches that server.
quint16 refusingLoopbackPort();

class LoopbackHttpConnection;

class LoopbackHttpServer : public QObject {
  Q_OBJECT

 public:
  // Listens at once on 127.0.0.1 on a port the system picks; check isListening().
  explicit LoopbackHttpServer(QObject *parent = nullptr);
  ~LoopbackHttpServer() override;

  bool isListening() const;
  QString errorString() const;
  quint16 port() const;
  QString origin() const;  // "http://127.0.0.1:<port>"
  // Stops listening: a client that holds the origin has its new connections refused outright, as with no server
  // there (origin() names no port afterwards; the open connections stay).
  void refuseConnections();
  // The origin followed by `pathAndQuery` ("/api/items?page=2"); a missing leading '/' is added.
  QUrl url(const QString &pathAndQuery) const;

  // Routes match the method exactly and the path without its query exactly.
  void route(const QString &method, const QString &path, LoopbackHttpHandler handler);
  void route(const QString &method, const QString &path, const LoopbackHttpResponse &response);
  // Canned responses, used one each, in order, before the route's handler.
  void enqueue(const QString &method, const QString &path, const LoopbackHttpResponse &response);
  void enqueue(const QString &method, const QString &path, const QList<LoopbackHttpResponse> &responses);
  int queuedCount(const QString &method, const QString &path) const;
  // For requests no route or queue answers; by default a 404 with a JSON error body.
  void setDefaultHandler(LoopbackHttpHandler handler);
  // Hands websocket upgrade requests to `handler` instead of answering them (they are not recorded as
  // requests); none answers them like any other request.
  void setUpgradeHandler(LoopbackUpgradeHandler handler);

  // Limits per request; a larger header block gets 431, a larger body 413, and the connection closes.
  void setMaxHeaderBytes(qsizetype bytes) { maxHeaderBytes_ = bytes; }
  void setMaxBodyBytes(qsizetype bytes) { maxBodyBytes_ = bytes; }
  qsizetype maxHeaderBytes() const { return maxHeaderBytes_; }
  qsizetype maxBodyBytes() const { return maxBodyBytes_; }

  const QList<LoopbackHttpRequest> &requests() const { return requests_; }
  const LoopbackHttpRequest &request(int index) const { return requests_.at(index); }
  int requestCount() const { return int(requests_.size()); }
  int requestCount(const QString &method, const QString &path) const;
  QList<LoopbackHttpRequest> requestsTo(const QString &method, const QString &path) const;
  // Runs the event loop until `count` requests have arrived; false when `timeoutMs` pass first.
  bool waitForRequests(int count, int timeoutMs = waitDeadlineMs());

  int connectionCount() const { return nextConnectionId_ - 1; }  // connections accepted so far
  int openConnectionCount() const;
  // Why each rejected request was rejected (malformed, too large), in order.
  const QStringList &protocolErrors() const { return protocolErrors_; }

 signals:
  void requestReceived(const tavro::test::LoopbackHttpRequest &request);

 private:
  friend class LoopbackHttpConnection;
  struct Route {
    LoopbackHttpHandler handler;
    std::deque<LoopbackHttpResponse> queue;
  };
  using RouteKey = std::pair<QString, QString>;

  void acceptConnections();
  // Records a complete request and picks its answer.
  LoopbackHttpResponse handle(LoopbackHttpRequest request);
  void noteProtocolError(const QString &reason) { protocolErrors_.append(reason); }

  QTcpServer *server_ = nullptr;
  std::map<RouteKey, Route> routes_;
  LoopbackHttpHandler defaultHandler_;
  LoopbackUpgradeHandler upgradeHandler_;
  QList<LoopbackHttpRequest> requests_;
  QStringList protocolErrors_;
  QList<QPointer<LoopbackHttpConnection>> connections_;
  int nextConnectionId_ = 1;
  qsizetype maxHeaderBytes_ = 64 * 1024;
  qsizetype maxBodyBytes_ = 16 * 1024 * 1024;
};

}  // namespace tavro::test
