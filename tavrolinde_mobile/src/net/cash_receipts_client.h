// Cash receipts on the server: money that comes into the shop without a sale (the owner's capital, a
// supplier's rebate, rent income, an opening float, a purpose the shop defined). Lists the receipts of a
// period with their totals, creates, edits and deletes receipts (edits and deletions with a manager's
// attestation), and reads the purposes and methods the shop may use. Online only: nothing here goes
// through the outbox.
//
// Every failure is an Err with a CashReceiptsError; nothing throws. The decoders trust the types the
// server sends: a field of the wrong JSON type fails the call with a CashReceiptsServerError of code
// "unexpected_answer". No error text holds the manager's PIN hash.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/pos/cash_receipt_vocab.h"
#include "tavrolinde_shared/src/state/provider.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

struct CashReceipt {
  QString id;
  QString purpose;  // a built-in purpose id or a shop-defined one
  qint64 amountMinor = 0;
  QString method = QStringLiteral("cash");  // "cash", "bkash", "nagad", "card", "bank"
  QDateTime receivedAt;                     // UTC; the start of 1970 when absent
  std::optional<QString> reference;
  std::optional<QString> description;
  std::optional<QString> branchId;

  // Throws WireFieldTypeError for a field of the wrong type.
  static CashReceipt fromJson(const Json &object);
  bool operator==(const CashReceipt &) const = default;
};

// A new or edited receipt.
struct CashReceiptInput {
  QString purpose;
  qint64 amountMinor = 0;
  QString method;
  qint64 receivedAt = 0;  // epoch seconds; the sheet sends midnight UTC of the chosen day
  std::optional<QString> reference{};
  std::optional<QString> description{};
  std::optional<QString> branchId{};

  // All seven keys in order, null where a value is absent.
  Json toBody() const;
};

struct CashReceiptsPage {
  QList<CashReceipt> items;  // in the server's order
  qint64 totalMinor = 0;
  QMap<QString, qint64> byMethod;
  bool hasMore = false;  // only a JSON true

  // Throws WireFieldTypeError for a field of the wrong type.
  static CashReceiptsPage fromJson(const Json &data);
  bool operator==(const CashReceiptsPage &) const = default;
};

enum class CashReceiptsErrorKind { server, validation, unauthorized, network };

class CashReceiptsError {
 public:
  static CashReceiptsError fromApiError(const AuthApiError &error);
  // "No active workspace", for callers without a client.
  static CashReceiptsError noWorkspace() {
    return CashReceiptsError(CashReceiptsErrorKind::network, QStringLiteral("No active workspace"));
  }
  // An answer with a field of the wrong type: code "unexpected_answer".
  static CashReceiptsError unexpectedAnswer(QString message) {
    return CashReceiptsError(CashReceiptsErrorKind::server, std::move(message), QStringLiteral("unexpected_answer"));
  }

  CashReceiptsErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // The server's code: always for a validation error, when it sent one for a server error.
  const std::optional<QString> &code() const { return code_; }
  // Validation only: why the manager PIN was refused (the details' "pin_reason").
  const std::optional<QString> &pinReason() const { return pinReason_; }
  // "CashReceiptsServerError", "CashReceiptsValidationError", "CashReceiptsUnauthorizedError",
  // "CashReceiptsNetworkError".
  QString typeName() const;
  bool operator==(const CashReceiptsError &) const = default;

 private:
  CashReceiptsError(CashReceiptsErrorKind kind, QString message, std::optional<QString> code = std::nullopt,
                    std::optional<QString> pinReason = std::nullopt)
      : kind_(kind), message_(std::move(message)), code_(std::move(code)), pinReason_(std::move(pinReason)) {}

  CashReceiptsErrorKind kind_;
  QString message_;
  std::optional<QString> code_;
  std::optional<QString> pinReason_;
};

template <class T>
using CashReceiptsResult = Result<T, CashReceiptsError>;

class CashReceiptsClient {
 public:
  static constexpr int kListLimit = 100;

  explicit CashReceiptsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/cash-receipts" with "page" 1, "limit" 100, "from", "to" and "purpose" when given.
  QCoro::Task<CashReceiptsResult<CashReceiptsPage>> list(qint64 from, qint64 to,
                                                         std::optional<QString> purpose = std::nullopt);
  // Each write goes with the key of its intent, so a save pressed again after a lost answer records once.
  // POST "/api/cash-receipts", sent once by the client (the sheet's next press carries the same key).
  QCoro::Task<CashReceiptsResult<CashReceipt>> create(CashReceiptInput input, IntentKey key);
  // PATCH "/api/cash-receipts/<id>" with the input and "manager_pin_hash", "manager_user_id" each when given.
  QCoro::Task<CashReceiptsResult<CashReceipt>> update(QString receiptId, CashReceiptInput input, IntentKey key,
                                                      std::optional<QString> managerPinHash = std::nullopt,
                                                      std::optional<QString> managerUserId = std::nullopt);
  // DELETE "/api/cash-receipts/<id>" with "manager_pin_hash" and "manager_user_id", null when not given.
  QCoro::Task<CashReceiptsResult<bool>> deleteReceipt(QString receiptId, IntentKey key,
                                                      std::optional<QString> managerPinHash = std::nullopt,
                                                      std::optional<QString> managerUserId = std::nullopt);
  // GET "/api/cash-receipts/purposes".
  QCoro::Task<CashReceiptsResult<CashReceiptPurposes>> purposes();

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without an API client.
extern const Provider<std::shared_ptr<CashReceiptsClient>> cashReceiptsClientProvider;

}  // namespace tavro
