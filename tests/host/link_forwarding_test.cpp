#include "windows_host/link_forwarding.h"

#include "tests/support/event_loop.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavro::host {
namespace {

// Sends one line as a later start would, and answers what the server said.
QByteArray offerLine(const QString &serverName, const QByteArray &line) {
  QLocalSocket socket;
  socket.connectToServer(serverName);
  if (!socket.waitForConnected(2000)) return "not connected";
  socket.write(line);
  QByteArray answer;
  test::processEventsUntil([&] {
    answer += socket.readAll();
    return answer.contains('\n') || socket.state() == QLocalSocket::UnconnectedState;
  });
  return answer + socket.readAll();
}

class LinkForwardingServer : public ::testing::Test {
 protected:
  QString name() const { return QDir(folder_.path()).filePath(QStringLiteral("links")); }
  QTemporaryDir folder_;
};

TEST_F(LinkForwardingServer, AnAppLinkIsPassedOnOnceAndConfirmed) {
  AppLinkServer server;
  ASSERT_TRUE(server.listen(name()));
  QSignalSpy received(&server, &AppLinkServer::linkReceived);

  EXPECT_EQ(offerLine(name(), "tavrolinde://magic-login?token=a%20b\n"), "ok\n");
  ASSERT_EQ(received.count(), 1);
  EXPECT_EQ(received.at(0).at(0).toString(), QStringLiteral("tavrolinde://magic-login?token=a%20b"));
}

TEST_F(LinkForwardingServer, WhatIsNoAppLinkIsRefusedAndNotPassedOn) {
  AppLinkServer server;
  ASSERT_TRUE(server.listen(name()));
  QSignalSpy received(&server, &AppLinkServer::linkReceived);
  for (const QByteArray &line : {QByteArray("https://example.com/login/magic?token=x\n"), QByteArray("file:///etc/passwd\n"),
                                QByteArray("--flag\n"), QByteArray("\n")}) {
    EXPECT_EQ(offerLine(name(), line), "no\n") << line.constData();
  }
  // A line longer than any link is cut off without an answer.
  EXPECT_EQ(offerLine(name(), "tavrolinde://x?" + QByteArray(20000, 'a')), "");
  EXPECT_EQ(received.count(), 0);
}

TEST_F(LinkForwardingServer, ASecondProgramLeavesTheLinksToTheOneAlreadyListening) {
  AppLinkServer first;
  ASSERT_TRUE(first.listen(name()));
  AppLinkServer second;
  EXPECT_FALSE(second.listen(name()));
  QSignalSpy received(&first, &AppLinkServer::linkReceived);
  EXPECT_EQ(offerLine(name(), "brindexa://verify-email?status=ok\n"), "ok\n");
  EXPECT_EQ(received.count(), 1);
}

TEST_F(LinkForwardingServer, ASocketLeftBehindByAProgramThatEndedIsTakenOver) {
  QFile leftOver(name());
  ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
  leftOver.close();
  AppLinkServer server;
  ASSERT_TRUE(server.listen(name()));
  QSignalSpy received(&server, &AppLinkServer::linkReceived);
  EXPECT_EQ(offerLine(name(), "holvastrine://magic-login?token=t\n"), "ok\n");
  EXPECT_EQ(received.count(), 1);
}

TEST_F(LinkForwardingServer, NobodyListeningMeansTheOfferIsNotTaken) {
  EXPECT_FALSE(offerToRunningInstance(QUrl(QStringLiteral("tavrolinde://magic-login?token=t")), name()));
}

}  // namespace
}  // namespace tavro::host
