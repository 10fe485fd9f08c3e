// A supplier's account statement: the opening balance, the entries with their running balance and the
// closing balance (at most the 100 most recent entries; "truncated" says older ones were left out while the
// balances still cover the whole account), sent to the supplier or shared as a link to the live statement.
// Errors are the API client's own, unchanged; the link gives none on any failure. An answer holding a field
// of the wrong kind is a server error "Unexpected answer: …" with one crash-log entry.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {

struct SupplierStatementEntry {
  QString type = QStringLiteral("invoice");  // "invoice", "payment", "payment_reversal", "credit_note"
  QString id;
  std::optional<QString> ref;
  qint64 deltaMinor = 0;  // positive raises what the shop owes
  qint64 createdAt = 0;   // 0 or less: no date
  qint64 runningBalanceMinor = 0;
  static SupplierStatementEntry fromJson(const Json &object);
  bool operator==(const SupplierStatementEntry &) const = default;
};

struct SupplierStatementPage {
  QString supplierName;
  std::optional<QString> supplierPhone;
  std::optional<QString> supplierEmail;
  qint64 openingBalanceMinor = 0;  // positive: owed to the supplier; negative: an advance paid
  qint64 closingBalanceMinor = 0;
  QList<SupplierStatementEntry> entries;
  bool truncated = false;
  static SupplierStatementPage fromJson(const Json &data);
  bool operator==(const SupplierStatementPage &) const = default;
};

// The statement section's failure without a client or a supplier; its text is its name.
class SupplierStatementNoClient : public std::runtime_error {
 public:
  SupplierStatementNoClient() : std::runtime_error("SupplierStatementNoClient") {}
};

class SupplierStatementClient {
 public:
  explicit SupplierStatementClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  QCoro::Task<Result<SupplierStatementPage, AuthApiError>> statement(QString supplierId);
  // `channel` "sms" or "email"; the answer's data as it came.
  QCoro::Task<ApiResult> sendStatement(QString supplierId, QString channel);
  QCoro::Task<std::optional<QString>> statementLink(QString supplierId);

 private:
  std::shared_ptr<ApiClient> api_;
};

// Null without a workspace client.
extern const Provider<std::shared_ptr<SupplierStatementClient>> supplierStatementClientProvider;

}  // namespace tavro
