// The sheet in which the sales list's status, payment method, cashier and custom days are chosen. It is
// given the current filter and the loaded sales (for the cashier list) and answers a new filter on Apply;
// it loads nothing and changes no shared state.
//
// Days are shop days: a picked day stands for its Dhaka midnight, and the end bound is the midnight after
// the last day picked, whatever zone the machine is set to.
#pragma once

#include "tavrolinde_mobile/src/state/sales_history.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QComboBox;
class QPushButton;

namespace tavro {

class FilterChip;
class SalesDateButton;

// The Dhaka day a start bound falls on, and the last day an (exclusive) end bound includes.
QDate salesFilterStartDay(qint64 fromSeconds);
QDate salesFilterEndDay(qint64 toSeconds);
// The Dhaka midnight starting `day`, and the one after it, in seconds since the epoch.
qint64 salesFilterStartBound(QDate day);
qint64 salesFilterEndBound(QDate day);
// One entry per cashier of the loaded sales (its first sale's name, else the id), sorted by the text in
// lower case.
QList<QPair<QString, QString>> salesFilterCashiers(const QList<Sale> &sales);

class SalesFilterSheet final : public QWidget {
 public:
  // Opens the date picker for [first, last] at `initial`; none when dismissed. Replaceable by tests.
  using DatePicker = std::function<QCoro::Task<std::optional<QDate>>(QWidget *context, QDate initial, QDate first, QDate last)>;
  static void setDatePicker(DatePicker picker);

  SalesFilterSheet(SalesFilter filter, QList<Sale> loadedSales, const Clock &clock,
                   std::function<void(SalesFilter)> onApply, QWidget *parent = nullptr);

 private:
  QString dateLabel(const std::optional<QDate> &day) const;
  QCoro::Task<void> pickDate(bool start);
  void resetLocal();
  void restyle();

  SalesFilter filter_;
  const Clock &clock_;
  std::function<void(SalesFilter)> onApply_;
  std::optional<SaleStatus> status_;
  std::optional<PaymentProvider> payment_;
  std::optional<QString> cashierId_;
  std::optional<QDate> from_;
  std::optional<QDate> to_;
  QList<QPair<FilterChip *, SaleStatus>> statusChips_;
  QList<QPair<FilterChip *, PaymentProvider>> paymentChips_;
  QComboBox *cashiers_ = nullptr;
  SalesDateButton *fromButton_ = nullptr;
  SalesDateButton *toButton_ = nullptr;
};

// Through the kit's modal sheet; none when dismissed.
QCoro::Task<std::optional<SalesFilter>> openSalesFilterSheet(QWidget *context, SalesFilter filter, QList<Sale> loadedSales,
                                                             const Clock &clock);

}  // namespace tavro
