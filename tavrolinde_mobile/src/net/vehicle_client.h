// The motors vertical's server client: the records the vehicle stock and dealer pipeline read from the
// server (units with their photos and paperwork, bookings, leads, test drives), the uploads and edits of a
// unit's photos and document scans, the dealer's verification and the sale of a unit.
//
// Readers: a text key holds text or null (absent), made well-formed UTF-16; a whole-number key any JSON
// number, truncated toward zero; a boolean key a JSON boolean; a key holding another JSON type makes the record
// malformed (VehicleDecodeError). Date-times are lenient: a non-empty ISO-8601 text (with or without an offset;
// without one it is local time) is read, anything else is absent. Lists keep their object elements and skip the
// rest; a list key holding no list gives an empty list.
//
// Uploads never return an error value: every refusal and transport failure is none. A content type that is
// not a media type throws MalformedMediaType before anything is sent.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/vehicle_api_error.h"
#include "tavrolinde_mobile/src/net/vehicle_records.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {

// JSON reads go through the API client's getJson and postJson with their time-outs and retry; a refusal or
// failure is a VehicleApiError, and an answer with a key of the wrong JSON type a VehicleUnknownError with the
// reader's text. An id that cannot stand as one path segment ("", ".", "..") is refused unsent: "invalid_id"
// for a JSON read, none or false for a media call.
//
// Media calls (uploads, patch, delete, content) are sent once on the raw exchange and never report an error
// value: every refusal and transport failure is none or false.
class VehicleClient {
 public:
  static constexpr std::chrono::milliseconds kUploadTimeout{30000};
  static constexpr int kPageSize = 30;
  static constexpr int kTestDrivePageSize = 100;

  explicit VehicleClient(std::shared_ptr<ApiClient> api);

  // GET "/api/vehicles/units": "limit" 30, then "status", "listed" ("true"/"false"), "vehicle_class", "cursor",
  // each only when given (texts non-empty).
  QCoro::Task<Result<VehiclePage<VehicleUnitDto>, VehicleApiError>> listUnits(
      std::optional<QString> cursor = std::nullopt, std::optional<bool> listed = std::nullopt,
      QString status = {}, QString vehicleClass = {});
  // GET "/api/vehicles/units/<unit id>".
  QCoro::Task<Result<VehicleUnitDetailDto, VehicleApiError>> unitDetail(QString unitId);

  // PATCH "/api/vehicles/media/<media id>" with "is_cover" and "sort_order" when given ({} when neither).
  QCoro::Task<bool> patchMedia(QString mediaId, std::optional<bool> isCover = std::nullopt,
                               std::optional<qint64> sortOrder = std::nullopt);
  // DELETE "/api/vehicles/media/<media id>".
  QCoro::Task<bool> deleteMedia(QString mediaId);
  // GET "/api/vehicles/media/<media id>/content": the stored bytes, none when empty or on any failure.
  QCoro::Task<std::optional<QByteArray>> fetchMediaContent(QString mediaId);

  // GET "/api/vehicles/bookings": "limit" 30, then "outcome", "cursor" when non-empty.
  QCoro::Task<Result<VehiclePage<VehicleBookingDto>, VehicleApiError>> listBookings(
      std::optional<QString> cursor = std::nullopt, std::optional<QString> outcome = std::nullopt);
  // GET "/api/vehicles/leads": "limit" 30, then "status", "assigned_user_id", "cursor" when non-empty.
  QCoro::Task<Result<VehiclePage<VehicleLeadDto>, VehicleApiError>> listLeads(
      std::optional<QString> assignedUserId, std::optional<QString> cursor, QString status);
  // GET "/api/vehicles/test-drives": "limit" 100, then "status" when non-empty. One page; never a cursor.
  QCoro::Task<Result<VehiclePage<TestDriveBookingDto>, VehicleApiError>> listTestDrives(
      std::optional<QString> status = std::nullopt);

  // GET "/api/vehicles/verification": the status ("none" when the answer has none) and reason.
  QCoro::Task<Result<VehicleVerificationStatusDto, VehicleApiError>> verificationStatus();
  // PUT "/api/vehicles/verification/upload" as a form: "file" and "kind". The stored object's key, or none.
  // Throws MalformedMediaType for a content type that is not a media type, before anything is sent.
  QCoro::Task<std::optional<QString>> uploadVerificationDoc(QByteArray bytes, QString contentType, QString fileName,
                                                            QString kind);
  // POST "/api/vehicles/verification" with "trade_license_r2_key", "owner_nid_r2_key",
  // "showroom_photo_r2_keys": the new status ("pending" when the answer has none), no reason.
  QCoro::Task<Result<VehicleVerificationStatusDto, VehicleApiError>> submitVerification(
      QString ownerNidKey, QStringList showroomPhotoKeys, QString tradeLicenseKey);
  // POST "/api/vehicles/units/<unit id>/sell" with the sale body; the answer's "sale_no".
  QCoro::Task<Result<VehicleSellResultDto, VehicleApiError>> sellUnit(QString unitId, VehicleSellRequest sale);

  // PUT "/api/vehicles/media/upload/<unit id>" as a form: "file" (the bytes under that name and type) and
  // "kind" = "photo". The id and key of a 2xx JSON object that is not "ok": false, read from its "data"
  // object when it has one; none when either is missing or empty and on every failure.
  QCoro::Task<std::optional<VehicleMediaUploadResultDto>> uploadPhoto(QByteArray bytes, QString contentType,
                                                                      QString fileName, QString unitId);
  // The same path with "kind" = "document" and "doc_type"; the stored object's key, or none.
  QCoro::Task<std::optional<QString>> uploadDocumentScan(QByteArray bytes, QString contentType, QString docType,
                                                         QString fileName, QString unitId);

  // GET "/api/vehicles/alerts": the pipeline's badge counts.
  QCoro::Task<Result<VehicleAlertCountsDto, VehicleApiError>> alertCounts();

 private:
  // The result object of an upload answer (its "data" object, or the answer itself); none for a failure.
  QCoro::Task<std::optional<Json>> upload(QByteArray bytes, QString contentType, QString fileName, WorkerPath path,
                                          QString kind, std::optional<QString> docType);
  // Sends a media request once: the 2xx answer, none for anything else.
  QCoro::Task<std::optional<HttpResponse>> sendMedia(WorkerPath path, QByteArray method,
                                                     std::optional<Json> body = std::nullopt);

  std::shared_ptr<ApiClient> api_;
};

// A client over the active workspace's API client; none without one. Rebuilt with the API client, so a
// workspace switch never reuses the previous workspace's client.
extern const Provider<std::shared_ptr<VehicleClient>> vehicleClientProvider;

}  // namespace tavro
