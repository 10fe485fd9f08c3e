// What the sale detail offers after a sale: Void while the void window is open (a hint once it has
// closed) and Refund; and, for a sale refunded in full, the notice that it can no longer be refunded.
#pragma once

#include "tavrolinde_mobile/src/state/sales_history.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QWidget>

#include <functional>

namespace tavro {

class SaleActionRow final : public QWidget {
 public:
  SaleActionRow(const Sale &sale, const Clock &clock, std::function<void()> onVoid, std::function<void()> onRefund,
                QWidget *parent = nullptr);
};

class SaleRefundedNotice final : public QWidget {
 public:
  explicit SaleRefundedNotice(QWidget *parent = nullptr);
};

}  // namespace tavro
