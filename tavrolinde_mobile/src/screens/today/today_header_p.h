// The widgets behind today_header.h (TodayBranchSwitcher, TodayHeader, TodayQuickActions), for this folder's
// files and the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/today/today_header.h"
#include "tavrolinde_mobile/src/state/session.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/state/today_metrics.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace tavro {

class OneLineLabel;
class ProviderContainer;
class Router;

// The workspace's active branches to pick the figures of ("today-branch-switcher"); hidden with fewer than
// two.
class TodayBranchSwitcher final : public QWidget {
  Q_OBJECT

 public:
  explicit TodayBranchSwitcher(ProviderContainer &container, QWidget *parent = nullptr);
  QComboBox *combo() const { return combo_; }

 private:
  void refresh();

  ProviderContainer &container_;
  QComboBox *combo_;
  bool filling_ = false;
};

class TodayHeader final : public QWidget {
  Q_OBJECT

 public:
  TodayHeader(ProviderContainer &container, Router *router, std::function<void()> refresh, QWidget *parent = nullptr);

  void showFigures(const AsyncValue<SiteConfig> &config, const SessionState &session, const AsyncValue<TodayMetrics> &metrics);
  StatusPill *pill() const { return pill_; }

 private:
  ProviderContainer &container_;
  QPointer<Router> router_;
  QLabel *avatar_;
  QLabel *title_;
  QLabel *date_;
  StatusPill *pill_;
  QLabel *greeting_;
  QPushButton *shift_;
};

// "New sale" always; "Add product" and "Receive stock" with "inventory.manage"; "Add expense" for owners
// and admins.
class TodayQuickActions final : public QWidget {
  Q_OBJECT

 public:
  TodayQuickActions(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

 private:
  void refresh();

  ProviderContainer &container_;
  QPointer<Router> router_;
};

}  // namespace tavro
