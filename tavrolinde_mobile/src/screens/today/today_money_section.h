// "Money in today" on the landing page: one card per payment method with what came in through it (credit
// methods apart, as credit given), money no method claims, then today's expenses and what customers owe.
#pragma once

#include "tavrolinde_mobile/src/state/today_metrics.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QString>

#include <functional>

class QWidget;

namespace tavro {

struct TodayMoneyActions {
  std::function<void()> openReports;  // switches to the reports
  std::function<void()> openDueBook;  // opens the due book on top
  std::function<void()> openExpenses;  // opens the expenses on top
};

// "Cash", "bKash", "Nagad", "Card", "Bank transfer", "On account" (Bengali in Bengali); any other code as the
// shared wire labels read it, never the code itself (codes are compared exactly).
QString todayMoneyMethodLabel(const QString &code, bool bengali);
QString todayMoneyMethodIcon(const QString &code);

// Loading: the placeholder ("today-money-skeleton"); an error or metrics without the day's money: nothing
// (null); otherwise the section ("today-money-section").
QWidget *todayMoneySection(const AsyncValue<TodayMetrics> &metrics, bool bengali, const TodayMoneyActions &actions,
                           QWidget *parent);

}  // namespace tavro
