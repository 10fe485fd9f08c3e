// App links: URLs of the program's own schemes (platform/app_link_schemes.h) that start it or reach it
// while it runs, such as "tavrolinde://magic-login?token=…".
//
// AppLinkSource is what the application listens to: the link that started the program, and a queued signal
// for each link that arrives later. HostAppLinkSource is the real one. The runner finds the launch link
// among the command-line arguments, after the marker "--link" that the system's open command puts before
// it; later links are those a second start of the program hands to the running one over a local socket
// (the second start then ends without a window). The runner passes them to the application through the
// main window it hands to the entry point, whose signal `appLinkReceived(QString)` carries each link; the
// source connects to it by name, because the runner and the application share no code. Tests use FakeAppLinkSource (tests/support/fake_app_link_source.h).
#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tavro {

// An absolute URL whose scheme is one of the program's app-link schemes (in any letter case).
bool isAppLink(const QString &text);

// The argument after the first "--link", when it is an app link; it is taken whole, and what follows it is
// no link. Without the marker (older versions registered the bare link), the first argument that is an
// app link.
std::optional<QUrl> launchLinkIn(const QStringList &arguments);

class AppLinkSource : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // The link the program was started with, if any.
  virtual std::optional<QUrl> initialLink() const = 0;

 signals:
  // A link that arrived while the program runs; delivered once per link.
  void linkReceived(const QUrl &link);
};

class HostAppLinkSource final : public AppLinkSource {
  Q_OBJECT
 public:
  // `window` is the main window the entry point received; without its `appLinkReceived(QString)` signal no
  // later links arrive.
  HostAppLinkSource(const QStringList &arguments, QObject *window, QObject *parent = nullptr);

  std::optional<QUrl> initialLink() const override { return initialLink_; }

 private slots:
  void deliver(const QString &link);

 private:
  std::optional<QUrl> initialLink_;
};

// Makes each app-link scheme open this program for the current user (Windows). False where app links are
// not registered with the system, as here.
bool registerAppLinkSchemes();

}  // namespace tavro
