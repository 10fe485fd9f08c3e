// The widget classes of courier_shipment_card.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/orders/courier_shipment_card.h"
#include "tavrolinde_mobile/src/state/orders.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <optional>

class QVBoxLayout;

namespace tavro {

// The four steps of a shipment's progress (booked, picked, transit, delivered), painted side by side.
class CourierTimeline final : public QWidget {
  Q_OBJECT

 public:
  CourierTimeline(ShipmentStatus status, bool bengali, QWidget *parent = nullptr);

  // 0 to 3: the step the shipment has reached.
  int currentStep() const { return current_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  int current_;
  QStringList labels_;
};

class CourierShipmentCard final : public QWidget {
  Q_OBJECT

 public:
  CourierShipmentCard(ProviderContainer &container, QString orderId, QWidget *parent = nullptr);

  bool isBusy() const { return busy_; }

 private:
  void rebuild();
  QWidget *shipmentView(const Shipment &shipment, QWidget *parent);
  QWidget *bookingRow(QWidget *parent);
  QCoro::Task<void> book(QString provider);
  QCoro::Task<void> refresh(QString shipmentId);

  ProviderContainer &container_;
  QString orderId_;
  std::optional<QString> chosen_;
  bool busy_ = false;
  QWidget *content_ = nullptr;
};

}  // namespace tavro
