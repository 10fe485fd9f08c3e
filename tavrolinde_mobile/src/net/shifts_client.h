// Cash-drawer shifts on the server: the shift open at a branch, opening one with a float, closing one with
// the counted cash (and a manager's attestation when the count drifts), and the history of shifts.
//
// Each operation is one request through the workspace's ApiClient and ends in Ok with a decoded record or
// Err with a ShiftError; refusals and transport failures never throw. The decoders trust the types the
// server sends: a key holding a value of another type throws ShiftDecodeError.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {

// A shift answer with a value of the wrong type in one of its keys.
class ShiftDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Shift {
  QString id;
  QString branchId;
  qint64 openedAt = 0;                       // epoch seconds
  std::optional<qint64> closedAt;            // epoch seconds, while closed
  qint64 openingFloatMinor = 0;
  std::optional<qint64> closingCountedMinor;
  QString status = QStringLiteral("open");

  bool isOpen() const { return status == QLatin1String("open"); }

  // Throws ShiftDecodeError for a key of the wrong type.
  static Shift fromJson(const Json &object);

  bool operator==(const Shift &) const = default;
};

// The server's reconciliation of a closed shift. The drawer's cash at close: expected = opening float + cash sales − cash refunds + cash taken in (dues
// collected, cash receipts) − approved drops − cash paid out (cash expenses); each part has a row of its own.
struct ShiftCloseResult {
  qint64 openingFloatMinor = 0;
  qint64 cashSalesMinor = 0;
  qint64 cashRefundMinor = 0;  // "cash_refunds_minor"
  // Dues collected in cash ("cash_dues_minor") and cash receipts ("cash_receipts_minor") taken into the
  // drawer: the keys the Z report's drawer names the same parts by.
  qint64 cashInMinor = 0;
  qint64 cashDropMinor = 0;
  qint64 drawerExpenseMinor = 0;
  // The server's figure; an answer without one is given the sum of the parts above.
  qint64 expectedCashMinor = 0;
  std::optional<qint64> countedCashMinor;
  std::optional<qint64> varianceMinor;  // counted minus expected: positive when over, negative when short

  // Throws ShiftDecodeError for a key of the wrong type.
  static ShiftCloseResult fromJson(const Json &object);
  // Opening float + cash sales − cash refunds + cash taken in − drops − cash paid out.
  qint64 expectedFromParts() const;

  bool operator==(const ShiftCloseResult &) const = default;
};

struct ShiftHistoryPage {
  QList<Shift> items;                 // in the server's order
  std::optional<QString> nextCursor;  // none on the last page

  bool operator==(const ShiftHistoryPage &) const = default;
};

enum class ShiftErrorKind {
  rejected,                // any other refusal (code set), also an expired session
  closeDriftUnattested,    // "cash_drift_unattested"
  alreadyClosed,           // "shift_already_closed"
  alreadyOpen,             // "shift_already_open"
  offline,                 // network, time-out, cancel, server failure
  noClient,                // never made by the client: callers without an active workspace
};

class ShiftError {
 public:
  static ShiftError rejected(QString message, QString code) {
    ShiftError e(ShiftErrorKind::rejected, std::move(message));
    e.code_ = std::move(code);
    return e;
  }
  // `driftMinor`: counted minus expected, when the server said it.
  static ShiftError closeDriftUnattested(QString message, std::optional<qint64> driftMinor = std::nullopt) {
    ShiftError e(ShiftErrorKind::closeDriftUnattested, std::move(message));
    e.driftMinor_ = driftMinor;
    return e;
  }
  static ShiftError alreadyClosed(QString message) { return ShiftError(ShiftErrorKind::alreadyClosed, std::move(message)); }
  static ShiftError alreadyOpen(QString message) { return ShiftError(ShiftErrorKind::alreadyOpen, std::move(message)); }
  static ShiftError offline(QString message) { return ShiftError(ShiftErrorKind::offline, std::move(message)); }
  // "No active workspace".
  static ShiftError noClient();
  // "Session expired", code "unauthenticated".
  static ShiftError sessionExpired();

  // Maps an API client failure onto the family.
  static ShiftError fromApiError(const AuthApiError &error);

  ShiftErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // Set for the rejected case only.
  const std::optional<QString> &code() const { return code_; }
  // For an unattested drift only: how far the count is off (negative when short), from the refusal's
  // "details" ("variance_minor").
  const std::optional<qint64> &driftMinor() const { return driftMinor_; }

  // "ShiftRejected", "ShiftCloseDriftUnattested", "ShiftAlreadyClosed", "ShiftAlreadyOpen", "ShiftOffline",
  // "ShiftNoClient".
  QString typeName() const;

  bool operator==(const ShiftError &) const = default;

 private:
  ShiftError(ShiftErrorKind kind, QString message) : kind_(kind), message_(std::move(message)) {}

  ShiftErrorKind kind_;
  QString message_;
  std::optional<QString> code_;
  std::optional<qint64> driftMinor_;
};

template <class T>
using ShiftResult = Result<T, ShiftError>;

class ShiftsClient {
 public:
  explicit ShiftsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/shifts/current" with "branch_id". Ok with none when the answer's "shift" is not an object.
  QCoro::Task<ShiftResult<std::optional<Shift>>> current(QString branchId);

  // POST "/api/shifts/open" with "branch_id", and "opening_float_minor" / "opened_at_device" each only when
  // given and above 0.
  QCoro::Task<ShiftResult<Shift>> open(QString branchId, std::optional<qint64> openingFloatMinor = std::nullopt,
                                       std::optional<qint64> openedAtDeviceEpochSec = std::nullopt);

  // POST "/api/shifts/<id>/close" (the id percent-encoded as one path segment) with "closing_counted_minor"
  // always and "manager_pin_hash", "manager_user_id", "reason" each only when given and not empty. Sent once
  // under `intent`: the caller keeps the key across presses of the same close, so a press after a lost answer
  // is answered from the server's record (none: a key of this call alone).
  QCoro::Task<ShiftResult<ShiftCloseResult>> close(QString shiftId, qint64 countedCashMinor,
                                                   std::optional<QString> managerPinHash = std::nullopt,
                                                   std::optional<QString> managerUserId = std::nullopt,
                                                   std::optional<QString> reason = std::nullopt,
                                                   std::optional<IntentKey> intent = std::nullopt);

  // GET "/api/shifts" with "limit" 25 and "cursor" when given and not empty.
  QCoro::Task<ShiftResult<ShiftHistoryPage>> history(std::optional<QString> cursor = std::nullopt);

  const std::shared_ptr<ApiClient> &api() const { return api_; }

 private:
  std::shared_ptr<ApiClient> api_;
};

// A client on the active workspace's API client; none without one.
extern const Provider<std::shared_ptr<ShiftsClient>> shiftsClientProvider;

}  // namespace tavro
