// The reports area's home ("/home/reports"): for today, this week or this month (on UTC days), four key
// figures of the completed sales, the five best sellers and the split of takings by payment method, and
// below them the links into the shift, Z report, VAT export, sales export and analytics pages. Read only.
//
// It opens on "This week". The figures belong to the summary provider's member of the chosen period: a
// period left and chosen again is fetched anew. Refresh (the toolbar button, F5, the error's "Retry")
// fetches the chosen period again while the figures shown stay. When the summary stopped at its 2,000-sale
// cap the page says so under the figures.
#pragma once

#include "tavrolinde_mobile/src/state/reports.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QScrollArea;
class QToolButton;

namespace tavro {

class BusinessPageHeader;
class FilterChip;
class ProviderContainer;
class ProviderWatch;
class Router;

class ReportsScreen final : public QWidget {
  Q_OBJECT

 public:
  ReportsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  ReportsRange range() const { return range_; }
  void selectRange(ReportsRange range);
  // Fetches the chosen period again; completes when it has its value or error.
  QCoro::Task<void> refresh();

 private:
  void watchRange();
  void render();
  QWidget *stateView(QWidget *parent);
  void openSalesExport();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bn_ = false;
  ReportsRange range_ = ReportsRange::thisWeek;
  std::optional<AsyncValue<ReportSummary>> state_;
  bool motors_ = false;
  bool hasExpiry_ = false;
  bool pharmacy_ = true;
  ProviderWatch *summaryWatch_ = nullptr;
  QList<FilterChip *> chips_;
  QWidget *mockPill_ = nullptr;
  BusinessPageHeader *header_ = nullptr;
  QToolButton *refresh_ = nullptr;
  QScrollArea *area_ = nullptr;
};

}  // namespace tavro
