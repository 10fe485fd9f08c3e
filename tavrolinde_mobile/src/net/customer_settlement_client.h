// Payments against a customer's due (one tender or several) and the customer's statement, page by page.
//
// Each operation is one request through the workspace's ApiClient and ends in Ok or Err with a
// SettlementError. A settle is a write without an idempotency key: the API client sends it again only when
// it surely never reached the server (the connection failed before anything was written, or a 503), never
// after a time-out or a dropped answer, so a lost answer cannot record the payment twice. The decoders trust
// the types the server sends: a key of another type throws WireFieldTypeError.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/pending_intents.h"
#include "tavrolinde_mobile/src/pos/statement_entry.h"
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

enum class SettlementErrorKind {
  rejected,     // a refusal with a code other than "overpayment" (an expired session too)
  overpayment,  // more than the due, and no advance allowed
  offline,      // network, cancel, time-out, server error
  noClient,     // never made by the client: callers without an active workspace
};

class SettlementError {
 public:
  static SettlementError rejected(QString message, QString code);
  static SettlementError overpayment(QString message);
  // `neverSent`: the payment never left the device (no connection at all), so nothing can have been recorded.
  static SettlementError offline(QString message, bool neverSent = false);
  // "No active workspace".
  static SettlementError noClient();
  // "Session expired", code "unauthenticated".
  static SettlementError sessionExpired();
  static SettlementError fromApiError(const AuthApiError &error);

  SettlementErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // Set for the rejected case only.
  const std::optional<QString> &code() const { return code_; }
  // Offline only: the request never reached the server (told apart from a time-out or a lost answer, after
  // which the payment may have been recorded).
  bool neverSent() const { return neverSent_; }
  // "SettlementRejected", "SettlementOverpayment", "SettlementOffline", "SettlementNoClient".
  QString typeName() const;

  bool operator==(const SettlementError &) const = default;

 private:
  SettlementError(SettlementErrorKind kind, QString message) : kind_(kind), message_(std::move(message)) {}
  SettlementErrorKind kind_;
  QString message_;
  std::optional<QString> code_;
  bool neverSent_ = false;
};

template <class T>
using SettlementResultOf = Result<T, SettlementError>;

// One tender of a split payment: "cash", "bkash", "nagad", "card" or "bank".
struct SettleTender {
  QString method;
  qint64 amountMinor = 0;
  // "method", "amount_minor".
  Json toJson() const;
  bool operator==(const SettleTender &) const = default;
};

struct SettlementResult {
  QString settlementNo;
  qint64 balanceAfterMinor = 0;
  qint64 amountMinor = 0;
  static SettlementResult fromJson(const Json &object);
  bool operator==(const SettlementResult &) const = default;
};

struct StatementPage {
  QList<StatementEntry> entries;      // server order, newest page first
  std::optional<QString> nextCursor;  // none on the last page
  bool operator==(const StatementPage &) const = default;
};

class CustomerSettlementClient {
 public:
  explicit CustomerSettlementClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // POST "/api/customers/<id>/settle" with "amount_minor" and "method", then "notes" when not empty and
  // "allow_advance": true when an advance is allowed. `key` is the payment's intent: a resend after a lost
  // answer (the API client's, or the cashier's) records the payment once; while a payment of the same customer,
  // tenders and words waits for an answer that never came, it goes again under that first key whatever key the
  // caller brings (a sheet opened again for the same due and amount). An answer that cannot be read is
  // SettlementOffline: the payment may have been recorded.
  QCoro::Task<SettlementResultOf<SettlementResult>> settle(QString customerId, IntentKey key, qint64 amountMinor,
                                                           QString method, bool allowAdvance = false, QString notes = {});
  // The same with "tenders" (each "method", "amount_minor", in the caller's order) in place of the amount.
  QCoro::Task<SettlementResultOf<SettlementResult>> settle(QString customerId, IntentKey key, QList<SettleTender> tenders,
                                                           bool allowAdvance = false, QString notes = {});
  // GET "/api/customers/<id>/statement" with "limit" 30 and "cursor" when given. Entries from "items", or
  // from "entries" when "items" is missing or null.
  QCoro::Task<SettlementResultOf<StatementPage>> statement(QString customerId,
                                                           std::optional<QString> cursor = std::nullopt);

 private:
  QCoro::Task<SettlementResultOf<SettlementResult>> post(QString customerId, Json body, IntentKey key);

  std::shared_ptr<ApiClient> api_;
  std::shared_ptr<PendingIntents> intents_ = std::make_shared<PendingIntents>();
};

// A client on the active workspace's API client; none without one.
extern const Provider<std::shared_ptr<CustomerSettlementClient>> customerSettlementClientProvider;

}  // namespace tavro
