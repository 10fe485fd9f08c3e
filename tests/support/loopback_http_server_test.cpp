/*
 * Exercises the loopback server from two sides: through QNetworkAccessManager, to see what an
 * ordinary Qt client gets, and over a bare TCP socket, for framing details which that client
 * hides. Client and server objects are created on the same thread, so answers arrive only while
 * the event loop runs; that is why waits go through processEventsUntil, directly or inside a
 * helper, or through the server's waitForRequests. A typical test scripts routes or queues on the
 * fixture's server, sends requests, then checks both the answer the client saw and the request the
 * server recorded. On the raw side received bytes collect in one buffer, from which
 * takeWireResponse cuts one response at a time, so whatever is left over can be checked as well.
 */
#include "tests/support/loopback_http_server.h"

#include "tests/support/event_loop.h"

#include <QBuffer>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTcpSocket>

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <cstring>
#include <memory>

namespace tavro::test {
namespace loopback_http_test {

// A finished reply's outcome, read before the reply is deleted.
struct ClientResult {
  // False when the wait ran out; the other fields then hold whatever the reply had at that moment.
  bool finished = false;
  QNetworkReply::NetworkError error = QNetworkReply::NoError;
  // Stays 0 when no HTTP answer came: the reply's missing attribute is an invalid QVariant, whose
  // toInt() is 0. The stall and reset tests rely on this.
  int status = 0;
  QByteArray body;
  QByteArray contentType;
  // As the client presents them: fields repeated on the wire arrive here joined in one pair, e.g.
  // "one, two".
  QList<QNetworkReply::RawHeaderPair> headers;
};

// Takes over the reply: it is scheduled for deletion here, so callers must not use the pointer
// after this returns and must connect to its signals beforehand.
ClientResult awaitReply(QNetworkReply *reply, int timeoutMs = 5000) {
  ClientResult result;
  result.finished = processEventsUntil([reply] { return reply->isFinished(); }, timeoutMs);
  // An unfinished reply can report NoError too; `finished` tells the two apart.
  result.error = reply->error();
  result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // A failed reply may already be closed, and reading a closed device only gives a warning; the
  // body then stays empty.
  if (reply->isOpen()) result.body = reply->readAll();
  result.contentType = reply->rawHeader("Content-Type");
  result.headers = reply->rawHeaderPairs();
  reply->deleteLater();
  return result;
}

QNetworkRequest jsonRequest(const QUrl &url) {
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
  return request;
}

// A response as a raw client reads it off the wire.
struct WireResponse {
  int status = 0;
  QByteArray statusLine;
  // Unlike the header pairs of a QNetworkReply, repeated fields stay separate here, so tests can
  // count them with values().
  LoopbackHttpHeaders headers;
  QByteArray body;
};

// Takes one complete response off the front of `data`, or nothing when more bytes are needed.
std::optional<WireResponse> takeWireResponse(QByteArray &data, bool answerToHead = false) {
  // Both early returns leave `data` untouched, so the call can be repeated as more bytes come in.
  const qsizetype end = data.indexOf("\r\n\r\n");
  if (end < 0) return std::nullopt;
  // Splitting at LF leaves a CR at the end of the lines, which trimmed() removes. The cut at `end`
  // also drops the last field's line end, so no empty line follows it.
  const QList<QByteArray> lines = data.left(end).split('\n');
  WireResponse response;
  response.statusLine = lines.first().trimmed();
  // "HTTP/1.1 200 OK" gives "200" as its second word. value(1) yields an empty array instead of
  // asserting when there is no second word, and the status becomes 0.
  response.status = response.statusLine.split(' ').value(1).toInt();
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    const qsizetype colon = line.indexOf(':');
    response.headers.add(line.left(colon), line.mid(colon + 1).trimmed());
  }
  // These answers end at the empty line whatever Content-Length says. The bytes alone cannot show
  // that an answer belongs to a HEAD request, so the caller has to say so; otherwise its
  // Content-Length of, say, 17 would swallow the first 17 bytes of the next response.
  const bool bodyless = answerToHead || response.status < 200 || response.status == 204 || response.status == 304;
  // A missing Content-Length converts to 0, so body bytes sent without it stay in `data` and show
  // up as leftovers.
  const qsizetype length = bodyless ? 0 : response.headers.value("Content-Length").toLongLong();
  // The 4 is the CRLF CRLF itself. With `end` at 40 and a length of 5, 49 bytes must be there.
  if (data.size() < end + 4 + length) return std::nullopt;
  response.body = data.mid(end + 4, length);
  // Removes exactly this response, so a pipelined one behind it starts at the front for the next
  // call.
  data.remove(0, end + 4 + length);
  return response;
}

// A plain TCP client for what a high-level client never sends: byte-sized pieces, pipelined requests,
// broken requests.
class RawHttpClient {
 public:
  // Runs the event loop until the connection stands or the default wait ends. A failed connection
  // is not reported here; isConnected() tells.
  explicit RawHttpClient(quint16 port) {
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Incoming bytes move to received_ as they arrive, so that buffer is the one place where
    // responses are looked for. The lambda holds `this`, so the client has to stay where it was
    // built.
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { received_ += socket_.readAll(); });
    socket_.connectToHost(QHostAddress::LocalHost, port);
    processEventsUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState; });
  }

  bool isConnected() const { return socket_.state() == QAbstractSocket::ConnectedState; }

  // Returns once the bytes have left the socket's write buffer, which does not mean that the
  // server has read them; follow it with a wait for the answer.
  void send(const QByteArray &bytes) {
    socket_.write(bytes);
    processEventsUntil([this] { return socket_.bytesToWrite() == 0; });
  }

  // Each piece is written on its own and the loop turns a few times, so the server reads it on its own.
  void sendInPieces(const QByteArray &bytes, int pieceSize) {
    for (qsizetype at = 0; at < bytes.size(); at += pieceSize) {
      socket_.write(bytes.mid(at, pieceSize));
      // Pushes the piece out now; otherwise it would wait for the event loop and could be joined
      // with others.
      socket_.flush();
      int turns = 0;
      // True at the third check at the earliest, even if the write buffer is empty before that.
      // The turns in between are the server's chance to read this piece before the next is
      // written.
      processEventsUntil([&] { return ++turns > 2 && socket_.bytesToWrite() == 0; });
    }
  }

  // The condition has a side effect: when a response is complete it is taken out of received_, and
  // the wait ends there. On a time-out nothing is returned and partial bytes remain in received_.
  // Pass true for the answer to a HEAD request.
  std::optional<WireResponse> waitForResponse(bool answerToHead = false) {
    std::optional<WireResponse> response;
    processEventsUntil([&] {
      response = takeWireResponse(received_, answerToHead);
      return response.has_value();
    });
    return response;
  }

  bool waitForServerClose() {
    return processEventsUntil([this] { return socket_.state() == QAbstractSocket::UnconnectedState; });
  }

  // What remains after the responses taken so far; empty at the end of a test means that the
  // server sent nothing extra.
  QByteArray &received() { return received_; }

 private:
  QTcpSocket socket_;
  QByteArray received_;
};

// Each test gets a fresh server and client, so connection ids start at 1, sequences at 0, and no
// pooled connection carries over. `manager` is declared last and therefore destroyed first, while
// the server still exists.
class LoopbackHttpServerTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a server
  // without a port.
  void SetUp() override { ASSERT_TRUE(server.isListening()) << server.errorString().toStdString(); }

  LoopbackHttpServer server;
  QNetworkAccessManager manager;
};

// ---------------------------------------------------------------------------------------------------------
// Through QNetworkAccessManager

TEST_F(LoopbackHttpServerTest, OriginAndUrlsPointAtTheLoopbackPort) {
  EXPECT_NE(server.port(), 0);
  EXPECT_EQ(server.origin(), QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
  EXPECT_EQ(server.url("/api/items?page=2").toString(),
            QStringLiteral("http://127.0.0.1:%1/api/items?page=2").arg(server.port()));
  EXPECT_EQ(server.url("api/items").path(), QStringLiteral("/api/items"));
}

TEST_F(LoopbackHttpServerTest, GetIsRecordedAndAnsweredByItsHandler) {
  server.route("GET", "/api/items", [](const LoopbackHttpRequest &request) {
    nlohmann::ordered_json body;
    // "zeta" is written before "alpha" so that a JSON type which sorts its keys would fail the
    // body comparison.
    body["zeta"] = request.query.queryItemValue("page").toStdString();
    // Looked up in lower case although the client sets "X-Shop": the lookup must ignore case.
    body["alpha"] = request.header("x-shop").toStdString();
    return LoopbackHttpResponse::json(200, body).addHeader("X-Trace", "one").addHeader("X-Trace", "two");
  });

  QNetworkRequest request(server.url("/api/items?page=2&q=a%20b"));
  request.setRawHeader("X-Shop", "pharmacy-7");
  request.setRawHeader("Accept", "application/json");
  const ClientResult result = awaitReply(manager.get(request));

  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.error, QNetworkReply::NoError);
  EXPECT_EQ(result.status, 200);
  // Keys stay in the order the test wrote them.
  EXPECT_EQ(result.body, QByteArray(R"({"zeta":"2","alpha":"pharmacy-7"})"));
  EXPECT_EQ(result.contentType, QByteArray("application/json"));
  const auto trace = std::find_if(result.headers.begin(), result.headers.end(),
                                  [](const auto &pair) { return pair.first == "X-Trace"; });
  ASSERT_NE(trace, result.headers.end());
  EXPECT_EQ(trace->second, QByteArray("one, two"));  // both fields reached the client

  ASSERT_EQ(server.requestCount(), 1);
  // Refers into the server's own list, which may move its elements when another request is
  // recorded; finish with it before sending more.
  const LoopbackHttpRequest &seen = server.request(0);
  EXPECT_EQ(seen.method, QStringLiteral("GET"));
  EXPECT_EQ(seen.path, QStringLiteral("/api/items"));
  // The same query in two forms: the bytes as sent, where the space is still %20, and the parsed
  // item, which decodes to "a b".
  EXPECT_EQ(seen.rawQuery, QByteArray("page=2&q=a%20b"));
  EXPECT_EQ(seen.query.queryItemValue("q", QUrl::FullyDecoded), QStringLiteral("a b"));
  EXPECT_EQ(seen.header("X-SHOP"), QByteArray("pharmacy-7"));
  EXPECT_EQ(seen.header("accept"), QByteArray("application/json"));
  // The test never sets Host; the client derives it from the URL and includes the port because it
  // is not HTTP's default one.
  EXPECT_EQ(seen.header("Host"), QStringLiteral("127.0.0.1:%1").arg(server.port()).toLatin1());
  EXPECT_TRUE(seen.body.isEmpty());
  EXPECT_EQ(seen.sequence, 0);
  EXPECT_EQ(seen.connectionId, 1);
}

TEST_F(LoopbackHttpServerTest, BodiesOfEachMethodArriveWhole) {
  struct Case {
    const char *method;
    QByteArray body;
    int status;
  };
  const std::vector<Case> cases = {
      {"POST", R"({"name":"Napa 500","price_paisa":250})", 201},
      {"PUT", R"({"name":"Napa Extra"})", 200},
      {"PATCH", R"({"stock":12})", 200},
      {"DELETE", {}, 204},
  };
  for (const Case &c : cases) {
    server.route(c.method, "/api/products/7", LoopbackHttpResponse::empty(c.status));
  }
  for (const Case &c : cases) {
    SCOPED_TRACE(c.method);
    // Requests pile up over the loop, so the count before sending is also the index of the request
    // about to arrive.
    const int before = server.requestCount();
    // The upload device must outlive the request, hence the manager as its parent. The data goes
    // in before open(), because QBuffer ignores setData() while it is open.
    QBuffer *upload = new QBuffer(&manager);
    upload->setData(c.body);
    upload->open(QIODevice::ReadOnly);
    const ClientResult result =
        awaitReply(manager.sendCustomRequest(jsonRequest(server.url("/api/products/7")), c.method, upload));
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.error, QNetworkReply::NoError);
    EXPECT_EQ(result.status, c.status);
    ASSERT_EQ(server.requestCount(), before + 1);
    const LoopbackHttpRequest &seen = server.request(before);
    EXPECT_EQ(seen.method, QString::fromLatin1(c.method));
    EXPECT_EQ(seen.body, c.body);
    EXPECT_FALSE(seen.chunked);
    EXPECT_EQ(seen.header("Content-Type"), QByteArray("application/json"));
    // The DELETE case has no body, and an empty text does not parse as JSON.
    if (!c.body.isEmpty()) {
      const nlohmann::ordered_json parsed = seen.bodyJson();
      ASSERT_FALSE(parsed.is_discarded());
      // dump() without arguments writes compact JSON and the ordered type keeps the key order, so
      // the bytes match only because the case bodies are written without spaces.
      EXPECT_EQ(QByteArray::fromStdString(parsed.dump()), c.body);
    }
  }
  EXPECT_EQ(server.requestCount("PUT", "/api/products/7"), 1);
  EXPECT_EQ(server.requestsTo("POST", "/api/products/7").size(), 1);
}

TEST_F(LoopbackHttpServerTest, QueuedResponsesAreUsedInOrderBeforeTheHandler) {
  server.enqueue("GET", "/api/status",
                 {LoopbackHttpResponse::json(503, R"({"ok":false})"), LoopbackHttpResponse::json(503, QByteArray("{}"))});
  server.enqueue("GET", "/api/status", LoopbackHttpResponse::json(200, {{"ok", true}}));
  // Adding a handler after the queue was filled must not clear the queue: the count below is still
  // 3. Status 299 marks an answer that came from the handler.
  server.route("GET", "/api/status", LoopbackHttpResponse::text(299, "handler"));
  EXPECT_EQ(server.queuedCount("GET", "/api/status"), 3);

  std::vector<int> statuses;
  // Each reply is awaited before the next request goes out, so the statuses are listed in the
  // order the answers were used. Three requests drain the queue and the fourth falls through to
  // the handler.
  for (int i = 0; i < 4; ++i) statuses.push_back(awaitReply(manager.get(QNetworkRequest(server.url("/api/status")))).status);

  EXPECT_EQ(statuses, (std::vector<int>{503, 503, 200, 299}));
  EXPECT_EQ(server.queuedCount("GET", "/api/status"), 0);
  EXPECT_EQ(server.requestCount("GET", "/api/status"), 4);
}

// Queues are kept per method and path. The GET must get the default 404 and leave the POST
// response in its queue for a later request.
TEST_F(LoopbackHttpServerTest, QueueForAnotherMethodDoesNotAnswer) {
  server.enqueue("POST", "/api/sync", LoopbackHttpResponse::empty(200));
  const ClientResult result = awaitReply(manager.get(QNetworkRequest(server.url("/api/sync"))));
  EXPECT_EQ(result.status, 404);
  EXPECT_EQ(server.queuedCount("POST", "/api/sync"), 1);
}

TEST_F(LoopbackHttpServerTest, UnmatchedRequestsGetA404JsonBodyAndAreRecorded) {
  const ClientResult result = awaitReply(manager.get(QNetworkRequest(server.url("/api/missing?x=1"))));
  EXPECT_EQ(result.status, 404);
  EXPECT_EQ(result.error, QNetworkReply::ContentNotFoundError);
  // The false turns parse exceptions off: a body that is not JSON becomes a discarded value and
  // fails the is_object() check instead of throwing.
  const nlohmann::ordered_json body = nlohmann::ordered_json::parse(result.body.toStdString(), nullptr, false);
  ASSERT_TRUE(body.is_object());
  EXPECT_EQ(body["ok"], false);
  EXPECT_EQ(body["error"]["code"], "not_found");
  EXPECT_EQ(body["error"]["message"], "No route for GET /api/missing");
  ASSERT_EQ(server.requestCount("GET", "/api/missing"), 1);

  // Replaces the built-in 404 answer from here on, for requests that no queue or route answers.
  server.setDefaultHandler([](const LoopbackHttpRequest &) { return LoopbackHttpResponse::text(418, "teapot"); });
  EXPECT_EQ(awaitReply(manager.get(QNetworkRequest(server.url("/other")))).status, 418);
}

TEST_F(LoopbackHttpServerTest, DelayedAnswerDoesNotHoldUpOtherConnections) {
  // The delay has to be far longer than the fast round trip, since the test compares which reply
  // finishes first.
  server.route("GET", "/slow", LoopbackHttpResponse::text(200, "slow").withDelay(1000));
  server.route("GET", "/fast", LoopbackHttpResponse::text(200, "fast"));
  QStringList finishOrder;

  QNetworkReply *slow = manager.get(QNetworkRequest(server.url("/slow")));
  QObject::connect(slow, &QNetworkReply::finished, [&] { finishOrder << "slow"; });
  // Makes sure the server already has the slow request, so its answer is pending when the fast one
  // is sent.
  ASSERT_TRUE(server.waitForRequests(1));
  EXPECT_FALSE(slow->isFinished());

  QNetworkAccessManager other;  // its own connection, so the slow answer cannot block it on the wire
  QNetworkReply *fast = other.get(QNetworkRequest(server.url("/fast")));
  QObject::connect(fast, &QNetworkReply::finished, [&] { finishOrder << "fast"; });

  // Waiting here also runs the loop for the slow reply. The order is therefore taken from the
  // finished signals, not from the order of these two calls.
  const ClientResult fastResult = awaitReply(fast);
  const ClientResult slowResult = awaitReply(slow);
  EXPECT_EQ(fastResult.body, QByteArray("fast"));
  EXPECT_EQ(slowResult.body, QByteArray("slow"));
  EXPECT_EQ(finishOrder, (QStringList{"fast", "slow"}));
}

TEST_F(LoopbackHttpServerTest, StalledRequestIsRecordedAndTheClientTimesOut) {
  server.route("POST", "/api/sync/push", LoopbackHttpResponse::stalled());
  QNetworkRequest request = jsonRequest(server.url("/api/sync/push"));
  // Well below the 5000 ms that awaitReply allows, so it is the client's own time-out that ends
  // the request. It aborts the transfer, which is reported as OperationCanceledError.
  request.setTransferTimeout(200);
  const ClientResult result = awaitReply(manager.post(request, QByteArray(R"({"rows":[]})")));

  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.error, QNetworkReply::OperationCanceledError);
  EXPECT_EQ(result.status, 0);
  ASSERT_EQ(server.requestCount("POST", "/api/sync/push"), 1);
  // Recording does not depend on answering: the whole body is there although no response was sent.
  EXPECT_EQ(server.request(0).body, QByteArray(R"({"rows":[]})"));
}

TEST_F(LoopbackHttpServerTest, ResetIsAConnectionErrorAndTheServerKeepsServing) {
  // Every attempt is reset: the network stack resends a request lost this way before it gives up.
  server.route("GET", "/api/ping", LoopbackHttpResponse::connectionReset());
  const ClientResult failed = awaitReply(manager.get(QNetworkRequest(server.url("/api/ping"))));
  ASSERT_TRUE(failed.finished);
  EXPECT_EQ(failed.error, QNetworkReply::RemoteHostClosedError);
  EXPECT_EQ(failed.status, 0);
  EXPECT_TRUE(failed.body.isEmpty());
  // How often the client resends is its own affair, so the test fixes no number and only requires
  // one connection per attempt.
  const int attempts = server.requestCount();
  EXPECT_GE(attempts, 1);
  EXPECT_EQ(server.connectionCount(), attempts);  // each reset ended its connection

  // Routing the same method and path again replaces the earlier response, so the resets stop.
  server.route("GET", "/api/ping", LoopbackHttpResponse::text(200, "pong"));
  const ClientResult next = awaitReply(manager.get(QNetworkRequest(server.url("/api/ping"))));
  EXPECT_EQ(next.error, QNetworkReply::NoError);
  EXPECT_EQ(next.body, QByteArray("pong"));
  EXPECT_NE(server.requests().constLast().connectionId, server.request(0).connectionId);
}

TEST_F(LoopbackHttpServerTest, KeepAliveSharesTheConnectionUntilTheServerCloses) {
  server.route("GET", "/a", LoopbackHttpResponse::text(200, "a"));
  // The queued answer closes the connection once; the route set below it would serve any further
  // "/b" without closing.
  server.enqueue("GET", "/b", LoopbackHttpResponse::text(200, "b").closingConnection());
  server.route("GET", "/b", LoopbackHttpResponse::text(200, "b"));

  // One at a time on purpose: parallel requests would make the manager open several connections,
  // and the id comparisons below would mean nothing.
  for (const char *path : {"/a", "/a", "/b", "/a"}) {
    const ClientResult result = awaitReply(manager.get(QNetworkRequest(server.url(path))));
    ASSERT_EQ(result.error, QNetworkReply::NoError) << path;
  }
  ASSERT_EQ(server.requestCount(), 4);
  EXPECT_EQ(server.request(0).connectionId, server.request(1).connectionId);
  EXPECT_EQ(server.request(1).connectionId, server.request(2).connectionId);
  EXPECT_NE(server.request(3).connectionId, server.request(2).connectionId);  // "/b" closed it
  EXPECT_EQ(server.connectionCount(), 2);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(server.request(i).sequence, i);
}

// An upload of unknown length, handed over a few bytes at a time.
class TrickleDevice : public QIODevice {
 public:
  explicit TrickleDevice(QByteArray data) : data_(std::move(data)) { open(QIODevice::ReadOnly); }
  // Marks the device as a stream without a known size that cannot be rewound.
  bool isSequential() const override { return true; }
  // The base class adds the bytes QIODevice has already buffered from readData(). Without them the
  // end would seem to come too early; atEnd() checks the same buffer for that reason.
  qint64 bytesAvailable() const override { return data_.size() - at_ + QIODevice::bytesAvailable(); }
  bool atEnd() const override { return at_ >= data_.size() && QIODevice::bytesAvailable() == 0; }

 protected:
  qint64 readData(char *out, qint64 max) override {
    // -1 signals the end of the data; 0 would only mean that nothing is there at the moment.
    if (at_ >= data_.size()) return -1;
    // At most 7 bytes per call, fewer at the end: 10 bytes come out as 7, then 3, then the end.
    const qint64 n = std::min<qint64>({max, 7, data_.size() - at_});
    std::memcpy(out, data_.constData() + at_, size_t(n));
    at_ += n;
    return n;
  }
  qint64 writeData(const char *, qint64) override { return -1; }

 private:
  QByteArray data_;
  qint64 at_ = 0;
};

TEST_F(LoopbackHttpServerTest, StreamedUploadOfUnknownLengthArrivesWhole) {
  server.route("POST", "/api/upload", [](const LoopbackHttpRequest &request) {
    return LoopbackHttpResponse::text(200, QByteArray::number(request.body.size()));
  });
  QByteArray payload;
  // Numbered lines make a lost, repeated or swapped piece visible in the comparison. The total is
  // 10*7 + 90*8 + 400*9 = 4390 bytes, far more than one read of the device gives.
  for (int i = 0; i < 500; ++i) payload += "line " + QByteArray::number(i) + "\n";
  auto *device = new TrickleDevice(payload);
  QNetworkRequest request(server.url("/api/upload"));
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain"));
  // Asks the manager not to collect the sequential device in memory before it starts sending.
  request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
  QNetworkReply *reply = manager.post(request, device);
  // The device is read while the upload runs, so it must live as long as the reply. The reply
  // exists only after post(), which is why the parent is set here.
  device->setParent(reply);
  const ClientResult result = awaitReply(reply);

  ASSERT_EQ(result.error, QNetworkReply::NoError);
  ASSERT_EQ(server.requestCount(), 1);
  EXPECT_EQ(server.request(0).body, payload);
  EXPECT_EQ(result.body, QByteArray::number(payload.size()));
}

TEST_F(LoopbackHttpServerTest, ThrowingHandlerAnswers500AndFailsTheTest) {
  // The return type is spelled out because a lambda that only throws would be deduced as void and
  // would not fit the handler type.
  server.route("GET", "/boom", [](const LoopbackHttpRequest &) -> LoopbackHttpResponse {
    throw std::runtime_error("fixture bug");
  });
  int status = 0;
  // Passes only if the statement causes exactly one non-fatal failure whose text contains "fixture
  // bug". The handler runs inside awaitReply's event loop, so its failure is caught here rather
  // than failing this test.
  EXPECT_NONFATAL_FAILURE(status = awaitReply(manager.get(QNetworkRequest(server.url("/boom")))).status,
                          "fixture bug");
  EXPECT_EQ(status, 500);
}

TEST_F(LoopbackHttpServerTest, RequestSignalCarriesTheRecordedRequest) {
  // The spy must be connected before the request is sent. It stores signal arguments as QVariants,
  // so the request is read back with value<>().
  QSignalSpy spy(&server, &LoopbackHttpServer::requestReceived);
  awaitReply(manager.get(QNetworkRequest(server.url("/watched"))));
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).value<LoopbackHttpRequest>().path, QStringLiteral("/watched"));
}

// ---------------------------------------------------------------------------------------------------------
// Over a raw socket

TEST_F(LoopbackHttpServerTest, RequestInOneBytePiecesWithAChunkedBody) {
  server.route("POST", "/api/notes", [](const LoopbackHttpRequest &request) {
    return LoopbackHttpResponse::text(200, "got:" + request.body);
  });
  RawHttpClient client(server.port());
  ASSERT_TRUE(client.isConnected());
  // Single bytes split each CRLF, header name and chunk line over several reads. The chunks hold 5
  // and 7 bytes, 12 in all; the extension ";ext=1" and the trailer "X-Checksum" have to be read
  // past without ending up in the body.
  client.sendInPieces("POST /api/notes?draft=1 HTTP/1.1\r\n"
                      "Host: 127.0.0.1\r\n"
                      "Transfer-Encoding: chunked\r\n"
                      "X-Note: first\r\n"
                      "x-note: second\r\n"
                      "\r\n"
                      "5\r\nhello\r\n"
                      "7;ext=1\r\n, world\r\n"
                      "0\r\n"
                      "X-Checksum: abc\r\n"
                      "\r\n",
                      1);
  const auto response = client.waitForResponse();
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->statusLine, QByteArray("HTTP/1.1 200 OK"));
  EXPECT_EQ(response->body, QByteArray("got:hello, world"));
  // "got:" is 4 bytes and the joined chunks are 12.
  EXPECT_EQ(response->headers.value("Content-Length"), QByteArray("16"));

  ASSERT_EQ(server.requestCount(), 1);
  const LoopbackHttpRequest &seen = server.request(0);
  EXPECT_TRUE(seen.chunked);
  EXPECT_EQ(seen.body, QByteArray("hello, world"));
  EXPECT_EQ(seen.query.queryItemValue("draft"), QStringLiteral("1"));
  EXPECT_EQ(seen.headers.values("X-NOTE"), (QList<QByteArray>{"first", "second"}));
  // Host, Transfer-Encoding and the two notes: the trailer after the last chunk is not added to
  // the headers.
  ASSERT_EQ(seen.headers.size(), 4);
  EXPECT_EQ(seen.headers.fields()[2].name, QByteArray("X-Note"));  // names kept as sent
  EXPECT_TRUE(client.isConnected());  // keep-alive
}

TEST_F(LoopbackHttpServerTest, PipelinedRequestsAreAnsweredInOrderOnOneConnection) {
  // The delay makes order matter: the answers to the later requests are ready at once but must
  // wait for this one.
  server.route("GET", "/first", LoopbackHttpResponse::text(200, "first").withDelay(100));
  server.route("HEAD", "/second", LoopbackHttpResponse::text(200, "not sent for HEAD"));
  server.route("POST", "/third", [](const LoopbackHttpRequest &r) { return LoopbackHttpResponse::text(201, r.body); });
  RawHttpClient client(server.port());
  client.send("GET /first HTTP/1.1\r\nHost: h\r\n\r\n"
              "HEAD /second HTTP/1.1\r\nHost: h\r\n\r\n"
              "POST /third HTTP/1.1\r\nHost: h\r\nContent-Length: 3\r\n\r\nxyz"
              "\r\n"  // a stray empty line between requests is allowed
              "GET /fourth HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");

  const auto first = client.waitForResponse();
  // Without the true, the 17 announced bytes would be cut from the third response.
  const auto second = client.waitForResponse(true);
  const auto third = client.waitForResponse();
  const auto fourth = client.waitForResponse();
  ASSERT_TRUE(first && second && third && fourth);
  EXPECT_EQ(first->body, QByteArray("first"));
  EXPECT_EQ(second->status, 200);
  // The length of "not sent for HEAD": a HEAD answer announces the body it leaves out.
  EXPECT_EQ(second->headers.value("Content-Length"), QByteArray("17"));
  EXPECT_EQ(third->status, 201);
  EXPECT_EQ(third->body, QByteArray("xyz"));
  EXPECT_EQ(fourth->status, 404);
  EXPECT_EQ(fourth->headers.value("Connection"), QByteArray("close"));
  EXPECT_TRUE(client.waitForServerClose());
  // Empty only if the HEAD body was really held back and nothing followed the fourth answer.
  EXPECT_TRUE(client.received().isEmpty());

  ASSERT_EQ(server.requestCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(server.request(i).connectionId, server.request(0).connectionId);
}

TEST_F(LoopbackHttpServerTest, ExpectContinueGetsAnInterimAnswerBeforeTheBody) {
  server.route("PUT", "/api/photo", [](const LoopbackHttpRequest &r) { return LoopbackHttpResponse::text(200, r.body); });
  RawHttpClient client(server.port());
  // Only the header block goes out; the 4 announced bytes are kept back until the interim answer
  // has come.
  client.send("PUT /api/photo HTTP/1.1\r\nHost: h\r\nContent-Length: 4\r\nExpect: 100-continue\r\n\r\n");
  const auto interim = client.waitForResponse();
  ASSERT_TRUE(interim.has_value());
  EXPECT_EQ(interim->statusLine, QByteArray("HTTP/1.1 100 Continue"));
  // A request counts only once its body is complete.
  EXPECT_EQ(server.requestCount(), 0);

  client.send("JPEG");
  const auto final = client.waitForResponse();
  ASSERT_TRUE(final.has_value());
  EXPECT_EQ(final->status, 200);
  EXPECT_EQ(final->body, QByteArray("JPEG"));
}

TEST_F(LoopbackHttpServerTest, RepeatedResponseHeadersAndFramingAreWrittenByTheServer) {
  LoopbackHttpResponse response = LoopbackHttpResponse::text(200, "abc");
  response.reason = "Fine";
  // The Content-Length of 999 is wrong on purpose: the server must send its own value, 3, in a
  // single field, while the two cookies stay separate fields.
  response.addHeader("Set-Cookie", "a=1").addHeader("Set-Cookie", "b=2").addHeader("Content-Length", "999");
  server.route("GET", "/cookies", response);
  server.route("GET", "/nothing", LoopbackHttpResponse::text(204, "ignored"));
  RawHttpClient client(server.port());
  client.send("GET /cookies HTTP/1.1\r\nHost: h\r\n\r\nGET /nothing HTTP/1.1\r\nHost: h\r\n\r\n");

  const auto cookies = client.waitForResponse();
  ASSERT_TRUE(cookies.has_value());
  EXPECT_EQ(cookies->statusLine, QByteArray("HTTP/1.1 200 Fine"));
  EXPECT_EQ(cookies->headers.values("Set-Cookie"), (QList<QByteArray>{"a=1", "b=2"}));
  EXPECT_EQ(cookies->headers.values("Content-Length"), QList<QByteArray>{"3"});
  EXPECT_EQ(cookies->body, QByteArray("abc"));
  // takeWireResponse reads no body for a 204, so if "ignored" were sent, it would stay in
  // received() for the checks below.
  const auto nothing = client.waitForResponse();
  ASSERT_TRUE(nothing.has_value());
  EXPECT_EQ(nothing->status, 204);
  EXPECT_FALSE(nothing->headers.contains("Content-Length"));
  // any stray body bytes would arrive within this time
  EXPECT_FALSE(processEventsUntil([&] { return !client.received().isEmpty(); }, 50)) << "stray body bytes after a 204";
  EXPECT_TRUE(client.received().isEmpty());
}

// For each kind of broken request the same reason text must reach the client as the body and the
// server's error list, and the connection must end.
TEST_F(LoopbackHttpServerTest, UnreadableRequestsAreRefusedAndTheConnectionClosed) {
  struct Case {
    const char *name;
    QByteArray bytes;
    int status;
    const char *reason;
  };
  // 2000 bytes in one field, well over the 1024 allowed below.
  const QByteArray hugeHeader = "GET / HTTP/1.1\r\nHost: h\r\nX-Big: " + QByteArray(2000, 'a') + "\r\n\r\n";
  // The two body-size cases are refused on announced sizes alone: a Content-Length of 65 against a
  // limit of 64, and a chunk of hex 40 (64 bytes) followed by a size line for 1 more, whose data
  // is never sent.
  const std::vector<Case> cases = {
      {"garbage", "GARBAGE\r\n\r\n", 400, "malformed request line"},
      {"bad version", "GET / HTTP/2.0\r\nHost: h\r\n\r\n", 400, "unsupported HTTP version"},
      {"relative target", "GET api HTTP/1.1\r\nHost: h\r\n\r\n", 400, "malformed request target"},
      {"no Host", "GET / HTTP/1.1\r\n\r\n", 400, "missing Host header"},
      {"header without colon", "GET / HTTP/1.1\r\nHost: h\r\nBroken\r\n\r\n", 400, "malformed header line"},
      {"space before colon", "GET / HTTP/1.1\r\nHost : h\r\n\r\n", 400, "malformed header line"},
      {"folded header", "GET / HTTP/1.1\r\nHost: h\r\nX-A: 1\r\n 2\r\n\r\n", 400, "folded header line"},
      {"bad length", "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 1x\r\n\r\n", 400, "malformed Content-Length"},
      {"negative length", "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: -1\r\n\r\n", 400,
       "malformed Content-Length"},
      {"two lengths", "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", 400,
       "conflicting Content-Length values"},
      {"length and chunked", "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n",
       400, "both Content-Length and Transfer-Encoding"},
      {"gzip coding", "POST / HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: gzip\r\n\r\n", 501,
       "unsupported transfer coding"},
      {"bad chunk size", "POST / HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400,
       "malformed chunk size"},
      {"chunk overrun", "POST / HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n", 400,
       "chunk longer than its size"},
      {"header block too large", hugeHeader, 431, "header block too large"},
      {"body too large", "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 65\r\n\r\n", 413, "request body too large"},
      {"chunked body too large",
       "POST / HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n40\r\n" + QByteArray(64, 'x') + "\r\n1\r\n",
       413, "request body too large"},
  };
  // Small limits keep the oversized inputs short; the other cases stay below them and so fail for
  // their own reason.
  server.setMaxHeaderBytes(1024);
  server.setMaxBodyBytes(64);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const qsizetype errorsBefore = server.protocolErrors().size();
    // A new client per case, because the server closes the connection after refusing.
    RawHttpClient client(server.port());
    client.send(c.bytes);
    const auto response = client.waitForResponse();
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->status, c.status);
    EXPECT_EQ(response->body, QByteArray(c.reason));
    EXPECT_EQ(response->headers.value("Connection"), QByteArray("close"));
    EXPECT_TRUE(client.waitForServerClose());
    // The list keeps growing over the loop; exactly one new entry per case shows that a request is
    // not reported twice.
    ASSERT_EQ(server.protocolErrors().size(), errorsBefore + 1);
    EXPECT_EQ(server.protocolErrors().constLast(), QString::fromLatin1(c.reason));
  }
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(LoopbackHttpServerTest, GoodRequestBeforeABrokenOneIsStillAnswered) {
  server.route("GET", "/ok", LoopbackHttpResponse::text(200, "ok"));
  RawHttpClient client(server.port());
  // The third request is well formed but must get no answer: after a malformed one the server
  // cannot tell where the next begins, so it drops the rest of the stream.
  client.send("GET /ok HTTP/1.1\r\nHost: h\r\n\r\nNOT HTTP\r\n\r\nGET /ok HTTP/1.1\r\nHost: h\r\n\r\n");
  const auto good = client.waitForResponse();
  const auto refused = client.waitForResponse();
  ASSERT_TRUE(good && refused);
  EXPECT_EQ(good->status, 200);
  EXPECT_EQ(refused->status, 400);
  EXPECT_TRUE(client.waitForServerClose());
  EXPECT_TRUE(client.received().isEmpty());
  EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(LoopbackHttpServerTest, Http10ClosesUnlessAskedToKeepAlive) {
  RawHttpClient closing(server.port());
  // No Host header here: HTTP/1.0 requests are accepted without it, while the same omission is
  // refused for HTTP/1.1.
  closing.send("GET /old HTTP/1.0\r\n\r\n");
  ASSERT_TRUE(closing.waitForResponse().has_value());
  EXPECT_TRUE(closing.waitForServerClose());

  RawHttpClient keeping(server.port());
  keeping.send("GET /old HTTP/1.0\r\nConnection: keep-alive\r\n\r\n");
  ASSERT_TRUE(keeping.waitForResponse().has_value());
  keeping.send("GET /old HTTP/1.0\r\nConnection: keep-alive\r\n\r\n");
  ASSERT_TRUE(keeping.waitForResponse().has_value());
  EXPECT_TRUE(keeping.isConnected());
  EXPECT_EQ(server.requestCount(), 3);
  // Request 0 came from the closing client; 1 and 2 are the two sent by the keeping client over
  // one connection.
  EXPECT_EQ(server.request(1).connectionId, server.request(2).connectionId);
}

TEST(LoopbackRequestHeadTest, AbsoluteTargetIsSplitIntoPathAndQuery) {
  // Calls the parser directly, without a server. The input stops before the empty line, as the
  // parser expects, and scheme, host and port must not end up in the path.
  const auto parsed = parseLoopbackRequestHead("GET http://example.test:8080/a%20b?x=1 HTTP/1.1\r\nHost: example.test\r\n");
  ASSERT_TRUE(parsed.isOk()) << parsed.error().toStdString();
  EXPECT_EQ(parsed.value().path, QStringLiteral("/a%20b"));
  EXPECT_EQ(parsed.value().decodedPath(), QStringLiteral("/a b"));
  EXPECT_EQ(parsed.value().rawQuery, QByteArray("x=1"));
}

TEST(LoopbackRequestHeadTest, ControlCharactersInHeaderValuesAreRefused) {
  // The NUL is appended as a single char, since inside the literal it would end the C string and
  // the bytes behind it would be lost.
  const QByteArray head = QByteArray("GET / HTTP/1.1\r\nHost: h\r\nX-A: a") + '\0' + "b\r\n";
  const auto parsed = parseLoopbackRequestHead(head);
  ASSERT_TRUE(parsed.isErr());
  EXPECT_EQ(parsed.error(), QStringLiteral("control character in a header value"));
}

}  // namespace loopback_http_test
}  // namespace tavro::test
