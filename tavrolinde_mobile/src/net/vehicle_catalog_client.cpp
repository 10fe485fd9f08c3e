/*
 * Searches the vehicle catalogue through the API client and posts candidate entries to it. A
 * search trims its text, answers a short one without a request, and otherwise turns the answer's
 * array into hits, leaving out elements that cannot be read. Both calls hold the one shared API
 * client and turn a failed answer into a catalogue error chosen by the failure's kind. The
 * provider at the end builds the client from the current API client and yields null without one.
 */
#include "tavrolinde_mobile/src/net/vehicle_catalog_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QStringList>

namespace tavro {

namespace vehicle_catalog_detail {

std::optional<QString> nonEmptyText(const Json &object, std::string_view key) {
  std::optional<QString> value = readString(object, key);
  if (!value || value->isEmpty()) return std::nullopt;
  return value;
}

// The fallback to "items" depends on absence or null, not on type: with {"results": {}, "items":
// [...]} the list is empty, because "results" is there but is no array. An element that is no
// object or lacks a required field is skipped, so one bad entry does not cost the others, and the
// server's order is kept.
QList<VehicleCatalogHit> hitsOf(const Json &data) {
  QList<VehicleCatalogHit> hits;
  const Json *list = findField(data, "results");
  if (!list || list->is_null()) list = findField(data, "items");
  if (!list || !list->is_array()) return hits;
  for (const Json &element : *list) {
    if (!element.is_object()) continue;
    if (std::optional<VehicleCatalogHit> hit = VehicleCatalogHit::fromJson(element)) hits.append(std::move(*hit));
  }
  return hits;
}

}  // namespace vehicle_catalog_detail

using namespace vehicle_catalog_detail;

// Names that are none or empty are skipped, so no stray space appears. A trim "G" under "Toyota"
// and "Axio" gives "Toyota Axio G"; without the model name it gives "Toyota G".
QString VehicleCatalogHit::label() const {
  QStringList parts;
  if (level != QLatin1String("make") && makeName && !makeName->isEmpty()) parts.append(*makeName);
  if (level == QLatin1String("trim") && modelName && !modelName->isEmpty()) parts.append(*modelName);
  parts.append(name);
  return parts.join(QLatin1Char(' '));
}

// An empty id rejects the entry, while an empty level or name passes, since those two are tested
// for presence alone. The remaining fields are optional and never reject it.
std::optional<VehicleCatalogHit> VehicleCatalogHit::fromJson(const Json &object) {
  const std::optional<QString> id = nonEmptyText(object, "id");
  const std::optional<QString> level = readString(object, "level");
  const std::optional<QString> name = readString(object, "name");
  if (!id || !level || !name) return std::nullopt;
  VehicleCatalogHit hit;
  hit.id = *id;
  hit.level = *level;
  hit.name = *name;
  hit.makeName = readString(object, "make_name");
  hit.modelName = readString(object, "model_name");
  hit.imageR2Key = readString(object, "image_r2_key");
  hit.imageUrl = readString(object, "image_url");
  return hit;
}

// A validation error made here has a code even when the API gave none: it is then an empty text,
// not nullopt. The return after the switch catches a kind value that no case names.
VehicleCatalogError VehicleCatalogError::fromApiError(const AuthApiError &error) {
  switch (error.kind()) {
    case AuthApiErrorKind::validation:
      return VehicleCatalogError(VehicleCatalogErrorKind::validation, error.message(),
                                 error.code().value_or(QString()));
    case AuthApiErrorKind::server:
    case AuthApiErrorKind::timeout:
    case AuthApiErrorKind::network:
    case AuthApiErrorKind::cancelled: return VehicleCatalogError(VehicleCatalogErrorKind::transient, error.message());
    case AuthApiErrorKind::unauthorized:
      return VehicleCatalogError(VehicleCatalogErrorKind::unauthorized, error.message());
  }
  return VehicleCatalogError(VehicleCatalogErrorKind::unknown, error.message());
}

QString VehicleCatalogError::typeName() const {
  switch (kind_) {
    case VehicleCatalogErrorKind::validation: return QStringLiteral("VehicleCatalogValidationError");
    case VehicleCatalogErrorKind::transient: return QStringLiteral("VehicleCatalogTransientError");
    case VehicleCatalogErrorKind::unauthorized: return QStringLiteral("VehicleCatalogUnauthorizedError");
    case VehicleCatalogErrorKind::unknown: break;
  }
  return QStringLiteral("VehicleCatalogUnknownError");
}

// A short query is a success without hits, not an error: " a " trims to one character and returns
// before api_ is used. The texts are taken by value so that they live in the coroutine's frame
// while it is suspended.
QCoro::Task<Result<QList<VehicleCatalogHit>, VehicleCatalogError>> VehicleCatalogClient::search(QString query,
                                                                                                QString vehicleClass) {
  const QString trimmed = trimText(query);
  // Characters, not UTF-16 units: one emoji is not a two-letter query.
  if (trimmed.toUcs4().size() < 2) co_return Ok(QList<VehicleCatalogHit>());
  ApiCallOptions options;
  options.query = {{QStringLiteral("q"), trimmed}, {QStringLiteral("limit"), QString::number(kSearchLimit)}};
  if (!vehicleClass.isEmpty()) options.query.append({QStringLiteral("vehicle_class"), vehicleClass});
  options.retry = false;
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/vehicles/catalog/search"), std::move(options));
  if (answer.isErr()) co_return Err(VehicleCatalogError::fromApiError(answer.error()));
  co_return Ok(hitsOf(answer.value()));
}

// Success alone decides the result; the answer's body is not read.
QCoro::Task<Result<VehicleCatalogCandidateResult, VehicleCatalogError>> VehicleCatalogClient::submitCandidate(
    QString kind, QString makeName, QString modelName, QString trimName, QString vehicleClass) {
  Json body = Json::object();
  body["kind"] = jsonText(kind);
  body["make_name"] = jsonText(makeName);
  if (!modelName.isEmpty()) body["model_name"] = jsonText(modelName);
  if (!vehicleClass.isEmpty()) body["vehicle_class"] = jsonText(vehicleClass);
  if (!trimName.isEmpty()) body["trim_name"] = jsonText(trimName);
  const ApiResult answer = co_await api_->postJson(QStringLiteral("/api/vehicles/catalog/candidates"), std::move(body));
  if (answer.isErr()) co_return Err(VehicleCatalogError::fromApiError(answer.error()));
  co_return Ok(VehicleCatalogCandidateResult{});
}

// The null check comes first because both calls dereference api_, so a client must not be built
// around a null one.
const Provider<std::shared_ptr<VehicleCatalogClient>> vehicleCatalogClientProvider{
    QStringLiteral("vehicleCatalogClientProvider"), [](Ref &ref) -> std::shared_ptr<VehicleCatalogClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<VehicleCatalogClient>(std::move(api));
    }};

}  // namespace tavro
