// The widget classes of order_badges.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/orders/order_badges.h"
#include "tavrolinde_mobile/src/net/order_types.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QList>
#include <QString>

namespace tavro {

class OrderStatusBadge final : public TokenPill {
  Q_OBJECT

 public:
  OrderStatusBadge(OrderStatus status, bool bengali, QWidget *parent = nullptr);
};

class PaymentStatusBadge final : public TokenPill {
  Q_OBJECT

 public:
  PaymentStatusBadge(OrderPaymentStatus status, bool bengali, QWidget *parent = nullptr);
};

}  // namespace tavro
