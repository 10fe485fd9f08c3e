#include "tavrolinde_mobile/src/net/http_transport.h"

#include "tests/support/await_task.h"
#include "tests/support/endless_body_server.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/peak_memory.h"

#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <optional>

namespace tavro::test {
namespace http_transport_test {

using namespace std::chrono_literals;

class HttpTransportTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.isListening()) << server.errorString().toStdString(); }

  HttpRequest requestTo(const QString &method, const QString &path) {
    HttpRequest request;
    request.method = method.toLatin1();
    request.url = server.url(path);
    return request;
  }

  // Starts the exchange and keeps its outcome; tests drive the loop and the fake timers.
  void start(HttpRequest request, std::shared_ptr<HttpCancelToken> cancel = nullptr) {
    outcome.reset();
    task.emplace([](HttpTransport &t, HttpRequest r, std::shared_ptr<HttpCancelToken> c,
                    std::optional<HttpResult> &out) -> QCoro::Task<void> {
      out = co_await t.send(std::move(r), std::move(c));
    }(transport, std::move(request), std::move(cancel), outcome));
  }
  bool waitForOutcome() {
    return processEventsUntil([this] { return outcome.has_value(); });
  }

  LoopbackHttpServer server;
  FakeClock clock;
  FakeTimerFactory timers{clock};
  HttpTransport transport{timers, QByteArrayLiteral("Tavrolinde/test")};
  std::optional<HttpResult> outcome;
  std::optional<QCoro::Task<void>> task;
};

TEST_F(HttpTransportTest, ReturnsStatusHeadersAndBodyOfEveryStatus) {
  server.route("POST", "/api/echo", [](const LoopbackHttpRequest &r) {
    return LoopbackHttpResponse::text(418, "teapot:" + r.body).addHeader("X-Reply", "one").addHeader("X-Reply", "two");
  });
  HttpRequest request = requestTo("POST", "/api/echo");
  request.body = QByteArrayLiteral("brew");
  request.headers.add("Content-Type", "text/plain");
  request.headers.add("X-Custom", "a");
  request.headers.add("x-custom", "b");
  const HttpResult result = awaitTask(transport.send(request));

  ASSERT_TRUE(result.isOk());
  EXPECT_EQ(result.value().status, 418);
  EXPECT_EQ(result.value().body, QByteArray("teapot:brew"));
  EXPECT_EQ(result.value().headers.value("x-reply").value_or(""), QByteArray("one, two"));
  ASSERT_EQ(server.requestCount(), 1);
  EXPECT_EQ(server.request(0).header("User-Agent"), QByteArray("Tavrolinde/test"));
  EXPECT_EQ(server.request(0).header("X-Custom"), QByteArray("a, b"));
}

TEST_F(HttpTransportTest, RedirectComesBackUnfollowed) {
  server.route("GET", "/api/moved",
               LoopbackHttpResponse::empty(302).addHeader("Location", server.url("/api/target").toEncoded()));
  server.route("GET", "/api/target", LoopbackHttpResponse::text(200, "should not be fetched"));
  const HttpResult result = awaitTask(transport.send(requestTo("GET", "/api/moved")));

  ASSERT_TRUE(result.isOk());
  EXPECT_EQ(result.value().status, 302);
  EXPECT_EQ(server.requestCount("GET", "/api/target"), 0);
}

TEST_F(HttpTransportTest, RefusedConnectionSurelyDidNotSend) {
  HttpRequest request;
  request.method = "POST";
  request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/api/x").arg(test::refusingLoopbackPort()));
  request.body = QByteArrayLiteral("{}");
  request.resendable = false;
  const HttpResult result = awaitTask(transport.send(request));

  ASSERT_TRUE(result.isErr());
  EXPECT_EQ(result.error().kind, HttpFailureKind::connectionFailed);
  EXPECT_TRUE(result.error().surelyNotSent());
  EXPECT_FALSE(result.error().message.isEmpty());
}

// Qt sends a request again on a new connection when the first one drops before any answer. A write that
// must not repeat reaches the server once and ends as a reset after sending, with or without a body.
TEST_F(HttpTransportTest, OnceOnlyWriteReachesTheServerOnceWhenTheConnectionIsReset) {
  struct Case {
    const char *method;
    std::optional<QByteArray> body;
  };
  const Case cases[] = {{"POST", QByteArray("{\"a\":1}")}, {"PUT", QByteArray("{}")}, {"PATCH", QByteArray("{}")},
                        {"DELETE", std::nullopt},          {"POST", std::nullopt}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.method);
    LoopbackHttpServer fresh;
    fresh.route(c.method, "/api/write", LoopbackHttpResponse::connectionReset());
    HttpRequest request;
    request.method = c.method;
    request.url = fresh.url("/api/write");
    request.body = c.body;
    request.resendable = false;
    const HttpResult result = awaitTask(transport.send(request));

    ASSERT_TRUE(result.isErr());
    EXPECT_EQ(result.error().kind, HttpFailureKind::resetAfterSending);
    EXPECT_FALSE(result.error().surelyNotSent());
    // Give a stray resend every chance to arrive before counting.
    processEventsUntil([&] { return fresh.requestCount() > 1; }, 300);
    EXPECT_EQ(fresh.requestCount(), 1);
    if (c.body) {
      EXPECT_EQ(fresh.request(0).body, *c.body);
    }
  }
}

TEST_F(HttpTransportTest, ResendableRequestAfterResetIsAResetToo) {
  server.route("GET", "/api/read", LoopbackHttpResponse::connectionReset());
  const HttpResult result = awaitTask(transport.send(requestTo("GET", "/api/read")));
  ASSERT_TRUE(result.isErr());
  EXPECT_EQ(result.error().kind, HttpFailureKind::resetAfterSending);
  EXPECT_GE(server.requestCount(), 1);
}

TEST_F(HttpTransportTest, ReceiveTimeOutRunsOnTheInjectedTimers) {
  server.route("GET", "/api/slow", LoopbackHttpResponse::stalled());
  HttpRequest request = requestTo("GET", "/api/slow");
  request.timeouts.receive = 30s;
  start(request);
  ASSERT_TRUE(server.waitForRequests(1));
  // Real time passes while the request waits; only the fake time line ends it.
  EXPECT_FALSE(processEventsUntil([&] { return outcome.has_value(); }, 50)) << "real time ended it";
  EXPECT_FALSE(outcome.has_value());

  timers.advance(29s);
  processEventsUntil([this] { return outcome.has_value(); }, 50);
  EXPECT_FALSE(outcome.has_value());

  timers.advance(1s);
  ASSERT_TRUE(waitForOutcome());
  ASSERT_TRUE(outcome->isErr());
  EXPECT_EQ(outcome->error().kind, HttpFailureKind::timeout);
  EXPECT_EQ(outcome->error().phase, HttpTimeoutPhase::receive);
  EXPECT_EQ(timers.pendingTimerCount(), 0);
}

// A receive time-out far shorter than the connect and send ones, against a server that takes the request and
// never answers: once the request is out, the receive timer alone decides. A write without a body included,
// of whose going out the network stack tells nothing at all.
TEST_F(HttpTransportTest, AStalledRequestEndsOnItsShortReceiveTimeOut) {
  struct Case {
    const char *name;
    const char *method;
    std::optional<QByteArray> body;
    bool resendable;
  };
  const Case cases[] = {{"a read", "GET", std::nullopt, true},
                        {"a write with a body", "POST", QByteArray("{\"name\":\"Napa\"}"), false},
                        {"a write without a body", "DELETE", std::nullopt, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackHttpServer stalled;
    stalled.setDefaultHandler([](const LoopbackHttpRequest &) { return LoopbackHttpResponse::stalled(); });
    HttpRequest request;
    request.method = c.method;
    request.url = stalled.url("/api/products/prd_1");
    request.body = c.body;
    request.resendable = c.resendable;
    request.timeouts.receive = 300ms;
    start(request);
    ASSERT_TRUE(stalled.waitForRequests(1));
    // The network stack tells of the request going out a moment after the server has it.
    const bool receiving = processEventsUntil([this] {
      const std::optional<qint64> due = timers.nextDueMicros();
      return due && *due - clock.nowMicros() <= 300'000;
    });
    timers.advance(8s);
    ASSERT_TRUE(waitForOutcome());
    EXPECT_TRUE(receiving) << "the receive timer took over";
    ASSERT_TRUE(outcome->isErr());
    EXPECT_EQ(outcome->error().kind, HttpFailureKind::timeout);
    EXPECT_EQ(outcome->error().phase, HttpTimeoutPhase::receive);
    EXPECT_EQ(outcome->error().message.toStdString(), "Receive time-out after 300 ms");
    EXPECT_EQ(stalled.request(0).body, c.body.value_or(QByteArray()));
  }
}

// The network stack writes from a thread of its own and tells of it later, so a server can hold a whole body
// before the transport has heard. Time running out at that very moment is not a connect time-out: that would
// call a write that reached the server one that surely never left.
TEST_F(HttpTransportTest, AWriteWhoseBodyReachedTheServerIsNeverTakenForUnsent) {
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    LoopbackHttpServer stalled;
    stalled.setDefaultHandler([](const LoopbackHttpRequest &) { return LoopbackHttpResponse::stalled(); });
    QObject::connect(&stalled, &LoopbackHttpServer::requestReceived, &stalled,
                     [this](const LoopbackHttpRequest &) { timers.advance(9s); });
    HttpRequest request;
    request.method = "POST";
    request.url = stalled.url("/api/products");
    request.body = QByteArrayLiteral("{\"name\":\"Napa\"}");
    request.resendable = false;
    request.timeouts.receive = 300ms;
    start(request);
    ASSERT_TRUE(waitForOutcome());
    ASSERT_EQ(stalled.requestCount(), 1);
    EXPECT_EQ(stalled.request(0).body, *request.body);
    ASSERT_TRUE(outcome->isErr());
    EXPECT_EQ(outcome->error().kind, HttpFailureKind::timeout);
    EXPECT_NE(outcome->error().phase, HttpTimeoutPhase::connect) << outcome->error().message.toStdString();
  }
}

// The network stack says a request was sent once its head is written, long before a large body is: a body
// still on its way is bounded by the send time-out, never by the short receive one.
TEST_F(HttpTransportTest, ALargeBodyStuckOnItsWayEndsOnTheSendTimeOut) {
  QTcpServer sink;  // takes the connection and never reads from it
  ASSERT_TRUE(sink.listen(QHostAddress::LocalHost, 0));
  HttpRequest request;
  request.method = "POST";
  request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/api/media").arg(sink.serverPort()));
  request.body = QByteArray(32 * 1024 * 1024, 'x');
  request.resendable = false;
  request.timeouts.connect = 10s;
  request.timeouts.receive = 300ms;
  start(request);
  // Sending has begun once the send timer (8 s) took over from the connect one (10 s).
  ASSERT_TRUE(processEventsUntil([this] {
    const std::optional<qint64> due = timers.nextDueMicros();
    return due && *due - clock.nowMicros() <= 8'000'000;
  }));
  processEventsUntil([] { return false; }, 200);  // what else the network stack has to tell arrives

  timers.advance(1s);
  processEventsUntil([this] { return outcome.has_value(); }, 200);
  EXPECT_FALSE(outcome.has_value()) << (outcome->isErr() ? outcome->error().message.toStdString() : "an answer");

  timers.advance(8s);
  ASSERT_TRUE(waitForOutcome());
  ASSERT_TRUE(outcome->isErr());
  EXPECT_EQ(outcome->error().kind, HttpFailureKind::timeout);
  EXPECT_EQ(outcome->error().message.toStdString(), "Send time-out after 8000 ms");
}

TEST_F(HttpTransportTest, CancelIsToldApartFromATimeOut) {
  server.route("GET", "/api/slow", LoopbackHttpResponse::stalled());
  auto cancel = HttpCancelToken::create();
  start(requestTo("GET", "/api/slow"), cancel);
  ASSERT_TRUE(server.waitForRequests(1));
  cancel->cancel();
  ASSERT_TRUE(waitForOutcome());
  ASSERT_TRUE(outcome->isErr());
  EXPECT_EQ(outcome->error().kind, HttpFailureKind::cancelled);

  // A token cancelled beforehand ends the next exchange without sending it.
  const HttpResult again = awaitTask(transport.send(requestTo("GET", "/api/slow"), cancel));
  ASSERT_TRUE(again.isErr());
  EXPECT_EQ(again.error().kind, HttpFailureKind::cancelled);
  EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(HttpTransportTest, AnExchangeOutlivesItsTransport) {
  server.route("GET", "/api/late", LoopbackHttpResponse::text(200, "late").withDelay(50));
  auto owned = std::make_unique<HttpTransport>(timers);
  std::optional<HttpResult> late;
  auto running = [](HttpTransport &t, HttpRequest r, std::optional<HttpResult> &out) -> QCoro::Task<void> {
    out = co_await t.send(std::move(r));
  }(*owned, requestTo("GET", "/api/late"), late);
  owned.reset();
  ASSERT_TRUE(processEventsUntil([&] { return late.has_value(); }));
  ASSERT_TRUE(late->isOk());
  EXPECT_EQ(late->value().body, QByteArray("late"));
}

// The cap holds to the byte, whether the answer says its length or not, and for error statuses too.
TEST_F(HttpTransportTest, AnAnswerBodyIsKeptUpToItsCapAndRefusedPastIt) {
  const qint64 cap = 1000;
  struct Case {
    const char *name;
    int status;
    qint64 size;
    bool closeInsteadOfLength;
    bool kept;
  };
  const Case cases[] = {
      {"exactly the cap", 200, cap, false, true},
      {"one byte over", 200, cap + 1, false, false},
      {"an error status over", 500, cap + 1, false, false},
      {"no length, exactly the cap", 200, cap, true, true},
      {"no length, one byte over", 200, cap + 1, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Without a length the body ends where the server closes the connection.
    EndlessBodyServer unsized(QByteArrayLiteral("application/json"), c.size);
    server.enqueue("GET", "/api/sized", LoopbackHttpResponse::text(c.status, QByteArray(c.size, 'b')));
    HttpRequest request = c.closeInsteadOfLength ? HttpRequest{} : requestTo("GET", "/api/sized");
    if (c.closeInsteadOfLength) request.url = unsized.url(QStringLiteral("/api/sized"));
    request.maxBodyBytes = cap;
    const HttpResult result = awaitTask(transport.send(request));
    if (c.kept) {
      ASSERT_TRUE(result.isOk()) << result.error().message.toStdString();
      EXPECT_EQ(result.value().body.size(), c.size);
    } else {
      ASSERT_TRUE(result.isErr());
      EXPECT_EQ(result.error().kind, HttpFailureKind::tooLarge);
      EXPECT_EQ(result.error().message.toStdString(), "Answer larger than 1000 bytes");
    }
  }
  EXPECT_EQ(timers.pendingTimerCount(), 0);
}

// A declared length past the cap is refused before any of the body is read.
TEST_F(HttpTransportTest, ADeclaredLengthPastTheCapFailsAtOnce) {
  QTcpServer liar;
  ASSERT_TRUE(liar.listen(QHostAddress::LocalHost, 0));
  QObject::connect(&liar, &QTcpServer::newConnection, &liar, [&liar] {
    QTcpSocket *socket = liar.nextPendingConnection();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
      socket->readAll();
      socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 1073741824\r\n\r\n");
    });
  });
  HttpRequest request;
  request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/big.png").arg(liar.serverPort()));
  request.maxBodyBytes = HttpBodyCaps::kImage;
  start(request);
  ASSERT_TRUE(waitForOutcome()) << "no body byte ever comes: only the declared length can end it";
  ASSERT_TRUE(outcome->isErr());
  EXPECT_EQ(outcome->error().kind, HttpFailureKind::tooLarge);
}

// A host that streams without end (an image host, or where a redirect leads) once held gigabytes: now the
// exchange ends at its cap, and the memory it used is about the cap, not what the host sent.
TEST_F(HttpTransportTest, AnEndlessAnswerEndsAtItsCapInBoundedMemory) {
  struct Case {
    const char *name;
    qint64 cap;
  };
  const Case cases[] = {{"an image", HttpBodyCaps::kImage}, {"an API answer", HttpBodyCaps::kApiAnswer}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EndlessBodyServer endless(QByteArrayLiteral("image/png"));
    ASSERT_TRUE(endless.isListening());
    HttpRequest request;
    request.url = endless.url(QStringLiteral("/photo.png"));
    request.maxBodyBytes = c.cap;
    const std::optional<qint64> before = residentMemoryBytes();
    ASSERT_TRUE(before && resetPeakResidentMemory());
    start(request);
    ASSERT_TRUE(processEventsUntil([this] { return outcome.has_value(); }, 60000));
    const qint64 grown = peakResidentMemoryBytes().value_or(0) - *before;
    std::cout << "[ figure ] " << c.name << ": cap " << c.cap / HttpBodyCaps::kMiB << " MiB, server sent "
              << endless.bytesSent() / HttpBodyCaps::kMiB << " MiB, peak resident memory grew by "
              << grown / HttpBodyCaps::kMiB << " MiB" << std::endl;
    ASSERT_TRUE(outcome->isErr()) << "kept " << outcome->value().body.size() << " bytes";
    EXPECT_EQ(outcome->error().kind, HttpFailureKind::tooLarge);
    EXPECT_GT(endless.bytesSent(), c.cap) << "the host did stream past the cap";
    // The body grows by doubling, so twice the cap is what it may take; the rest is headroom.
    EXPECT_LT(grown, 2 * c.cap + 48 * HttpBodyCaps::kMiB);
    outcome.reset();
    task.reset();
    processEventsUntil([] { return false; }, 20);
  }
}

// The receive timer starts again with every piece, so an answer that trickles would never end on it: the
// whole exchange has a limit of its own.
TEST_F(HttpTransportTest, AnAnswerThatTricklesEndsOnTheTotalTimeLimit) {
  QTcpServer trickle;
  ASSERT_TRUE(trickle.listen(QHostAddress::LocalHost, 0));
  QTimer drip;
  QList<QPointer<QTcpSocket>> sockets;
  bool answering = false;
  QObject::connect(&trickle, &QTcpServer::newConnection, &trickle, [&] {
    QTcpSocket *socket = trickle.nextPendingConnection();
    sockets.append(socket);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &answering] {
      socket->readAll();
      answering = true;
      socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
    });
  });
  QObject::connect(&drip, &QTimer::timeout, &drip, [&] {
    for (const QPointer<QTcpSocket> &socket : sockets) {
      if (socket && socket->state() == QAbstractSocket::ConnectedState) socket->write(" ");
    }
  });
  drip.start(5);
  HttpRequest request;
  request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/api/products").arg(trickle.serverPort()));
  request.timeouts.receive = 2s;
  request.timeouts.total = 20s;
  start(request);
  ASSERT_TRUE(processEventsUntil([&] { return answering; }));
  processEventsUntil([] { return false; }, 50);  // the head and the first pieces are in
  // One fake second at a time, each after a real pause in which pieces arrive and the network stack tells of
  // them (it reports progress at most every 100 ms), restarting the receive timer: only the total limit can
  // end it.
  for (int second = 0; second < 19 && !outcome; ++second) {
    processEventsUntil([] { return false; }, 250);
    timers.advance(1s);
  }
  processEventsUntil([this] { return outcome.has_value(); }, 200);
  EXPECT_FALSE(outcome.has_value()) << outcome->error().message.toStdString();
  timers.advance(1s);
  ASSERT_TRUE(waitForOutcome());
  ASSERT_TRUE(outcome->isErr());
  EXPECT_EQ(outcome->error().kind, HttpFailureKind::timeout);
  EXPECT_EQ(outcome->error().phase, HttpTimeoutPhase::total);
  EXPECT_EQ(outcome->error().message.toStdString(), "Total time-out after 20000 ms");
  EXPECT_EQ(timers.pendingTimerCount(), 0);
}

// A file of `size` bytes, each byte telling its place, so a piece out of order or lost shows in a compare.
QByteArray writeNumberedFile(const QString &path, qsizetype size) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i) bytes[i] = char((i * 7 + i / 251) & 0xff);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != size) return QByteArray();
  return bytes;
}

TEST_F(HttpTransportTest, AStreamedBodyGoesPieceByPieceFromItsFileOnce) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("video.webm"));
  const QByteArray file = writeNumberedFile(path, 3 * 1024 * 1024 + 17);
  ASSERT_FALSE(file.isEmpty());
  server.route("PUT", "/api/media", LoopbackHttpResponse::json(200, nlohmann::ordered_json{{"ok", true}}));
  HttpRequest request = requestTo(QStringLiteral("PUT"), QStringLiteral("/api/media"));
  request.streamedBody = {HttpBodyPiece{QByteArray("head\r\n"), QString()}, HttpBodyPiece{QByteArray(), path},
                          HttpBodyPiece{QByteArray(), path}, HttpBodyPiece{QByteArray("\r\ntail"), QString()}};
  request.body = QByteArray("ignored: the pieces stand instead");
  request.resendable = true;  // a streamed body is written once whatever this says
  const HttpResult result = awaitTask(transport.send(request));
  ASSERT_TRUE(result.isOk()) << result.error().message.toStdString();
  EXPECT_EQ(result.value().status, 200);
  ASSERT_EQ(server.requestCount(), 1);
  const QByteArray expected = QByteArray("head\r\n") + file + file + QByteArray("\r\ntail");
  EXPECT_EQ(server.request(0).header("Content-Length"), QByteArray::number(expected.size()));
  EXPECT_FALSE(server.request(0).chunked);
  EXPECT_TRUE(server.request(0).body == expected) << "a body of " << server.request(0).body.size() << " bytes";

  // Written once: a reset after it went is not followed by Qt's own resend.
  LoopbackHttpServer resetting;
  resetting.route("PUT", "/api/media", LoopbackHttpResponse::connectionReset());
  request.url = resetting.url(QStringLiteral("/api/media"));
  const HttpResult reset = awaitTask(transport.send(request));
  ASSERT_TRUE(reset.isErr());
  EXPECT_EQ(reset.error().kind, HttpFailureKind::resetAfterSending);
  processEventsUntil([&] { return resetting.requestCount() > 1; }, 300);
  EXPECT_EQ(resetting.requestCount(), 1);
}

TEST_F(HttpTransportTest, AStreamedFileThatCannotBeReadOrShrinksFailsTheExchange) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  server.route("PUT", "/api/media", LoopbackHttpResponse::json(200, nlohmann::ordered_json{{"ok", true}}));
  HttpRequest missing = requestTo(QStringLiteral("PUT"), QStringLiteral("/api/media"));
  missing.streamedBody = {HttpBodyPiece{QByteArray("head"), QString()}, HttpBodyPiece{QByteArray(), folder.filePath(QStringLiteral("gone.webm"))}};
  const HttpResult unread = awaitTask(transport.send(missing));
  ASSERT_TRUE(unread.isErr());
  EXPECT_EQ(unread.error().kind, HttpFailureKind::other);
  EXPECT_TRUE(unread.error().message.contains(QStringLiteral("gone.webm"))) << unread.error().message.toStdString();
  EXPECT_FALSE(processEventsUntil([&] { return server.requestCount() > 0; }, 50)) << "nothing goes out for a file that cannot be opened";
  EXPECT_EQ(server.requestCount(), 0) << "nothing goes out for a file that cannot be opened";

  // Measured when the exchange starts, cut short before its bytes are read: the declared length cannot be
  // met, so the exchange fails instead of leaving the server waiting for the rest.
  const QString path = folder.filePath(QStringLiteral("video.webm"));
  ASSERT_FALSE(writeNumberedFile(path, 2 * 1024 * 1024).isEmpty());
  HttpRequest shrinking = requestTo(QStringLiteral("PUT"), QStringLiteral("/api/media"));
  shrinking.streamedBody = {HttpBodyPiece{QByteArray(), path}};
  start(shrinking);
  ASSERT_TRUE(QFile::resize(path, 1024));
  ASSERT_TRUE(waitForOutcome());
  ASSERT_TRUE(outcome->isErr());
  EXPECT_EQ(outcome->error().kind, HttpFailureKind::other);
  EXPECT_TRUE(outcome->error().message.startsWith(QStringLiteral("The file being sent changed"))) << outcome->error().message.toStdString();
}

TEST(HttpTimeoutsTest, WithoutATotalTheLimitLeavesRoomBeyondEveryPhase) {
  HttpTimeouts timeouts;
  EXPECT_EQ(timeouts.totalLimit(), 3 * HttpTimeouts::kDefault + HttpTimeouts::kAnswerAllowance);
  timeouts.receive = 300000ms;  // a caller that waits long for a slow answer is not cut short
  EXPECT_GT(timeouts.totalLimit(), timeouts.receive);
  timeouts.total = 5s;
  EXPECT_EQ(timeouts.totalLimit(), 5s);
}

}  // namespace http_transport_test
}  // namespace tavro::test
