// Voids a recent sale as a whole: the sale keeps its number and stays in the tax reports, but counts as
// voided. Only within 24 hours of the sale; the void is queued in the outbox by the sale-actions state.
// A sale already voided, or whose void waits to be sent, cannot be voided again; nor one whose refund waits.
#pragma once

#include "tavrolinde_mobile/src/state/sale_actions.h"
#include "tavrolinde_mobile/src/state/sales_history.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;

class SaleVoidScreen final : public QWidget {
 public:
  SaleVoidScreen(ProviderContainer &container, Router *router, QString saleNo, std::optional<Sale> sale,
                 QWidget *parent = nullptr);

 private:
  void showSale(const Sale &sale);
  void retranslate();
  bool windowOpen() const;
  std::optional<QString> blockedReason() const;
  bool canConfirm() const;
  void refresh();
  void submit();

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString saleNo_;
  std::optional<Sale> sale_;
  QVBoxLayout *body_ = nullptr;
  bool voidQueued_ = false;
  bool refundQueued_ = false;
  std::optional<SaleActionError> queuedError_;
  bool submitting_ = false;
  QLineEdit *reason_ = nullptr;
  QLineEdit *pin_ = nullptr;
  QWidget *expired_ = nullptr;
  QLabel *blocked_ = nullptr;
  QPushButton *confirm_ = nullptr;
  QLabel *footnote_ = nullptr;
};

}  // namespace tavro
