/*
 * Reads vehicle units, bookings, leads, test drives and verification state from the API, sends
 * sales and verification requests, and uploads, changes and fetches media. The JSON calls check
 * the path where it holds an id, await the API client, and pass the answer through
 * readVehicleAnswer with a reader built from the small field helpers at the top. Those helpers set
 * the decoding rule: an absent or null field takes a default, a field of the wrong type throws,
 * and a date that does not read is none. Media calls follow another rule and report a failure as
 * none or false, without a reason. The calls share no state but the API client.
 */
#include "tavrolinde_mobile/src/net/vehicle_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/media_client.h"
#include "tavrolinde_mobile/src/net/raw_answer.h"
#include "tavrolinde_mobile/src/net/vehicle_json_read.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/well_formed_utf16.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include <exception>

namespace tavro {

namespace vehicle_json {

// Ends the decoding of the whole record: the helpers below call it for a value of the wrong type,
// so a half-read record is never returned. The message names the key and the expected type but
// leaves out the value.
[[noreturn]] void throwMalformed(std::string_view key, const char *expected) {
  throw VehicleDecodeError("vehicle record: \"" + std::string(key) + "\" is not " + expected);
}

// Made well-formed: the mirror stores what it reads.
std::optional<QString> text(const Json &object, std::string_view key) {
  const JsonField<QString> field = readNullableString(object, key);
  if (field.isWrongType()) throwMalformed(key, "text");
  return wellFormedUtf16OrNull(field.asOptional());
}

// The fallback replaces an absent or null field; a number or an object under the key still throws
// from text().
QString textOr(const Json &object, std::string_view key, const QString &fallback) {
  return text(object, key).value_or(fallback);
}

// None means absent or null, which lets a caller tell "not given" from 0. Callers that do not need
// the difference add value_or(0) themselves.
std::optional<qint64> wholeNumber(const Json &object, std::string_view key) {
  const JsonField<qint64> field = readNullableWholeNumber(object, key);
  if (field.isWrongType()) throwMalformed(key, "a number");
  return field.asOptional();
}

// The fallback covers absent and null alike, so a null "negotiable" reads as true in a unit, where
// the fallback is true.
bool flagOr(const Json &object, std::string_view key, bool fallback) {
  const JsonField<bool> field = readNullableBool(object, key);
  if (field.isWrongType()) throwMalformed(key, "a boolean");
  return field.asOptional().value_or(fallback);
}

// Never malformed: a date-time that does not read is simply absent.
std::optional<QDateTime> dateTime(const Json &object, std::string_view key) {
  // Reads with readString rather than text(), which is what keeps a value of the wrong type from
  // throwing here. The result is in the device's time zone: 20:00 UTC becomes 02:00 of the next
  // day on a device six hours ahead, so the calendar date can differ from the one sent.
  const std::optional<QString> value = readString(object, key);
  if (!value || value->isEmpty()) return std::nullopt;
  std::optional<QDateTime> parsed = parseDateTimeText(*value);
  if (!parsed) return std::nullopt;
  return parsed->toLocalTime();
}

}  // namespace vehicle_json

namespace vehicle_client_detail {

using namespace vehicle_json;

// Keeps apart two cases that wholeNumber() alone would merge: {"floor_price_paisa": null} gives
// present true with no value, while an object without the key gives present false. A value of the
// wrong type throws here too.
VehiclePresentValue presentValue(const Json &object, std::string_view key) {
  VehiclePresentValue result;
  result.present = findField(object, key) != nullptr;
  result.value = wholeNumber(object, key);
  return result;
}

// Reads the page shape that the list calls have in common. Each of them passes an instance of this
// template as the reader, so a new list needs no more than an item type that listOf can read. A
// next_cursor that is absent or null leaves nextCursor none.
template <class T>
VehiclePage<T> vehiclePageOf(const Json &data) {
  VehiclePage<T> page;
  page.items = listOf<T>(data, "items");
  page.nextCursor = text(data, "next_cursor");
  return page;
}

// Starts a list query with its page size; the callers append their filters and cursor to it.
ApiQuery vehiclePageQuery(int limit) { return ApiQuery{{QStringLiteral("limit"), QString::number(limit)}}; }

// The stored object's key of an upload's result object: a non-empty text, else none.
std::optional<QString> vehicleStoredKey(const std::optional<Json> &result) {
  if (!result) return std::nullopt;
  std::optional<QString> key = readString(*result, "key");
  if (!key || key->isEmpty()) return std::nullopt;
  return key;
}

// A patch or delete took effect: a JSON object answer that is not "ok": false.
bool vehicleMediaAcknowledged(const std::optional<HttpResponse> &answer) {
  // No answer means that sendMedia already failed, be it by path, transport or status.
  if (!answer) return false;
  const std::optional<Json> body = jsonObjectBody(*answer);
  // Compares an optional with false, so a missing "ok" counts as success: {} gives true and {"ok":
  // false} gives false. Writing this as a plain truth test would turn an answer without "ok" into
  // a failure.
  return body && readBool(*body, "ok") != false;
}

}  // namespace vehicle_client_detail

using namespace vehicle_client_detail;

// Where a member of the fresh unit is passed as the fallback, the struct's own initial value is
// the default, so changing that initial value also changes what an absent field decodes to. One
// field of the wrong type throws and loses the whole unit, apart from the two date-times.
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
  // An absent mileage becomes 0 and cannot be told from a real 0, unlike the years above, which
  // stay none. The price below is treated the same way.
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
  // These two keep whether the key was sent at all, so code that uses the unit can tell a withheld
  // amount from one that is null.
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

// Absent ids and keys become empty texts, so an entry without them is still returned and a user of
// it has to expect an empty r2Key.
VehicleUnitMediaDto VehicleUnitMediaDto::fromJson(const Json &object) {
  VehicleUnitMediaDto media;
  media.id = textOr(object, "id", {});
  media.r2Key = textOr(object, "r2_key", {});
  media.sortOrder = wholeNumber(object, "sort_order").value_or(0);
  media.isCover = flagOr(object, "is_cover", false);
  return media;
}

// An unreadable "expires_on" looks the same as a document without an expiry date, because both
// give none.
VehicleUnitDocumentDto VehicleUnitDocumentDto::fromJson(const Json &object) {
  VehicleUnitDocumentDto document;
  document.docType = textOr(object, "doc_type", {});
  document.status = textOr(object, "status", document.status);
  document.expiresOn = dateTime(object, "expires_on");
  document.r2Key = text(object, "r2_key");
  return document;
}

// Without a "unit" object the unit is decoded from an empty one, which gives a unit of defaults
// with an empty id instead of an error. The id is therefore the field that shows whether a unit
// came back.
VehicleUnitDetailDto VehicleUnitDetailDto::fromJson(const Json &object) {
  VehicleUnitDetailDto detail;
  const Json *unit = asObject(object, "unit");
  detail.unit = VehicleUnitDto::fromJson(unit ? *unit : Json::object());
  detail.media = listOf<VehicleUnitMediaDto>(object, "media");
  detail.documents = listOf<VehicleUnitDocumentDto>(object, "documents");
  detail.catalogImageUrl = text(object, "catalog_image_url");
  return detail;
}

// Both amounts fall back to 0 when absent, so a deposit of 0 may mean none was sent. The links to
// a payment, a customer and a sale stay none until the server names them.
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

// An absent offer stays none, so it differs from an offer of 0. The "below_floor" flag is read and
// its value dropped; the read still matters, since a flag of the wrong type throws and rejects the
// lead.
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

// A "scheduled_at" that is missing or does not read leaves scheduledAt none, and the booking is
// still returned.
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

// The pointer must not be null, since the calls dereference it; the provider at the end of the
// file keeps to this.
VehicleClient::VehicleClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

// Common path of the three uploads. The path comes in as a result, so callers need not check it: a
// refused one ends here as none, before anything is sent.
QCoro::Task<std::optional<Json>> VehicleClient::upload(QByteArray bytes, QString contentType, QString fileName,
                                                       WorkerPath path, QString kind, std::optional<QString> docType) {
  MultipartUpload request;
  // Before the path: a type no server would take fails the caller even for an id that cannot be sent.
  request.form.addFile(QStringLiteral("file"), fileName, contentType, bytes);
  request.form.addField(QStringLiteral("kind"), kind);
  if (docType) request.form.addField(QStringLiteral("doc_type"), *docType);
  if (path.isErr()) co_return std::nullopt;
  request.path = path.value();
  // Both directions get the upload limit, as the answer may come only after the server has taken
  // in the whole file.
  request.sendTimeout = kUploadTimeout;
  request.receiveTimeout = kUploadTimeout;
  std::optional<Json> answer = co_await sendMultipart(*api_, std::move(request));
  // Here too a missing "ok" is not a failure; an explicit false is.
  if (!answer || readBool(*answer, "ok") == false) co_return std::nullopt;
  // Accepts a wrapped and a bare answer: {"ok": true, "data": {"key": "k1"}} returns {"key":
  // "k1"}, and {"key": "k1"} returns itself. The inner object is copied because data points into
  // answer, which ends with this coroutine.
  if (const Json *data = asObject(*answer, "data")) co_return Json(*data);
  co_return answer;
}

// Needs both the id and the key. An upload that the server took but answered without one of them
// is reported as none, the same as a failed one.
QCoro::Task<std::optional<VehicleMediaUploadResultDto>> VehicleClient::uploadPhoto(QByteArray bytes,
                                                                                   QString contentType,
                                                                                   QString fileName,
                                                                                   QString unitId) {
  const std::optional<Json> result =
      co_await upload(std::move(bytes), std::move(contentType), std::move(fileName),
                      WorkerPaths::vehicleMediaUpload(unitId), QStringLiteral("photo"), std::nullopt);
  if (!result) co_return std::nullopt;
  const std::optional<QString> id = readString(*result, "id");
  const std::optional<QString> key = readString(*result, "key");
  if (!id || id->isEmpty() || !key || key->isEmpty()) co_return std::nullopt;
  co_return VehicleMediaUploadResultDto{*id, *key};
}

// Sends the document type along with the fixed kind "document". Just the stored key is returned,
// so an id in the answer is dropped.
QCoro::Task<std::optional<QString>> VehicleClient::uploadDocumentScan(QByteArray bytes, QString contentType,
                                                                      QString docType, QString fileName,
                                                                      QString unitId) {
  const std::optional<Json> result =
      co_await upload(std::move(bytes), std::move(contentType), std::move(fileName),
                      WorkerPaths::vehicleMediaUpload(unitId), QStringLiteral("document"), docType);
  co_return vehicleStoredKey(result);
}

// Belongs to no unit, so the path is fixed and is wrapped in Ok to fit upload(). The caller
// chooses the kind, and no "doc_type" is sent.
QCoro::Task<std::optional<QString>> VehicleClient::uploadVerificationDoc(QByteArray bytes, QString contentType,
                                                                         QString fileName, QString kind) {
  const std::optional<Json> result =
      co_await upload(std::move(bytes), std::move(contentType), std::move(fileName),
                      WorkerPath(Ok(QStringLiteral("/api/vehicles/verification/upload"))), std::move(kind),
                      std::nullopt);
  co_return vehicleStoredKey(result);
}

// Sends one media request and folds a refused path, a transport failure, a status outside success
// and a thrown exception into none. A returned response therefore always has a success status, and
// the callers look at its body alone.
QCoro::Task<std::optional<HttpResponse>> VehicleClient::sendMedia(WorkerPath path, QByteArray method,
                                                                  std::optional<Json> body) {
  if (path.isErr()) co_return std::nullopt;
  ApiRequest request;
  request.method = std::move(method);
  request.path = path.value();
  // The content type is set together with the body, so a request without one does not claim to
  // carry JSON.
  if (body) {
    request.headers.add("Content-Type", "application/json");
    request.body = dumpJsonBytes(*body);
  }
  // The local copy keeps the API client alive while the request is suspended, even if this object
  // is destroyed meanwhile. Nothing after the await touches a member.
  const std::shared_ptr<ApiClient> api = api_;
  try {
    const HttpResult result = co_await api->send(std::move(request));
    if (result.isErr() || !isSuccessStatus(result.value().status)) co_return std::nullopt;
    co_return result.value();
  } catch (const std::exception &) {
    // A fault of the token store: the media call simply fails, as every other failure does.
  }
  co_return std::nullopt;
}

// A field that is none is left out, so the server can tell "unchanged" from a value: isCover false
// alone sends {"is_cover": false}. With both none, an empty object is still sent.
QCoro::Task<bool> VehicleClient::patchMedia(QString mediaId, std::optional<bool> isCover,
                                            std::optional<qint64> sortOrder) {
  Json body = Json::object();
  if (isCover) body["is_cover"] = *isCover;
  if (sortOrder) body["sort_order"] = *sortOrder;
  const std::optional<HttpResponse> answer =
      co_await sendMedia(WorkerPaths::vehicleMediaPatch(mediaId), QByteArrayLiteral("PATCH"), std::move(body));
  co_return vehicleMediaAcknowledged(answer);
}

// Uses the same path as patchMedia; the method alone tells the two requests apart.
QCoro::Task<bool> VehicleClient::deleteMedia(QString mediaId) {
  const std::optional<HttpResponse> answer =
      co_await sendMedia(WorkerPaths::vehicleMediaPatch(mediaId), QByteArrayLiteral("DELETE"));
  co_return vehicleMediaAcknowledged(answer);
}

// Returns the raw bytes without looking at their type. An empty body counts as a failure, so a
// returned array holds at least one byte.
QCoro::Task<std::optional<QByteArray>> VehicleClient::fetchMediaContent(QString mediaId) {
  const std::optional<HttpResponse> answer =
      co_await sendMedia(WorkerPaths::vehicleMediaContent(mediaId), QByteArrayLiteral("GET"));
  if (!answer || answer->body.isEmpty()) co_return std::nullopt;
  co_return answer->body;
}

// For the next page, pass the nextCursor of the last one with the same filters.
QCoro::Task<Result<VehiclePage<VehicleUnitDto>, VehicleApiError>> VehicleClient::listUnits(
    std::optional<QString> cursor, std::optional<bool> listed, QString status, QString vehicleClass) {
  ApiQuery query = vehiclePageQuery(kPageSize);
  addQueryText(query, "status", status);
  // Three states: none sends no filter, while true and false each send their word. Testing the
  // value instead of the optional would lose the filter for unlisted units.
  if (listed) query.append({QStringLiteral("listed"), *listed ? QStringLiteral("true") : QStringLiteral("false")});
  addQueryText(query, "vehicle_class", vehicleClass);
  addQueryText(query, "cursor", cursor);
  const ApiResult answer =
      co_await api_->getJson(QStringLiteral("/api/vehicles/units"), queryOptions(std::move(query)));
  co_return readVehicleAnswer<VehiclePage<VehicleUnitDto>>(answer, vehiclePageOf<VehicleUnitDto>);
}

// An id that cannot form a path returns an error of the same type as a failed request, and nothing
// is sent.
QCoro::Task<Result<VehicleUnitDetailDto, VehicleApiError>> VehicleClient::unitDetail(QString unitId) {
  const WorkerPath path = WorkerPaths::vehicleUnit(unitId);
  if (path.isErr()) co_return Err(VehicleApiError::fromApiError(path.error()));
  const ApiResult answer = co_await api_->getJson(path.value());
  co_return readVehicleAnswer<VehicleUnitDetailDto>(answer, VehicleUnitDetailDto::fromJson);
}

// Pages like listUnits, with the outcome as its one filter.
QCoro::Task<Result<VehiclePage<VehicleBookingDto>, VehicleApiError>> VehicleClient::listBookings(
    std::optional<QString> cursor, std::optional<QString> outcome) {
  ApiQuery query = vehiclePageQuery(kPageSize);
  addQueryText(query, "outcome", outcome);
  addQueryText(query, "cursor", cursor);
  const ApiResult answer =
      co_await api_->getJson(QStringLiteral("/api/vehicles/bookings"), queryOptions(std::move(query)));
  co_return readVehicleAnswer<VehiclePage<VehicleBookingDto>>(answer, vehiclePageOf<VehicleBookingDto>);
}

// Without an assigned user no such filter is asked for. All the arguments but the cursor should
// stay the same from page to page.
QCoro::Task<Result<VehiclePage<VehicleLeadDto>, VehicleApiError>> VehicleClient::listLeads(
    std::optional<QString> assignedUserId, std::optional<QString> cursor, QString status) {
  ApiQuery query = vehiclePageQuery(kPageSize);
  addQueryText(query, "status", status);
  addQueryText(query, "assigned_user_id", assignedUserId);
  addQueryText(query, "cursor", cursor);
  const ApiResult answer =
      co_await api_->getJson(QStringLiteral("/api/vehicles/leads"), queryOptions(std::move(query)));
  co_return readVehicleAnswer<VehiclePage<VehicleLeadDto>>(answer, vehiclePageOf<VehicleLeadDto>);
}

// Takes no cursor and has a page size of its own, so one call asks for the first page. The page's
// nextCursor is still filled in when the server sends one.
QCoro::Task<Result<VehiclePage<TestDriveBookingDto>, VehicleApiError>> VehicleClient::listTestDrives(
    std::optional<QString> status) {
  ApiQuery query = vehiclePageQuery(kTestDrivePageSize);
  addQueryText(query, "status", status);
  const ApiResult answer =
      co_await api_->getJson(QStringLiteral("/api/vehicles/test-drives"), queryOptions(std::move(query)));
  co_return readVehicleAnswer<VehiclePage<TestDriveBookingDto>>(answer, vehiclePageOf<TestDriveBookingDto>);
}

// An answer without a status reads as "none", here a status text and not an absent value.
QCoro::Task<Result<VehicleVerificationStatusDto, VehicleApiError>> VehicleClient::verificationStatus() {
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/vehicles/verification"));
  co_return readVehicleAnswer<VehicleVerificationStatusDto>(answer, [](const Json &data) {
    return VehicleVerificationStatusDto{textOr(data, "status", QStringLiteral("none")), text(data, "reason")};
  });
}

// Unlike verificationStatus, an answer without a status reads as "pending", since the request has
// just been accepted, and the reason is left none whatever the server sends.
QCoro::Task<Result<VehicleVerificationStatusDto, VehicleApiError>> VehicleClient::submitVerification(
    QString ownerNidKey, QStringList showroomPhotoKeys, QString tradeLicenseKey) {
  Json body = Json::object();
  body["trade_license_r2_key"] = jsonText(tradeLicenseKey);
  body["owner_nid_r2_key"] = jsonText(ownerNidKey);
  // Set to an array before the loop so that an empty list of photos is sent as [] and the key is
  // always there.
  body["showroom_photo_r2_keys"] = Json::array();
  for (const QString &key : showroomPhotoKeys) body["showroom_photo_r2_keys"].push_back(jsonText(key));
  ApiCallOptions sentOnce;
  sentOnce.retry = false;  // sent once: the server may have booked it
  const ApiResult answer = co_await api_->postKept(QStringLiteral("/api/vehicles/verification"),
                                                   std::move(body), sentOnce);
  co_return readVehicleAnswer<VehicleVerificationStatusDto>(answer, [](const Json &data) {
    return VehicleVerificationStatusDto{textOr(data, "status", QStringLiteral("pending")), std::nullopt};
  });
}

// The "sale_id" is read for its type check alone: a wrong type makes the answer malformed, though
// the value is not returned. An absent "sale_no" gives an empty text, so a success does not prove
// that there is a number to show.
QCoro::Task<Result<VehicleSellResultDto, VehicleApiError>> VehicleClient::sellUnit(QString unitId,
                                                                                    VehicleSellRequest sale) {
  const WorkerPath path = WorkerPaths::vehicleUnitSell(unitId);
  if (path.isErr()) co_return Err(VehicleApiError::fromApiError(path.error()));
  ApiCallOptions sentOnce;
  sentOnce.retry = false;  // sent once: the server may have booked it
  const ApiResult answer = co_await api_->postKept(path.value(), sale.toJson(), sentOnce);
  co_return readVehicleAnswer<VehicleSellResultDto>(answer, [](const Json &data) {
    (void)text(data, "sale_id");
    return VehicleSellResultDto{textOr(data, "sale_no", {})};
  });
}

// An amount of 0 is sent, while an amount of none leaves the key out.
Json VehicleSellTender::toJson() const {
  Json tender = Json::object();
  tender["method"] = jsonText(method);
  if (amountPaisa) tender["amount_paisa"] = *amountPaisa;
  return tender;
}

// Empty texts are left out, but the buyer's name and the price are always written, even when empty
// or 0.
Json VehicleSellRequest::toJson() const {
  Json body = Json::object();
  body["buyer_name"] = jsonText(buyerName);
  if (!buyerPhone.isEmpty()) body["buyer_phone"] = jsonText(buyerPhone);
  body["sale_price_paisa"] = salePricePaisa;
  if (!bookingId.isEmpty()) body["booking_id"] = jsonText(bookingId);
  // The body holds either "tenders" or "payment_method", never both. With two tenders, say 300000
  // and 200000 paisa, paymentMethod is ignored; with an empty list it is the one that is sent. The
  // tenders are not summed or compared with the price here.
  if (!tenders.isEmpty()) {
    body["tenders"] = Json::array();
    for (const VehicleSellTender &tender : tenders) body["tenders"].push_back(tender.toJson());
  } else {
    body["payment_method"] = jsonText(paymentMethod);
  }
  if (!customerId.isEmpty()) body["customer_id"] = jsonText(customerId);
  if (!financingBank.isEmpty()) body["financing_bank"] = jsonText(financingBank);
  // Tests the optional, not the amount, so an adjustment of 0 is sent as 0.
  if (depositAdjustPaisa) body["deposit_adjust_paisa"] = *depositAdjustPaisa;
  return body;
}

// Watching the API client's provider ties this client to it: when that client changes, this one is
// built anew, and without one the value is null, which users must check before calling.
const Provider<std::shared_ptr<VehicleClient>> vehicleClientProvider{
    QStringLiteral("vehicleClientProvider"), [](Ref &ref) -> std::shared_ptr<VehicleClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<VehicleClient>(std::move(api));
    }};

}  // namespace tavro
