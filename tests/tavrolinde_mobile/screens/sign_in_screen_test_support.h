// A sign-in page shown in a themed window over the signed-out program of AuthFlowTest, with the real router
// and a fake browser.
#pragma once

#include "tavrolinde_mobile/src/app/route_tables.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include "tests/support/fake_url_launcher.h"
#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"
#include "tests/support/find_named.h"

#include <QLocale>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWidget>

#include <memory>

namespace tavro::sign_in_screen_test {

// What a browser does with a loopback address: one GET over a real socket. Answers the status and the body
// (status 0 when nothing came back).
struct BrowserAnswer {
  int status = 0;
  QByteArray body;
};
inline BrowserAnswer browserGet(quint16 port, const QString &pathAndQuery) {
  QTcpSocket socket;
  socket.connectToHost(QStringLiteral("127.0.0.1"), port);
  QByteArray received;
  QObject::connect(&socket, &QTcpSocket::connected, [&] {
    socket.write("GET " + pathAndQuery.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  });
  QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
  // A port nobody listens on refuses at once: nothing will come back.
  bool refused = false;
  QObject::connect(&socket, &QTcpSocket::errorOccurred, [&](QAbstractSocket::SocketError error) {
    if (error == QAbstractSocket::ConnectionRefusedError) refused = true;
  });
  // Done when the server closes, or when the whole answer its Content-Length announces is in (a server that keeps
  // the connection open would otherwise hold the wait to its deadline).
  const auto whole = [&] {
    const qsizetype end = received.indexOf("\r\n\r\n");
    if (end < 0) return false;
    for (const QByteArray &header : received.left(end).split('\n')) {
      if (header.trimmed().toLower().startsWith("content-length:")) {
        return received.size() - (end + 4) >= header.mid(header.indexOf(':') + 1).trimmed().toLongLong();
      }
    }
    return false;
  };
  test::processEventsUntil([&] { return (socket.state() == QAbstractSocket::UnconnectedState && (!received.isEmpty() || refused)) || whole(); });
  received += socket.readAll();
  BrowserAnswer answer;
  const QList<QByteArray> line = received.left(received.indexOf("\r\n")).split(' ');
  if (line.size() >= 2) answer.status = line[1].toInt();
  answer.body = received.mid(received.indexOf("\r\n\r\n") + 4);
  return answer;
}

// The port and a query value of a URL the program opened in the browser.
inline quint16 portOf(const QUrl &url) { return quint16(url.port()); }
inline QString queryOf(const QUrl &url, const char *name) {
  return QUrlQuery(url).queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
}

class ScreenTest : public auth_flow_test::AuthFlowTest {
 protected:
  void SetUp() override {
    AccessibilityFlags::instance().setReducedMotion(true);
    extraOverrides.push_back(overrideWithValue(urlLauncherProvider, std::shared_ptr<UrlLauncher>(browser)));
    AuthFlowTest::SetUp();
    server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                 auth_flow_test::okData(auth_flow_test::parsed(R"({"items": [{"id": "brn_1", "name": "Dhanmondi", "is_default": true}]})")));
  }
  void TearDown() override {
    window.reset();
    router.reset();
    AuthFlowTest::TearDown();
    AccessibilityFlags::instance().setReducedMotion(false);
  }

  void openWindow(QSize size = {1200, 820}, bool bengali = false, Brightness brightness = Brightness::light) {
    router = std::make_unique<Router>(*container, buildAppRoutes(), RouteRedirect{});
    window = std::make_unique<QWidget>();
    applyThemeTo(window.get(), buildTheme(presetBySlug(QStringLiteral("emerald-trust")), brightness));
    window->setLocale(bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English));
    window->resize(size);
  }

  template <class T>
  T *find(const char *name) const {
    return test::findNamed<T>(window.get(), QString::fromLatin1(name));
  }

  std::shared_ptr<FakeUrlLauncher> browser = std::make_shared<FakeUrlLauncher>();
  std::unique_ptr<Router> router;
  std::unique_ptr<QWidget> window;
};

}  // namespace tavro::sign_in_screen_test
