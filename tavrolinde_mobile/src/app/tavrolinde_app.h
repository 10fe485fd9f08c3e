// The root view: lives for the whole run. It shows the router's pages, keeps the window's title and
// minimum size (desktop_window_size.h), answers the application's lifecycle changes (the print station
// polls only in the foreground) and asks the outbox to drain every minute. It makes at start, and keeps for
// the run, the controllers that work whatever page is open: the crash log store and its uploader, push
// registration, the start-up performance reporter, the catalogue's delta pull, the outbox sync once the
// database is open, the print station, the deep-link controllers, and the live channel, whose stock figures
// reach the device's batches on every page, not only at the counter. It makes its window active again when a
// dialog window (save-as, print) closes and leaves none active.
#pragma once

#include "tavrolinde_mobile/src/state/app_lifecycle.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QMainWindow;

namespace tavro {

class DesktopWindowSizer;
class Router;
class RouterView;
class Timer;

// The application's lifecycle as the root view reacts to it (the same states the screens are told of).
using AppLifecycle = AppLifecycleState;
QString appLifecycleName(AppLifecycle state);
// Active → resumed, Inactive → inactive, Hidden → hidden, Suspended → paused.
AppLifecycle appLifecycleFor(Qt::ApplicationState state);

class TavrolindeApp final : public QWidget {
 public:
  static constexpr std::chrono::seconds kDrainInterval{60};

  // `window` gets the title and the minimum size; may be null (a test without a runner window).
  // `launchRoute` is the location the platform started with ("/" or empty when none).
  TavrolindeApp(ProviderContainer &container, QMainWindow *window, const QString &launchRoute = QString(),
                QWidget *parent = nullptr);
  ~TavrolindeApp() override;

  Router &router() const { return *router_; }
  RouterView *routerView() const { return view_; }

  void didChangeAppLifecycleState(AppLifecycle state);
  // The title the window shows for the current location.
  QString windowTitle() const;

 private:
  void refreshWindowTitle();
  void drainTick();
  void drainIfOpen();
  void stationInForeground(bool foreground);
  void startLongLivedControllers();
  void openOutboxSyncOnceReady();
  void followLiveChannel();
  void liveInForeground(bool foreground);

  ProviderContainer &container_;
  QPointer<QMainWindow> window_;
  std::shared_ptr<Router> router_;
  RouterView *view_;
  std::unique_ptr<Timer> drainTimer_;
  std::unique_ptr<DesktopWindowSizer> sizer_;
  ProviderSubscription titleFollows_;
  // Providers the root keeps built for the run, and followed so they are built again when what they watch
  // changes (the crash log store once the database opens, the live channel of another workspace).
  std::vector<ProviderSubscription> kept_;
};

}  // namespace tavro
