// A photo taken offline that waits on the device for its upload.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace tavro {

struct QueuedVehiclePhoto {
  qint64 id = 0;  // the queue row, increasing
  QByteArray bytes;
  QString filename = QStringLiteral("vehicle-photo.jpg");
  QString contentType = QStringLiteral("image/jpeg");
  QString status = QStringLiteral("pending");  // pending or failed
  qint64 attemptCount = 0;

  bool operator==(const QueuedVehiclePhoto &) const = default;
};

}  // namespace tavro
