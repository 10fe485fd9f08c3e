// What a seller's intake of a vehicle answers: its refusal, the phone code's request and the unit it made.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavro {

struct VehicleIntakeError {
  // The server's code, or "network", "server_error" or "unknown".
  QString error;
  // The server's text; the code when it sent none.
  QString message;
  // "resend_too_soon" and "rate_limited" only.
  std::optional<qint64> retryAfterSeconds;
  // "otp_mismatch" only.
  std::optional<qint64> triesLeft;

  // "VehicleIntakeError(<error>: <message>)".
  QString toString() const;
  bool operator==(const VehicleIntakeError &) const = default;
};

struct VehicleOtpRequestResult {
  // The phone was verified already, so no code was sent.
  bool alreadyVerified = false;

  bool operator==(const VehicleOtpRequestResult &) const = default;
};

struct VehicleIntakeResult {
  // The new unit's id, never empty.
  QString unitId;

  bool operator==(const VehicleIntakeResult &) const = default;
};

}  // namespace tavro
