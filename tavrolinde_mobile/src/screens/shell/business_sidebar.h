// The wide layout's sidebar: the collapse toggle, the workspace header, the search box that opens the
// command palette, the destinations under their section headings (or, folded, an 80-wide rail of icons),
// the update pill, the sync status and the pinned Help and Settings rows. Its width animates between 240
// and 80; the body switches form when the animated width passes 160.
#pragma once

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

// What the sync status row says, by the first matching line: refused sync credentials, failed rows (with
// their count), the workspace's first catalog pull under way (with the products received) or failed (the
// row then offers Retry), else "Synced".
struct SyncStatusLook {
  QString label;
  QString icon;
  bool danger = false;  // the row's tone
  ColorToken dot = ColorToken::success;
  std::optional<int> badge;
  bool retry = false;   // tapping the row starts the first pull again, instead of opening diagnostics
  // While the first pull runs: the products received so far (empty before the first page), shown small before
  // the dot; none otherwise.
  std::optional<QString> progress{};
};
SyncStatusLook syncStatusLook(bool authBroken, qint64 failedCount, const TenantCatalogFirstPull &firstPull,
                              bool bengali);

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
  QVBoxLayout *layout_;
  bool collapsedPreference_ = false;
};

}  // namespace tavro
