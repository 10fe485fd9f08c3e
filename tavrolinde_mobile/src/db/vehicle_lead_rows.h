// A buyer's lead as the device keeps it, a page of them, the filters of a list, a new lead as the lead sheet
// fills it, and the refusal of a lead on a booked unit.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavro {

struct VehicleLeadRow {
  QString id;
  std::optional<QString> vehicleUnitId;  // a lead can arrive before a unit is chosen
  QString leadType = QStringLiteral("message");  // call_reveal, message, offer, test_drive
  std::optional<qint64> offerPaisa;
  std::optional<QString> message;
  bool isBackup = false;  // arrived while the unit was booked
  std::optional<QString> mktCustomerId;
  QString name;
  QString phone;
  QString source = QStringLiteral("walk_in");  // marketplace, storefront, walk_in, phone
  QString status = QStringLiteral("new");      // new, contacted, test_drive, negotiating, won, lost
  std::optional<QString> assignedUserId;
  // An offer on a unit whose floor price the mirror holds: whether it is under the floor. None otherwise.
  std::optional<bool> belowFloor;
  std::optional<QDateTime> createdAt;

  bool operator==(const VehicleLeadRow &) const = default;
};

struct VehicleLeadPage {
  QList<VehicleLeadRow> rows;
  std::optional<QString> nextCursor;

  bool operator==(const VehicleLeadPage &) const = default;
};

struct VehicleLeadListOptions {
  // "unassigned": leads without an assignee; another non-empty text: that user's leads.
  std::optional<QString> assignedUserId;
  std::optional<QString> cursor;
  std::optional<QString> status;  // empty text: every status
};

struct VehicleLeadCreate {
  QString leadType;
  std::optional<QString> message;
  QString name;
  std::optional<qint64> offerPaisa;
  QString phone;
  QString source;
  std::optional<QString> vehicleUnitId;  // empty text: no unit
};

// Why a lead was not taken.
struct VehicleLeadError {
  // "lead_paused_while_booked": an offer or test-drive request on a booked unit.
  QString code;

  static VehicleLeadError pausedWhileBooked() { return {QStringLiteral("lead_paused_while_booked")}; }
  QString typeName() const { return QStringLiteral("VehicleLeadError"); }
  bool operator==(const VehicleLeadError &) const = default;
};

}  // namespace tavro
