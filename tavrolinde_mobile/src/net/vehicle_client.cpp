#include "tavrolinde_mobile/src/net/vehicle_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/media_client.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/well_formed_utf16.h"

namespace tavro {

namespace vehicle_client_detail {

[[noreturn]] void throwMalformed(std::string_view key, const char *expected) {
  throw VehicleDecodeError("vehicle record: \"" + std::string(key) + "\" is not " + expected);
}

// Made well-formed: the mirror stores what it reads.
std::optional<QString> text(const Json &object, std::string_view key) {
  const JsonField<QString> field = readNullableString(object, key);
  if (field.isWrongType()) throwMalformed(key, "text");
  return wellFormedUtf16OrNull(field.asOptional());
}

QString textOr(const Json &object, std::string_view key, const QString &fallback) {
  return text(object, key).value_or(fallback);
}

std::optional<qint64> wholeNumber(const Json &object, std::string_view key) {
  const JsonField<qint64> field = readNullableWholeNumber(object, key);
  if (field.isWrongType()) throwMalformed(key, "a number");
  return field.asOptional();
}

bool flagOr(const Json &object, std::string_view key, bool fallback) {
  const JsonField<bool> field = readNullableBool(object, key);
  if (field.isWrongType()) throwMalformed(key, "a boolean");
  return field.asOptional().value_or(fallback);
}

// Never malformed: a date-time that does not read is simply absent.
std::optional<QDateTime> dateTime(const Json &object, std::string_view key) {
  const std::optional<QString> value = readString(object, key);
  if (!value || value->isEmpty()) return std::nullopt;
  std::optional<QDateTime> parsed = parseDateTimeText(*value);
  if (!parsed) return std::nullopt;
  return parsed->toLocalTime();
}

VehiclePresentValue presentValue(const Json &object, std::string_view key) {
  VehiclePresentValue result;
  result.present = findField(object, key) != nullptr;
  result.value = wholeNumber(object, key);
  return result;
}

template <class T>
QList<T> listOf(const Json &object, std::string_view key) {
  QList<T> items;
  const Json *list = asArray(object, key);
  if (!list) return items;
  for (const Json &element : *list) {
    if (element.is_object()) items.append(T::fromJson(element));
  }
  return items;
}

}  // namespace vehicle_client_detail

using namespace vehicle_client_detail;

VehicleUnitDto VehicleUnitDto::fromJson(const Json &object) {
  VehicleUnitDto unit;
  unit.id = textOr(object, "id", {});
  unit.productId = text(object, "product_id");
  unit.branchId = text(object, "branch_id");
  unit.vehicleClass = textOr(object, "vehicle_class", unit.vehicleClass);
  unit.vinChassis = text(object, "vin_chassis");
  unit.engineNo = text(object, "engine_no");
  unit.regStatus = textOr(object, "reg_status", unit.regStatus);
  unit.registrationNo = text(object, "registration_no");
  unit.yearMfg = wholeNumber(object, "year_mfg");
  unit.yearReg = wholeNumber(object, "year_reg");
  unit.mileageKm = wholeNumber(object, "mileage_km").value_or(0);
  unit.color = text(object, "color");
  unit.conditionGrade = textOr(object, "condition_grade", unit.conditionGrade);
  unit.ownershipSerial = wholeNumber(object, "ownership_serial");
  unit.fuelConversion = textOr(object, "fuel_conversion", unit.fuelConversion);
  unit.auctionGrade = text(object, "auction_grade");
  unit.accidentDeclaration = textOr(object, "accident_declaration", unit.accidentDeclaration);
  unit.accidentNote = text(object, "accident_note");
  unit.pricePaisa = wholeNumber(object, "price_paisa").value_or(0);
  unit.negotiable = flagOr(object, "negotiable", true);
  unit.floorPricePaisa = presentValue(object, "floor_price_paisa");
  unit.acquisitionCostPaisa = presentValue(object, "acquisition_cost_paisa");
  unit.status = textOr(object, "status", unit.status);
  unit.listed = flagOr(object, "listed", false);
  unit.emiOverride = textOr(object, "emi_override", unit.emiOverride);
  unit.featuredUntil = dateTime(object, "featured_until");
  unit.acquiredVia = textOr(object, "acquired_via", unit.acquiredVia);
  unit.sellerKycId = text(object, "seller_kyc_id");
  unit.createdAt = dateTime(object, "created_at");
  return unit;
}

VehicleUnitMediaDto VehicleUnitMediaDto::fromJson(const Json &object) {
  VehicleUnitMediaDto media;
  media.id = textOr(object, "id", {});
  media.r2Key = textOr(object, "r2_key", {});
  media.sortOrder = wholeNumber(object, "sort_order").value_or(0);
  media.isCover = flagOr(object, "is_cover", false);
  return media;
}

VehicleUnitDocumentDto VehicleUnitDocumentDto::fromJson(const Json &object) {
  VehicleUnitDocumentDto document;
  document.docType = textOr(object, "doc_type", {});
  document.status = textOr(object, "status", document.status);
  document.expiresOn = dateTime(object, "expires_on");
  document.r2Key = text(object, "r2_key");
  return document;
}

VehicleUnitDetailDto VehicleUnitDetailDto::fromJson(const Json &object) {
  VehicleUnitDetailDto detail;
  const Json *unit = asObject(object, "unit");
  detail.unit = VehicleUnitDto::fromJson(unit ? *unit : Json::object());
  detail.media = listOf<VehicleUnitMediaDto>(object, "media");
  detail.documents = listOf<VehicleUnitDocumentDto>(object, "documents");
  detail.catalogImageUrl = text(object, "catalog_image_url");
  return detail;
}

VehicleBookingDto VehicleBookingDto::fromJson(const Json &object) {
  VehicleBookingDto booking;
  booking.id = textOr(object, "id", {});
  booking.vehicleUnitId = textOr(object, "vehicle_unit_id", {});
  booking.buyerName = textOr(object, "buyer_name", {});
  booking.buyerPhone = textOr(object, "buyer_phone", {});
  booking.mktCustomerId = text(object, "mkt_customer_id");
  booking.agreedPricePaisa = wholeNumber(object, "agreed_price_paisa").value_or(0);
  booking.depositPaisa = wholeNumber(object, "deposit_paisa").value_or(0);
  booking.depositPaymentId = text(object, "deposit_payment_id");
  booking.holdUntil = dateTime(object, "hold_until");
  booking.outcome = textOr(object, "outcome", booking.outcome);
  booking.saleId = text(object, "sale_id");
  booking.createdAt = dateTime(object, "created_at");
  return booking;
}

VehicleLeadDto VehicleLeadDto::fromJson(const Json &object) {
  VehicleLeadDto lead;
  lead.id = textOr(object, "id", {});
  lead.vehicleUnitId = text(object, "vehicle_unit_id");
  lead.leadType = textOr(object, "lead_type", lead.leadType);
  lead.offerPaisa = wholeNumber(object, "offer_paisa");
  lead.message = text(object, "message");
  lead.isBackup = flagOr(object, "is_backup", false);
  lead.mktCustomerId = text(object, "mkt_customer_id");
  lead.name = textOr(object, "name", {});
  lead.phone = textOr(object, "phone", {});
  lead.source = textOr(object, "source", lead.source);
  lead.status = textOr(object, "status", lead.status);
  lead.assignedUserId = text(object, "assigned_user_id");
  (void)flagOr(object, "below_floor", false);
  lead.createdAt = dateTime(object, "created_at");
  return lead;
}

TestDriveBookingDto TestDriveBookingDto::fromJson(const Json &object) {
  TestDriveBookingDto drive;
  drive.id = textOr(object, "id", {});
  drive.vehicleLeadId = textOr(object, "vehicle_lead_id", {});
  drive.vehicleUnitId = textOr(object, "vehicle_unit_id", {});
  drive.scheduledAt = dateTime(object, "scheduled_at");
  drive.status = textOr(object, "status", drive.status);
  drive.note = text(object, "note");
  drive.createdAt = dateTime(object, "created_at");
  return drive;
}

VehicleClient::VehicleClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

QCoro::Task<std::optional<Json>> VehicleClient::upload(QByteArray bytes, QString contentType, QString fileName,
                                                       QString unitId, QString kind, std::optional<QString> docType) {
  MultipartUpload request;
  // Before the path: a type no server would take fails the caller even for an id that cannot be sent.
  request.form.addFile(QStringLiteral("file"), fileName, contentType, bytes);
  request.form.addField(QStringLiteral("kind"), kind);
  if (docType) request.form.addField(QStringLiteral("doc_type"), *docType);
  const WorkerPath path = WorkerPaths::vehicleMediaUpload(unitId);
  if (path.isErr()) co_return std::nullopt;
  request.path = path.value();
  request.sendTimeout = kUploadTimeout;
  request.receiveTimeout = kUploadTimeout;
  std::optional<Json> answer = co_await sendMultipart(*api_, std::move(request));
  if (!answer || readBool(*answer, "ok") == false) co_return std::nullopt;
  if (const Json *data = asObject(*answer, "data")) co_return Json(*data);
  co_return answer;
}

QCoro::Task<std::optional<VehicleMediaUploadResultDto>> VehicleClient::uploadPhoto(QByteArray bytes,
                                                                                   QString contentType,
                                                                                   QString fileName,
                                                                                   QString unitId) {
  const std::optional<Json> result = co_await upload(std::move(bytes), std::move(contentType), std::move(fileName),
                                                     std::move(unitId), QStringLiteral("photo"), std::nullopt);
  if (!result) co_return std::nullopt;
  const std::optional<QString> id = readString(*result, "id");
  const std::optional<QString> key = readString(*result, "key");
  if (!id || id->isEmpty() || !key || key->isEmpty()) co_return std::nullopt;
  co_return VehicleMediaUploadResultDto{*id, *key};
}

QCoro::Task<std::optional<QString>> VehicleClient::uploadDocumentScan(QByteArray bytes, QString contentType,
                                                                      QString docType, QString fileName,
                                                                      QString unitId) {
  const std::optional<Json> result = co_await upload(std::move(bytes), std::move(contentType), std::move(fileName),
                                                     std::move(unitId), QStringLiteral("document"), docType);
  if (!result) co_return std::nullopt;
  std::optional<QString> key = readString(*result, "key");
  if (!key || key->isEmpty()) co_return std::nullopt;
  co_return key;
}

const Provider<std::shared_ptr<VehicleClient>> vehicleClientProvider{
    QStringLiteral("vehicleClientProvider"), [](Ref &ref) -> std::shared_ptr<VehicleClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<VehicleClient>(std::move(api));
    }};

}  // namespace tavro
