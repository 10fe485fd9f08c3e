// The key figures of the landing page: sales, profit and cash of the day, stock that needs attention,
// pending prescriptions and the licence's days left, as cards in the page's tile grid; and six placeholder
// cards while the figures load.
#pragma once

#include "tavrolinde_mobile/src/state/today_metrics.h"
#include "tavrolinde_shared/src/widgets/kpi_card.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace tavro {

class TodayEntrance;

// Where the cards lead; an empty action leaves its card without a tap.
struct TodayKpiActions {
  std::function<void()> openSales;
  std::function<void()> drillLowStock;  // the inventory list filtered to low stock
  std::function<void()> openExpiring;
  std::function<void()> openRx;
  std::function<void()> openBranches;
};

struct TodayKpiContext {
  bool bengali = false;
  bool hasExpiry = true;  // pharmacy and supermarket
  bool pharmacy = true;
};

struct TodayKpi {
  QString key;  // empty: the card has no key
  KpiCard::Setup setup;
};

// The trend of a change against yesterday: up above 0, down below, flat otherwise (not a number too).
KpiTrend todayTrendOf(double changePct);
// "+12.4%", "-3.1%", "0.0%" (Bengali digits in Bengali).
QString todayChangeText(double changePct, bool bengali);
// The licence card's tone: danger below 30 days, warning to 89, success from 90.
ColorToken todayLicenseTone(qint64 days);

// The cards in their order, those whose condition fails left out.
QList<TodayKpi> todayKpiCards(const TodayMetrics &metrics, const TodayKpiContext &context, const TodayKpiActions &actions);

// The cards in the tile grid ("today-kpi-grid"), each entering with its share of `entrance`.
QWidget *todayKpiGrid(const QList<TodayKpi> &cards, const TodayEntrance *entrance, QWidget *parent);
// Six placeholder cards in the same grid ("today-kpi-skeleton").
QWidget *todayKpiGridSkeleton(QWidget *parent);

}  // namespace tavro
