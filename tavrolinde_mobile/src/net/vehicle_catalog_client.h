// The vehicle catalogue (makes, models and trims) as the intake wizard searches it while a dealer identifies
// a vehicle, and the proposal of a missing entry as a candidate.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/vehicle_catalog_hit.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

// The candidate was accepted; the server's id and status are not needed.
struct VehicleCatalogCandidateResult {
  bool operator==(const VehicleCatalogCandidateResult &) const = default;
};

enum class VehicleCatalogErrorKind { validation, transient, unauthorized, unknown };

class VehicleCatalogError {
 public:
  VehicleCatalogError(VehicleCatalogErrorKind kind, QString message, std::optional<QString> code = std::nullopt)
      : kind_(kind), message_(std::move(message)), code_(std::move(code)) {}

  // Refusals keep their code; server errors, time-outs, network failures and cancels are transient.
  static VehicleCatalogError fromApiError(const AuthApiError &error);

  VehicleCatalogErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // The refusal's code (validation only).
  const std::optional<QString> &code() const { return code_; }
  // "VehicleCatalogValidationError", "VehicleCatalogTransientError", "VehicleCatalogUnauthorizedError",
  // "VehicleCatalogUnknownError".
  QString typeName() const;
  bool operator==(const VehicleCatalogError &) const = default;

 private:
  VehicleCatalogErrorKind kind_;
  QString message_;
  std::optional<QString> code_;
};

class VehicleCatalogClient {
 public:
  static constexpr int kSearchLimit = 20;

  explicit VehicleCatalogClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/vehicles/catalog/search" with "q" (trimmed), "limit" 20 and "vehicle_class" when non-empty, one
  // attempt only (the next keystroke asks again). Under 2 characters: nothing sent, an empty list. The hits
  // come from "results", or "items" when "results" is absent or null.
  QCoro::Task<Result<QList<VehicleCatalogHit>, VehicleCatalogError>> search(QString query, QString vehicleClass);
  // POST "/api/vehicles/catalog/candidates" with "kind", "make_name", then "model_name", "vehicle_class" and
  // "trim_name" when non-empty.
  QCoro::Task<Result<VehicleCatalogCandidateResult, VehicleCatalogError>> submitCandidate(
      QString kind, QString makeName, QString modelName = {}, QString trimName = {}, QString vehicleClass = {});

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without the active workspace's API client; rebuilt with it.
extern const Provider<std::shared_ptr<VehicleCatalogClient>> vehicleCatalogClientProvider;

}  // namespace tavro
