// The home shell's frame, for this folder's files and the tests; the root view and the other pages reach it
// through the plain header's functions.
#pragma once

#include "tavrolinde_mobile/src/screens/shell/home_shell.h"
#include "tavrolinde_mobile/src/screens/shell/sidebar_destinations.h"
#include "tavrolinde_mobile/src/widgets/gateway_top_controls.h"
#include "tavrolinde_mobile/src/widgets/shell_host.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QStackedWidget;

namespace tavro {

class AmbientBackground;
class BusinessSidebar;
class NotificationBell;
class ProviderContainer;
class Router;

class HomeShell final : public QWidget, public ShellHost {
 public:
  HomeShell(ProviderContainer &container, Router &router, QWidget *parent = nullptr);

  QStackedWidget *pages() const override { return pages_; }
  void showPage(QWidget *page, const QString &location);

  bool compact() const { return compact_; }
  int pageTopInset() const;
  GatewayTopControls *topControls() const { return topControls_; }
  AmbientBackground *ambient() const { return ambient_; }
  static constexpr qreal kShellAmbientIntensity = 2.2;
  BusinessSidebar *sidebar() const { return sidebar_; }
  ProviderContainer &container() const override { return container_; }
  Router *router() const override { return router_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void rebuild();
  void rebuildBottomBar(const std::vector<ShellTab> &tabs);
  void followBanners();
  void followTopBar();
  void followFocus(QWidget *old, QWidget *now);
  QWidget *firstFieldOfPage() const;

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString location_;
  bool compact_ = false;
  BusinessSidebar *sidebar_;
  QWidget *topBar_;
  NotificationBell *bell_;
  QPointer<GatewayTopControls> topControls_;
  bool topControlsCompact_ = false;
  QWidget *pageArea_;
  QStackedWidget *pages_;
  QWidget *bottomBar_;
  AmbientBackground *ambient_ = nullptr;
  // Where the person last was on the page, to come back to when a dialog or a step takes the focus away.
  QPointer<QWidget> lastOnPage_;
};

}  // namespace tavro
