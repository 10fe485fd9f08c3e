/*
 * Drives the loopback server with real `QWebSocket` clients over TCP, checking what each side sees
 * of handshakes, frames, closes, drops, refusals and teardown. Client and server live in one
 * thread and share its event loop, so nothing moves between them unless a wait runs it. The tests
 * therefore wait for a counter on the side they are about to inspect, and often on both, because
 * one end can learn of an event before the other.
 */
#include "tests/support/loopback_websocket_server.h"

#include "tests/support/event_loop.h"

#include <QNetworkRequest>
#include <QWebSocket>

#include <gtest/gtest.h>

namespace tavro::test {
namespace loopback_websocket_test {

// A real client socket and what happened to it.
class RecordingClient {
 public:
  RecordingClient() {
    QObject::connect(&socket, &QWebSocket::connected, [this] { ++connects; });
    QObject::connect(&socket, &QWebSocket::disconnected, [this] { ++disconnects; });
    // `error` is also the name of a getter on `QWebSocket`, so the signal's overload has to be
    // picked by its argument type.
    QObject::connect(&socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), [this](QAbstractSocket::SocketError code) {
      errorCodes << code;
      errors << socket.errorString();
    });
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString &text) { received << text; });
  }

  void open(const QUrl &url, const QByteArray &token = {}) {
    QNetworkRequest request(url);
    // Without a token the header is left out altogether, rather than sent with an empty value.
    if (!token.isEmpty()) request.setRawHeader("Authorization", "Bearer " + token);
    socket.open(request);
  }

  // The counters are never reset when the socket is opened again, so `count` is a total: after a
  // reconnect the second connect is awaited with 2, not 1.
  bool waitForConnects(int count) { return processEventsUntil([&] { return connects >= count; }); }
  bool waitForDisconnects(int count) { return processEventsUntil([&] { return disconnects >= count; }); }
  bool waitForReceived(int count) { return processEventsUntil([&] { return received.size() >= count; }); }

  QWebSocket socket;
  int connects = 0;
  int disconnects = 0;
  QList<QAbstractSocket::SocketError> errorCodes;
  QStringList errors;
  QStringList received;
};

// GoogleTest builds a new fixture for each test, so each starts with its own server, an empty
// record list and connection indexes from 0.
class LoopbackWebSocketServerTest : public ::testing::Test {
 protected:
  // A fatal failure in `SetUp()` keeps the test body from running, so a server that could not
  // listen is reported with its reason instead of as a string of timeouts.
  void SetUp() override { ASSERT_TRUE(server.isListening()) << server.errorString().toStdString(); }

  LoopbackWebSocketServer server;
};

TEST_F(LoopbackWebSocketServerTest, UrlUsesTheWsSchemeOnTheLoopbackPort) {
  EXPECT_NE(server.port(), 0);
  EXPECT_EQ(server.url("/api/live").toString(), QStringLiteral("ws://127.0.0.1:%1/api/live").arg(server.port()));
  // The path lacks its leading slash here, and `url()` has to add it while leaving the query
  // alone.
  EXPECT_EQ(server.url("api/live?x=1").toString(), QStringLiteral("ws://127.0.0.1:%1/api/live?x=1").arg(server.port()));
}

TEST_F(LoopbackWebSocketServerTest, HandshakeIsRecordedAndFramesFlowBothWays) {
  RecordingClient client;
  client.open(server.url("/api/live?device=till-2"), "token-abc");
  ASSERT_TRUE(server.waitForConnections(1));
  // The server can record the connection before the client has read the upgrade answer, so the
  // client needs a wait of its own.
  ASSERT_TRUE(client.waitForConnects(1));

  // This refers to an element of the server's list, so it is good only while no further connection
  // is accepted.
  const LoopbackWebSocketConnection &seen = server.connection(0);
  EXPECT_EQ(seen.index, 0);
  EXPECT_TRUE(seen.open);
  EXPECT_EQ(seen.handshake.method, QStringLiteral("GET"));
  EXPECT_EQ(seen.handshake.path, QStringLiteral("/api/live"));
  EXPECT_EQ(seen.handshake.query.queryItemValue("device"), QStringLiteral("till-2"));
  // Sent as "Authorization" and looked up in lower case: the lookup must ignore case.
  EXPECT_EQ(seen.header("authorization"), QByteArray("Bearer token-abc"));
  EXPECT_EQ(seen.header("Upgrade").toLower(), QByteArray("websocket"));
  EXPECT_EQ(server.openConnectionCount(), 1);

  client.socket.sendTextMessage(QStringLiteral("ping"));
  // Sent between two text frames to show that it lands in its own list. The length is given
  // explicitly so that the array holds exactly the two bytes.
  client.socket.sendBinaryMessage(QByteArray("\x01\x02", 2));
  client.socket.sendTextMessage(QStringLiteral("বিক্রি"));  // text frames are UTF-8 on the wire
  ASSERT_TRUE(server.waitForMessages(2));
  EXPECT_EQ(server.connection(0).textMessages, (QStringList{"ping", QStringLiteral("বিক্রি")}));
  // The wait above counts text frames only, so the binary one gets its own. The result is not
  // checked here, as the comparison that follows fails if nothing came.
  processEventsUntil([&] { return !server.connection(0).binaryMessages.isEmpty(); });
  EXPECT_EQ(server.connection(0).binaryMessages, QList<QByteArray>{QByteArray("\x01\x02", 2)});
  // Three frames were sent, but the binary one is not counted.
  EXPECT_EQ(server.messageCount(), 2);

  ASSERT_TRUE(server.sendText(0, R"({"hello":true,"events":[]})"));
  // Without an index the frame goes to the last accepted connection, which is also number 0 here,
  // so the client must receive both in order.
  ASSERT_TRUE(server.sendText(QStringLiteral("second")));
  ASSERT_TRUE(client.waitForReceived(2));
  EXPECT_EQ(client.received, (QStringList{R"({"hello":true,"events":[]})", "second"}));

  // Only index 0 exists; one past the end and a negative index must both give false rather than
  // touch the lists.
  EXPECT_FALSE(server.sendText(1, QStringLiteral("no such connection")));
  EXPECT_FALSE(server.sendText(-1, QStringLiteral("no such connection")));
}

TEST_F(LoopbackWebSocketServerTest, ServerCloseReachesTheClientWithItsCode) {
  RecordingClient client;
  client.open(server.url("/api/live"));
  ASSERT_TRUE(server.waitForConnections(1));
  ASSERT_TRUE(client.waitForConnects(1));

  server.closeConnection(0, QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("token expired"));
  ASSERT_TRUE(client.waitForDisconnects(1));
  EXPECT_EQ(client.socket.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
  EXPECT_EQ(client.socket.closeReason(), QStringLiteral("token expired"));
  EXPECT_TRUE(client.errorCodes.isEmpty());
  // The server marks the record closed in its own `disconnected` handler, which may run later than
  // the client's.
  ASSERT_TRUE(server.waitForClosed(0));
  EXPECT_FALSE(server.connection(0).open);
  EXPECT_EQ(server.openConnectionCount(), 0);
  // The record and its index remain after the close, but sending to it must fail.
  EXPECT_FALSE(server.sendText(0, QStringLiteral("too late")));
}

TEST_F(LoopbackWebSocketServerTest, ClientCloseCodeIsRecorded) {
  RecordingClient client;
  client.open(server.url("/api/live"));
  ASSERT_TRUE(server.waitForConnections(1));
  ASSERT_TRUE(client.waitForConnects(1));

  // 4001 lies in the range the websocket protocol leaves to applications (4000 to 4999), so the
  // enum has no name for it and a cast is needed.
  client.socket.close(static_cast<QWebSocketProtocol::CloseCode>(4001), QStringLiteral("signed out"));
  ASSERT_TRUE(server.waitForClosed(0));
  EXPECT_EQ(server.connection(0).closeCode, 4001);
  EXPECT_EQ(server.connection(0).closeReason, QStringLiteral("signed out"));
}

TEST_F(LoopbackWebSocketServerTest, DroppedConnectionIsLostWithoutACloseFrame) {
  RecordingClient client;
  client.open(server.url("/api/live"));
  ASSERT_TRUE(server.waitForConnections(1));
  ASSERT_TRUE(client.waitForConnects(1));

  server.dropConnection(0);
  ASSERT_TRUE(client.waitForDisconnects(1));
  // The client reports the loss as a socket error (a clean close reports none).
  EXPECT_EQ(client.errorCodes, QList<QAbstractSocket::SocketError>{QAbstractSocket::RemoteHostClosedError});
  // Dropping goes through the same `disconnected` handler as a clean close, so the record is
  // marked closed here too.
  ASSERT_TRUE(server.waitForClosed(0));
  EXPECT_FALSE(server.connection(0).open);
}

TEST_F(LoopbackWebSocketServerTest, ReconnectIsASecondConnection) {
  RecordingClient client;
  client.open(server.url("/api/live"), "first-token");
  ASSERT_TRUE(server.waitForConnections(1));
  ASSERT_TRUE(client.waitForConnects(1));
  server.dropConnection(0);
  ASSERT_TRUE(client.waitForDisconnects(1));

  // The same client socket is opened again, with another token to tell the two handshakes apart.
  client.open(server.url("/api/live"), "second-token");
  ASSERT_TRUE(server.waitForConnections(2));
  ASSERT_TRUE(client.waitForConnects(2));
  EXPECT_EQ(server.connectionCount(), 2);
  // The reconnect is appended as a new record; the first keeps index 0 and stays closed.
  EXPECT_FALSE(server.connection(0).open);
  EXPECT_TRUE(server.connection(1).open);
  EXPECT_EQ(server.connection(1).index, 1);
  EXPECT_EQ(server.connection(1).header("Authorization"), QByteArray("Bearer second-token"));

  ASSERT_TRUE(server.sendText(QStringLiteral("to the new one")));  // the last connection
  ASSERT_TRUE(client.waitForReceived(1));
  EXPECT_EQ(client.received, QStringList{"to the new one"});
}

TEST_F(LoopbackWebSocketServerTest, RefusedHandshakesFailUntilTheyAreUsedUp) {
  server.refuseNextHandshakes(2);
  RecordingClient client;
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    client.open(server.url("/api/live?attempt=" + QString::number(attempt)), "tok");
    // Refused attempts never become connections, so `waitForConnections()` would time out here;
    // this count includes them.
    ASSERT_TRUE(server.waitForHandshakes(attempt));
    // The client must have seen this attempt fail before the loop opens the same socket again.
    ASSERT_TRUE(processEventsUntil([&] { return client.errors.size() >= attempt; }));
    EXPECT_EQ(client.connects, 0);
  }
  // Both queued refusals are used up, so this attempt goes through to the upgrade.
  client.open(server.url("/api/live?attempt=3"), "tok");
  ASSERT_TRUE(server.waitForConnections(1));
  ASSERT_TRUE(client.waitForConnects(1));

  EXPECT_EQ(server.connectionCount(), 1);
  // One accepted and two refused.
  EXPECT_EQ(server.handshakeCount(), 3);
  ASSERT_EQ(server.refusedHandshakes().size(), 2);
  EXPECT_EQ(server.refusedHandshakes()[1].query.queryItemValue("attempt"), QStringLiteral("2"));
  EXPECT_EQ(server.refusedHandshakes()[0].header("Authorization"), QByteArray("Bearer tok"));
  EXPECT_EQ(server.connection(0).handshake.query.queryItemValue("attempt"), QStringLiteral("3"));
  // Sequence numbers start at 0 and are shared with the refused handshakes, which took 0 and 1.
  EXPECT_EQ(server.connection(0).handshake.sequence, 2);
}

TEST_F(LoopbackWebSocketServerTest, RejectedHandshakeAnswersWithTheStatus) {
  server.rejectNextHandshakes(1, 401);
  RecordingClient client;
  client.open(server.url("/api/live"), "stale");
  ASSERT_TRUE(processEventsUntil([&] { return !client.errors.isEmpty(); }));
  EXPECT_EQ(client.connects, 0);
  // The client has no separate field for the HTTP status here, so the number is looked for in the
  // socket's error text.
  EXPECT_TRUE(client.errors.constFirst().contains(QLatin1String("401"))) << client.errors.constFirst().toStdString();
  EXPECT_EQ(server.refusedHandshakes().size(), 1);
  EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(LoopbackWebSocketServerTest, ServerTeardownClosesOpenClients) {
  RecordingClient client;
  {
    LoopbackWebSocketServer shortLived;
    client.open(shortLived.url("/api/live"));
    // Both sides must be connected before the scope ends, or the test would cover an unfinished
    // handshake instead of an open connection.
    ASSERT_TRUE(shortLived.waitForConnections(1));
    ASSERT_TRUE(client.waitForConnects(1));
  }
  // The server's destructor has aborted its socket by now, but the client notices only once events
  // are processed again.
  EXPECT_TRUE(client.waitForDisconnects(1));
}

}  // namespace loopback_websocket_test
}  // namespace tavro::test
