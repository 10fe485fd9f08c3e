// A test drive as the device keeps it.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavro {

struct TestDriveBookingRow {
  QString id;
  QString leadId;
  QString vehicleUnitId;
  std::optional<QDateTime> scheduledAt;
  QString status = QStringLiteral("requested");  // requested, confirmed, done, no_show, cancelled
  std::optional<QString> note;

  bool operator==(const TestDriveBookingRow &) const = default;
};

}  // namespace tavro
