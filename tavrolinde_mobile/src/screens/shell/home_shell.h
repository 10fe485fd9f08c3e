// The frame around every signed-in page under "/home": a sidebar beside the page from 600 wide, a
// floating bottom bar of tabs below that, the top bar above the page in both, and the two global chords
// (Ctrl/Meta+K: the command palette; Ctrl/Meta+Backslash: fold or unfold the sidebar).
#pragma once

#include "tavrolinde_mobile/src/screens/shell/sidebar_destinations.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QStackedWidget;

namespace tavro {

class BusinessSidebar;
class NotificationBell;
class ProviderContainer;
class Router;

class HomeShell final : public QWidget {
 public:
  static constexpr int kCompactBelow = 600;

  HomeShell(ProviderContainer &container, Router &router, QWidget *parent = nullptr);

  // The shell's page stack: RouterView adds the pages of its stack entries here.
  QStackedWidget *pages() const { return pages_; }
  void showPage(QWidget *page, const QString &location);

  bool compact() const { return compact_; }
  // The space above the page while no banner shows; a banner takes the place of it.
  static constexpr int kPageTopInset = 8;
  int pageTopInset() const;
  BusinessSidebar *sidebar() const { return sidebar_; }
  ProviderContainer &container() const { return container_; }
  Router *router() const { return router_; }

  // Opens the command palette over `context`; set by the palette. Without one the chords do nothing.
  static std::function<void(QWidget *context)> &commandPaletteOpener();
  static void openCommandPalette(QWidget *context);

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void rebuild();
  void rebuildBottomBar(const std::vector<ShellTab> &tabs);
  void followBanners();

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString location_;
  bool compact_ = false;
  BusinessSidebar *sidebar_;
  QWidget *topBar_;
  NotificationBell *bell_;
  QWidget *pageArea_;
  QStackedWidget *pages_;
  QWidget *bottomBar_;
};

}  // namespace tavro
