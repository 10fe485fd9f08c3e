// The server's review queue: the first page of the prescriptions held on the server (uploaded through the
// website or at the counter), newest first, for a pharmacist to open and review.
//
// Nobody signed in: five built-in sample prescriptions, flagged as such. Signed in, a failed request is the
// provider's error, never the samples (a pharmacist must not review invented prescriptions); so is an
// answer that cannot be read.
#pragma once

#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace tavro {

enum class PrescriptionStatus { pendingReview, validated, dispensed, expired, voided };

// "validated", "dispensed", "expired", "voided"; anything else (and none) is pendingReview.
PrescriptionStatus prescriptionStatusFromWire(const std::optional<QString> &wire);

// An answer of the queue that does not read: a value of the wrong kind, a time out of range.
class PrescriptionFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The queue's request failed.
class PrescriptionsLoadFailure : public std::runtime_error {
 public:
  explicit PrescriptionsLoadFailure(AuthApiError error)
      : std::runtime_error(error.message().toStdString()), error_(std::move(error)) {}
  const AuthApiError &error() const { return error_; }

 private:
  AuthApiError error_;
};

struct Prescription {
  QString id;
  std::optional<QString> doctorName;
  PrescriptionStatus status = PrescriptionStatus::pendingReview;
  QDateTime createdAt;  // device local time; the start of the epoch when the answer gave none

  // Throws PrescriptionFormatError for a text field of another kind or a time out of range.
  static Prescription fromJson(const Json &object);
  bool operator==(const Prescription &) const = default;
};

// The queue's time rule: a number, or a text of digits, is milliseconds since the epoch (below 1 is none);
// other text is ISO-8601 (none when it does not parse); anything else none. Milliseconds are device local
// time. Throws PrescriptionFormatError for milliseconds no date-time can hold.
std::optional<QDateTime> prescriptionTimeFromJson(const Json *value);

struct PrescriptionsSnapshot {
  QList<Prescription> items;
  bool isMock = false;
  bool operator==(const PrescriptionsSnapshot &) const = default;
};

// The objects of "items" (others skipped), newest first; none last.
QList<Prescription> parsePrescriptionList(const Json &data);
// The five samples, newest first.
QList<Prescription> samplePrescriptions();

// Discarded when no screen watches it.
extern const FutureProvider<PrescriptionsSnapshot> prescriptionsProvider;

}  // namespace tavro
