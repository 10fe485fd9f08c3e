// The last blocks of the landing page: the day's best-selling products as a sideways row of cards, and the
// cashiers who took the most, with their voided sales pointed out. Both in the order the figures give.
#pragma once

#include "tavrolinde_mobile/src/state/today_metrics.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QString>

class QWidget;

namespace tavro {

// "5 transactions", "5 transactions  ·  1 void" (ASCII digits in both languages).
QString todayCashierLine(const TopCashier &cashier, bool bengali);
// The name, or "Unknown cashier" when it is absent or blank.
QString todayCashierName(const TopCashier &cashier, bool bengali);

// Loading: three placeholder cards ("today-top-sellers-skeleton"); an error: nothing (null); no sellers:
// the empty panel ("today-top-sellers-empty"); otherwise "Top sellers" and the row ("today-top-sellers").
// The generic name line shows in a pharmacy only.
QWidget *todayTopSellersSection(const AsyncValue<TodayMetrics> &metrics, bool bengali, bool pharmacy, QWidget *parent);
// Only loaded figures with cashiers show anything ("today-top-cashiers"); null otherwise.
QWidget *todayTopCashiersSection(const AsyncValue<TodayMetrics> &metrics, bool bengali, QWidget *parent);

}  // namespace tavro
