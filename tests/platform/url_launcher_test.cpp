/*
 * Checks which URLs may leave the program and that the desktop launcher passes on no others. The
 * first test asks the rule directly; the second registers a recording handler with
 * QDesktopServices, so that a launch ends in a list instead of a browser.
 */
#include "platform/url_launcher.h"

#include <QDesktopServices>
#include <QObject>
#include <gtest/gtest.h>

namespace tavro {
namespace {

// Takes the URLs QDesktopServices hands to the handler of a scheme, instead of a browser.
class RecordingUrlHandler : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void open(const QUrl &url) { opened.append(url); }
};

TEST(UrlLauncher, OnlyWebTelephoneAndTelegramLinksAreOpened) {
  struct Case {
    const char *url;
    bool launchable;
  };
  const Case cases[] = {
      {"https://accounts.example.com/o/oauth2/auth?x=1", true},
      {"http://localhost:8080/turnstile-desktop?port=1", true},
      {"tel:+8801700000000", true},
      {"tg://resolve?domain=support", true},
      {"https:///no-host", false},
      {"file:///C:/Windows/System32/cmd.exe", false},
      {"javascript:alert(1)", false},
      {"tavrolinde://magic-login?token=x", false},
      {"/relative/path", false},
      {"", false},
  };
  for (const Case &c : cases) EXPECT_EQ(isLaunchableUrl(QUrl(QString::fromUtf8(c.url))), c.launchable) << c.url;
}

TEST(UrlLauncher, TheDesktopLauncherHandsLaunchableUrlsToTheSystemAndRefusesTheRest) {
  RecordingUrlHandler handler;
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &handler, "open");
  // Also registered for the refused scheme, so a file URL let through by mistake would appear in
  // the list instead of being opened.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &handler, "open");
  DesktopUrlLauncher launcher;
  const QUrl web(QStringLiteral("https://accounts.example.com/o/oauth2/auth?state=s"));
  EXPECT_TRUE(launcher.launch(web));
  EXPECT_FALSE(launcher.launch(QUrl(QStringLiteral("file:///etc/passwd"))));
  // The registration is global and the handler is local to this test, so it is withdrawn before
  // the handler is destroyed.
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  EXPECT_EQ(handler.opened, QList<QUrl>{web});
}

}  // namespace
}  // namespace tavro

#include "url_launcher_test.moc"
