#include "tavrolinde_mobile/src/util/user_agent.h"

#include "tests/support/loopback_http_server.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tavro::user_agent_test {

const QString kEdge = QStringLiteral(
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 "
    "Safari/537.36 Edg/120.0.2210.91");
const QString kAndroidChrome = QStringLiteral(
    "Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.6099.144 "
    "Mobile Safari/537.36");
const QString kIphoneSafari = QStringLiteral(
    "Mozilla/5.0 (iPhone; CPU iPhone OS 17_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
    "Version/17.2 Mobile/15E148 Safari/604.1");
const QString kIphoneChrome = QStringLiteral(
    "Mozilla/5.0 (iPhone; CPU iPhone OS 17_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
    "CriOS/120.0.6099.119 Mobile/15E148 Safari/604.1");
const QString kMacFirefox =
    QStringLiteral("Mozilla/5.0 (Macintosh; Intel Mac OS X 14.2; rv:121.0) Gecko/20100101 Firefox/121.0");
const QString kChromebook = QStringLiteral(
    "Mozilla/5.0 (X11; CrOS x86_64 14541.0.0) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 "
    "Safari/537.36");

TEST(TextRulesUserAgent, TellsOwnClientsBrowsersAndUnknownAgentsApart) {
  struct Case {
    QString agent;
    ParsedUserAgent expected;
    const char *label;
  };
  const auto app = [](std::optional<QString> os) { return ParsedUserAgent{UaKind::app, std::nullopt, os}; };
  const auto browser = [](std::optional<QString> name, std::optional<QString> os) {
    return ParsedUserAgent{UaKind::browser, name, os};
  };
  const QString windows = QStringLiteral("Windows"), android = QStringLiteral("Android"),
                ios = QStringLiteral("iOS"), macos = QStringLiteral("macOS"), linux = QStringLiteral("Linux");
  const std::vector<Case> cases = {
      {kEdge, browser(QStringLiteral("Edge"), windows), "Edge · Windows"},  // Edge wins over its Chrome mark
      {kAndroidChrome, browser(QStringLiteral("Chrome"), android), "Chrome · Android"},
      {kIphoneSafari, browser(QStringLiteral("Safari"), ios), "Safari · iOS"},  // iPhone before "mac os x"
      {kIphoneChrome, browser(QStringLiteral("Chrome"), ios), "Chrome · iOS"},
      {kMacFirefox, browser(QStringLiteral("Firefox"), macos), "Firefox · macOS"},
      {kChromebook, browser(QStringLiteral("Chrome"), linux), "Chrome · Linux"},
      {QStringLiteral("Mozilla/5.0 (X11; Linux x86_64; rv:121.0) Gecko/20100101 Firefox/121.0"),
       browser(QStringLiteral("Firefox"), linux), "Firefox · Linux"},
      {QStringLiteral("SomeBot/1.0 (Windows)"), browser(std::nullopt, windows), "Windows"},
      {QStringLiteral("Safari/605"), browser(QStringLiteral("Safari"), std::nullopt), "Safari"},
      // The program's own clients: its product word, and the default agents of the HTTP stacks.
      {QStringLiteral("Tavrolinde/1.0.11 (Windows NT 10.0; x86_64) Qt/6.4.2"), app(windows), "This app"},
      {QStringLiteral("tavrolinde-pos android"), app(android), "This app"},
      {QStringLiteral("Mozilla/5.0"), app(std::nullopt), "This app"},  // Qt's default, the whole text
      {QStringLiteral("  mozilla/5.0 "), app(std::nullopt), "This app"},
      {QStringLiteral("Dart/3.2 (dart:io)"), app(std::nullopt), "This app"},
      {QStringLiteral("okhttp/4.12.0"), app(std::nullopt), "This app"},
      {QStringLiteral("Dalvik/2.1.0 (Linux; U; Android 13; Pixel 7 Build/TQ3A)"), app(android), "This app"},
      {QStringLiteral("Tavrolinde/1.0 CFNetwork/1485 Darwin/23.1.0"), app(std::nullopt), "This app"},
      {QStringLiteral("curl/8.4.0"), app(std::nullopt), "This app"},
      {QStringLiteral("Go-http-client/2.0"), app(std::nullopt), "This app"},
      // Nothing recognisable.
      {QStringLiteral("Mozilla/5.0 (compatible)"), ParsedUserAgent::unknown(), "Unknown device"},
      {QStringLiteral("   "), ParsedUserAgent::unknown(), "Unknown device"},
      {QString(), ParsedUserAgent::unknown(), "Unknown device"},
  };
  for (const Case &c : cases) {
    const ParsedUserAgent parsed = parseUserAgent(c.agent);
    EXPECT_EQ(int(parsed.kind), int(c.expected.kind)) << c.agent.toStdString();
    EXPECT_EQ(parsed.browser, c.expected.browser) << c.agent.toStdString();
    EXPECT_EQ(parsed.os, c.expected.os) << c.agent.toStdString();
    EXPECT_EQ(deviceLabelFor(c.agent, false).toStdString(), c.label) << c.agent.toStdString();
  }
  EXPECT_EQ(deviceLabelFor(QStringLiteral("okhttp/4.12.0"), true), QStringLiteral("এই অ্যাপ"));
  EXPECT_EQ(deviceLabelFor(QString(), true), QStringLiteral("অজানা ডিভাইস"));
  EXPECT_EQ(deviceLabelFor(kAndroidChrome, true), QStringLiteral("Chrome · Android"));
}

TEST(TextRulesUserAgent, EveryOwnClientMarkIsReadAsThisAppAndNoBrowserIs) {
  const std::vector<QString> browsers = {kEdge, kAndroidChrome, kIphoneSafari, kIphoneChrome, kMacFirefox,
                                         kChromebook};
  for (const OwnClientUserAgentMark &mark : ownClientUserAgentMarks()) {
    const QString text = QString::fromLatin1(mark.mark);
    EXPECT_EQ(text, text.toLower()) << mark.mark;  // compared with the lower-cased agent
    EXPECT_EQ(parseUserAgent(text.toUpper()).kind, UaKind::app) << mark.mark;
    for (const QString &agent : browsers) {
      EXPECT_FALSE(mark.match == OwnClientUserAgentMark::Match::wholeText ? agent.toLower() == text
                                                                          : agent.toLower().contains(text))
          << mark.mark << " in " << agent.toStdString();
    }
  }
}

TEST(TextRulesUserAgent, OurOwnAgentsAreThisApp) {
  const QString ours = tavrolindeUserAgent(QStringLiteral("1.0.11"));
  EXPECT_TRUE(ours.startsWith(QStringLiteral("Tavrolinde/1.0.11 ("))) << ours.toStdString();
  for (QChar c : ours) EXPECT_TRUE(c.unicode() >= 0x20 && c.unicode() < 0x7F) << ours.toStdString();
  const ParsedUserAgent parsed = parseUserAgent(ours);
  EXPECT_EQ(parsed.kind, UaKind::app);
#if defined(Q_OS_WIN)
  EXPECT_EQ(parsed.os, QStringLiteral("Windows"));
#elif defined(Q_OS_MACOS)
  EXPECT_EQ(parsed.os, QStringLiteral("macOS"));
#elif defined(Q_OS_LINUX)
  EXPECT_EQ(parsed.os, QStringLiteral("Linux"));
#endif
  // A version that could break the header is cut to token characters.
  EXPECT_TRUE(tavrolindeUserAgent(QStringLiteral("1.2\r\nX: y")).startsWith(QStringLiteral("Tavrolinde/1.2Xy (")));

  // What Qt's network access really sends when a request sets no User-Agent is also read as this app.
  test::LoopbackHttpServer server;
  ASSERT_TRUE(server.isListening()) << server.errorString().toStdString();
  server.route(QStringLiteral("GET"), QStringLiteral("/ua"), test::LoopbackHttpResponse::text(200, "ok"));
  QNetworkAccessManager manager;
  std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(server.url(QStringLiteral("/ua")))));
  ASSERT_TRUE(server.waitForRequests(1));
  const QByteArray sent = server.request(0).header("User-Agent");
  EXPECT_EQ(parseUserAgent(QString::fromLatin1(sent)).kind, UaKind::app) << sent.toStdString();
}

}  // namespace tavro::user_agent_test
