// A vehicle booking as the device keeps it, a page of them, and a new booking as the booking sheet fills it.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavro {

struct VehicleBookingRow {
  QString id;
  QString vehicleUnitId;
  QString buyerName;
  QString buyerPhone;
  qint64 agreedPricePaisa = 0;
  qint64 depositPaisa = 0;
  std::optional<QDateTime> holdUntil;
  QString outcome = QStringLiteral("pending");  // pending, completed, released, walked_deposit_kept, ...
  std::optional<QDateTime> createdAt;

  bool operator==(const VehicleBookingRow &) const = default;
};

struct VehicleBookingPage {
  QList<VehicleBookingRow> rows;
  std::optional<QString> nextCursor;

  bool operator==(const VehicleBookingPage &) const = default;
};

struct VehicleBookingCreate {
  QString vehicleUnitId;
  QString buyerName;
  QString buyerPhone;
  qint64 agreedPricePaisa = 0;
  qint64 depositPaisa = 0;
  std::optional<QDateTime> holdUntil;
  std::optional<QString> mktCustomerId;  // the marketplace shopper; none for walk-in and phone buyers
};

}  // namespace tavro
