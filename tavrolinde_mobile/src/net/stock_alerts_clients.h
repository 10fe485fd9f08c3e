// The server's stock alerts: catalogue alerts (recalls, MRP corrections and publications of products the
// shop stocks), paged, and the pending expiry alerts of its batches, which staff can dismiss one by one.
//
// Both clients exist only while a workspace has an API client. Neither throws: every failure, a field of an
// unexpected JSON kind included, comes back as an Err of the client's own family.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

// --- Lenient readers of the alert answers -------------------------------------------------------------------

// A number cut to an integer or a text of an integer; none for anything else.
std::optional<qint64> alertIntegerOrNone(const Json *value);
// The same, with 0 for anything else.
qint64 alertEpochOrZero(const Json *value);
// True for true, the number 1 and the texts "1" and "true"; false for everything else.
bool alertFlag(const Json *value);

// --- Catalogue alerts ---------------------------------------------------------------------------------------

enum class CatalogAlertKind { recall, mrpCorrected, publish, unknown };

struct CatalogAlert {
  QString id;
  CatalogAlertKind kind = CatalogAlertKind::unknown;
  QString rawKind;
  qint64 receivedAt = 0;  // seconds since 1970 (UTC)
  std::optional<QString> productId;
  std::optional<QString> productName;
  std::optional<qint64> oldMrpMinor;
  std::optional<qint64> newMrpMinor;
  bool oldSellingClamped = false;
  std::optional<QString> catalogProductId;
  std::optional<QString> batchNo;
  std::optional<QString> reason;
  std::optional<QString> dgdaCircularNo;

  QDateTime receivedAtDateTime() const;
  // None when "id" or "kind" is missing; throws WireFieldTypeError for a text field of another kind.
  static std::optional<CatalogAlert> fromJson(const Json &object);
  bool operator==(const CatalogAlert &) const = default;
};

struct CatalogAlertsPage {
  QList<CatalogAlert> items;
  qint64 page = 1;
  qint64 total = 0;
  bool operator==(const CatalogAlertsPage &) const = default;
};

enum class CatalogAlertsErrorKind { unauthorized, request };

class CatalogAlertsError {
 public:
  CatalogAlertsError(CatalogAlertsErrorKind kind, QString message) : kind_(kind), message_(std::move(message)) {}
  CatalogAlertsErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // "CatalogAlertsUnauthorizedError" or "CatalogAlertsRequestError".
  QString typeName() const;
  bool operator==(const CatalogAlertsError &) const = default;

 private:
  CatalogAlertsErrorKind kind_;
  QString message_;
};

class CatalogAlertsClient {
 public:
  static constexpr int kPageSize = 30;
  explicit CatalogAlertsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // `kinds`: one wire kind ("recall", "mrp_corrected"); none or empty for every kind.
  QCoro::Task<Result<CatalogAlertsPage, CatalogAlertsError>> fetchAlerts(std::optional<QString> kinds, int page);

 private:
  std::shared_ptr<ApiClient> api_;
};

extern const Provider<std::shared_ptr<CatalogAlertsClient>> catalogAlertsClientProvider;

// --- Expiry alerts ------------------------------------------------------------------------------------------

struct ExpiryAlertRow {
  QString id;
  qint64 expiryDate = 0;  // seconds since 1970 (UTC)
  QString name;
  QString nameBn;
  QString genericName;
  QString batchNo;
  qint64 stockQty = 0;
  // "kg", "g", "L" or "ml" for a product sold by weight or volume, whose stock is thousandths of the
  // kilogram or litre ("sold_by", "weight_uom" of the alert's product); none for one counted in whole units.
  std::optional<QString> weighedUnit;

  // Whole days from `nowMicros` to the expiry, cut toward zero; negative once it has passed.
  qint64 daysLeft(qint64 nowMicros) const;
  qint64 daysLeft(const Clock &clock) const { return daysLeft(clock.nowMicros()); }
  // Throws WireFieldTypeError for a field of another kind.
  static ExpiryAlertRow fromJson(const Json &object);
  bool operator==(const ExpiryAlertRow &) const = default;
};

struct ExpiryAlertsPage {
  QList<ExpiryAlertRow> items;
  bool operator==(const ExpiryAlertsPage &) const = default;
};

enum class ExpiryAlertsErrorKind { validation, server, unauthorized, network, missingWorkspace };

class ExpiryAlertsError {
 public:
  ExpiryAlertsError(ExpiryAlertsErrorKind kind, QString message, std::optional<QString> code = std::nullopt)
      : kind_(kind), message_(std::move(message)), code_(std::move(code)) {}
  ExpiryAlertsErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // Validation errors: the server's code.
  const std::optional<QString> &code() const { return code_; }
  // "ExpiryAlertsValidationError", "ExpiryAlertsServerError", "ExpiryAlertsUnauthorizedError",
  // "ExpiryAlertsNetworkError", "ExpiryAlertsMissingWorkspaceError".
  QString typeName() const;
  bool operator==(const ExpiryAlertsError &) const = default;

 private:
  ExpiryAlertsErrorKind kind_;
  QString message_;
  std::optional<QString> code_;
};

template <class T>
using ExpiryAlertsResult = Result<T, ExpiryAlertsError>;

class ExpiryAlertsClient {
 public:
  explicit ExpiryAlertsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // The first 50 pending alerts.
  QCoro::Task<ExpiryAlertsResult<ExpiryAlertsPage>> fetchAlerts();
  // Dismisses one alert; sent once, its answer read here.
  QCoro::Task<ExpiryAlertsResult<ExpiryAlertRow>> updateStatus(QString alertId);

 private:
  std::shared_ptr<ApiClient> api_;
};

extern const Provider<std::shared_ptr<ExpiryAlertsClient>> expiryAlertsClientProvider;

}  // namespace tavro
