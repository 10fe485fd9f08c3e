// A unit's photos and papers as the device keeps them, whether it may be listed, and an edit of one paper.
#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavro {

struct VehicleUnitDocumentRow {
  QString id;
  QString docType;                    // registration, tax_token, fitness, insurance, ...
  QString status = QStringLiteral("missing");  // present, missing, expired
  std::optional<QDateTime> expiresOn;
  std::optional<QString> r2Key;       // the uploaded scan

  bool operator==(const VehicleUnitDocumentRow &) const = default;
};

struct VehicleUnitMediaRow {
  QString id;  // the server's media id
  qint64 sortOrder = 0;
  bool isCover = false;

  bool operator==(const VehicleUnitMediaRow &) const = default;
};

struct VehicleListingGate {
  qsizetype photoCount = 0;
  bool hasCover = false;
  bool mayList = false;  // at least 3 photos and a cover

  bool operator==(const VehicleListingGate &) const = default;
};

// A document edit: its status and expiry as the dealer set them, each only when given.
struct VehicleDocumentEdit {
  QString unitId;
  QString docType;
  std::optional<QString> status;
  std::optional<QDateTime> expiresOn;
};

}  // namespace tavro
