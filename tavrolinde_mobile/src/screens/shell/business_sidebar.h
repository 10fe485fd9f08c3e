// The wide layout's sidebar: the collapse toggle, the search box that opens the command palette, the
// destinations under their section headings (or, folded, an 80-wide rail of icons), and the pinned Help
// and Settings rows. Its width animates between 240 and 80; the body switches form when the animated
// width passes 160.
#pragma once

#include "tavrolinde_mobile/src/screens/shell/sidebar_destinations.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVariantAnimation;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;

class BusinessSidebar final : public QWidget {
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

 private:
  void followPreference(bool collapsed);
  void applyWidth(int width);
  void rebuild();
  QWidget *row(const QString &key, const QString &icon, const QString &label, bool selected,
               std::optional<int> badge, const QString &route, bool collapsed);

  ProviderContainer &container_;
  QPointer<Router> router_;
  std::vector<SidebarDestination> destinations_;
  std::optional<QString> activeId_;
  QString location_;
  QVariantAnimation *width_;
  bool narrow_ = false;
  QWidget *body_ = nullptr;
  QVBoxLayout *layout_;
  bool collapsedPreference_ = false;
};

}  // namespace tavro
