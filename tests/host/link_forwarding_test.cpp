/*
 * Runs the app link server and the offering side against each other over a local socket and checks
 * which links get through. Server tests write raw lines with a plain socket and compare both the
 * answer ("ok", "no" or nothing) and the linkReceived count, so a link that is confirmed but not
 * passed on would still fail. Offer tests turn this round: a bare listener records what
 * offerToRunningInstance sends. Client and server share one thread in all but the last test, which
 * forks, so waits there have to run the event loop.
 */
#include "windows_host/link_forwarding.h"

#include "tests/support/event_loop.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavro::host {
namespace {

// Sends one line as a later start would, and answers what the server said.
QByteArray offerLine(const QString &serverName, const QByteArray &line) {
  QLocalSocket socket;
  socket.connectToServer(serverName);
  // A text of its own, because an empty result is what the overlong line expects: a failed connect
  // must not pass for a cut-off.
  if (!socket.waitForConnected(2000)) return "not connected";
  socket.write(line);
  QByteArray answer;
  // The server answers from this same thread, so a blocking read here would keep it from running.
  // The wait also ends on a disconnect, for lines that get no answer.
  test::processEventsUntil([&] {
    answer += socket.readAll();
    return answer.contains('\n') || socket.state() == QLocalSocket::UnconnectedState;
  });
  return answer + socket.readAll();
}

class LinkForwardingServer : public ::testing::Test {
 protected:
  // A full path in a folder made for each test, so tests do not meet on one socket name.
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
  // One count covers the four refused lines and the overlong one.
  EXPECT_EQ(received.count(), 0);
}

TEST_F(LinkForwardingServer, ASecondProgramLeavesTheLinksToTheOneAlreadyListening) {
  AppLinkServer first;
  ASSERT_TRUE(first.listen(name()));
  AppLinkServer second;
  EXPECT_FALSE(second.listen(name()));
  QSignalSpy received(&first, &AppLinkServer::linkReceived);
  // Also shows that the failed listen left the first server's socket in place; otherwise this
  // would give "not connected".
  EXPECT_EQ(offerLine(name(), "brindexa://verify-email?status=ok\n"), "ok\n");
  EXPECT_EQ(received.count(), 1);
}

TEST_F(LinkForwardingServer, ASocketLeftBehindByAProgramThatEndedIsTakenOver) {
  // A plain file is enough: the name is taken, yet nothing accepts a connection on it.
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

// The check sees the connected socket before anything is sent; when it refuses, the server gets a
// connection that ends without a byte.
TEST_F(LinkForwardingServer, ARefusedServerIsSentNothing) {
  QLocalServer server;
  ASSERT_TRUE(server.listen(name()));
  qintptr checked = -1;
  EXPECT_FALSE(offerToRunningInstance(QUrl(QStringLiteral("tavrolinde://magic-login?token=secret")), name(),
                                      [&](qintptr descriptor) {
                                        checked = descriptor;
                                        return false;
                                      }));
  // Still -1 if the check had not run, so this tells a refusal from a failed connect.
  EXPECT_GE(checked, 0);
  ASSERT_TRUE(test::processEventsUntil([&] { return server.hasPendingConnections(); }));
  QLocalSocket *accepted = server.nextPendingConnection();
  // Only after the disconnect is an empty read final rather than early.
  ASSERT_TRUE(test::processEventsUntil([&] { return accepted->state() == QLocalSocket::UnconnectedState; }));
  EXPECT_EQ(accepted->readAll(), QByteArray());
}

// A process of another account holding the socket's name (as any account can take a pipe name on
// Windows) waits for links with their sign-in tokens: the offer finds out whose it is and writes nothing.
// Needs root, to start that process as another user.
TEST_F(LinkForwardingServer, ASquatterOfAnotherUserGetsNoLink) {
  if (::geteuid() != 0) GTEST_SKIP() << "starting a process as another user needs root";
  QTemporaryDir shared;
  ASSERT_TRUE(shared.isValid());
  // QTemporaryDir gives access to its owner only, and the other user must create a socket in it.
  ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
  const QByteArray path = QFile::encodeName(QDir(shared.path()).filePath(QStringLiteral("links")));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly less, which leaves a zero byte after the path.
  ASSERT_LT(std::size_t(path.size()), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));

  // ready tells the parent that the child listens; heard carries back whatever the child received.
  int ready[2];
  int heard[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(heard), 0);
  const pid_t squatter = ::fork();
  ASSERT_GE(squatter, 0);
  if (squatter == 0) {
    // As "nobody": listen, take one connection, pass on what it sent, and claim to have taken it.
    ::close(ready[0]);
    ::close(heard[0]);
    // Groups go first: after setuid the process may no longer change them. The socket is made
    // afterwards, so it belongs to 65534.
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listener, 1) != 0) {
      ::_exit(4);
    }
    if (::write(ready[1], "r", 1) != 1) ::_exit(5);
    const int connection = ::accept(listener, nullptr, nullptr);
    char buffer[4096];
    ssize_t got = 0;
    while (connection >= 0 && (got = ::read(connection, buffer, sizeof buffer)) > 0) {
      if (::write(heard[1], buffer, std::size_t(got)) != got) break;
      if (std::memchr(buffer, '\n', std::size_t(got)) != nullptr) {
        if (::write(connection, "ok\n", 3) != 3) break;
        break;
      }
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(heard[1]);
  char signal = 0;
  // Reads 0 bytes if the child exits early, since the parent has closed its own write end.
  ASSERT_EQ(::read(ready[0], &signal, 1), 1) << "the squatter did not start listening";

  const bool taken =
      offerToRunningInstance(QUrl(QStringLiteral("tavrolinde://magic-login?token=secret")), QFile::decodeName(path));
  QByteArray stolen;
  char buffer[4096];
  // The loop below ends when the child exits and closes the last write end of heard.
  ssize_t got = 0;
  while ((got = ::read(heard[0], buffer, sizeof buffer)) > 0) stolen.append(buffer, got);
  int status = 0;
  ::waitpid(squatter, &status, 0);
  ::close(ready[0]);
  ::close(heard[0]);

  // Codes 3, 4 and 5 name the set-up step that failed.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_FALSE(taken);
  EXPECT_EQ(stolen, QByteArray());
}

}  // namespace
}  // namespace tavro::host
