// The failures of the vehicle client's JSON reads, mapped from the API client's: refusals with their code
// (the not-found codes apart), transient failures worth retrying, an expired sign-in, anything else.
#pragma once

#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavro {

enum class VehicleApiErrorKind { validation, notFound, transient, unauthorized, unknown };

class VehicleApiError {
 public:
  VehicleApiError(VehicleApiErrorKind kind, QString message, std::optional<QString> code = std::nullopt)
      : kind_(kind), message_(std::move(message)), code_(std::move(code)) {}

  // "not_found", "unit_not_found", "lead_not_found", "booking_not_found" are not found; another refusal keeps
  // its code; server errors, time-outs, network failures and cancels are transient.
  static VehicleApiError fromApiError(const AuthApiError &error);

  VehicleApiErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // The refusal's code (validation only).
  const std::optional<QString> &code() const { return code_; }
  // "VehicleValidationError", "VehicleNotFoundError", "VehicleTransientError", "VehicleUnauthorizedError",
  // "VehicleUnknownError".
  QString typeName() const;
  bool operator==(const VehicleApiError &) const = default;

 private:
  VehicleApiErrorKind kind_;
  QString message_;
  std::optional<QString> code_;
};

// The three badge counts of the dealer pipeline. A count that is not a JSON number is 0 (a real is truncated);
// a floor flag (the server has at least that many) is true only for JSON true. Never malformed.
struct VehicleAlertCountsDto {
  qint64 newLeads = 0;
  bool newLeadsIsFloor = false;
  qint64 pendingBookings = 0;
  bool pendingBookingsIsFloor = false;
  qint64 requestedTestDrives = 0;
  bool requestedTestDrivesIsFloor = false;

  static VehicleAlertCountsDto fromJson(const Json &object);
  bool operator==(const VehicleAlertCountsDto &) const = default;
};

}  // namespace tavro
