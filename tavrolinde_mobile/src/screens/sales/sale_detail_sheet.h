// One past sale over the sales list: number, time and state, lines, totals and refunds, payments, and what
// can follow (reprint, refund, void). It shows what the list knows at once and fills in lines, payments and
// the receipt actions when the full sale has loaded; a failed load leaves it as while loading.
#pragma once

#include "tavrolinde_mobile/src/state/sales_history.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace tavro {

class DraggableSheetController;
class ProviderContainer;
class Router;

enum class SaleDetailAction { refund, voidSale };

// The label and icon of a payment method as the detail shows it.
QString salePaymentLabel(PaymentProvider provider, bool bengali);
QString salePaymentIcon(PaymentProvider provider);

// Shows the sheet (a dialog on a wide window); Refund and Void close it and then push their page with the
// sale. Completes when the sheet has closed.
QCoro::Task<void> openSaleDetailSheet(QWidget *context, ProviderContainer &container, Router *router, Sale sale);

class SaleDetailSheet final : public QWidget {
 public:
  SaleDetailSheet(ProviderContainer &container, Sale sale, DraggableSheetController *scroll, std::function<void()> onClose,
                  std::function<void(SaleDetailAction)> onAction, QWidget *parent = nullptr);

  const std::optional<SaleDetail> &detail() const { return detail_; }
  // Tall enough that a dialog shows the lines and totals without scrolling first.
  QSize sizeHint() const override;

 private:
  void rebuild();
  void buildBody(QVBoxLayout *layout);

  ProviderContainer &container_;
  Sale sale_;
  std::optional<SaleDetail> detail_;
  std::function<void()> onClose_;
  std::function<void(SaleDetailAction)> onAction_;
  QWidget *refundBadgeSlot_ = nullptr;
  QWidget *body_ = nullptr;
};

}  // namespace tavro
