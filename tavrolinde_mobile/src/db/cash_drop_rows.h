// A cash drop as the device stores it and as it is recorded: cash taken out of the till during a shift.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavro {

struct CashDrop {
  QString id;
  QString shiftId;
  qint64 amountMinor = 0;
  QString destination;
  qint64 droppedAt = 0;  // epoch seconds
  std::optional<QString> branchId;
  std::optional<QString> reference;
  std::optional<QString> note;
  std::optional<QString> reversedAt;
  std::optional<QString> approvedAt;
  std::optional<QString> createdBy;  // who recorded it: never its approver

  bool operator==(const CashDrop &) const = default;
};

struct CashDropInput {
  qint64 amountMinor = 0;
  std::optional<QString> branchId;
  std::optional<QString> createdBy;
  QString destination;
  qint64 droppedAt = 0;  // epoch seconds
  QString id;            // from newDropId
  std::optional<QString> reference;
  QString shiftId;
};

}  // namespace tavro
