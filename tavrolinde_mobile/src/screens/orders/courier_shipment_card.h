// The "Courier" card of an order with a delivery address: books a parcel with one of the workspace's
// courier services, shows the order's latest shipment with its tracking code, fee, cash to collect and
// progress, asks the courier for its state again, and offers a new booking when the latest one failed.
// One booking or refresh runs at a time; an answer after the card is gone is dropped.
#pragma once

#include "tavrolinde_mobile/src/state/orders.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace tavro {

// "stub" → "Test courier", "pathao", "steadfast", "redx" by name, "" stays empty; any other key with its
// first letter in upper case.
QString courierProviderLabel(const QString &provider, bool bengali);
// "Booked", "Picked up", "In transit", "Delivered", "Returned", "Cancelled", "Failed".
QString shipmentStatusLabel(ShipmentStatus status, bool bengali);
// The shipment with the greatest "created_at", the later in the list of equal ones; none for an empty list.
std::optional<Shipment> latestShipment(const QList<Shipment> &shipments);
// The services a booking may go to: the bookable ones in the server's order, else the test courier alone.
QStringList offeredCouriers(const std::optional<QList<CourierProviderInfo>> &providers);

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
