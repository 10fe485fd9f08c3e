// The server client of warranty and repair claims: the claims list (first 50 of a status, or of all), the
// count per status, one claim with its timeline, a lookup of a sold device by serial number or IMEI, opening
// a claim, moving a claim to another status, and correcting a claim's intake identifiers.
//
// Reads and the opening go through the API client's JSON operations (envelope, retry). The two writes that
// change a claim go out once as a raw PATCH: no retry, and our own reading of the answer, so a refusal sent
// with any status (or with 200 and "ok": false) reaches the caller with the server's code and message.
//
// Every claim id becomes one percent-encoded path segment; an id that cannot stand as one ("", ".", "..")
// is refused unsent as a validation error. Answers are read leniently (absent and null take the defaults),
// but a listed key holding a value of another JSON type makes the answer unreadable: an unknown error.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/pending_intents.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

// "Repaired" for "repair", "Part replaced", "Equivalent swap", "Refunded", "Rejected" (or the Bengali
// label); any other key unchanged.
QString warrantyResolutionLabel(const QString &key, bool bengali);

// The claim statuses in the order the claims list offers them.
const QStringList &warrantyClaimStatuses();
// "delivered", "rejected" and "refunded".
bool isClosedWarrantyStatus(const QString &status);
const QStringList &warrantyIntakeChannels();
const QStringList &warrantyWarrantors();

struct WarrantyClaimDto {
  QString id;
  QString claimNo;
  QString status = QStringLiteral("requested");
  std::optional<QString> resolutionType;
  std::optional<QString> customerName;
  std::optional<QString> serialNo;
  std::optional<QString> imei;
  QString warrantor = QStringLiteral("manufacturer");
  QString intakeChannel = QStringLiteral("walk_in");
  std::optional<QString> problemDescription;
  std::optional<qint64> estimateMinor;
  std::optional<qint64> refundMinor;
  std::optional<QDateTime> estReadyFrom;
  std::optional<QDateTime> estReadyTo;
  std::optional<QDateTime> openedAt;
  std::optional<QDateTime> closedAt;

  // Throws WireFieldTypeError for a listed key of another JSON type.
  static WarrantyClaimDto fromJson(const Json &object);
  bool isClosed() const { return isClosedWarrantyStatus(status); }
  bool operator==(const WarrantyClaimDto &) const = default;
};

struct WarrantySummaryDto {
  QMap<QString, qint64> counts;
  qint64 total = 0;
  static WarrantySummaryDto fromJson(const Json &object);
  qint64 countFor(const QString &status) const { return counts.value(status, 0); }
  bool operator==(const WarrantySummaryDto &) const = default;
};

struct WarrantyEventDto {
  QString id;
  std::optional<QString> fromStatus;
  QString toStatus;
  std::optional<QString> note;
  std::optional<QString> actorRole;
  std::optional<QDateTime> at;
  static WarrantyEventDto fromJson(const Json &object);
  bool operator==(const WarrantyEventDto &) const = default;
};

struct WarrantyClaimDetailDto {
  WarrantyClaimDto claim;
  QList<WarrantyEventDto> events;
  std::optional<QString> customerPhone;
  std::optional<QString> saleNo;
  std::optional<QDateTime> soldAt;
  std::optional<QString> diagnosis;
  std::optional<QString> voidReason;
  std::optional<bool> boxPresent;
  std::optional<bool> requiresBox;
  std::optional<QString> productUnitId;
  std::optional<QString> saleId;
  static WarrantyClaimDetailDto fromJson(const Json &data);
  bool operator==(const WarrantyClaimDetailDto &) const = default;
};

struct WarrantyLookupSale {
  std::optional<QString> saleId;
  std::optional<QString> saleItemId;
  std::optional<QString> saleNo;
  std::optional<QDateTime> soldAt;
  std::optional<QString> branchId;
  bool operator==(const WarrantyLookupSale &) const = default;
};

struct WarrantyLookupCustomer {
  std::optional<QString> id;
  std::optional<QString> name;
  std::optional<QString> phone;
  bool operator==(const WarrantyLookupCustomer &) const = default;
};

struct WarrantyLookupProduct {
  std::optional<QString> id;
  std::optional<QString> name;
  std::optional<QString> nameBn;
  bool operator==(const WarrantyLookupProduct &) const = default;
};

struct WarrantyLookupProductUnit {
  std::optional<QString> id;
  bool operator==(const WarrantyLookupProductUnit &) const = default;
};

struct WarrantyLookupOpenClaim {
  std::optional<QString> id;
  std::optional<QString> claimNo;
  std::optional<QString> status;
  bool operator==(const WarrantyLookupOpenClaim &) const = default;
};

struct WarrantyLookupDto {
  bool found = false;  // only JSON true
  std::optional<WarrantyLookupSale> sale;
  std::optional<WarrantyLookupCustomer> customer;
  std::optional<WarrantyLookupProduct> product;
  std::optional<WarrantyLookupProductUnit> productUnit;
  std::optional<WarrantyLookupOpenClaim> openClaim;
  static WarrantyLookupDto fromJson(const Json &data);
  bool operator==(const WarrantyLookupDto &) const = default;
};

struct WarrantyCreateResultDto {
  QString id;
  bool operator==(const WarrantyCreateResultDto &) const = default;
};

struct WarrantyCreateInput {
  bool boxPresent = false;
  std::optional<QString> customerId;
  std::optional<QString> imei;
  QString intakeChannel = QStringLiteral("walk_in");
  QString problemDescription;
  std::optional<QString> productUnitId;
  bool requiresBox = false;
  std::optional<QString> saleId;
  std::optional<QString> saleItemId;
  std::optional<QString> serialNo;
  std::optional<QString> serviceBranchId;
  QString warrantor = QStringLiteral("manufacturer");
};

struct WarrantyTransitionInput {
  QString toStatus;
  std::optional<QString> note;
  std::optional<QString> voidReason;
  std::optional<qint64> estimateMinor;
  std::optional<qint64> refundMinor;
  std::optional<QString> refundMethod;
  std::optional<qint64> estReadyFromMs;
  std::optional<qint64> estReadyToMs;
  std::optional<QString> managerPinHash;
  std::optional<QString> managerUserId;
};

struct WarrantyCorrectInput {
  QString reason;
  QString managerPinHash;
  QString managerUserId;
  // Absent: unchanged; a given empty text clears the value.
  std::optional<QString> imei;
  std::optional<QString> serialNo;
  std::optional<QString> problemDescription;
};

// The request bodies, keys in the order the server documents.
Json warrantyCreateBody(const WarrantyCreateInput &input);
Json warrantyTransitionBody(const WarrantyTransitionInput &input);
Json warrantyCorrectBody(const WarrantyCorrectInput &input);

enum class WarrantyErrorKind { validation, notFound, unauthorized, transient, unknown };

class WarrantyError {
 public:
  WarrantyError(WarrantyErrorKind kind, QString message, QString code = QString())
      : kind_(kind), message_(std::move(message)), code_(std::move(code)) {}
  // Refusals by code ("not_found" is not found), the session's failures, outages and transport failures.
  static WarrantyError fromApiError(const AuthApiError &error);

  WarrantyErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // The server's machine code; validation errors only.
  const QString &code() const { return code_; }
  // "WarrantyValidationError", "WarrantyNotFoundError", ...
  QString typeName() const;
  bool operator==(const WarrantyError &) const = default;

 private:
  WarrantyErrorKind kind_;
  QString message_;
  QString code_;
};

// The raw answer of a PATCH as the client reads it: a body object with "ok" false is a refusal whatever the
// status; any other 2xx answer is done; another status maps by its body when that is a JSON object, else by
// the status (401 "Unauthorized", 404 "Not found", below 500 "http_error", else an outage); a transport
// failure is an outage. Exposed for tests of the mapping table.
Result<void, WarrantyError> readWarrantyWriteAnswer(const HttpResult &result);

class WarrantyClient {
 public:
  static constexpr int kListLimit = 50;
  explicit WarrantyClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/warranty" with "page" 1, "limit" 50 and "status" when given and not empty.
  QCoro::Task<Result<QList<WarrantyClaimDto>, WarrantyError>> list(std::optional<QString> status = std::nullopt);
  QCoro::Task<Result<WarrantySummaryDto, WarrantyError>> summary();
  QCoro::Task<Result<WarrantyClaimDetailDto, WarrantyError>> detail(QString claimId);
  // "serial" and "imei" each only when given and not empty.
  QCoro::Task<Result<WarrantyLookupDto, WarrantyError>> lookup(std::optional<QString> imei, std::optional<QString> serial);
  // A claim sent again as it was after its answer was lost goes under the first key, so the server opens
  // it once; a changed claim, or one sent after an answer, is another.
  QCoro::Task<Result<WarrantyCreateResultDto, WarrantyError>> create(WarrantyCreateInput input);
  QCoro::Task<Result<void, WarrantyError>> transition(QString claimId, WarrantyTransitionInput input);
  QCoro::Task<Result<void, WarrantyError>> correct(QString claimId, WarrantyCorrectInput input);

 private:
  QCoro::Task<Result<Json, WarrantyError>> get(QString path, ApiQuery query = {});
  QCoro::Task<Result<void, WarrantyError>> patch(QString path, Json body);
  std::shared_ptr<ApiClient> api_;
  PendingIntents createIntents_;
};

// The client of the active workspace; none without an API client.
extern const Provider<std::shared_ptr<WarrantyClient>> warrantyClientProvider;

}  // namespace tavro
