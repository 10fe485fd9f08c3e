// The widget class of business_sidebar.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/shell/business_sidebar.h"
#include "tavrolinde_mobile/src/screens/shell/sidebar_destinations.h"
#include "tavrolinde_mobile/src/state/tenant_catalog_first_pull.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <optional>

class QPushButton;
class QVariantAnimation;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;
class ViraroziColors;

class BusinessSidebar final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kExpandedWidth = 240;
  static constexpr int kCollapsedWidth = 80;
  static constexpr int kNarrowBelow = 160;

  BusinessSidebar(ProviderContainer &container, Router &router, QWidget *parent = nullptr);

  void setDestinations(std::vector<SidebarDestination> destinations, std::optional<QString> activeId,
                       QString location);
  bool narrow() const { return narrow_; }
  // The number of destinations the rail does not show (Settings and Help never count).
  int hiddenCount() const;
  int rowHeight() const;
  // The list (or rail) of destinations; its scroll bar is what a reveal moves.
  QScrollArea *navList() const { return scroll_; }

 private:
  void followPreference(bool collapsed);
  void applyWidth(int width);
  void rebuild();
  void revealActive();
  QWidget *row(const QString &key, const QString &icon, const QString &label, bool selected,
               std::optional<int> badge, const QString &route, bool collapsed);
  void addSearch(QVBoxLayout *column);
  void addSyncStatus(QVBoxLayout *column);
  SyncStatusLook syncLook() const;
  // The first pull's counts changed within one phase: the row's words follow without a rebuild.
  void refreshSyncStatus();
  // The rows waiting to be sent change with every sale and every push: the sync row follows them where it
  // stands (a menu the sidebar holds open stays open); a row of another kind is built again.
  void followPendingCount();

  ProviderContainer &container_;
  QPointer<Router> router_;
  std::vector<SidebarDestination> destinations_;
  std::optional<QString> activeId_;
  std::optional<QString> revealedId_;
  QString location_;
  QVariantAnimation *width_;
  QVariantAnimation *scrollTo_;
  bool narrow_ = false;
  QWidget *body_ = nullptr;
  QPointer<QScrollArea> scroll_;
  QPointer<QPushButton> syncRow_;
  SyncStatusLook builtSyncLook_;
  QVBoxLayout *layout_;
  bool collapsedPreference_ = false;
};

}  // namespace tavro
