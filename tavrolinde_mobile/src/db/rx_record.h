// One prescription of the device's own log as the counter captured it, with the doctor, the patient, the
// note, its scan and where it stands (attached, dispensed or deleted).
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavro {

struct RxRecord {
  QString localId;
  QString doctorName;
  QString doctorRegNo;
  std::optional<QString> imagePath;
  std::optional<QString> patientName;
  std::optional<QString> notes;
  QString status = QStringLiteral("attached");  // "attached", "dispensed" or "deleted"
  QDateTime createdAt;
  std::optional<QDateTime> updatedAt;
  std::optional<QDateTime> dispensedAt;

  bool isDispensed() const { return status == QLatin1String("dispensed"); }

  // A copy with the values given; one not given (or given as none) keeps the record's own, so a copy never
  // clears an optional field.
  struct Changes {
    std::optional<QString> doctorName;
    std::optional<QString> doctorRegNo;
    std::optional<QString> patientName;
    std::optional<QString> notes;
    std::optional<QString> status;
    std::optional<QDateTime> dispensedAt;
  };
  RxRecord copyWith(const Changes &changes) const;

  bool operator==(const RxRecord &) const = default;
};

}  // namespace tavro
