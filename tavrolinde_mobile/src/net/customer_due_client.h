// The due book's server side: when a customer was last reminded of their due, sending a reminder now, the
// shop's automatic due reminders (read and switched), and the ageing of every customer's due.
//
// Each operation is one request through the workspace's ApiClient and ends in Ok or Err with a
// CustomerDueError; refusals and transport failures never throw. The decoders trust the types the server
// sends: a key holding a value of another type throws WireFieldTypeError, which ends the operation.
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

namespace tavro {

enum class CustomerDueErrorKind {
  rejected,  // the server refused with a code (an expired session too)
  offline,   // unreachable or failed: network, cancel, time-out, server error, an unreadable switch answer
};

class CustomerDueError {
 public:
  static CustomerDueError rejected(QString message, QString code);
  static CustomerDueError offline(QString message);
  // "Session expired", code "unauthenticated".
  static CustomerDueError sessionExpired();
  static CustomerDueError fromApiError(const AuthApiError &error);

  CustomerDueErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // Set for the rejected case only.
  const std::optional<QString> &code() const { return code_; }
  // "CustomerDueRejected", "CustomerDueOffline".
  QString typeName() const;

  bool operator==(const CustomerDueError &) const = default;

 private:
  CustomerDueError(CustomerDueErrorKind kind, QString message) : kind_(kind), message_(std::move(message)) {}
  CustomerDueErrorKind kind_;
  QString message_;
  std::optional<QString> code_;
};

template <class T>
using CustomerDueResult = Result<T, CustomerDueError>;

struct RemindResult {
  // "sent", "no_credit" (no SMS credit left, nothing sent) or "failed".
  QString status = QStringLiteral("sent");
  // Logged without an SMS: the shop has no SMS gateway. Only an exact true counts.
  bool logOnly = false;
  qint64 sentAt = 0;  // Unix seconds
  std::optional<qint64> remainingCredits;

  static RemindResult fromJson(const Json &object);
  bool operator==(const RemindResult &) const = default;
};

enum class DueBucket { days0to30, days31to60, days61to90, days90plus };

struct DueAgingRow {
  QString id;
  std::optional<QString> phone;
  std::optional<QString> name;
  std::optional<QString> nameBn;
  qint64 dueMinor = 0;
  qint64 daysOutstanding = 0;
  // "d31_60", "d61_90", "d90_plus"; anything else (none included) the first bucket.
  DueBucket bucket = DueBucket::days0to30;

  static DueAgingRow fromJson(const Json &object);
  bool operator==(const DueAgingRow &) const = default;
};

struct DueAgingReport {
  qint64 days0to30Minor = 0;
  qint64 days31to60Minor = 0;
  qint64 days61to90Minor = 0;
  qint64 days90plusMinor = 0;
  qint64 totalDueMinor = 0;
  qint64 customerCount = 0;
  QList<DueAgingRow> rows;  // server order

  qint64 bucketMinor(DueBucket bucket) const;
  static DueAgingReport fromJson(const Json &object);
  bool operator==(const DueAgingReport &) const = default;
};

class CustomerDueClient {
 public:
  explicit CustomerDueClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/customers/<id>/reminders" with "limit" 1: the Unix seconds of the latest reminder, none when
  // there is none (or its "sent_at" is not above 0).
  QCoro::Task<CustomerDueResult<std::optional<qint64>>> lastRemindedAt(QString customerId);
  // POST "/api/customers/<id>/remind" without a body.
  QCoro::Task<CustomerDueResult<RemindResult>> remind(QString customerId);
  // GET "/api/customers/reminder-settings": true only for an exact true "auto_reminders_enabled".
  QCoro::Task<CustomerDueResult<bool>> readAutoReminders();
  // PUT "/api/customers/reminder-settings" with {"auto_reminders_enabled": on}, sent once on the workspace's
  // connection; the raw answer (or an error status's body) read by decodeBoolResponse.
  QCoro::Task<CustomerDueResult<bool>> setAutoReminders(bool on);
  // GET "/api/customers/due-aging" with "limit" 200.
  QCoro::Task<CustomerDueResult<DueAgingReport>> dueAging();

  // A raw switch answer: not a JSON object is offline "Response was not JSON"; "ok" exactly false is a
  // refusal with its code and message; otherwise "auto_reminders_enabled" of "data" (or of the body).
  static CustomerDueResult<bool> decodeBoolResponse(const QByteArray &body);

 private:
  std::shared_ptr<ApiClient> api_;
};

// A client on the active workspace's API client; none without one.
extern const Provider<std::shared_ptr<CustomerDueClient>> customerDueClientProvider;
// The ageing report; the all-zero report without a client; a failure is the provider's error (an ErrorValue
// of the CustomerDueError). Disposed when unwatched; invalidate to reload.
extern const FutureProvider<DueAgingReport> dueAgingProvider;
// The due book's automatic-reminder switch; false without a client; a failure is the provider's error.
extern const FutureProvider<bool> autoReminderEnabledProvider;

}  // namespace tavro
