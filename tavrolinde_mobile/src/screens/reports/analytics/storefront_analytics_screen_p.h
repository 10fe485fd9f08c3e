// How the shop's website does over 7, 30, 90 or 365 days: the overview against the previous period, daily
// online sales, the purchase funnel, the most viewed or bought products, what visitors searched for and the
// countries they came from. Each section loads and fails on its own; Retry reloads that section only, a
// new range every section, a new sort the top products alone; F5 (the refresh action) reloads all six.
// Read only.
#pragma once

#include "tavrolinde_mobile/src/screens/reports/analytics/geo_section_p.h"
#include "tavrolinde_mobile/src/widgets/report_controls_p.h"
#include "tavrolinde_mobile/src/state/storefront_analytics.h"

#include <QPointer>

class QAction;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class SaSectionCard;
class ProviderWatch;

class StorefrontAnalyticsScreen final : public ReportPage {
  Q_OBJECT

 public:
  // Pixels below the view within which the geography section starts its request.
  static constexpr int kReachMargin = 200;

  StorefrontAnalyticsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  ~StorefrontAnalyticsScreen() override;

  AnalyticsRange range() const { return range_; }
  ProductSort sort() const { return sort_; }
  void setRange(AnalyticsRange range);
  void setSort(ProductSort sort);
  // Invalidates all six reports of the range (and sort) shown.
  void refresh();
  GeoSection *geoSection() const { return geo_; }
  QAction *refreshAction() const { return refresh_; }

  // "Step" labels of the funnel codes; an unknown code as it came.
  static QString funnelStepLabel(const QString &code, bool bn);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void followAll();
  void followTopProducts();
  void buildRangeChips();
  void buildSortToggle();
  void reachGeo();

  AnalyticsRange range_ = AnalyticsRange::d30;
  ProductSort sort_ = ProductSort::views;
  QScrollArea *list_ = nullptr;
  QVBoxLayout *column_ = nullptr;
  QWidget *rangeChips_ = nullptr;
  QWidget *sortToggle_ = nullptr;
  SaSectionCard *overview_ = nullptr;
  SaSectionCard *sales_ = nullptr;
  SaSectionCard *funnel_ = nullptr;
  SaSectionCard *products_ = nullptr;
  SaSectionCard *searches_ = nullptr;
  SaSectionCard *geoCard_ = nullptr;
  QPointer<GeoSection> geo_;
  QList<ProviderWatch *> watches_;  // overview, sales, funnel, searches
  ProviderWatch *productsWatch_ = nullptr;
  QAction *refresh_ = nullptr;
};

}  // namespace tavro
