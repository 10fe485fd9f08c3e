// The sales filter sheet, for this folder's files and the tests; the history screen opens it through
// openSalesFilterSheet.
#pragma once

#include "tavrolinde_mobile/src/screens/sales/sales_filter_sheet.h"

#include <QWidget>

class QComboBox;
class QPushButton;

namespace tavro {

class FilterChip;
class SalesDateButton;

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

}  // namespace tavro
