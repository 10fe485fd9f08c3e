// The widget classes of order_detail_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/orders/order_detail_screen.h"
#include "tavrolinde_mobile/src/state/orders.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <optional>

class QPushButton;
class QScrollArea;
class QUrl;

namespace tavro {

class CourierShipmentCard;
class EmiInvoicePrintButton;
class Router;

class OrderDetailScreen final : public QWidget {
  Q_OBJECT

 public:
  OrderDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent = nullptr);

  // The status being applied now, if any.
  std::optional<OrderStatus> applying() const { return applying_; }

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  struct StatusButton {
    OrderStatus target;
    QPushButton *button;
    QWidget *spinner;
  };

  void rebuild();
  QWidget *content(const OrderDetail &order, QWidget *parent);
  void updateStatusButtons();
  QCoro::Task<void> changeStatus(OrderStatus target);
  void launch(const QUrl &url);
  void reload();

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString id_;
  std::optional<OrderStatus> applying_;
  QScrollArea *body_ = nullptr;
  QList<StatusButton> statusButtons_;
  // Kept across reloads of the order, so that their own state lives as long as the page.
  QPointer<CourierShipmentCard> courier_;
  QPointer<EmiInvoicePrintButton> emiPrint_;
};

}  // namespace tavro
